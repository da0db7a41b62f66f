#pragma once
// The rules a level's rider paths keep, checked on the built document before it is handed out:
// every object with an AIPath holds its nodes as children named "1", "2", ... in child order,
// each with an AINode whose nextNode is the child named k + 1 and previousNode the child named
// k - 1; the chain is closed (the first node's previousNode is the last child and the last's
// nextNode the first), holds two or more nodes, its firstNode is one of them, and each node
// faces its nextNode. A broken path is reported naming the level, the path and the node.
#include <string>
#include <vector>

#include "gameplay/levels/SceneJson.h"

namespace spokes {

// Checks every path in the document's object list `objects`; `where` names the level in the
// messages ("content/levels/Level1.json"). False when a path breaks a rule.
bool CheckPathChains(const SceneJson::Json& objects, const std::string& where,
                     std::vector<std::string>& errors);

}  // namespace spokes
