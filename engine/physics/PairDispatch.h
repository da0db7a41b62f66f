#pragma once
// What the world does with each overlapping pair in a step's collision detection: pairs that
// cannot touch this step are passed over (their contacts cleared, as Bullet's own test would have
// found them gone), every other pair goes to Bullet's narrow phase.
#include <btBulletCollisionCommon.h>

namespace spokes::bt {

// Installed with btCollisionDispatcher::setNearCallback.
void DispatchPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

// True when one object of the pair is a height field and the other's bounds lie wholly above
// the field where it stands, further than any contact could reach.
bool ClearOfTerrain(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace spokes::bt
