/*
 * Tests for the directory walker TSearchDir. With OnFind set, Search reports the base and then
 * every directory below it, level by level, passing a record of each. The handler can set ignore
 * to keep the walk out of that folder, or clear continue to stop it. Search returns false when
 * stopped, when OnFind is unset, when called again from inside a handler, or when the base is
 * empty or missing. Busy is true only while a walk runs. Further cases cover relative bases,
 * links, cycles, unlistable folders and trees deeper than the path limit.
 */
#include "components/search/TSearchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "tests/components/search/SearchTrees.h"

namespace {

using Names = std::vector<std::string>;

// A walker whose reports land in a list; answer() may set the flags.
struct Walk {
    // Built with no owner. Every test makes its own Walk, so reports never carry over between
    // cases.
    TSearchDir Walker {nullptr};
    Names Reports;
    std::vector<TSearchFileData> Data;
    std::function<void(const std::string&, bool&, bool&)> Answer;

    Walk()
    {
        // At each report the handler checks the walker's rules: the sender is the walker, ignore
        // comes in false and continue true, and Busy is set. It then records the full path and its
        // record before letting Answer change the flags.
        Walker.OnFind = TSearchDirEvent::FromFunction(
            [this](TObject* sender, std::string name, const TSearchFileData& data, bool& ignore, bool& cont) {
                EXPECT_EQ(sender, &Walker);
                EXPECT_FALSE(ignore);
                EXPECT_TRUE(cont);
                EXPECT_TRUE(Walker.Busy());
                Reports.push_back(name);
                Data.push_back(data);
                if (Answer)
                    Answer(name, ignore, cont);
            });
    }
    bool Run(const std::string& base)
    {
        Walker.SetBaseDir(base);
        return Walker.Search();
    }
};

TEST(TSearchDirTest, ReportsDirectoriesLevelByLevel)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    Walk w;
    EXPECT_TRUE(w.Run(b));
    // Breadth-first: the base, then A and B, then A1 and B1. Names sort within each level, and
    // files are never reported.
    EXPECT_EQ(w.Reports, (Names{b, b + "/A", b + "/B", b + "/A/A1", b + "/B/B1"}));
    EXPECT_FALSE(w.Walker.Busy());
    // The base's record carries its own name, the last part of the path.
    EXPECT_EQ(w.Data[0].FileName, tmp.Path().filename().string());
    EXPECT_TRUE(w.Data[0].IsDirectory);
    EXPECT_EQ(w.Data[3].FileName, "A1");
    EXPECT_TRUE(w.Data[3].LastWriteTimeValid);
}

TEST(TSearchDirTest, IgnoreSubDirAndContinue)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    // Ignoring a folder still reports it but drops everything below it. Stopping ends the walk
    // with Search false. For example, ignoring b/A leaves four reports, without b/A/A1.
    struct Case {
        std::string target;      // where the handler answers
        bool ignore, stop;
        Names expected;
        bool result;
    } cases[] = {
        {b + "/A", true, false, {b, b + "/A", b + "/B", b + "/B/B1"}, true},
        {b, true, false, {b}, true},
        {b + "/B", false, true, {b, b + "/A", b + "/B"}, false},     // third report stops
        {b, false, true, {b}, false},
    };
    for (const Case& c : cases) {
        Walk w;
        w.Answer = [&](const std::string& name, bool& ignore, bool& cont) {
            if (name == c.target) {
                ignore = c.ignore;
                cont = !c.stop;
            }
        };
        EXPECT_EQ(w.Run(b), c.result) << c.target;
        EXPECT_EQ(w.Reports, c.expected) << c.target;
        EXPECT_FALSE(w.Walker.Busy());
    }
}

