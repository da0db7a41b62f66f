#include "gameplay/GameManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/TrackInfo.h"
#include "riding/MobileButtonHandler.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {

void GameManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("bicycles", bicycles);
  v.Field("lifes", lifes);
  v.Field("pausePanel", pausePanel);
  v.Field("gameplayPanel", gameplayPanel);
  v.Field("missionCompletePanel", missionCompletePanel);
  v.Field("missionFailPanel", missionFailPanel);
  v.Field("healthBar", healthBar);
  v.Field("freeModePrefab", freeModePrefab);
  v.Field("countDownDisplay", countDownDisplay);
  v.Field("dustParticle", dustParticle);
  v.Field("rainParticle1", rainParticle1);
  v.Field("windParticle1", windParticle1);
  v.Field("snowParticle1", snowParticle1);
  v.Field("GamePlayLight", GamePlayLight);
  v.Field("wrongWayText", wrongWayText);
  v.Field("taskUpdater", taskUpdater);
  v.Field("okButton", okButton);
  v.Field("freeModePos", freeModePos);
  v.Field("levelsModePos", levelsModePos);
  v.Field("balloonWaypoints", balloonWaypoints);
  v.Field("bicycleCamera", bicycleCamera);
  v.Field("psCoins", psCoins);
  v.Field("confettiPatricle", confettiPatricle);
  v.Field("positionManager", positionManager);
  v.Field("forward", forward);
  v.Field("backward", backward);
  v.Field("right", right);
  v.Field("left", left);
  v.Field("coinsEarnedText", coinsEarnedText);
  v.Field("levelNoTextFail", levelNoTextFail);
  v.Field("levelNoTextComplete", levelNoTextComplete);
  v.Field("writeText", writeText);
  v.Field("timerText", timerText);
  v.Field("nitroBar", nitroBar);
  v.Field("three", three);
  v.Field("two", two);
  v.Field("one", one);
  v.Field("Go", Go);
  v.Field("levelNames", levelNames);
  v.Field("textToWrote", textToWrote);
  v.Field("colonText", colonText);
}

void GameManager::Awake() {
  instance = this;
}
void GameManager::Start() {}
void GameManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void GameManager::PostEnvironmentLoading(LevelInfo* _levelInfo, TrackInfo* _trackInfo) {
  levelInfo = _levelInfo;
  trackInfo = _trackInfo;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::GameManager);
