#pragma once
// The achievements component: the records of content/achievements.json, their progress counts
// ("Progress" + id) and unlocked flags ("isUnlocked" + id), the list view built into the
// AchievementsManager's grid, and the announcement of an unlock. Progress can be added from any
// scene; the list and the announcement need a live AchievementSystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/achievements/AchievementRecord.h"

namespace spokes {

class AchievementElement;

class AchievementSystem : public Behaviour {
  SPOKES_COMPONENT(AchievementSystem)
 public:
  static constexpr std::string_view kRecordsFile = "achievements.json";  // under the content root

  // The records in file order; empty (the reason logged once) when the file is missing or bad.
  static const std::vector<AchievementRecord>& Records();
  static void ReloadRecords();  // reads the file again on the next Records()
  static const AchievementRecord* FindById(int id);

  static int Progress(int id);
  static bool IsUnlocked(int id);
  // Adds `amount` to a record's count unless it is unlocked already; it unlocks exactly when the
  // count equals the target (a count that jumps past the target stays locked).
  static void AddProgress(const AchievementRecord& record, uint8_t amount);
  static void AddProgress(int id, uint8_t amount);  // logged when no record has the id
  static void AddProgress(const std::string& header, uint8_t amount);

  static Event<int>& onProgress();  // a record's id, after its count changed
  static Event<int>& onUnlocked();  // a record's id, once unlocked

  // List and announcement settings.
  Ref<GameObject> elementPrototype;  // an inactive entry copied once per record
  Ref<GameObject> announcement;      // shown for announcementSeconds on an unlock
  Ref<Text> announcementHeader;
  Ref<Image> announcementIcon;
  float announcementSeconds = 2.5f;
  std::string unlockedWord = "unlocked";
  std::string lockedWord = "locked";
  Color unlockedColor{0x1C / 255.f, 0xC0 / 255.f, 0x46 / 255.f, 1};  // #1CC046
  Color lockedColor{0xE8 / 255.f, 0x38 / 255.f, 0x38 / 255.f, 1};    // #E83838

  void BuildList();  // one element per record in the manager's grid, replacing an earlier list
  void Announce(const AchievementRecord& record);
  // The texts, icon, bar and claim button of an entry showing `record` at list position `index`.
  void FillElement(AchievementElement& element, const AchievementRecord& record, int index) const;

  void Awake() override;
  void OnEnable() override;  // builds the list
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

 private:
  void RefreshEntry(int id, bool unlocked);  // the entry of record `id` in this list, if built
  void HideAnnouncement();

  std::vector<Ref<GameObject>> built_;  // the entries of the current list
};

}  // namespace spokes
