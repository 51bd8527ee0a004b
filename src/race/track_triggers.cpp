/*
 * Reacts to the tagged car or block touching things on the track and passes the result to the
 * level or the drift score. A checkpoint either judges the slide and shows a marker until the car
 * leaves, or is knocked down for extra time, depending on its type. IsDrifted latches both
 * outcomes, while the finish line and the block sensor just raise a flag on the level.
 */
#include "race/track_triggers.h"

#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/pref_keys.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/race_rules.h"

namespace cs {

namespace {

void paint(engine::MeshRenderer* r, Color c) {
  if (r && r->material()) r->material()->setColor(c);
}

void placeMarker(engine::SceneObject* marker, float driftAngle) {
  if (!marker) return;
  marker->setActive(true);
  // The marker slides sideways against the drift angle: 0.5 puts it at x = -150.
  marker->transform().setLocalPosition({driftAngle * -300.0f, -436.0f, 0});
}

}  // namespace

void CheckPoint::onFirstFrame() {
  dif = scene().engine().store().getInt(keys::Difficult);
}

void CheckPoint::onFrame() {
  if (!Camera) return;
  // Only the heading turns: the point's trigger volume must keep standing upright.
  Vec3 at = transform().position();
  Vec3 target = Camera->position();
  target.y = at.y;
  // With the camera straight above or below there is no heading to turn to, so the old rotation
  // stays.
  if ((target - at).lengthSquared() > 1e-6f) transform().lookAt(target);
}

void CheckPoint::onTriggerEnter(engine::SceneObject& other) {
  if (!other.compareTag("Car") || !DriftScript) return;
  if (_Point_Type == PointType::TimeAttack) {
    vehicle::VehicleController* car =
        DriftScript->LevelManagerScript ? DriftScript->LevelManagerScript->carScript() : nullptr;
    float a = car ? car->driftAngle : 0;
    // DrAngle decides pass or miss; the car's own driftAngle just places the marker.
    if (!IsDrifted) judge(DriftScript->DrAngle > 2.5f, a);
  } else if (!IsDrifted) {
    knock(DriftScript->DrAngle);
  }
}

void CheckPoint::judge(bool drifted, float driftAngle) {
  if (drifted) {
    paint(Render, kPassed);
    DriftScript->TriggerNum += 1;
    placeMarker(plusIMG, driftAngle);
  } else {
    paint(Render, kMissed);
    placeMarker(zeroIMG, driftAngle);
  }
  // Set for a miss too, so driving through again cannot turn it into a pass.
  IsDrifted = true;
}

void CheckPoint::knock(float drAngle) {
  if (Mesh) Mesh->setEnabled(false);
  if (DestroyOBJ) DestroyOBJ->setActive(true);
  // Without a level no time is added, but the point still counts as knocked.
  if (LevelManager* level = DriftScript->LevelManagerScript) {
    level->starttime += race::knockerBonus(drAngle, PlusTime, dif);
  }
  IsDrifted = true;
  DriftScript->TriggerNum += 1;
}

void CheckPoint::onTriggerExit(engine::SceneObject& other) {
  // Before a judgement there is no marker of this point's to hide.
  if (_Point_Type != PointType::TimeAttack || !other.compareTag("Car") || !IsDrifted) return;
  if (plusIMG) plusIMG->setActive(false);
  if (zeroIMG) zeroIMG->setActive(false);
}

void FinishLine::onTriggerEnter(engine::SceneObject& other) {
  if (!other.compareTag("Car")) return;
  if (LevelScript) LevelScript->finishIsPeresek = true;
  // One crossing per scene.
  object().destroy();
}

void CollisionBlock::onCollision(const engine::Collision& collision) {
  if (collision.other && collision.other->compareTag("Block") && LevelScript) {
    LevelScript->Colission = true;
  }
}

}  // namespace cs
