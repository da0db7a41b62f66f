#pragma once
// How the chase camera finds what it frames: the first BicycleController in the loaded scenes and
// the centre of that bicycle's BoxCollider. The classes are looked up by their registered names,
// so the camera needs neither the bicycle's nor the physics module's headers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace spokes::BicycleLookup {

// Registered class names looked for (tests point them at stand-in classes).
inline std::string bicycleClass = "BicycleController";
inline std::string colliderClass = "BoxCollider";

// Root transform of the first active bicycle in the loaded scenes, or nullptr.
Transform* FindBicycleRoot();
// `center` of the bicycle root's box collider; false when the root has none.
bool ColliderCenter(const Transform& bicycleRoot, Vector3& center);

// The building blocks, usable with any registered class.
Component* FindFirstOfClass(const std::string& className);
Component* GetComponentOfClass(const GameObject& go, const std::string& className);
// Reads a top-level Vector3 field of a component by its scene-file name.
bool ReadVector3Field(Component& c, const char* field, Vector3& out);

}  // namespace spokes::BicycleLookup
