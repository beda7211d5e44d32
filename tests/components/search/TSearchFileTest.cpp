/*
 * Tests for the file finder TSearchFile. When Recursive, Search first walks the folders, reporting
 * each to OnFindDir. It then lists the entries matching SearchName folder by folder in the walk's
 * order and reports them to OnFind. In OnFindDir, skip leaves out that folder's own entries and
 * ignore keeps the walk out of its subfolders. A non-recursive search lists one folder and never
 * calls OnFindDir. Search returns false when stopped, when OnFind is unset or when re-entered.
 * Busy is cleared even when a handler throws. Further cases cover names, links, sizes past 32
 * bits, very deep trees and a low descriptor limit.
 */
#include "components/search/TSearchFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "tests/components/search/SearchTrees.h"
#include "tests/support/RunInChild.h"

namespace {

using Lines = std::vector<std::string>;

// A finder whose reports land in one list, in the order they came:
// "dir <name>" for OnFindDir, "file <name>" for OnFind.
struct Finder {
    // Built with no owner. Each case makes a fresh Finder.
    TSearchFile Search {nullptr};
    Lines Reports;
    std::vector<TSearchFileData> Found;
    std::function<void(const std::string&, bool&)> OnFile;
    std::function<void(const std::string&, bool&, bool&)> OnDir;

    Finder()
    {
        // Checks at each file that the sender is the finder, continue comes in true and Busy is
        // set. It then records "file <full name>" and the record before OnFile may change
        // continue.
        Search.OnFind = TFindFileEvent::FromFunction(
            [this](TObject* sender, std::string name, const TSearchFileData& data, bool& cont) {
                EXPECT_EQ(sender, &Search);
                EXPECT_TRUE(cont);
                EXPECT_TRUE(Search.Busy());
                Reports.push_back("file " + name);
                Found.push_back(data);
                if (OnFile)
                    OnFile(name, cont);
            });
        // Both flags come in false. OnDir may set skip, ignore, or both.
        Search.OnFindDir = TFindDirEvent::FromFunction(
            [this](TObject* sender, std::string name, const TSearchFileData&, bool& skip, bool& ignore) {
                EXPECT_EQ(sender, &Search);
                EXPECT_FALSE(skip);
                EXPECT_FALSE(ignore);
                Reports.push_back("dir " + name);
                if (OnDir)
                    OnDir(name, skip, ignore);
            });
    }
    bool Run(const std::string& dir, bool recursive, const std::string& mask)
    {
        Search.SetDirectory(dir);
        Search.SetRecursive(recursive);
        Search.SetSearchName(mask);
        return Search.Search();
    }
};

TEST(TSearchFileTest, RecursiveSearchWalksFirstThenReportsBreadthFirst)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    Finder f;
    EXPECT_TRUE(f.Run(b, true, "*.jpg"));
    // All five folder reports come first. The files follow in the walk's folder order: a.jpg in b,
    // b.jpg in A, d.jpg in B, c.jpg in A1. B1 holds none.
    EXPECT_EQ(f.Reports, (Lines{"dir " + b, "dir " + b + "/A", "dir " + b + "/B", "dir " + b + "/A/A1",
                                "dir " + b + "/B/B1", "file " + b + "/a.jpg", "file " + b + "/A/b.jpg",
                                "file " + b + "/B/d.jpg", "file " + b + "/A/A1/c.jpg"}));
    EXPECT_FALSE(f.Search.Busy());
    // Found[3] is c.jpg, with Size 3 from its content "ccc".
    EXPECT_EQ(f.Found[3].FileName, "c.jpg");
    EXPECT_EQ(f.Found[3].Size, 3);
}

