// searchfile [--recursive] [--mask MASK] [--skip PATH]... [--ignore-subdir PATH]...
//            [--stop-after N] DIRECTORY
//
// Runs one TSearchFile search of DIRECTORY and prints one tab-separated line
// per report:
//   dir<TAB>NAME                                   each OnFindDir call (--recursive)
//   file<TAB>NAME<TAB>SIZE<TAB>FLAGS<TAB>WRITETIME each OnFind call
//   result<TAB>True|False                          what Search returned
// FLAGS are five characters, "d r h s a" for directory, read-only, hidden,
// system and archive, "-" where not set; WRITETIME is "YYYY-MM-DD hh:mm:ss"
// or "-" when the entry has none. In NAME a tab, a newline and a backslash
// are written as \t, \n and \\, so that every report stays one line of
// fields. --skip and --ignore-subdir set Skip and IgnoreSubDir for the
// directory whose Name equals PATH (as given, unescaped); --stop-after N
// leaves Continue False on the N-th OnFind call.
//
// Exit status: 0 after a search, 2 for bad usage (text on stderr), 1 when
// the search raised an exception (its message on stderr).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "components/search/SearchFile.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeText.h"
#include "platform/rtl/Exception.h"

namespace {

const char* const Usage =
    "usage: searchfile [--recursive] [--mask MASK] [--skip PATH]... [--ignore-subdir PATH]...\n"
    "                  [--stop-after N] DIRECTORY\n";

struct Options {
    bool Recursive = false;
    std::string Mask;
    std::set<std::string> Skip;
    std::set<std::string> IgnoreSubDir;
    long long StopAfter = 0;   // 0: never
    std::string Directory;
};

bool ParsePositive(const std::string& text, long long& value)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atoll(text.c_str());
    return value > 0;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    bool haveDirectory = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--recursive") {
            options.Recursive = true;
        } else if (arg == "--mask") {
            if (!value(options.Mask))
                return false;
        } else if (arg == "--skip") {
            if (!value(v))
                return false;
            options.Skip.insert(v);
        } else if (arg == "--ignore-subdir") {
            if (!value(v))
                return false;
            options.IgnoreSubDir.insert(v);
        } else if (arg == "--stop-after") {
            if (!value(v) || !ParsePositive(v, options.StopAfter))
                return false;
        } else if (arg == "--") {
            if (i + 2 != argc || haveDirectory)
                return false;
            options.Directory = argv[++i];
            haveDirectory = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return false;
        } else {
            if (haveDirectory)
                return false;
            options.Directory = arg;
            haveDirectory = true;
        }
    }
    return haveDirectory;
}

// Appends name with tab, newline and backslash escaped.
void AppendName(std::string& line, const std::string& name)
{
    std::size_t plain = 0;
    while (plain < name.size() && name[plain] != '\t' && name[plain] != '\n' && name[plain] != '\\')
        ++plain;
    line.append(name, 0, plain);
    for (const char c : std::string_view(name).substr(plain)) {
        if (c == '\t')
            line += "\\t";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\\')
            line += "\\\\";
        else
            line += c;
    }
}

// Collects the reports and answers the events as the options say.
class TReporter : public TObject {
public:
    explicit TReporter(const Options& options) : FOptions(options) {}

    void Find(TObject*, std::string name, const TSearchFileData& data, bool& cont)
    {
        FLine.assign("file\t");
        AppendName(FLine, name);
        FLine += '\t';
        char size[24];
        FLine.append(size, std::to_chars(size, size + sizeof size, data.Size).ptr);
        const char flags[] = {'\t',
                              data.IsDirectory ? 'd' : '-',
                              data.IsReadOnly ? 'r' : '-',
                              data.IsHidden ? 'h' : '-',
                              data.IsSystem ? 's' : '-',
                              data.IsArchive ? 'a' : '-',
                              '\t'};
        FLine.append(flags, sizeof flags);
        if (data.LastWriteTimeValid)
            AppendDateTimeText(FLine, data.LastWriteTime);
        else
            FLine += '-';
        FLine += '\n';
        std::fwrite(FLine.data(), 1, FLine.size(), stdout);
        if (FOptions.StopAfter > 0 && ++FFinds == FOptions.StopAfter)
            cont = false;
    }

    void FindDir(TObject*, std::string name, const TSearchFileData&, bool& skip, bool& ignoreSubDir)
    {
        FLine.assign("dir\t");
        AppendName(FLine, name);
        FLine += '\n';
        std::fwrite(FLine.data(), 1, FLine.size(), stdout);
        if (FOptions.Skip.count(name))
            skip = true;
        if (FOptions.IgnoreSubDir.count(name))
            ignoreSubDir = true;
    }

private:
    const Options& FOptions;
    long long FFinds = 0;
    std::string FLine;   // the line being written, its buffer kept from line to line
};

}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Whole blocks to the output, also to a terminal or a pipe.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    try {
        TReporter reporter(options);
        TSearchFile finder(nullptr);
        finder.SetDirectory(options.Directory);
        finder.SetRecursive(options.Recursive);
        finder.SetSearchName(options.Mask);
        finder.OnFind = TFindFileEvent(&reporter, &TReporter::Find);
        finder.OnFindDir = TFindDirEvent(&reporter, &TReporter::FindDir);
        const bool result = finder.Search();
        std::printf("result\t%s\n", result ? "True" : "False");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "searchfile: %s\n", e.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
