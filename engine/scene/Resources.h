#pragma once
// Templates by path (content/resources/PATH.json), loaded once and kept in the engine's template
// store, where their components are never woken. Instantiate copies them into a scene.
#include <string>

#include "engine/core/GameObject.h"

namespace spokes::Resources {

// The template's root object, or nullptr (with the reason logged) when it is missing or bad.
GameObject* Load(const std::string& path);
// The reason the last failed Load failed.
const std::string& LastError();

}  // namespace spokes::Resources