TEST(TSearchDirTest, StopsAndFailures)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    {
        // Abort raises EAbort. The walk takes it like a cleared continue: Search returns false
        // after the three reports b, b/A and b/B.
        Walk w;   // EAbort from the handler is a stop
        w.Answer = [&](const std::string& name, bool&, bool&) {
            if (name == b + "/B")
                Abort();
        };
        EXPECT_FALSE(w.Run(b));
        EXPECT_EQ(w.Reports.size(), 3u);
        EXPECT_FALSE(w.Walker.Busy());
    }
    {
        Walk w;   // any other exception passes on; the walker can walk again
        w.Answer = [&](const std::string& name, bool&, bool&) {
            if (name == b + "/A")
                throw EFOpenError("boom");
        };
        // The exception reaches the caller, Busy is cleared, and a second run without the thrower
        // gives all five reports.
        EXPECT_THROW(w.Run(b), EFOpenError);
        EXPECT_FALSE(w.Walker.Busy());
        w.Answer = nullptr;
        w.Reports.clear();
        EXPECT_TRUE(w.Run(b));
        EXPECT_EQ(w.Reports.size(), 5u);
    }
    {
        Walk w;   // re-entry from a handler returns False and changes nothing
        std::vector<bool> inner;
        // Each of the five inner calls returns false and does not disturb the running walk.
        w.Answer = [&](const std::string&, bool&, bool&) { inner.push_back(w.Walker.Search()); };
        EXPECT_TRUE(w.Run(b));
        EXPECT_EQ(inner, std::vector<bool>(5, false));
        EXPECT_EQ(w.Reports.size(), 5u);
    }
    // An empty base and a missing one both give false without calling the handler.
    for (const std::string& base : {std::string(), b + "/missing"}) {
        Walk w;
        EXPECT_FALSE(w.Run(base));
        EXPECT_TRUE(w.Reports.empty());
    }
    {
        Walk w;   // a file as the base: reported once with its own record
        // A file as the base gives one report whose record describes the file. Its Size is 1, from
        // its one-byte content "a".
        EXPECT_TRUE(w.Run(b + "/a.jpg"));
        ASSERT_EQ(w.Reports, Names {b + "/a.jpg"});
        EXPECT_FALSE(w.Data[0].IsDirectory);
        EXPECT_EQ(w.Data[0].Size, 1);
    }
}

// Takes the reports by overriding DoFind.
class TCountingWalker : public TSearchDir {
public:
    using TSearchDir::TSearchDir;
    // Counts the reports, since DoFind is overridden here in place of firing OnFind.
    int Count = 0;

protected:
    void DoFind(const std::string&, const TSearchFileData&, bool&, bool&) override { ++Count; }
};

TEST(TSearchDirTest, NoHandlerNoWalkEvenInADescendant)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    TCountingWalker w(nullptr);
    w.SetBaseDir(tmp.Str());
    // Without OnFind, Search refuses to walk even though DoFind is overridden, so nothing is
    // counted.
    EXPECT_FALSE(w.Search());
    EXPECT_EQ(w.Count, 0);
    w.OnFind = TSearchDirEvent::FromFunction([](TObject*, std::string, const TSearchFileData&, bool&, bool&) {});
    EXPECT_TRUE(w.Search());
    // With an empty OnFind set, all five directories reach the overridden DoFind.
    EXPECT_EQ(w.Count, 5);
}

TEST(TSearchDirTest, RelativeAndTrailingDelimiterBases)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    {
        CurrentDirScope cwd(b + "/B");
        Walk w;
        // "../A/" is resolved against the current directory b/B. The first report keeps the
        // trailing "/" ("b/A/"), and folders below get a single separator.
        EXPECT_TRUE(w.Run("../A/"));
        EXPECT_EQ(w.Reports, (Names{b + "/A/", b + "/A/A1"}));
        // No entry for a path ending in "/": an empty record.
        EXPECT_EQ(w.Data[0].FileName, "");
        EXPECT_FALSE(w.Data[0].IsDirectory);
        EXPECT_FALSE(w.Data[0].LastWriteTimeValid);
        Walk r;
        // "." is reported as the absolute path of the current directory.
        EXPECT_TRUE(r.Run("."));
        EXPECT_EQ(r.Reports, (Names{b + "/B", b + "/B/B1"}));
    }
    Walk root;   // the root, kept from the whole disk
    // Ignoring the root at its report keeps the walk from descending through the whole file
    // system. The root's record has an empty name.
    root.Answer = [](const std::string&, bool& ignore, bool&) { ignore = true; };
    EXPECT_TRUE(root.Run("/"));
    EXPECT_EQ(root.Reports, Names {"/"});
    EXPECT_EQ(root.Data[0].FileName, "");
}

