#pragma once
// Builds object trees from the JSON of a scene or template file, in two passes: every object and
// component is made first (so references may point forwards), then fields are filled. Nothing
// is woken here; the caller activates the roots. On any error nothing is left behind.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace spokes {

class Scene;

struct BuildInput {
  std::string source;                               // file name or "copy of X", for errors
  const std::vector<Object*>* externals = nullptr;  // {"ext": n} references
  const std::vector<std::shared_ptr<Asset>>* assets = nullptr;  // {"ext": n} assets
};

// Builds the objects listed in `objects` (a JSON array) as roots of `scene`. Returns false and
// fills `errors` (each naming the source, the object and the field) when the data is bad.
bool BuildObjects(const nlohmann::json& objects, Scene& scene, const BuildInput& input,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors);

// Parses a whole scene/template document, checks its top level and splices in the files its
// include entries name (SceneIncludes.h).
bool ParseDocument(const std::string& text, const std::string& source, nlohmann::json& out,
                   std::string& error);

}  // namespace spokes
