#pragma once
// Where scene events (button clicks, finished rides) add progress to achievements.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "menus/achievements/AchievementRecord.h"

namespace spokes {

class ProgressAchievementHandle : public Behaviour {
  SPOKES_COMPONENT(ProgressAchievementHandle)
 public:
  void AddProgress(const AchievementRecord& record);  // + countProgress
  void AddProgress(const std::string& header);        // + countProgress
  void AddProgress(int id);                           // countProgress = 1, then + 1
  void AddProgress(int id, int count);                // + count (as an 8-bit amount)
  void AddProgressByHeader(std::string header) { AddProgress(header); }  // for button bindings

  uint8_t countProgressValue() const { return countProgress; }
  void Fields(FieldVisitor& v) override;

 private:
  uint8_t countProgress = 1;  // added per event by the overloads without a count
};

}  // namespace spokes
