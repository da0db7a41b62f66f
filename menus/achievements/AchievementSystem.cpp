/*
 * Keeps the progress of achievements and shows it. The static part reads the records once, adds to
 * counts held in preferences and raises onProgress, then onUnlocked when the count equals the
 * target; it needs no live component. Components subscribe in Awake and redraw their matching
 * entries, and one of them, the live one, also announces the unlock. Entries in built_ match the
 * records by position, and refreshing relies on that.
 */
#include "menus/achievements/AchievementSystem.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "menus/achievements/AchievementElement.h"
#include "menus/achievements/AchievementsManager.h"

namespace spokes {
namespace {

struct Loaded {
  bool read = false;
  std::vector<AchievementRecord> records;
};
Loaded& L() {
  static Loaded loaded;
  return loaded;
}

// The live component that builds the list and announces unlocks (the first one created).
Ref<AchievementSystem>& Live() {
  static Ref<AchievementSystem> live;
  return live;
}

}  // namespace

const std::vector<AchievementRecord>& AchievementSystem::Records() {
  Loaded& l = L();
  if (l.read) return l.records;
  // Set before the read, so a missing or bad file is reported once and then gives an empty list,
  // without another attempt on each call. ReloadRecords clears the flag.
  l.read = true;
  const auto file = Content::Root() / kRecordsFile;
  std::string error;
  auto text = Content::ReadText(file, error);
  auto records = text ? ParseAchievementRecords(*text, file.string(), error) : std::nullopt;
  if (records)
    l.records = std::move(*records);
  else
    Log::Error("achievements: {}; no achievements are kept this run", error);
  return l.records;
}

// The next Records call reads the file again. Pointers from FindById must not be kept across this,
// since the records they point to are dropped.
void AchievementSystem::ReloadRecords() {
  L() = {};
}

const AchievementRecord* AchievementSystem::FindById(int id) {
  for (const AchievementRecord& r : Records())
    if (r.id == id) return &r;
  return nullptr;
}

int AchievementSystem::Progress(int id) {
  return PrefKeys::kProgress.Get(id);
}

bool AchievementSystem::IsUnlocked(int id) {
  return PrefKeys::kIsUnlocked.Get(id) != 0;
}

void AchievementSystem::AddProgress(const AchievementRecord& record, uint8_t amount) {
  // An unlocked achievement keeps its count and raises no more events, so it is not announced
  // again.
  if (IsUnlocked(record.id)) return;
  const int count = Progress(record.id) + amount;
  // Stored before the event, because RefreshEntry reads the count back from the preferences. With
  // 4 of 5 stored and 1 added, 5 is written, onProgress fires, the flag below is set and
  // onUnlocked fires.
  PrefKeys::kProgress.Set(record.id, count);
  onProgress().Invoke(record.id);
  if (count != record.targetProgress) return;
  // The flag also goes in before its event, so that entries redrawn by the listeners take their
  // unlocked look.
  PrefKeys::kIsUnlocked.Set(record.id, 1);
  onUnlocked().Invoke(record.id);
}

void AchievementSystem::AddProgress(int id, uint8_t amount) {
  if (const AchievementRecord* r = FindById(id))
    AddProgress(*r, amount);
  else
    Log::Error("achievements: no achievement has id {}; progress not added", id);
}

void AchievementSystem::AddProgress(const std::string& header, uint8_t amount) {
  // The match is exact, and the parser does not refuse repeated headers, so the first record with
  // the name gets the progress.
  for (const AchievementRecord& r : Records())
    if (r.header == header) return AddProgress(r, amount);
  Log::Error("achievements: no achievement is called \"{}\"; progress not added", header);
}

Event<int>& AchievementSystem::onProgress() {
  static Event<int> e;
  return e;
}

Event<int>& AchievementSystem::onUnlocked() {
  static Event<int> e;
  return e;
}

void AchievementSystem::Awake() {
  // Later systems still refresh their own lists, but only the live one announces, so one unlock
  // does not show several announcements.
  if (!Live()) Live() = this;
  onProgress().Subscribe(this, [self = Ref<AchievementSystem>(this)](int id) {
    if (self) self->RefreshEntry(id, false);
  });
  onUnlocked().Subscribe(this, [self = Ref<AchievementSystem>(this)](int id) {
    if (!self) return;
    self->RefreshEntry(id, true);
    const AchievementRecord* r = FindById(id);
    if (r && Live().get() == self.get()) self->Announce(*r);
  });
}

// The events are static and outlive the component, so its handlers are removed here. Giving up the
// live role lets the next system that wakes take it.
void AchievementSystem::OnDestroy() {
  onProgress().Unsubscribe(this);
  onUnlocked().Unsubscribe(this);
  if (Live().get() == this) Live() = nullptr;
}

void AchievementSystem::OnEnable() {
  BuildList();
}

void AchievementSystem::BuildList() {
  // The old entries go first, even when nothing is built afterwards, so enabling the panel again
  // does not double the list.
  for (const Ref<GameObject>& go : built_)
    if (go) Destroy(go.get());
  built_.clear();
  if (!elementPrototype) return;  // a system that only announces unlocks (during a ride)
  AchievementsManager* manager = AchievementsManager::Instance();
  if (!manager || !manager->achievementsGrid) {
    Log::Error(
        "AchievementSystem on '{}': needs an AchievementsManager with an achievementsGrid "
        "to build the list",
        gameObject()->name);
    return;
  }
  const auto& records = Records();
  for (size_t i = 0; i < records.size(); ++i) {
    GameObject* go = Instantiate(elementPrototype.get(), manager->achievementsGrid.get());
    go->name = "Achievement" + std::to_string(i);
    AchievementElement* element = go->GetComponent<AchievementElement>();
    // The prototype is the same for all records, so the first copy without the component ends the
    // build.
    if (!element) {
      Log::Error("AchievementSystem on '{}': elementPrototype has no AchievementElement",
                 gameObject()->name);
      Destroy(go);
      return;
    }
    // Filled before it is activated, so that the element's OnEnable finds its number set.
    FillElement(*element, records[i], static_cast<int>(i));
    go->SetActive(true);
    element->RefreshClaimButton();
    built_.push_back(go);
  }
}

void AchievementSystem::FillElement(AchievementElement& e, const AchievementRecord& r,
                                    int index) const {
  e.SetAchievementID(index);
  e.rewardValue = r.reward;
  const bool unlocked = IsUnlocked(r.id);
  const int count = Progress(r.id);
  if (e.header) e.header->text = r.header;
  if (e.rewardText) e.rewardText->text = std::to_string(r.reward);
  if (e.icon) e.icon->color = unlocked ? r.unlockedIcon : r.lockedIcon;
  if (e.state) {
    e.state->text = (unlocked ? unlockedWord : lockedWord) + " " + std::to_string(count) + "/" +
                    std::to_string(r.targetProgress);
    e.state->color = unlocked ? unlockedColor : lockedColor;
  }
  if (e.progressBar)
    e.progressBar->SetValueWithoutNotify(
        std::clamp(static_cast<float>(count) / static_cast<float>(r.targetProgress), 0.f, 1.f));
  if (e.progressBar) e.progressBar->UpdateVisuals();
}

void AchievementSystem::RefreshEntry(int id, bool unlocked) {
  const auto& records = Records();
  // Both bounds are needed: built_ is shorter than the records when no list was built or a build
  // stopped early. The loop then simply finds nothing to redraw.
  for (size_t i = 0; i < built_.size() && i < records.size(); ++i) {
    if (records[i].id != id || !built_[i]) continue;
    if (auto* e = built_[i]->GetComponent<AchievementElement>()) {
      FillElement(*e, records[i], static_cast<int>(i));
      e->RefreshClaimButton();
      if (unlocked) e->Fade();
    }
  }
}

void AchievementSystem::Announce(const AchievementRecord& record) {
  if (!announcement) return;
  if (announcementHeader) announcementHeader->text = record.header;
  if (announcementIcon) announcementIcon->color = record.unlockedIcon;
  announcement->SetActive(true);
  // Drops the hide still pending from an earlier unlock, which would otherwise cut this one short.
  // With 3 seconds set and a second unlock after 2, the panel stays until 5. The name must be the
  // same in both calls.
  CancelInvoke("HideAnnouncement");
  Invoke([this] { HideAnnouncement(); }, announcementSeconds, "HideAnnouncement");
}

void AchievementSystem::HideAnnouncement() {
  if (announcement) announcement->SetActive(false);
}

void AchievementSystem::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("elementPrototype", elementPrototype);
  v.Field("announcement", announcement);
  v.Field("announcementHeader", announcementHeader);
  v.Field("announcementIcon", announcementIcon);
  v.Field("announcementSeconds", announcementSeconds);
  v.Field("unlockedWord", unlockedWord);
  v.Field("lockedWord", lockedWord);
  v.Field("unlockedColor", unlockedColor);
  v.Field("lockedColor", lockedColor);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AchievementSystem,
                          [](spokes::TypeBuilder<spokes::AchievementSystem>& t) {
                            t.Method("BuildList", &spokes::AchievementSystem::BuildList);
                          });
