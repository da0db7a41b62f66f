#pragma once
// Deep copies of object trees (templates or live objects) with their components' declared fields.
// References inside the copied tree are remapped to the copies; references outside it are kept.
// The copy's components get Awake and OnEnable before this returns (when it is active).
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

namespace spokes {

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace spokes