TEST(TSearchFileTest, SkipAndIgnoreSubDirAreIndependent)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    const std::string a = b + "/a.jpg", bb = b + "/A/b.jpg", c = b + "/A/A1/c.jpg", d = b + "/B/d.jpg";
    // Skip removes only the folder's own files, while ignore removes the files of its subfolders.
    // At b/A, skip loses b.jpg, ignore loses c.jpg, and both leave a.jpg and d.jpg. Ignore at b
    // leaves only a.jpg.
    struct Case {
        std::string target;
        bool skip, ignore;
        Lines files;
    } cases[] = {
        {b + "/A", false, false, {a, bb, d, c}},
        {b + "/A", true, false, {a, d, c}},
        {b + "/A", false, true, {a, bb, d}},
        {b + "/A", true, true, {a, d}},
        {b, true, false, {bb, d, c}},
        {b, false, true, {a}},
    };
    for (const Case& k : cases) {
        Finder f;
        f.OnDir = [&](const std::string& name, bool& skip, bool& ignore) {
            if (name == k.target) {
                skip = k.skip;
                ignore = k.ignore;
            }
        };
        EXPECT_TRUE(f.Run(b, true, "*.jpg"));
        Lines files;
        for (const std::string& r : f.Reports)
            if (r.rfind("file ", 0) == 0)
                files.push_back(r.substr(5));
        EXPECT_EQ(files, k.files) << k.target << " skip " << k.skip << " ignore " << k.ignore;
    }
}

TEST(TSearchFileTest, NonRecursiveSearchListsOneDirectoryAndNeverOffersIt)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    // The mask ignores case (PHOTO.JPG), matches directories too (trip.jpg, with IsDirectory set),
    // and must match the whole name, so x.jpgx and photo.jpeg fail. No "dir" lines appear even
    // though OnFindDir is set.
    tmp.WriteFile("PHOTO.JPG", "");
    tmp.MakeDir("trip.jpg");
    tmp.WriteFile("x.jpgx", "");
    tmp.WriteFile("photo.jpeg", "");
    const std::string b = tmp.Str();
    Finder f;
    EXPECT_TRUE(f.Run(b, false, "*.jpg"));
    EXPECT_EQ(f.Reports, (Lines{"file " + b + "/a.jpg", "file " + b + "/PHOTO.JPG", "file " + b + "/trip.jpg"}));
    EXPECT_TRUE(f.Found[2].IsDirectory);

    Finder all;   // an empty mask is every entry but "." and ".."
    EXPECT_TRUE(all.Run(b, false, ""));
    // The expected order sorts names without regard to case: A, a.jpg, B, then photo.jpeg before
    // PHOTO.JPG.
    EXPECT_EQ(all.Reports, (Lines{"file " + b + "/A", "file " + b + "/a.jpg", "file " + b + "/B",
                                  "file " + b + "/photo.jpeg", "file " + b + "/PHOTO.JPG", "file " + b + "/trip.jpg",
                                  "file " + b + "/x.jpgx"}));
}

TEST(TSearchFileTest, StopsFromFindAndFindDir)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    {
        Finder f;   // Continue left False on the first match: exactly one report
        f.OnFile = [](const std::string&, bool& cont) { cont = false; };
        // Folder reports come before the first file, so only the last report and Found's size show
        // that nothing came after a.jpg.
        EXPECT_FALSE(f.Run(b, true, "*.jpg"));
        EXPECT_EQ(f.Reports.back(), "file " + b + "/a.jpg");
        EXPECT_EQ(f.Found.size(), 1u);
        EXPECT_FALSE(f.Search.Busy());
    }
    {
        Finder f;   // EAbort from OnFind stops the same way
        f.OnFile = [&](const std::string& name, bool&) {
            if (name == b + "/A/b.jpg")
                Abort();
        };
        EXPECT_FALSE(f.Run(b, true, "*.jpg"));
        // a.jpg and b.jpg are reported, and the Abort at b.jpg ends the search with false.
        EXPECT_EQ(f.Found.size(), 2u);
    }
    {
        Finder f;   // EAbort from OnFindDir ends the walk only
        f.OnDir = [&](const std::string& name, bool&, bool&) {
            if (name == b + "/B")
                Abort();
        };
        // Only the walk stops. Search stays true, A1 and B1 are never reported, and only the
        // folders accepted before B are searched, so d.jpg is missing.
        EXPECT_TRUE(f.Run(b, true, "*.jpg"));
        EXPECT_EQ(f.Reports, (Lines{"dir " + b, "dir " + b + "/A", "dir " + b + "/B", "file " + b + "/a.jpg",
                                    "file " + b + "/A/b.jpg"}));
    }
}

