#pragma once
// Contacts of solid shapes with the triangles of height fields and triangle meshes. Bullet
// touches such ground triangle by triangle, and a triangle that a sphere only grazes at an edge it
// shares with the next one reports a contact there with a normal tilted towards that edge and a
// point off the sphere's lowest point. A wheel rolling over a flat height field then meets a small
// step at every triangle edge: the tilted normal turns forward speed into a jump, and the point
// off centre lets the wheel's spin push it up. Here such contacts become what the same wheel on a
// box floor gets: the face's normal and the point straight below the sphere's centre.
#include <btBulletCollisionCommon.h>

namespace spokes::bt {

// Called for every contact point Bullet adds or refreshes; leaves contacts that are not with a
// triangle as they are.
void SettleTriangleContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                           int index0, const btCollisionObjectWrapper* w1, int part1, int index1);

}  // namespace spokes::bt
