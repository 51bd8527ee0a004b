/*
 * Grows pending drift points while the car slides, banks them into the score and measures how
 * close the car passes a marked wall. onFrame works in order: add to the pending points, decide
 * whether to bank, run the wall part, then size the bar from what is still pending. Hits come in
 * through a collision callback that leaves hit_ for the next scored frame. The KissTheWall trigger
 * methods write the zone's state into the scorer, and wallKiss reads it.
 */
#include "race/drift_score.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/vehicle/dashboard_inputs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "race/level_manager.h"
#include "race/race_rules.h"

namespace cs {

namespace {

void show(engine::SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(engine::Text* t, std::string s) {
  if (t) t->text = std::move(s);
}

}  // namespace

void DriftScore::onCreate() {
  inputs = object().getComponent<vehicle::DashboardInputs>();
  kissdrived = false;
  // onFrame reads inputs->direction without a null check, so it must not run when the lookup
  // fails.
  if (!inputs) {
    // Nothing to read the gear from: this scene scores nothing.
    setEnabled(false);
    return;
  }
  kissscore = 10000;
}

void DriftScore::onEnable() {
  collisionToken_ = vehicle::VehicleSceneManager::of(scene()).subscribePlayerCollision(
      [this](vehicle::VehicleController& c, const engine::Collision& hit) {
        if (&c.scene() != &scene()) return;
        // Speed along the surface normal, so scraping along a wall at 20 m/s while moving into it
        // at 1 m/s gives 1 and stays under kHitSpeed.
        float into = std::fabs(dot(hit.relativeVelocity, hit.contactNormal));
        if (into >= kHitSpeed) hit_ = true;
      });
}

void DriftScore::onDisable() {
  if (auto* manager = vehicle::VehicleSceneManager::find(scene())) {
    manager->unsubscribePlayerCollision(collisionToken_);
  }
  collisionToken_ = 0;
}

void DriftScore::onFirstFrame() {
  DriftNum = 0;
  DriftMultiply = 1;
  if (rt) rt->setSize({0, barHeight()});
}

float DriftScore::barHeight() const {
  if (!DriftImg) return 0;
  engine::UiRect* r = DriftImg->rect();
  return r ? r->size.y : 0;
}

void DriftScore::bank() {
  // 40 points at a multiplier of 2.5 add 100. With nothing pending this adds 0, so the repeated
  // calls after the finish leave the score as it is.
  DriftScoreNum += DriftNum * DriftMultiply;
  TimeOutDrift = 0;
  DriftNum = 0;
  DriftMultiply = 1;
  setText(DriftScoreText, fmt::noDecimals(DriftScoreNum) + " Score");
  show(textd, false);
}

void DriftScore::clearPending() {
  DriftNum = 0;
  DriftMultiply = 1;
  TimeOutDrift = 0;
  show(textd, false);
}

void DriftScore::onFrame() {
  auto* manager = vehicle::VehicleSceneManager::find(scene());
  if (!manager || !manager->activePlayerVehicle() || !LevelManagerScript) return;
  vehicle::VehicleController* c = LevelManagerScript->carScript();
  LevelManager::Vehicle* v = LevelManagerScript->car();
  if (!c || !v) return;
  float dt = scene().engine().time().deltaTime;
  bool finished = LevelManagerScript->IsFinished;

  if (c->isDrifting && !finished && inputs->direction == 1) {
    DrAngle = race::driftIntensity(c->driftAngle, c->speed);
    DriftNum += DrAngle * dt;
    show(GreatAngl, DrAngle > 22);
    show(textd, true);
    // One per second: three seconds of drift reach x4. A drift resumed before bank() runs keeps
    // its points and multiplier, since just the idle timer restarts.
    DriftMultiply += dt;
    setText(textmsh, fmt::noDecimals(DriftNum) + "combo x" + fmt::noDecimals(DriftMultiply));
    TimeOutDrift = 0;
  }
  if (!c->isDrifting && DriftNum > 1) {
    TimeOutDrift += dt;
    show(textd, false);
  }
  // A hit during the run banks what was pending; after the finish hits change nothing.
  bool hit = hit_ && !finished;
  hit_ = false;
  if (TimeOutDrift > 1 || finished || c->damageMultiplier > 0 || hit) bank();

  if (engine::SceneObject* body = v->Body ? v->Body : &c->object()) wallKiss(*body);

  // 200 points at x4 make a bar 100 wide; after a bank the product is 0 and the bar collapses.
  if (DriftScoreText && rt) rt->setSize({DriftNum * DriftMultiply * 0.125f, barHeight()});
}

void DriftScore::wallKiss(engine::SceneObject& body) {
  if (KissTheWall) {
    if (DrAngle > 5) {
      if (KissText && LevelManagerScript->camera) {
        KissText->transform().lookAt(LevelManagerScript->camera->position());
      }
      show(KissText, true);
      float metres = 0;
      if (Wall) {
        Vec3 w = Wall->position(), b = body.transform().position();
        // Distance along one axis: a wall at x 12 and a car at x 11.4 give 60 cm. Past the wall
        // the value turns negative and is held at 0 below.
        metres = IsXWall ? w.x - b.x : w.z - b.z;
      }
      float cm = metres * 100;
      KissMetrs = cm > 0 ? cm : 0;
      setText(KissTheWallText, fmt::noDecimals(KissMetrs) + "CM");
      if (!kissing_) {
        // A new kiss: its own popup, counted from its own end.
        kissing_ = true;
        P = 0;
        kissCurrent = 10000;
        show(KissScoreOBJ, false);
      }
      kissdrived = true;
      if (KissMetrs < kissCurrent) kissCurrent = KissMetrs;
      if (KissMetrs < kissscore) kissscore = KissMetrs;
    }
  } else {
    kissing_ = false;
    show(KissText, false);
    if (kissdrived) {
      P += 1;
      if (kissscore <= 0) kissscore = 1;
      if (kissCurrent <= 0) kissCurrent = 1;
      show(KissScoreOBJ, true);
      setText(KissScoreText,
              "KISS THE WALL! " + fmt::noDecimals(race::kissPoints(kissCurrent)) + "/12");
      LevelManagerScript->kissToShow = race::kissPoints(kissscore);
    }
  }
  // Dropping kissdrived stops the count above; the next kiss sets P back to 0.
  if (P >= kKissPopupFrames) {
    show(KissScoreOBJ, false);
    kissdrived = false;
  }
}

void KissTheWall::onTriggerEnter(engine::SceneObject& other) {
  if (!other.compareTag("Car") || !DriftScript) return;
  DriftScript->KissTheWall = true;
  if (Wall) {
    DriftScript->Wall = Wall;
    DriftScript->IsXWall = IsXWall;
  }
}

void KissTheWall::onTriggerExit(engine::SceneObject& other) {
  if (!other.compareTag("Car") || !DriftScript) return;
  // wallKiss sees this on its next call, ends the kiss and, if a distance was taken, starts the
  // points popup.
  DriftScript->KissTheWall = false;
}

}  // namespace cs