TEST(TSearchFileTest, ExceptionsPassOnAndBusyIsCleared)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    Finder f;
    // An exception from either handler reaches the caller and Busy is cleared. A clean run
    // afterwards gives all nine reports: five folders and four files.
    f.OnFile = [](const std::string&, bool&) { throw EInvalidGraphic("bad picture"); };
    EXPECT_THROW(f.Run(b, true, "*.jpg"), EInvalidGraphic);
    EXPECT_FALSE(f.Search.Busy());
    f.OnFile = nullptr;
    f.OnDir = [](const std::string&, bool&, bool&) { throw EOutOfResources("no memory"); };
    EXPECT_THROW(f.Run(b, true, "*.jpg"), EOutOfResources);
    EXPECT_FALSE(f.Search.Busy());
    f.OnDir = nullptr;
    f.Reports.clear();
    EXPECT_TRUE(f.Run(b, true, "*.jpg"));
    EXPECT_EQ(f.Reports.size(), 9u);
}

TEST(TSearchFileTest, ReentryAndMissingHandlers)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    Finder f;
    std::vector<bool> inner;
    // A nested Search from either handler returns false each of the nine times, and the outer
    // search completes.
    f.OnFile = [&](const std::string&, bool&) { inner.push_back(f.Search.Search()); };
    f.OnDir = [&](const std::string&, bool&, bool&) { inner.push_back(f.Search.Search()); };
    EXPECT_TRUE(f.Run(b, true, "*.jpg"));
    EXPECT_EQ(inner, std::vector<bool>(9, false));
    EXPECT_EQ(f.Reports.size(), 9u);

    Finder noFind;   // OnFindDir alone does not start a search
    // With OnFind cleared, Search returns false at once and not even OnFindDir is called.
    noFind.Search.OnFind.Clear();
    EXPECT_FALSE(noFind.Run(b, true, "*.jpg"));
    EXPECT_TRUE(noFind.Reports.empty());

    Finder noDir;    // without OnFindDir every directory is searched
    // With no OnFindDir every folder is searched, giving the four files alone.
    noDir.Search.OnFindDir.Clear();
    EXPECT_TRUE(noDir.Run(b, true, "*.jpg"));
    EXPECT_EQ(noDir.Reports.size(), 4u);
}

TEST(TSearchFileTest, FullNamesFromRelativeTrailingAndRootDirectories)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    {
        CurrentDirScope cwd(b + "/A");
        Finder rel;
        // A relative folder is resolved against the current directory b/A, so reports carry full
        // names.
        EXPECT_TRUE(rel.Run("A1", false, "*.jpg"));
        EXPECT_EQ(rel.Reports, Lines {"file " + b + "/A/A1/c.jpg"});
        Finder up;
        // The base's report keeps its trailing "/", but the file's name has a single separator.
        EXPECT_TRUE(up.Run("../B/", true, "*.jpg"));
        EXPECT_EQ(up.Reports, (Lines{"dir " + b + "/B/", "dir " + b + "/B/B1", "file " + b + "/B/d.jpg"}));
    }
    Finder trailing;
    // The doubled and trailing separators are removed from the file's name, and the mask "b.JPG"
    // matches b.jpg regardless of case.
    EXPECT_TRUE(trailing.Run(b + "//A/", false, "b.JPG"));
    EXPECT_EQ(trailing.Reports, Lines {"file " + b + "/A/b.jpg"});

    // The root: a mask that matches little, and a walk kept to the root.
    Finder root;
    // At the root, the names of the root's entries get no doubled separator: "/tmp".
    EXPECT_TRUE(root.Run("/", false, "tmp"));
    EXPECT_EQ(root.Reports, Lines {"file /tmp"});
    Finder rootWalk;
    // Ignoring the root keeps the search to the root's own entries. "t?p" matches only "/tmp"
    // there.
    rootWalk.OnDir = [](const std::string&, bool&, bool& ignore) { ignore = true; };
    EXPECT_TRUE(rootWalk.Run("/", true, "t?p"));
    EXPECT_EQ(rootWalk.Reports, (Lines{"dir /", "file /tmp"}));
}

