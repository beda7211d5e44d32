// End-to-end runs of the real program, headless, at the edges of what the
// system allows: few file descriptors, names near the length limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/app/SheetFiles.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Program = RUPINAKO_BINARY_DIR "/app/rupinako";
const std::string Prefix = "１：１ルピナ ～ ";
const std::string Title = "ルピナコ１：１";

std::string Summary(int sheets)
{
    return "計 " + std::to_string(sheets) + " 枚のファイルが作成されました。保存したフォルダを開きます。\n";
}

class RupinakoLimitsRunTest : public ::testing::Test {
protected:
    // Runs the program on folder, with at most `descriptors` file
    // descriptors when that is not 0: the limit is set in the child just
    // before the program starts, with nothing open but the standard streams.
    ProcessResult Run(const std::string& folder, int descriptors = 0)
    {
        const std::vector<std::string> env {"RUPINAKO_HEADLESS=1", "RUPINAKO_OPENER=/bin/true", "DISPLAY=",
                                            "WAYLAND_DISPLAY="};
        if (descriptors == 0)
            return RunProcess(Program, {folder}, env, Dir.Str());
        const std::string script = "for fd in 3 4 5 6 7 8 9; do eval \"exec $fd<&-\"; done; ulimit -n " +
                                   std::to_string(descriptors) + " && exec \"$0\" \"$1\"";
        return RunProcess("/bin/sh", {"-c", script, Program, folder}, env, Dir.Str());
    }

    std::vector<std::string> Sheets() const
    {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(Dir.Path()))
            if (e.path().extension() == ".jpg")
                names.push_back(e.path().filename().string());
        return names;
    }

    // 217 pictures (one past six full sheets, so that a single one missed
    // shows): one in "top", and a chain of 72 folders, deeper than the
    // descriptors allowed, each with a picture and two side folders with one.
    void MakeDeepWideTree() const
    {
        const std::string bmp = SolidBmp({0, 128, 255}, 8, 6);
        Dir.WriteFile("top/p.bmp", bmp);
        std::string level = "top";
        for (int k = 0; k < 72; ++k) {
            level += "/d" + std::to_string(k);
            Dir.WriteFile(level + "/p.bmp", bmp);
            Dir.WriteFile(level + "/w0/p.bmp", bmp);
            Dir.WriteFile(level + "/w1/p.bmp", bmp);
        }
    }

    TempDir Dir;
};

TEST_F(RupinakoLimitsRunTest, FewDescriptorsStillFindEveryPicture)
{
    MakeDeepWideTree();
    for (int descriptors : {64, 16}) {
        const ProcessResult run = Run(Dir / "top", descriptors);
        EXPECT_EQ(run.ExitStatus, 0) << descriptors << ": " << run.Err;
        EXPECT_EQ(run.Out, Summary(7)) << descriptors;
        EXPECT_EQ(Sheets().size(), 7u) << descriptors;
        for (auto& e : fs::directory_iterator(Dir.Path()))
            if (e.path().extension() == ".jpg")
                fs::remove(e.path());
    }
}

TEST_F(RupinakoLimitsRunTest, TooFewDescriptorsToWalkEndTheRunWithTheFolder)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check the program";
#endif
    // The run fails and names the folder it could not search, rather than
    // report that there are no pictures.
    MakeDeepWideTree();
    const ProcessResult run = Run(Dir / "top", 4);
    EXPECT_EQ(run.ExitStatus, 1) << run.Err;
    const std::regex message(Title + ": システムリソースが不足しているため フォルダ " + Dir.Str() +
                             "/top(/d[0-9]+)* を検索できません");
    EXPECT_TRUE(std::regex_search(run.Err, message)) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Sheets().empty());
}

TEST_F(RupinakoLimitsRunTest, AFolderWhoseSheetNameJustFitsGetsItsSheet)
{
    // The sheet's name is the folder's and 29 bytes more: up to 226 bytes of
    // folder name fit the 255-byte limit. A second run replaces the sheet.
    std::string doubleByte;
    for (int i = 0; i < 75; ++i)
        doubleByte += "写";   // 225 bytes
    for (const std::string& folder : {std::string(220, 'f'), doubleByte, std::string(226, 'f')}) {
        Dir.WriteFile(folder + "/p.bmp", SolidBmp({200, 0, 0}));
        const std::string sheet = Prefix + folder + "_1.jpg";
        ASSERT_LE(sheet.size(), 255u);
        for (int round = 1; round <= 2; ++round) {
            const ProcessResult run = Run(Dir / folder);
            EXPECT_EQ(run.ExitStatus, 0) << folder.size() << ": " << run.Err;
            EXPECT_EQ(run.Out, Summary(1)) << folder.size();
            EXPECT_EQ(Sheets(), std::vector<std::string> {sheet}) << folder.size();
            EXPECT_TRUE(ReadSheet(Dir / sheet).Loaded) << folder.size();
        }
        fs::remove(Dir / sheet);
    }
}

}
