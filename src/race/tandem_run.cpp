#include "race/tandem_run.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_placement.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "profile/pref_keys.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/tandem_follow.h"

namespace cs::race {

namespace {
constexpr float kChaserCruiseKmh = 140;
constexpr float kChaserGrip = 8.5f;  // m/s² in the bends: room over the AI driver's own 7.5
}  // namespace

TandemPace tandemPace(int difficulty) {
  const int d = std::clamp(difficulty, 0, 2);
  const float f = static_cast<float>(d);
  return {80.0f + 10.0f * f, 20.0f + 6.0f * f, 6.0f + 0.25f * f};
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
  const std::vector<Vec3>& centre = vehicle::VehicleSceneManager::of(scene()).trackCentreLine;
  auto& ai = other->object().addComponent<vehicle::AIDriver>();
  ai.path = centre;
  ai.cruiseSpeed = pace.cruiseKmh;
  ai.driftTargetAngle = pace.driftAngle;
  ai.lateralGrip = pace.bendGrip;
  if (role == TandemRole::Lead) {
    // Chasing, its pace is the gap's to set: its own limits only need room above the leader's.
    ai.cruiseSpeed = kChaserCruiseKmh;
    ai.lateralGrip = kChaserGrip;
  }
  if (centre.size() >= 3) course_.build(centre, 30, 7, 6);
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
  const float along = role == TandemRole::Chase ? gapAtStart : -gapAtStart;
  vehicle::placeCar(*other, p.position() + forward * along, p.rotation());
  placed_ = true;
}

void TandemRun::onFrame() {
  vehicle::VehicleController* player = level ? level->carScript() : nullptr;
  if (!player || !other || !placed_) return;
  other->canControl = level->start && !level->IsFinished;
  // Once the run is over the two coast out; a touch then is no contact that fails it.
  if (level->IsFinished && other->object().compareTag("Block")) other->object().setTag("Untagged");
  if (finished_) return;
  if (level->ResultsPanel && level->ResultsPanel->activeInHierarchy()) return finish();
  // The finish banks the drift in progress; the hold before the results settles what is owed.
  if (level->driftscript) settleOwed(*level->driftscript);
  if (level->IsFinished || !level->start) return;

  const bool chasing = role == TandemRole::Chase;
  vehicle::VehicleController& leader = chasing ? *other : *player;
  vehicle::VehicleController& chaser = chasing ? *player : *other;
  follow(leader, chaser);
  // The leader's line is where it travels, not where its nose points in a slide.
  Vec3 travel = leader.rigidBody() ? leader.rigidBody()->velocity() : Vec3{};
  if (travel.x * travel.x + travel.z * travel.z < 4) travel = leader.transform().forward();
  TandemState s = tandemGeometry(leader.position(), travel, chaser.position());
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
      owed_ += earned;
      settleOwed(*drift);
    }
  }
  if (hud) {
    const float factor = tandemFactors(s).total;
    hud->text = std::string(chasing ? "TANDEM " : "CHASED ") + fmt::noDecimals(factor * 100) + "%";
    (hudBox ? *hudBox : hud->object()).setActive(factor >= 0.005f);  // shows 1% or more
  }
}

void TandemRun::settleOwed(DriftScore& drift) {
  const float taken = std::min(owed_, std::max(drift.DriftScoreNum, 0.0f));
  drift.DriftScoreNum -= taken;
  bonus_ -= taken;
  owed_ -= taken;
}

// An AI at the chaser's wheel (the AI car, or the autopilot at the player's) holds its gap.
void TandemRun::follow(vehicle::VehicleController& leader, vehicle::VehicleController& chaser) {
  if (course_.empty()) return;
  leaderAt_ = course_.locate(leader.position(), leaderAt_.segment, !located_);
  chaserAt_ = course_.locate(chaser.position(), chaserAt_.segment, !located_);
  located_ = true;
  courseGap_ = gapAlongCourse(leaderAt_.along, chaserAt_.along, course_.length());
  auto* ai = chaser.object().getComponent<vehicle::AIDriver>();
  if (!ai || !ai->isActiveAndEnabled()) return;
  // The leader's pace along the course: a sliding car covers less of it than its speed says.
  const Vec3 v = leader.rigidBody() ? leader.rigidBody()->velocity() : Vec3{};
  const float alongKmh = (v.x * leaderAt_.tangent.x + v.z * leaderAt_.tangent.z) * 3.6f;
  ai->speedCapKmh = followSpeedKmh(alongKmh, courseGap_);
}

void TandemRun::finish() {
  finished_ = true;
  for (vehicle::VehicleController* car : {other, level->carScript()})
    if (auto* ai = car ? car->object().getComponent<vehicle::AIDriver>() : nullptr)
      ai->speedCapKmh = -1;
  if (hud) (hudBox ? *hudBox : hud->object()).setActive(false);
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
