/*
 * Ties a particle emitter to a game object's life. Enabling registers the component and may call
 * Play, which has Ensure build the emitter; Update then advances it at the object's current pose,
 * and disabling unregisters and clears it. Ensure runs only from Play, so a changed preset name
 * takes effect at the next Play.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/QualitySettings.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(ParticleSystem, [](TypeBuilder<ParticleSystem>& t) {
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Clear", &ParticleSystem::Clear);
});

ParticleSystem::~ParticleSystem() {
  EnabledRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("preset", preset);
  v.Field("playOnAwake", playOnAwake);
}

bool ParticleSystem::Ensure() {
  if (emitter_ && emitterPreset_ == preset) return true;
  if (preset.empty()) return false;  // added in code and not set up yet
  const ParticlePreset* p = ParticleEmitter::FindPreset(preset);
  if (!p) {
    // Play may be called again and again with the same bad name; remembering the last one reported
    // keeps the log short.
    if (reportedPreset_ != preset) {
      std::string names;
      for (const std::string& n : ParticleEmitter::PresetNames())
        names += (names.empty() ? "" : ", ") + n;
      Log::Error("ParticleSystem on '{}': no effect named '{}' (there are {})",
                 gameObject() ? gameObject()->name : "?", preset, names);
      reportedPreset_ = preset;
    }
    emitter_.reset();
    return false;
  }
  // Each effect gets its own random sequence, so two dust clouds do not move in step.
  auto seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
  emitter_ = std::make_unique<ParticleEmitter>(*p, seed);
  emitterPreset_ = preset;
  return true;
}

void ParticleSystem::Play() {
  if (Ensure()) emitter_->Play();
}

void ParticleSystem::Stop() {
  if (emitter_) emitter_->Stop();
}

// Also stops emission, so the effect stays empty until the next Play.
void ParticleSystem::Clear() {
  if (emitter_) emitter_->Stop(true);
}

void ParticleSystem::OnEnable() {
  EnabledRegistry<ParticleSystem>::Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  EnabledRegistry<ParticleSystem>::Remove(this);
  if (emitter_) emitter_->Stop(true);
}

void ParticleSystem::Update() {
  // After Stop this keeps running until the last particle has died, then costs nothing more.
  if (!emitter_ || !emitter_->isAlive()) return;
  emitter_->Simulate(Time::deltaTime(), transform()->localToWorldMatrix(),
                     QualitySettings::current().particleDensity);
}

}  // namespace spokes
