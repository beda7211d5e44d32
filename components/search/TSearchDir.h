#pragma once
// TSearchDir: walks a directory tree from BaseDir and reports every directory
// of it through OnFind, the base first, then level by level (breadth first),
// each level in enumeration order (names sorted as FindFile.h says). Files
// are never reported.
//
// For each report the handler gets the directory's full path (the base as
// ExpandFileName gives it, every other one as parent + "/" + name, never with
// a doubled "/"), its entry record, IgnoreSubDir (False on entry; True keeps
// the walk out of this directory's sub-directories) and Continue (True on
// entry; False stops the walk at once). A base that ends in "/" (the root
// "/" too) has no entry of its own and is reported with an empty record.
//
// Links: every directory entry met in a listed directory is reported, also
// one that leads to a directory reached before by another path (a second
// link to it, a link back up). What is done with a directory happens once
// per directory, told apart by (device, inode), through the first path on
// which the handler did not exclude it: its sub-directories are listed
// ("entering" it) through the first path reported with IgnoreSubDir left
// False, and never again through a later path. So a link cycle ends,
// nothing inside a directory is reported twice through two paths to it, and
// a directory kept out on one path is still walked through another. TSearchFile keeps
// the same rule for searching a directory's own entries (Skip).
//
// Depth: directories are opened relative to the one they were found in
// (DirectoryOpener.h), so a tree deeper than the system's path limit is
// walked whole; the names handed to OnFind are still the full paths.
//
// Search() returns True when the walk ran to its end; False when it did not
// start (already searching, OnFind unassigned, BaseDir not found) or was
// stopped (Continue False, or a handler raising EAbort). Any other exception
// passes to the caller. Busy() is False again however Search ends, and every
// enumeration it opened is closed. A directory that cannot be listed (no
// permission, removed meanwhile) is reported but contributes no
// sub-directories. Running out of descriptors or memory opening or listing
// a directory is no such thing: the walk raises EOutOfResources naming the
// directory (see SearchPaths.h) rather than miss what is below it.
//
// Ownership: a component like any other; the walker owns its queue.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>

#include "components/search/SearchFileData.h"
#include "platform/classes/TComponent.h"
#include "platform/classes/TEvent.h"
#include "platform/os/DirectoryNode.h"
#include "platform/rtl/Export.h"

// (Sender, Name, Data, IgnoreSubDir, Continue)
using TSearchDirEvent = TEvent<TObject*, std::string, const TSearchFileData&, bool&, bool&>;

class RUPINAKO_API TSearchDir : public TComponent {
    RUPINAKO_CLASS(TSearchDir)
public:
    explicit TSearchDir(TComponent* owner);
    ~TSearchDir() override;

    bool Search();

    const std::string& BaseDir() const { return FBaseDir; }
    void SetBaseDir(const std::string& value) { FBaseDir = value; }
    bool Busy() const { return FBusy; }

    TSearchDirEvent OnFind;

    // While a report is being made (inside DoFind), what is reported: the
    // directory's node, by which it can be opened again (DirectoryOpener.h),
    // and its (device, inode). Returns whether the identity is known; outside
    // a report it is False and node is left alone.
    using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;   // device, inode
    bool ReportedDirectory(DirectoryNodePtr& node, FileIdentity& identity) const;

protected:
    // Fires OnFind with this walker as Sender and copies of name and data;
    // does nothing (leaving both flags as they are) when OnFind is unassigned.
    virtual void DoFind(const std::string& name, const TSearchFileData& data, bool& ignoreSubDir, bool& cont);

private:
    struct PendingDir {
        std::string Path;   // full path, as reported
        DirectoryNodePtr Node;
    };

    void Walk(const std::string& full);
    // Reports one directory and, unless the handler keeps the walk out of it
    // or it has been entered before, queues it for listing.
    void Report(const std::string& path, const TSearchFileData& data, const DirectoryNodePtr& node, bool known,
                const FileIdentity& identity, bool& cont);

    // First in, first out: directories whose sub-directories are still to
    // be listed.
    std::deque<PendingDir> FPendingDirs;
    std::set<FileIdentity> FEntered;   // directories queued for listing once
    // What is being reported, while DoFind runs.
    const DirectoryNodePtr* FReportNode = nullptr;
    FileIdentity FReportIdentity;
    bool FReportKnown = false;
    std::string FBaseDir;
    bool FBusy = false;
};
