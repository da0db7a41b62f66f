#pragma once
// Friction and bounce of a surface, as read by every contact that touches it. PhysicMaterial (the
// asset) is one of these; colliders hold a shared pointer so a change made in one place (a tyre's
// friction written every step) reaches every collider that uses it.

namespace spokes {

// How the values of two touching surfaces are combined. When the two surfaces ask for different
// modes the stronger one wins: Average < Minimum < Multiply < Maximum. Scene files give the number.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

struct SurfaceMaterial {
  float staticFriction = 0.6f;   // used while the surfaces stick
  float dynamicFriction = 0.6f;  // used while they slide
  float bounciness = 0.0f;       // 0 = no bounce, 1 = keeps all normal speed
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// The value two surfaces produce together under their combine modes.
float CombineSurfaceValues(float a, PhysicMaterialCombine modeA, float b,
                           PhysicMaterialCombine modeB);

}  // namespace spokes
