#include "components/search/TSearchDir.h"

#include "components/search/SearchPaths.h"
#include "platform/classes/TypeInfo.h"
#include "platform/os/DirectoryOpener.h"
#include "platform/os/FileAttributes.h"
#include "platform/os/FindFile.h"
#include "platform/os/ScopedFind.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FlagScope.h"

#include <cerrno>
#include <cstring>

const TClassInfo& TSearchDir::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TSearchDir>("TSearchDir", TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Str("BaseDir", &TSearchDir::BaseDir, &TSearchDir::SetBaseDir)
                                       .Event("OnFind", &TSearchDir::OnFind)
                                       .Build();
    return info;
}

TSearchDir::TSearchDir(TComponent* owner) : TComponent(owner) {}

TSearchDir::~TSearchDir() = default;

void TSearchDir::DoFind(const std::string& name, const TSearchFileData& data, bool& ignoreSubDir, bool& cont)
{
    if (!Assigned(OnFind))
        return;
    // The handler gets its own copies: it may change what this walker holds,
    // OnFind included (a new handler takes the next report), so the event
    // that runs is a copy too.
    const TSearchDirEvent handler = OnFind;
    const TSearchFileData copy = data;
    handler(this, name, copy, ignoreSubDir, cont);
}

bool TSearchDir::ReportedDirectory(DirectoryNodePtr& node, FileIdentity& identity) const
{
    if (!FReportNode)
        return false;
    node = *FReportNode;
    identity = FReportIdentity;
    return FReportKnown;
}

bool TSearchDir::Search()
{
    if (FBusy || !Assigned(OnFind))
        return false;
    const std::string full = ExpandFileName(FBaseDir);
    if (GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
        RaiseIfOutOfResources(errno, full);
        return false;
    }

    FlagScope busy(FBusy);
    bool ran = true;
    try {
        Walk(full);
    } catch (const EAbort&) {
        ran = false;
    } catch (...) {
        FPendingDirs.clear();
        FEntered.clear();
        throw;
    }
    FPendingDirs.clear();
    FEntered.clear();
    return ran;
}

void TSearchDir::Report(const std::string& path, const TSearchFileData& data, const DirectoryNodePtr& node,
                        bool known, const FileIdentity& identity, bool& cont)
{
    bool ignoreSubDir = false;
    {
        // The report's identity is there for the handler only.
        struct ReportScope {
            const DirectoryNodePtr*& Node;
            ~ReportScope() { Node = nullptr; }
        } scope {FReportNode};
        FReportNode = &node;
        FReportIdentity = identity;
        FReportKnown = known;
        DoFind(path, data, ignoreSubDir, cont);
    }
    if (!cont)
        Abort();
    // Entered through the first path that does not keep the walk out; a
    // directory whose identity cannot be read is entered each time.
    if (!ignoreSubDir && (!known || FEntered.insert(identity).second))
        FPendingDirs.push_back(PendingDir {path, node});
}

void TSearchDir::Walk(const std::string& full)
{
    FPendingDirs.clear();
    FEntered.clear();
    bool cont = true;

    {
        // The base's own entry. Its last component is taken literally ("*"
        // is an ordinary character in a Linux name); a base ending in "/" has
        // no entry and gets an empty record.
        WIN32_FIND_DATAA entry;
        std::memset(&entry, 0, sizeof entry);
        GetFileEntryA(full.c_str(), &entry);
        TSearchFileData data;
        FillSearchFileData(entry, data);
        FileIdentity id {};
        const bool known = GetFileIdentityA(full.c_str(), &id.first, &id.second);
        Report(full, data, DirectoryNode::Start(), known, id, cont);
    }

    // Each directory is opened relative to the one it was found in, and its
    // entries are examined relative to it: no whole path goes to the kernel,
    // so depth does not matter. Only what may be a directory is examined.
    // A directory that cannot be opened or listed is passed over, unless
    // the process ran out of descriptors or memory: then the walk fails.
    DirectoryOpener opener;
    while (!FPendingDirs.empty()) {
        const PendingDir item = std::move(FPendingDirs.front());
        FPendingDirs.pop_front();
        const std::string cur = WithTrailingBackslash(item.Path);
        const int fd = opener.Open(item.Node, item.Path);
        if (fd < 0) {
            RaiseIfOutOfResources(errno, item.Path);
            continue;
        }
        ScopedFind find;
        WIN32_FIND_DATAA entry;
        bool ok = find.FirstAt(fd, "*.*", FIND_DIRECTORIES_ONLY | FIND_NO_DOT_ENTRIES, entry);
        for (; ok; ok = find.Next(entry)) {
            const std::string name = entry.cFileName;
            TSearchFileData data;
            FillSearchFileData(entry, data);
            Report(cur + name, data, DirectoryNode::Child(item.Node, name), true,
                   FileIdentity(entry.ullDevice, entry.ullInode), cont);
        }
        RaiseIfOutOfResources(errno, item.Path);
    }
}