TEST(TSearchFileTest, MissingEmptyAndUnlistableDirectories)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    // Unlike the walker, a missing or empty folder gives true here, with no reports, searched
    // recursively or not.
    for (bool recursive : {false, true})
        for (const std::string& dir : {b + "/missing", std::string()}) {
            Finder f;
            EXPECT_TRUE(f.Run(dir, recursive, "")) << dir << recursive;
            EXPECT_TRUE(f.Reports.empty()) << dir << recursive;
        }

    // hidden.jpg lies in an unreadable folder, so only the other four files are found and the
    // search still succeeds.
    tmp.WriteFile("A/locked/hidden.jpg", "");
    ASSERT_EQ(chmod(b.c_str(), 0755), 0);
    ASSERT_EQ(chmod((tmp / "A/locked").c_str(), 0), 0);
    const int status = RunUnprivileged([&] {
        Finder f;
        return f.Run(b, true, "*.jpg") && f.Found.size() == 4;
    });
    if (status < 0)
        GTEST_SKIP() << "cannot drop root privileges here, so permissions would not apply";
    EXPECT_EQ(status, 0);
}

TEST(TSearchFileTest, LinkCycleEndsAndEachFileComesOnce)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    const std::string b = tmp.Str();
    // One link leads back to the base and one to B. The cycle ends, and each of the four files is
    // found once.
    ASSERT_EQ(symlink(b.c_str(), (tmp / "A/A1/loop").c_str()), 0);
    ASSERT_EQ(symlink("B", (tmp / "Bee").c_str()), 0);
    Finder f;
    EXPECT_TRUE(f.Run(b, true, "*.jpg"));
    EXPECT_EQ(f.Found.size(), 4u);
}

class TQuietFinder : public TSearchFile {
public:
    using TSearchFile::TSearchFile;
    int Finds = 0;

protected:
    // Counts file reports by overriding DoFind, which then replaces firing OnFind.
    void DoFind(const std::string&, const TSearchFileData&, bool&) override { ++Finds; }
};

TEST(TSearchFileTest, DoFindIsTheOverridableFirer)
{
    TempDir tmp;
    MakeExampleTree(tmp);
    TQuietFinder f(nullptr);
    f.SetDirectory(tmp.Str());
    f.SetRecursive(true);
    EXPECT_FALSE(f.Search());   // no OnFind: no search, whatever DoFind does
    EXPECT_EQ(f.Finds, 0);
    f.OnFind = TFindFileEvent::FromFunction([](TObject*, std::string, const TSearchFileData&, bool&) {});
    EXPECT_TRUE(f.Search());
    EXPECT_EQ(f.Finds, 8);   // "*.*": the tree's 4 files and 4 folders below the base
}

}

namespace {

TEST(TSearchFileTest, HandlersMayReplaceThemselvesAndSizesPassFourGigabytes)
{
    TempDir tmp;
    const std::string big = tmp.WriteFile("big.bin", "");
    // A sparse file of 2^32 + 1 bytes, whose size must reach the handler whole as 4294967297.
    ASSERT_EQ(truncate(big.c_str(), (1LL << 32) + 1), 0);   // sparse
    tmp.WriteFile("small.bin", "12");
    TSearchFile f(nullptr);
    f.SetDirectory(tmp.Str());
    std::vector<std::string> log;
    std::vector<std::int64_t> sizes;
    // The first handler holds state in its captures and replaces itself.
    auto second = [&](TObject*, std::string name, const TSearchFileData& d, bool&) {
        log.push_back("second " + name);
        sizes.push_back(d.Size);
    };
    auto owned = std::make_shared<std::string>("first ");
    f.OnFind = TFindFileEvent::FromFunction([&, owned](TObject*, std::string name, const TSearchFileData& d, bool&) {
        f.OnFind = TFindFileEvent::FromFunction(second);
        log.push_back(*owned + name);   // the captures are still alive here
        sizes.push_back(d.Size);
    });
    // After this reset, only the first handler's copy keeps the string alive. Reading it after the
    // handler has replaced itself checks that the running handler survives until it returns.
    owned.reset();
    EXPECT_TRUE(f.Search());
    // big.bin sorts before small.bin, so the first handler gets the first file and its replacement
    // gets the second.
    EXPECT_EQ(log, (std::vector<std::string>{"first " + big, "second " + tmp.Str() + "/small.bin"}));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{(1LL << 32) + 1, 2}));
}

}

