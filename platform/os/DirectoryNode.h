#pragma once
// A directory as a walk reaches it: the directory it was found in and its
// name there, so that it can be opened relative to that one (see
// DirectoryOpener.h) at any depth. Where the walk starts has no parent and
// an empty name. Nodes are shared and immutable: a node keeps its parents
// alive, never the other way round.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/rtl/Export.h"

struct DirectoryNode;
using DirectoryNodePtr = std::shared_ptr<const DirectoryNode>;

struct RUPINAKO_API DirectoryNode {
    DirectoryNodePtr Parent;   // null where the walk starts
    std::string Name;          // the name in Parent; empty where the walk starts
    std::size_t Depth = 0;     // Parent's depth + 1; 0 where the walk starts

    static DirectoryNodePtr Start() { return std::make_shared<const DirectoryNode>(); }
    static DirectoryNodePtr Child(const DirectoryNodePtr& parent, const std::string& name)
    {
        return std::make_shared<const DirectoryNode>(DirectoryNode {parent, name, parent->Depth + 1});
    }
};
