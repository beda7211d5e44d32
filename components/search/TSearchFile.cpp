#include "components/search/TSearchFile.h"

#include "components/search/SearchPaths.h"
#include "platform/classes/TypeInfo.h"
#include "platform/os/ScopedFind.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FlagScope.h"

#include <cerrno>

const TClassInfo& TSearchFile::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TSearchFile>("TSearchFile", TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Str("Directory", &TSearchFile::Directory, &TSearchFile::SetDirectory)
                                       .Bool("Recursive", &TSearchFile::Recursive, &TSearchFile::SetRecursive, false)
                                       .Str("SearchName", &TSearchFile::SearchName, &TSearchFile::SetSearchName)
                                       .Event("OnFind", &TSearchFile::OnFind)
                                       .Event("OnFindDir", &TSearchFile::OnFindDir)
                                       .Build();
    return info;
}

TSearchFile::TSearchFile(TComponent* owner) : TComponent(owner), FSearchDir(new TSearchDir(this))
{
    FSearchDir->OnFind = TSearchDirEvent(this, &TSearchFile::SearchDirOnFind);
}

// FDirList goes with the members; the walker then goes with the owned
// components in ~TComponent.
TSearchFile::~TSearchFile() = default;

void TSearchFile::DoFind(const std::string& name, const TSearchFileData& data, bool& cont)
{
    if (!Assigned(OnFind))
        return;
    // Copies of the event too: a handler may assign a new one while it runs.
    const TFindFileEvent handler = OnFind;
    const TSearchFileData copy = data;
    handler(this, name, copy, cont);
}

void TSearchFile::DoFindDir(const std::string& name, const TSearchFileData& data, bool& skip, bool& ignoreSubDir)
{
    if (!Assigned(OnFindDir))
        return;
    const TFindDirEvent handler = OnFindDir;
    const TSearchFileData copy = data;
    handler(this, name, copy, skip, ignoreSubDir);
}

void TSearchFile::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TComponent::GetChildren(
        [&](TComponent* child) {
            if (child != FSearchDir)
                proc(child);
        },
        root);
}

void TSearchFile::SearchDirOnFind(TObject*, std::string name, const TSearchFileData& data, bool& ignoreSubDir,
                                  bool&)
{
    bool skip = false;
    DoFindDir(name, data, skip, ignoreSubDir);
    if (skip)
        return;
    // Searched once, through the first path not skipped.
    DirectoryNodePtr node;
    TSearchDir::FileIdentity identity;
    const bool known = FSearchDir->ReportedDirectory(node, identity);
    if (known && !FSearched.insert(identity).second)
        return;
    FDirList.Add(name);
    FDirNodes.push_back(std::move(node));
}

bool TSearchFile::Search()
{
    if (FBusy || !Assigned(OnFind))
        return false;
    FlagScope busy(FBusy);
    FDirList.Clear();
    FDirNodes.clear();
    FSearched.clear();
    bool cont = true;
    try {
        if (FRecursive) {
            FSearchDir->SetBaseDir(FDirectory);
            FSearchDir->Search();
        } else {
            FDirList.Add(ExpandFileName(FDirectory));
        }
        FSearched.clear();
        const std::string mask = FSearchName.empty() ? std::string("*.*") : FSearchName;
        DirectoryOpener opener;
        for (int i = 0; i < FDirList.Count(); ++i) {
            const std::string directory = FDirList[i];
            // A directory the walk did not collect (the one of a non-recursive
            // search) is opened by its path.
            const std::size_t at = static_cast<std::size_t>(i);
            const DirectoryNodePtr node =
                at < FDirNodes.size() && FDirNodes[at] ? FDirNodes[at] : DirectoryNode::Start();
            SearchOneDirectory(directory, node, opener, mask, cont);
        }
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

void TSearchFile::SearchOneDirectory(const std::string& directory, const DirectoryNodePtr& node,
                                     DirectoryOpener& opener, const std::string& mask, bool& cont)
{
    // Only an empty non-recursive Directory gets here empty; it has no
    // folder to list (joining a delimiter would search the root instead).
    if (directory.empty())
        return;
    const std::string dir = WithTrailingBackslash(directory);
    // Opened relative to the directory it was found in, its entries examined
    // relative to it: no whole path goes to the kernel.
    // One that cannot be opened or listed is passed over, unless the process
    // ran out of descriptors or memory: then the search fails.
    const int fd = opener.Open(node, directory);
    if (fd < 0) {
        RaiseIfOutOfResources(errno, directory);
        return;
    }
    ScopedFind find;
    WIN32_FIND_DATAA entry;
    std::string name;   // one buffer for every match of the directory
    bool ok = find.FirstAt(fd, mask, FIND_NO_DOT_ENTRIES, entry);
    for (; ok; ok = find.Next(entry)) {
        TSearchFileData data;
        FillSearchFileData(entry, data);
        name.assign(dir).append(entry.cFileName);
        DoFind(name, data, cont);
        if (!cont)
            Abort();
    }
    RaiseIfOutOfResources(errno, directory);
}
