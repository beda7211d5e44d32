// The form compiler run as a real process.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes/TextForm.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Status is the ProcessResult exit status; Output is standard output followed by standard error,
// not interleaved.
struct TRun {
    int Status = -1;
    std::string Output;   // standard output and standard error
};

// Runs the form compiler; its standard output and error together.
TRun Formc(const std::vector<std::string>& args)
{
    const ProcessResult result = RunProcess(RUPINAKO_BINARY_DIR "/tools/formc/formc", args);
    return {result.ExitStatus, result.Out + result.Err};
}

// A form with a non-ASCII caption, a set property and a nested object, shared by several tests.
const char* const FormText =
    "object Form1: TForm1\n  Caption = 'ルピナコ'\n  Font.Style = [fsBold]\n  object B: TButton\n  end\nend\n";

// The compiled bytes must equal what the library's own ObjectTextToBinary makes. The text written
// back is compared with the library's printed form of the parse, not with FormText itself.
TEST(FormcTest, CompilesATextFormAndBack)
{
    TempDir dir;
    std::string text = dir.WriteFile("form.txt", FormText);
    TRun compile = Formc({text, dir / "form.bin"});
    EXPECT_EQ(compile.Status, 0) << compile.Output;
    // A successful compile prints nothing at all.
    EXPECT_EQ(compile.Output, "");
    std::string binary = ReadFileBytes(dir / "form.bin");
    EXPECT_EQ(binary, ObjectTextToBinary(FormText));

    TRun back = Formc({"--to-text", dir / "form.bin", dir / "back.txt"});
    EXPECT_EQ(back.Status, 0) << back.Output;
    EXPECT_EQ(ReadFileBytes(dir / "back.txt"), PrintTextForm(ParseTextForm(FormText)));
}

TEST(FormcTest, ASyntaxErrorNamesFileAndLineAndKeepsTheOldOutput)
{
    TempDir dir;
    std::string text = dir.WriteFile("bad.txt", "object Form1: TForm1\n  Left = 1\n  Top 2\nend\n");
    // The output file is written beforehand so that the test can see a failed compile leave it as
    // it was.
    std::string out = dir.WriteFile("bad.bin", "previous");
    TRun run = Formc({text, out});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, "formc: " + text + ": line 3: '=' expected, found number 2\n");
    EXPECT_EQ(ReadFileBytes(out), "previous");
}

TEST(FormcTest, FailuresExitWithOne)
{
    TempDir dir;
    TRun missing = Formc({dir / "none.txt", dir / "x.bin"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Output.find("formc: cannot read " + (dir / "none.txt")), std::string::npos) << missing.Output;

    // A FIFO given as the input fails at once instead of waiting for a writer.
    std::string fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TRun waiting = Formc({fifo, dir / "x.bin"});
    EXPECT_EQ(waiting.Status, 1);
    // The message ends with the library's own text for a file that cannot be opened.
    EXPECT_EQ(waiting.Output, "formc: cannot read " + fifo + ": ファイル " + fifo + " は開けません\n");

    // This file holds form text, so it lacks the binary signature at its first byte.
    std::string notBinary = dir.WriteFile("x.bin", "object A: TA\nend\n");
    TRun wrong = Formc({"--to-text", notBinary, dir / "x.txt"});
    EXPECT_EQ(wrong.Status, 1);
    EXPECT_EQ(wrong.Output, "formc: " + notBinary + ": Invalid form stream: signature TPF0 missing at byte 0\n");

    std::string text = dir.WriteFile("ok.txt", FormText);
    // The folders above the output file do not exist.
    TRun unwritable = Formc({text, dir / "no/such/dir/x.bin"});
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Output.find("formc: cannot write"), std::string::npos);

    TRun usage = Formc({"only-one-argument"});
    EXPECT_EQ(usage.Status, 1);
    EXPECT_NE(usage.Output.find("usage: formc"), std::string::npos);
}

}

namespace {

// The bytes of the array in a source that formc --source wrote (its 0xNN
// cells, the closing 0 left out).
std::string ArrayBytes(const std::string& source)
{
    // Each "0x" gives the byte of the two hex digits after it; the next search starts four
    // characters on, past that "0xNN". For example, "0x54, 0x50" gives "TP". Numbers not written
    // as 0xNN are not taken.
    std::string bytes;
    for (std::size_t at = source.find("0x"); at != std::string::npos; at = source.find("0x", at + 4))
        bytes += static_cast<char>(std::stoi(source.substr(at + 2, 2), nullptr, 16));
    return bytes;
}

TEST(FormcTest, SourceModeWritesTheBinaryFormAsAResourceOfTheGivenName)
{
    TempDir dir;
    std::string text = dir.WriteFile("form.txt", FormText);
    TRun run = Formc({"--source", "TFORM1", text, dir / "form.cpp"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string source = ReadFileBytes(dir / "form.cpp");
    EXPECT_EQ(ArrayBytes(source), ObjectTextToBinary(FormText));
    EXPECT_NE(source.find("#include <rupinako/platform/classes/Resources.h>"), std::string::npos);
    EXPECT_NE(source.find("RegisterResource(\"RCDATA\", \"TFORM1\""), std::string::npos) << source;

    // A name the resource calls cannot take is refused, and nothing is written.
    for (const char* name : {"", "T FORM", "T\"F", "ÄB"}) {
        TRun bad = Formc({"--source", name, text, dir / "bad.cpp"});
        EXPECT_EQ(bad.Status, 1) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.cpp")) << name;
    }
}

}