TEST(TSearchDirTest, HiddenDirectoriesLinksAndCycles)
{
    TempDir tmp;
    const std::string b = tmp.Str();
    // A hidden folder is walked like any other. The file "file.d" and the link to "nowhere" lead
    // to no directory, so neither is reported.
    tmp.MakeDir(".hidden");
    tmp.MakeDir("real/inner");
    tmp.WriteFile("file.d", "");   // a file named like a folder is no report
    ASSERT_EQ(symlink("real", (tmp / "alias").c_str()), 0);
    ASSERT_EQ(symlink(b.c_str(), (tmp / "real/inner/up").c_str()), 0);  // a cycle back to the base
    ASSERT_EQ(symlink("nowhere", (tmp / "broken").c_str()), 0);
    Walk w;
    EXPECT_TRUE(w.Run(b));
    // Every entry that is a directory is reported. "alias" sorts before
    // "real" and so enters the folder first: "real" is the same folder and is
    // not entered again, nor is the way back up, so the cycle ends.
    EXPECT_EQ(w.Reports,
              (Names{b, b + "/.hidden", b + "/alias", b + "/real", b + "/alias/inner", b + "/alias/inner/up"}));
    // Data[1] belongs to b/.hidden and has IsHidden set.
    EXPECT_TRUE(w.Data[1].IsHidden);
}

TEST(TSearchDirTest, ADirectoryThatCannotBeListedIsReportedAndPassedOver)
{
    TempDir tmp;
    const std::string b = tmp.Str();
    tmp.MakeDir("A/locked/deep");
    tmp.MakeDir("B/B1");
    // The base stays readable and only A/locked loses all permissions. The walk must still return
    // true, report locked, and leave out its child "deep".
    ASSERT_EQ(chmod(b.c_str(), 0755), 0);
    ASSERT_EQ(chmod((tmp / "A/locked").c_str(), 0), 0);
    const int status = RunUnprivileged([&] {
        Walk w;
        return w.Run(b) && w.Reports == Names {b, b + "/A", b + "/B", b + "/A/locked", b + "/B/B1"};
    });
    // A negative status means privileges could not be dropped, and root would bypass the
    // permissions, so the test is skipped. Otherwise the status must be 0.
    if (status < 0)
        GTEST_SKIP() << "cannot drop root privileges here, so permissions would not apply";
    EXPECT_EQ(status, 0);
}

}

namespace {

// Two links lead to one folder, which is entered once, through the first path in name order.
// Ignoring at l1 does not shut the folder out: it is entered through l2 instead. Ignoring at
// b/real changes nothing, because l1 has already entered it.
TEST(TSearchDirTest, ADirectoryReachedByTwoLinksIsEnteredOnceThroughTheFirstPathNotKeptOut)
{
    TempDir tmp;
    const std::string b = tmp.Str();
    tmp.MakeDir("real/sub");
    ASSERT_EQ(symlink("real", (tmp / "l1").c_str()), 0);
    ASSERT_EQ(symlink("real", (tmp / "l2").c_str()), 0);
    struct Case {
        std::string ignore;   // where the handler keeps the walk out
        Names expected;
    } cases[] = {
        {"", {b, b + "/l1", b + "/l2", b + "/real", b + "/l1/sub"}},
        {b + "/l1", {b, b + "/l1", b + "/l2", b + "/real", b + "/l2/sub"}},
        {b + "/real", {b, b + "/l1", b + "/l2", b + "/real", b + "/l1/sub"}},
    };
    for (const Case& c : cases) {
        Walk w;
        w.Answer = [&](const std::string& name, bool& ignore, bool&) { ignore = name == c.ignore; };
        EXPECT_TRUE(w.Run(b));
        EXPECT_EQ(w.Reports, c.expected) << c.ignore;
    }
}

TEST(TSearchDirTest, ATreeDeeperThanThePathLimitIsWalkedWhole)
{
    TempDir tmp;
    // A 24-level chain whose deepest path is longer than 4096 bytes. All 25 directories, base
    // included, must still be reported in order.
    const DeepChain chain(tmp.Str(), 24);
    ASSERT_GT(chain.Path(24).size(), 4096u);
    Names all {tmp.Str()};
    for (int k = 1; k <= 24; ++k)
        all.push_back(chain.Path(k));
    Walk top;
    EXPECT_TRUE(top.Run(tmp.Str()));
    EXPECT_EQ(top.Reports, all);
    ASSERT_EQ(top.Data.size(), all.size());
    EXPECT_EQ(top.Data[24].FileName, DeepChain::Name(24));
    EXPECT_TRUE(top.Data[24].IsDirectory);

    // From inside, where the current directory has no path the kernel takes.
    CurrentDirFdScope cwd(chain.Fd(22));
    Walk inside;
    EXPECT_TRUE(inside.Run("."));
    EXPECT_EQ(inside.Reports, (Names{chain.Path(22), chain.Path(23), chain.Path(24)}));
    ASSERT_EQ(inside.Data.size(), 3u);
    EXPECT_EQ(inside.Data[0].FileName, DeepChain::Name(22));
}

}
