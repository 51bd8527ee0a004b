/*
 * Drives one run of a tandem: takes the stored role, hands the other car to an AI driver, sets it
 * on the grid and then moves points frame by frame until the results panel shows. The frame work
 * waits for place() to succeed. Points go straight into the level's DriftScoreNum, so the score
 * finish() reads already holds them. The two runs are linked through stored preferences: the role
 * and the first score are written by one run and read by the next.
 */
#include "race/tandem_run.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "profile/pref_keys.h"
#include "race/drift_score.h"
#include "race/level_manager.h"

namespace cs::race {

// Values outside 0..2 take the nearest end: 0 gives 80 km/h and 20°, 1 gives 95 and 26°, 2 gives
// 110 and 32°.
TandemPace tandemPace(int difficulty) {
  const int d = std::clamp(difficulty, 0, 2);
  return {80.0f + 15.0f * static_cast<float>(d), 20.0f + 6.0f * static_cast<float>(d)};
}

void TandemRun::onCreate() {
  store::PreferenceStore& prefs = scene().engine().store();
  role = prefs.getInt(kTandemRoleKey) == 1 ? TandemRole::Lead : TandemRole::Chase;
  // The role is for this run only: any later race starts as the chaser again.
  prefs.deleteKey(kTandemRoleKey);
  // A new pair of runs starts here, so an older first score goes; the lead run keeps it for
  // finish().
  if (role == TandemRole::Chase) prefs.deleteKey(kTandemFirstRunKey);
}

void TandemRun::onFirstFrame() {
  if (!other || !level) return;
  const TandemPace pace = tandemPace(scene().engine().store().getInt(keys::Difficult));
  auto& ai = other->object().addComponent<vehicle::AIDriver>();
  ai.path = vehicle::VehicleSceneManager::of(scene()).trackCentreLine;
  ai.cruiseSpeed = pace.cruiseKmh;
  ai.driftTargetAngle = pace.driftAngle;
  // The car holds still on the grid until onFrame sees the level start.
  other->canControl = false;
  place();
  if (nextRunButton) nextRunButton->setActive(false);
}

// The AI car on the grid: ahead of the player when it leads, behind when it chases.
void TandemRun::place() {
  vehicle::VehicleController* player = level->carScript();
  if (!player || !other || !other->rigidBody()) return;
  const engine::Transform& p = player->transform();
  const Vec3 forward = p.forward();
  // Positive is ahead along the player's heading: +12 m when the player chases, -12 m when it
  // leads.
  const float along = role == TandemRole::Chase ? gapAtStart : -gapAtStart;
  other->transform().setPosition(p.position() + forward * along + Vec3{0, 0.1f, 0});
  other->transform().setRotation(p.rotation());
  placed_ = true;
}

void TandemRun::onFrame() {
  vehicle::VehicleController* player = level ? level->carScript() : nullptr;
  if (!player || !other || !placed_) return;
  // Set before the finished_ test, so the AI car still loses control after this component's own
  // work has ended.
  other->canControl = level->start && !level->IsFinished;
  if (finished_) return;
  // Tested before IsFinished, since the return below would otherwise keep finish() from being
  // reached.
  if (level->ResultsPanel && level->ResultsPanel->activeInHierarchy()) return finish();
  if (level->IsFinished || !level->start) return;

  const bool chasing = role == TandemRole::Chase;
  vehicle::VehicleController& leader = chasing ? *other : *player;
  vehicle::VehicleController& chaser = chasing ? *player : *other;
  TandemState s =
      tandemGeometry(leader.position(), leader.transform().forward(), chaser.position());
  // tandemGeometry fills in the gap and the offset alone; the slide values come from the cars.
  s.chaserAngleDegrees = chaser.driftAngleDegrees;
  s.leaderAngleDegrees = leader.driftAngleDegrees;
  s.chaserDrifting = chaser.isDrifting;
  state_ = s;
  const float earned = tandemBonus(s, scene().engine().time().deltaTime);
  DriftScore* drift = level->driftscript;
  if (drift && earned > 0) {
    if (chasing) {
      drift->DriftScoreNum += earned;
      bonus_ += earned;
    } else {
      // Takes no more than the score holds: with 2 earned against a score of 1.5, both the score
      // and bonus_ drop by 1.5.
      const float taken = std::min(earned, drift->DriftScoreNum);
      drift->DriftScoreNum -= taken;
      bonus_ -= taken;
    }
  }
  if (hud) {
    const float factor = tandemFactors(s).total;
    hud->text = std::string(chasing ? "TANDEM " : "CHASED ") + fmt::noDecimals(factor * 100) + "%";
    hud->object().setActive(factor > 0);
  }
}

void TandemRun::finish() {
  finished_ = true;
  if (hud) hud->object().setActive(false);
  store::PreferenceStore& prefs = scene().engine().store();
  const float score = level->driftscript ? level->driftscript->DriftScoreNum : 0;
  if (role == TandemRole::Chase) {
    prefs.setFloat(kTandemFirstRunKey, score);
    if (resultLine)
      resultLine->text = "TANDEM BONUS: +" + fmt::noDecimals(bonus_) + "   NEXT: YOU LEAD";
    if (nextRunButton) nextRunButton->setActive(true);
    return;
  }
  const float first = prefs.getFloat(kTandemFirstRunKey);
  prefs.deleteKey(kTandemFirstRunKey);
  if (resultLine)
    resultLine->text = "RUN 1 (CHASE): " + fmt::noDecimals(first) +
                       "   RUN 2 (LEAD): " + fmt::noDecimals(score) +
                       "   TOTAL: " + fmt::noDecimals(first + score);
}

void TandemRun::NextRun(int sceneNumber) {
  if (role != TandemRole::Chase || !finished_ || !level) return;
  // Stored before the restart, because the next run's onCreate reads it.
  scene().engine().store().setInt(kTandemRoleKey, static_cast<int>(TandemRole::Lead));
  level->RestartLevel(sceneNumber);
}

}  // namespace cs::race
