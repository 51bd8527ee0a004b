// The race controller's per-frame work, respawn, pause, replay, saving the run and leaving.

#include <cmath>

#include "camera/camera_mode.h"
#include "camera/zvk_camera.h"
#include "platform/core/log.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/car_placement.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "profile/pref_keys.h"
#include "race/level_manager.h"

namespace cs {

namespace {
constexpr int kGarageScene = 0;
}  // namespace

// The mode's tick runs first, so on the frame that ends a run IsFinished is already set when the
// drift angle is looked at below. Training has no tick here and gets only the text placement and
// the two maxima.
void LevelManager::onFrame() {
  if (_Level_Type == LevelType::Knocker) {
    Knocker();
  } else if (_Level_Type == LevelType::TimeAttack) {
    TimeAttack();
  }
  vehicle::VehicleController* c = carScript();
  if (dtext && camera) dtext->lookAt(camera->position());
  // The text sits on one side of the car for a positive angle and on the other for a negative one;
  // at exactly zero it stays where it was.
  if (dtext && c) {
    if (c->driftAngle > 0) {
      dtext->setLocalPosition({-1.5f, -0.36f, -1.3f});
    } else if (c->driftAngle < 0) {
      dtext->setLocalPosition({1.5f, -0.36f, -1.3f});
    }
  }
  if (c) {
    if (c->speed > TopSpeed) TopSpeed = c->speed;
    if (c->isDrifting && !IsFinished) {
      // The sign only tells the side of the slide, so -40 degrees beats a stored 35.
      float angle = std::fabs(c->driftAngleDegrees);
      if (angle > DriftAngleMax) DriftAngleMax = angle;
    }
  }
}

void LevelManager::Respawn() {
  // Back on the road at the spot, stopped.
  vehicle::VehicleController* c = carScript();
  if (c && SpawnTransform)
    vehicle::placeCar(*c, SpawnTransform->position(), SpawnTransform->rotation());
  // A finish flag still raised here would end the run at the next mode tick.
  finishIsPeresek = false;
}

void LevelManager::PauseGame() {
  setTimeScale(0);
  if (settings) settings->pause();
}

void LevelManager::ResumeGame() {
  setTimeScale(1);
  if (settings) {
    // A paused source carries on from where it stopped; one that isn't paused is started instead.
    if (settings->isPaused()) {
      settings->unPause();
    } else {
      settings->play();
    }
  }
}

void LevelManager::Play() {
  // Set before the lookup, so the race HUD gives way even when the scene has no vehicle manager
  // and nothing is played back.
  Replaying = true;
  auto* manager = vehicle::VehicleSceneManager::find(scene());
  if (!manager) return;
  if (auto* chase = dynamic_cast<ZVK_Camera*>(manager->activePlayerCamera())) {
    chase->ChangeCamera(CameraMode::FIXED);
  }
  manager->recorder().play();
}

void LevelManager::SaveData() {
  // The way out may be taken from the pause, at scale 0, or from the slow finish hold.
  setTimeScale(1);
  // A scene adds its rewards once, however many ways out are pressed before it goes.
  if (!saved_) {
    // CoinsPlus and ExpPlus start at 0 and showResults fills them, so leaving before the results
    // adds nothing.
    wallet.earnCoins(CoinsPlus);
    Exp = saturatedSum(Exp, ExpPlus);
    saved_ = true;
  }
  storeResults();
}

void LevelManager::onAfterFrame() {
  // sv holds what was last handed to storeResults, so an unchanged frame costs three comparisons
  // and no write.
  if (wallet.coins() != sv.Coins || PlayerLevel != sv.PlayerLevel || Exp != sv.Exp) storeResults();
}

void LevelManager::storeResults() {
  // sv is updated before either early return. Otherwise onAfterFrame would still see a difference
  // and log the same warning on every frame.
  sv.Coins = wallet.coins();
  sv.PlayerLevel = PlayerLevel;
  sv.Exp = Exp;
  if (!profileReadable_) {
    log::warn("Race: the stored profile was unreadable; it is left as it is");
    return;
  }
  // Each write starts from the profile bytes as loaded and puts in the current totals, not the
  // change since the last write, so repeated calls don't add up.
  std::optional<std::string> patched =
      svBytesWithRaceResults(loadedSvBytes_, sv.Coins, sv.PlayerLevel, sv.Exp);
  if (!patched) {
    log::warn("Race: the stored profile could not be rewritten; it is left as it is");
    return;
  }
  prefs().setString(keys::SVbytes, *patched);
}

void LevelManager::storeFuel() {
  if (vehicle::VehicleController* c = carScript()) {
    prefs().setFloat(keys::carOil(CurrentCar), c->fuelTank);
  }
}

void LevelManager::FinishToMenu() {
  SaveData();
  storeFuel();
  scene().engine().loadScene(kGarageScene);
}

void LevelManager::RestartLevel(int sceneNum) {
  SaveData();
  storeFuel();
  scene().engine().loadScene(sceneNum);
}

void LevelManager::ShowAd(const std::string& zone) {
  adverts_.ShowAd(zone);
}

void LevelManager::ToMenu() {
  SaveData();
  scene().engine().loadScene(kGarageScene);
}

void LevelManager::onApplicationPause(bool paused) {
  if (paused) storeFuel();
}

}  // namespace cs
