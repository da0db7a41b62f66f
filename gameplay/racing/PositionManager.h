#pragma once
// PositionManager: the race standings. Every frame it scores each rider (laps, then lap triggers
// passed in the lap, then nearness to the next one), writes each rider's place over its bicycle
// and its rank, and reorders the riders by score. Places written in a frame come from the order
// of the end of the previous frame; riders with equal scores keep their order, so at the start
// the player (registered first) leads the computer riders, who follow in spawn order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "gameplay/racing/BicyclePos.h"

namespace spokes {

class PositionManager : public Behaviour {
  SPOKES_COMPONENT(PositionManager)
 public:
  static constexpr int kLapScore = 100000;    // one lap outweighs any number of triggers
  static constexpr int kTriggerScore = 2500;  // one trigger outweighs any nearer distance

  std::vector<BicyclePos> listOfBicycles;  // by descending progress; the player appended first
  std::vector<std::string> rankString{"st", "nd", "rd", "th",
                                      "th", "th", "th", "th"};  // places 1-8

  static inline Ref<PositionManager> instance;  // the standings of the running scene

  // The ranking score of a rider: laps and triggers in 32-bit integers, then the distance off.
  static float Progress(int lapNo, int triggerCount, float distanceToNextTrigger);
  // "1st", "2nd", ... for place `index` + 1; places past the suffix list take its last suffix.
  std::string PlaceText(size_t index) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
