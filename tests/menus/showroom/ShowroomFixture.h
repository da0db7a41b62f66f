#pragma once
// The showroom's pieces of the main menu (garage, bicycle panel, level grids and the loading
// panel into the ride) in a small scene of their own, on a copy of the game's content, with the
// progress store in memory and the sound manager recording what it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Data_Container.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/levels/LevelRecipes.h"
#include "menus/showroom/LevelSelection.h"
#include "menus/showroom/ShowroomBicycle.h"
#include "menus/showroom/VehicleSelection.h"
#include "tests/support/TempContent.h"

namespace spokes::test {

// The menu's own objects the pieces refer to (the mode panel), the services of the first scene,
// and the pieces themselves, as the main menu holds them.
inline constexpr const char* kShowroomScene = R"({"objects": [
  {"name": "Progress", "components": [{"type": "DatabaseManager"},
      {"type": "Data_Container", "fields": {"dontDestroyOnLoad": true}}]},
  {"name": "MainThreadDispatcher", "components": [
      {"type": "MainThreadDispatcher", "fields": {"dontDestroyOnLoad": true}}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
      "soundsAudioSource": {"ref": "effects"}, "buttonClickClip": "click", "purchaseClip": "purchase"}}],
   "children": [{"name": "Effects", "id": "effects",
                 "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]},
  {"include": "scenes/MainMenu/Garage"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ModePanel", "id": "modePanel", "active": false, "components": [{"type": "RectTransform"}]},
    {"include": "scenes/MainMenu/VehicleSelection"},
    {"include": "scenes/MainMenu/LevelSelection"}]}
]})";

class ShowroomTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  ShowroomTest() {
    std::filesystem::copy(std::filesystem::path(SPOKES_SOURCE_DIR) / "content", content.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    content.Scene("ShowroomTest", kShowroomScene);
    PlayerPrefs::OpenInMemory();
    engine.AddSystem(std::make_unique<InputSystem>());
    AddGameSystems(engine, {.waitForParsing = true});
  }
  ~ShowroomTest() override {
    engine.DestroyAll();
    Time::SetTimeScale(1);
    PlayerPrefs::Close();
  }

  // Opens the scene with the progress already stored; false when it does not load.
  bool Open() {
    if (!SceneManager::LoadScene("ShowroomTest")) {
      ADD_FAILURE() << SceneManager::LastError();
      return false;
    }
    Frame();
    panel_ = FindObjectOfType<VehicleSelection>(true);
    return panel_ != nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // What the main menu's SelectMode does: store the mode, show the garage and the panel.
  void SelectMode(GameMode mode) {
    PrefKeys::kMode.Set(static_cast<int>(mode));
    panel_->garage->SetActive(true);
    panel_->gameObject()->SetActive(true);
  }

  VehicleSelection& Panel() const { return *panel_; }
  LevelSelection& StuntGrid() const {
    return *panel_->levelSelectionPanel->GetComponent<LevelSelection>();
  }
  LevelSelection& OffroadGrid() const {
    return *panel_->levelSelectionPanelOne->GetComponent<LevelSelection>();
  }
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

  int Clicks() const { return Played("click"); }
  static int Played(const std::string& clip) {
    auto played = AudioSystem::Current()->PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == clip; }));
  }

  TempContent content;
  Engine engine;

 private:
  VehicleSelection* panel_ = nullptr;
};

}  // namespace spokes::test
