/*
 * Turns the live scene into a RenderFrame and takes the renderer through it: scene, 2D overlay,
 * the window's own drawing, then Present, each layer over the one before. The frame borrows raw
 * mesh, material and emitter pointers, so it must be used before their owners go away. Draw2D
 * captures batches for as long as the system lives, and OnRender takes them whether or not it
 * draws.
 */
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/DrawnPoses.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"

namespace spokes {

namespace {

// A component waiting to be destroyed is left out even if it still reports itself enabled.
template <class T>
bool Drawn(const T* c) {
  return c->isActiveAndEnabled() && !c->IsDestroyPending();
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, std::shared_ptr<RenderOutput> output)
    : output_(std::move(output)), renderer_(std::move(renderer)) {
  Draw2D::SetCapturing(true);
}

RenderSystem::~RenderSystem() {
  Draw2D::SetCapturing(false);
}

RenderFrame RenderSystem::GatherFrame() {
  RenderFrame f;
  f.environment = RenderSettings::environment();
  // Moving bodies, and what they carry, are drawn between their last two physics steps.
  DrawnPoses poses;
  // Must come before the lookups below, so that camera, meshes and texts are all placed from the
  // same capture.
  poses.Capture();
  if (Camera* cam = Camera::main()) {
    Transform* t = cam->transform();
    f.camera.position = poses.Position(*t);
    f.camera.rotation = poses.Rotation(*t);
    f.camera.fieldOfView = cam->fieldOfView;
    f.camera.nearClipPlane = cam->nearClipPlane;
    f.camera.farClipPlane = cam->farClipPlane;
    f.camera.skybox = cam->clearFlags == CameraClearFlags::Skybox;
    f.camera.backgroundColor = cam->backgroundColor;
  } else {
    // Nothing looks at the scene: a black frame (the UI still draws over it).
    f.camera.skybox = false;
    f.camera.backgroundColor = Color::Black();
    // The light is still disabled and the lists empty, so Render treats this as a backdrop alone:
    // full window size, no multisampling or edge filter.
    return f;
  }
  // Without a sun the light stays disabled and Render uses a black light colour, leaving the
  // ambient light.
  if (Light* sun = Light::sun()) {
    f.light.enabled = true;
    f.light.direction = sun->transform()->forward();
    f.light.color = sun->color;
    f.light.intensity = sun->intensity;
    f.light.shadows = sun->shadows;
  }
  for (MeshRenderer* r : EnabledRegistry<MeshRenderer>::items()) {
    if (!Drawn(r)) continue;
    const Mesh* mesh = r->resolvedMesh();
    if (!mesh) continue;
    f.meshes.push_back({mesh, r->material.get(), poses.WorldMatrix(*r->transform()), r->castShadows,
                        r->receiveShadows});
  }
  for (TextMesh* t : EnabledRegistry<TextMesh>::items()) {
    if (!Drawn(t) || t->text.empty()) continue;
    f.texts.push_back(
        {t->text, poses.Position(*t->transform()), t->color, t->characterSize, nullptr});
  }
  for (ParticleSystem* p : EnabledRegistry<ParticleSystem>::items()) {
    if (Drawn(p) && p->emitter()) f.particles.push_back(p->emitter());
  }
  return f;
}

void RenderSystem::OnRender() {
  if (!drawing) {
    // Present holds a frame back until the next one is under way; with no next Render coming, the
    // last drawn frame would stay unshown without this.
    renderer_->ShowPendingFrame();
    // Taken and thrown away, so skipped frames' UI does not turn up in the next drawn one.
    Draw2D::TakeBatches();
    drawMs_ = 0;
    return;
  }
  auto start = std::chrono::steady_clock::now();
  Vector2Int size = output_->drawableSize();
  Screen::SetSize(size.x, size.y);
  RenderFrame frame = GatherFrame();
  QualityPreset quality = QualitySettings::current();
  // Scales the local copy, so the factor does not build up from frame to frame. A preset of 0.5
  // with a factor of 0.4 gives 0.2, which Render raises to its minimum of 0.25.
  quality.resolutionScale *= QualitySettings::resolutionScaleFactor();
  renderer_->Render(frame, size, quality);
  renderer_->DrawOverlay(Draw2D::TakeBatches());
  output_->DrawOnTop(*renderer_);
  // The swap usually runs inside the next Render, after its shadow maps, or at once when passes
  // are timed. The callback keeps this, so the system must still exist then.
  renderer_->Present([this] { output_->Present(); });
  drawMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace spokes
