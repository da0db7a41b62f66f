#pragma once
// CycleController: on the player's bicycle, it reacts to the trigger volumes the bicycle rides
// into and out of; the volume's tag alone decides what happens (tested in the order below, the
// first match acts):
//   "EndPoint"    the ride is completed (a finish with a FinishGate: once the gate is open)
//   "Fail"        a life is lost; the third ends the ride; the bicycle goes back to `reference`
//   "Coin"        the coin disappears and pays 50 into the wallet
//   "mud"         the splash and the warning show, the tyres darken; in Offroad it also drags
//   "Nitro"       the pickup disappears with a burst of flame
//   "CheckPoint"  the respawn point moves there (each checkpoint counts once)
//   "croud"       the crowd cheers
// Leaving mud undoes it. At the start of an off-road level it also plays the typing sound.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/TriggerVisits.h"
#include "engine/render/Material.h"

namespace spokes {

class ParticleSystem;
class SoundManager;

class CycleController : public Behaviour {
  SPOKES_COMPONENT(CycleController)
 public:
  // The tags of the level's trigger volumes, spelled as the levels spell them.
  const std::string EndPoint = "EndPoint";
  const std::string Fail = "Fail";
  const std::string Coin = "Coin";
  const std::string mud = "mud";
  const std::string Nitro = "Nitro";
  const std::string CheckPointsTag = "CheckPoint";
  const std::string croud = "croud";

  static constexpr int kCoinValue = 50;
  static constexpr float kMudDrag = 6;        // in Offroad only
  static constexpr float kNormalDrag = 0.1f;  // after leaving mud, in every mode
  static constexpr float kTintStep = 0.01f;   // alpha per frame of a tint routine
  static constexpr int kTintFrames = 50;

  Color colour;                                  // working copy of the mud tyre tint
  std::shared_ptr<Material> MudMatTyreMaterial;  // shared by every bicycle that uses it
  Ref<GameObject> mudParticle;                   // the splash, on while in mud
  Ref<Transform> reference;                      // where a hazard (or the reset) puts the bicycle
  Ref<ParticleSystem> coinsParticle;             // the gameplay scene's coin effect
  Ref<ParticleSystem> nitroParticle;
  int Count = 1;  // number of the next life to lose: 1 + hazards hit so far

  // The remembered CycleController, or else the first one in the loaded scenes (then remembered).
  static CycleController* Instance();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  void LoseLife();
  void EnterMud();
  void LeaveMud();
  void PutBicycleAtReference();
  void ShowMudWarning(bool show);
  static void PlayClip(std::shared_ptr<AudioClip> SoundManager::*clip);
  Routine PlayTypingSound();
  Routine Tint(float step);  // a second, then 50 steps of `step` on colour, then one write

  static inline Ref<CycleController> _instance;
  // The bicycle meets volumes with its frame and with the reach round its wheels: how many of
  // its colliders are in each volume, so that a volume acts once, when the first one enters, and
  // mud is left when the last one leaves. Keys are compared, never followed.
  TriggerVisits visits_;  // each volume acts once however many colliders are in it
};

}  // namespace spokes
