#pragma once
// A camera in the scene. The renderer draws through Camera::main(): of the enabled cameras on
// active objects, the one with the highest depth (the earliest enabled among equals).
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2 };

class Camera : public Component {
  SPOKES_COMPONENT(Camera)
 public:
  ~Camera() override;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // shown when clearFlags is SolidColor
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0;  // the highest depth renders

  static Camera* main();

  Matrix4x4 viewMatrix() const;        // world to GL eye space
  Matrix4x4 projectionMatrix() const;  // for the current screen's aspect
  // World point to window pixels (origin top-left, y down); z is metres in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace spokes