namespace {

// T: a_link -> z/real, z/real: r.jpg, sub/x.jpg. "a_link" sorts first, so
// the walk meets the folder through the link before its own path.
TEST(TSearchFileTest, ALinkedDirectoryIsSearchedAndEnteredThroughTheFirstPathNotExcluded)
{
    TempDir tmp;
    const std::string t = tmp.Str();
    tmp.WriteFile("z/real/r.jpg", "r");
    tmp.WriteFile("z/real/sub/x.jpg", "x");
    ASSERT_EQ(symlink("z/real", (tmp / "a_link").c_str()), 0);
    const std::string link = t + "/a_link", real = t + "/z/real";
    // Answers given only at the link. Skip moves r.jpg's report to the real path, and ignore moves
    // the sub folder's walk there. Either way the folder is still reached through b/z/real.
    struct Case {
        bool skip, ignore;   // answers for the link
        Lines dirs, files;
    } cases[] = {
        {false, false, {t, link, t + "/z", link + "/sub", real}, {link + "/r.jpg", link + "/sub/x.jpg"}},
        {true, false, {t, link, t + "/z", link + "/sub", real}, {link + "/sub/x.jpg", real + "/r.jpg"}},
        {false, true, {t, link, t + "/z", real, real + "/sub"}, {link + "/r.jpg", real + "/sub/x.jpg"}},
        {true, true, {t, link, t + "/z", real, real + "/sub"}, {real + "/r.jpg", real + "/sub/x.jpg"}},
    };
    for (const Case& c : cases) {
        Finder f;
        f.OnDir = [&](const std::string& name, bool& skip, bool& ignore) {
            if (name == link) {
                skip = c.skip;
                ignore = c.ignore;
            }
        };
        EXPECT_TRUE(f.Run(t, true, "*.jpg"));
        Lines dirs, files;
        for (const std::string& r : f.Reports)
            (r.rfind("dir ", 0) == 0 ? dirs : files).push_back(r.substr(r.find(' ') + 1));
        EXPECT_EQ(dirs, c.dirs) << "skip " << c.skip << " ignore " << c.ignore;
        EXPECT_EQ(files, c.files) << "skip " << c.skip << " ignore " << c.ignore;
    }
}

TEST(TSearchFileTest, ATreeDeeperThanThePathLimitIsSearchedWhole)
{
    TempDir tmp;
    tmp.WriteFile("top.jpg", "");
    const DeepChain chain(tmp.Str(), 24);
    ASSERT_GT(chain.Path(24).size(), 4096u);
    auto files = [&](int from) {
        Lines expected;
        for (int k = from; k <= 24; ++k)
            expected.push_back(chain.Path(k) + "/" + DeepChain::File(k));
        return expected;
    };
    Finder top;
    // OnFindDir is cleared, so every report is a file and its "file " prefix is stripped.
    top.Search.OnFindDir.Clear();
    EXPECT_TRUE(top.Run(tmp.Str(), true, "*.jpg"));
    Lines expected = files(1);
    // top.jpg comes first because the base folder's files are listed before any deeper folder's.
    expected.insert(expected.begin(), tmp / "top.jpg");
    Lines found;
    for (const std::string& r : top.Reports)
        found.push_back(r.substr(5));
    EXPECT_EQ(found, expected);
    ASSERT_EQ(top.Found.size(), expected.size());
    EXPECT_EQ(top.Found.back().FileName, DeepChain::File(24));
    EXPECT_TRUE(top.Found.back().LastWriteTimeValid);

    // One deep folder alone, named by its whole path.
    Finder one;
    // A non-recursive search of level 23 with mask "*" lists its file and the folder of level 24.
    EXPECT_TRUE(one.Run(chain.Path(23), false, "*"));
    EXPECT_EQ(one.Reports, (Lines{"file " + chain.Path(23) + "/" + DeepChain::File(23), "file " + chain.Path(24)}));

    // From inside, where the current directory has no path the kernel takes.
    CurrentDirFdScope cwd(chain.Fd(21));
    Finder inside;
    inside.Search.OnFindDir.Clear();
    EXPECT_TRUE(inside.Run(".", true, "*.jpg"));
    found.clear();
    for (const std::string& r : inside.Reports)
        found.push_back(r.substr(5));
    EXPECT_EQ(found, files(21));
}

// A tree deep (past the path limit) and wide: each level of a DeepChain
// also holds the side folders w1 .. w3 with a file each.
class WideChain {
public:
    static constexpr int Levels = 24, Sides = 3;
    // The side folders and files are made relative to the chain's open descriptors with mkdirat
    // and openat, since the deep paths are too long to name whole.
    explicit WideChain(const std::string& base) : Chain(base, Levels)
    {
        for (int k = 0; k <= Levels; ++k)
            for (int w = 1; w <= Sides; ++w) {
                const std::string side = "w" + std::to_string(w);
                mkdirat(Chain.Fd(k), side.c_str(), 0755);
                close(openat(Chain.Fd(k), (side + "/p.jpg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            }
    }
    // The side entries are removed in this body, which runs before the member Chain's own
    // destructor.
    ~WideChain()
    {
        for (int k = 0; k <= Levels; ++k)
            for (int w = 1; w <= Sides; ++w) {
                const std::string side = "w" + std::to_string(w);
                unlinkat(Chain.Fd(k), (side + "/p.jpg").c_str(), 0);
                unlinkat(Chain.Fd(k), side.c_str(), AT_REMOVEDIR);
            }
    }
    // 24 chain files, one per level below the base, plus 3 side files at each of the 25 levels: 24
    // + 75 = 99.
    static constexpr std::size_t Files = Levels + (Levels + 1) * Sides;

    const DeepChain Chain;
};

TEST(TSearchFileTest, UnderALowDescriptorLimitEverythingIsFoundOrTheSearchFails)
{
    TempDir tmp;
    const WideChain tree(tmp.Str());
    const std::string b = tmp.Str();
    // In a child whose descriptor limit leaves `spare` descriptors free
    // above the ones it has open (the tree's own are closed there), a
    // search finds every file or raises EOutOfResources for folder.
    auto searchWithSpare = [&](int spare, const std::string& folder) {
        // In a child process, the inherited chain descriptors are closed first so they do not use
        // up the limit.
        return RunInChild([&] {
            for (int k = 0; k <= WideChain::Levels; ++k)
                close(tree.Chain.Fd(k));
            // dup returns the lowest free descriptor number. The soft limit is set to that plus
            // spare, so exactly spare more can be opened. For example, 5 and 8 give a limit of 13.
            const int lowestFree = dup(0);
            close(lowestFree);
            struct rlimit limit {};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(lowestFree + spare);
            setrlimit(RLIMIT_NOFILE, &limit);
            Finder f;
            f.Search.OnFindDir.Clear();
            try {
                // Success means no folder was expected to fail and all 99 files were found. An
                // EOutOfResources passes only if its message names the expected folder.
                return f.Run(b, true, "*.jpg") && folder.empty() && f.Found.size() == WideChain::Files;
            } catch (const EOutOfResources& e) {
                return e.Message() ==
                       "システムリソースが不足しているため フォルダ " + folder + " を検索できません";
            }
        });
    };
    // Enough for the search with room to spare, and far too few to keep a
    // descriptor for each level.
    for (int spare : {40, 20, 8})
        EXPECT_EQ(searchWithSpare(spare, ""), 0) << spare;
    // None at all: the start cannot be opened. One: nothing below it can.
    // (Not under the sanitizers: their runtime needs descriptors of its own
    // to check the objects' types, and reports false errors without them.)
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(searchWithSpare(0, b), 0);
    // With no spare descriptor the base itself fails. With one, the base opens but its level-1
    // folder does not, and the message names that folder.
    EXPECT_EQ(searchWithSpare(1, b + "/" + DeepChain::Name(1)), 0);
#endif
}

}
