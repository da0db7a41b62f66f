#pragma once
// Pieces of scenes kept in files of their own. In a scene or template document, an entry
// {"include": "scenes/MainMenu/StorePanel"} in an "objects" or "children" list stands for the
// objects of content/scenes/MainMenu/StorePanel.json, spliced in at that place. An included file
// is an ordinary document ({"objects": [...]}) and may include others; its ids share the
// including document's namespace, so references cross file borders both ways.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace spokes {

// Replaces every include entry of `doc` (parsed from `source`) by the objects it names. Returns
// false with `error` naming the source, the chain of includes and what is wrong: a missing or
// unreadable file, a name outside content/, an include that names itself through any chain, a
// chain deeper than the template limit, or more included text in all than one document may hold.
bool ExpandIncludes(nlohmann::json& doc, const std::string& source, std::string& error);

}  // namespace spokes
