/*
 * Update makes two passes over listOfBicycles: the first copies each live rider's counts into its
 * entry, scores it and hands the entry's index back as place text and rank, and the second sorts
 * by score. VehicleInfo reads that rank for its crown.
 */
#include "gameplay/racing/PositionManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextMesh.h"
#include "gameplay/racing/VehicleInfo.h"

namespace spokes {

float PositionManager::Progress(int lapNo, int triggerCount, float distanceToNextTrigger) {
  // One lap, 3 triggers and 40 to go give 100000 + 7500 - 40 = 107460.
  const int32_t counted = lapNo * kLapScore + triggerCount * kTriggerScore;
  return static_cast<float>(counted) - distanceToNextTrigger;
}

std::string PositionManager::PlaceText(size_t index) const {
  std::string text = std::to_string(index + 1);
  // Index 8 is past the eight default suffixes and gives "9th". With an empty list the bare number
  // is returned, and back() is not reached.
  if (!rankString.empty())
    text += index < rankString.size() ? rankString[index] : rankString.back();
  return text;
}

void PositionManager::Awake() {
  instance = this;
}

void PositionManager::OnDestroy() {
  // Another manager may have registered since, and its entry must stay.
  if (instance.get() == this) instance = nullptr;
}

void PositionManager::Update() {
  for (size_t i = 0; i < listOfBicycles.size(); ++i) {
    BicyclePos& entry = listOfBicycles[i];
    VehicleInfo* rider = entry.vehicleInfo.get();
    if (!rider) continue;  // its bicycle is gone; it keeps its last score
    entry.lapNo = rider->lapNo;
    entry.triggerCount = rider->triggerCount;
    entry.distanceToNextTrigger = rider->distanceToNextTrigger;
    entry.progress = Progress(entry.lapNo, entry.triggerCount, entry.distanceToNextTrigger);
    if (rider->positionText) rider->positionText->text = PlaceText(i);
    rider->rank = static_cast<int>(i) + 1;
  }
  std::stable_sort(
      listOfBicycles.begin(), listOfBicycles.end(),
      [](const BicyclePos& a, const BicyclePos& b) { return a.progress > b.progress; });
}

void PositionManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("listOfBicycles", listOfBicycles);
  v.Field("rankString", rankString);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::PositionManager);
