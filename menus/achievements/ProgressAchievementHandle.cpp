/*
 * Passes progress on to AchievementSystem, which does the counting and unlocking; this component
 * holds just the amount to add per event. The record and header overloads add that stored amount,
 * while the two id overloads take theirs from the call.
 */
#include "menus/achievements/ProgressAchievementHandle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "menus/achievements/AchievementSystem.h"

namespace spokes {

void ProgressAchievementHandle::AddProgress(const AchievementRecord& record) {
  AchievementSystem::AddProgress(record, countProgress);
}

void ProgressAchievementHandle::AddProgress(const std::string& header) {
  AchievementSystem::AddProgress(header, countProgress);
}

void ProgressAchievementHandle::AddProgress(int id) {
  // Overwrites the configured amount, so later calls by record or header add 1 as well.
  countProgress = 1;
  AchievementSystem::AddProgress(id, uint8_t{1});
}

void ProgressAchievementHandle::AddProgress(int id, int count) {
  // Keeps the low 8 bits: a count of 257 adds 1.
  AchievementSystem::AddProgress(id, static_cast<uint8_t>(count));
}

void ProgressAchievementHandle::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  // Visited as an int and copied back, so that a value the visitor writes is kept.
  int count = countProgress;
  v.Field("countProgress", count);
  countProgress = static_cast<uint8_t>(count);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::ProgressAchievementHandle,
                          [](spokes::TypeBuilder<spokes::ProgressAchievementHandle>& t) {
                            using H = spokes::ProgressAchievementHandle;
                            t.Method("AddProgress", static_cast<void (H::*)(int)>(&H::AddProgress));
                            t.Method("AddProgressByHeader", &H::AddProgressByHeader);
                          });
