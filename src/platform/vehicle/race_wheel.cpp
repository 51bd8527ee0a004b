#include "platform/vehicle/race_wheel.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"

namespace cs::vehicle {

void RaceWheel::onFirstFrame() {
  store::PreferenceStore& prefs = scene().engine().store();
  int car = prefs.getInt("CurrentCar");
  Fpos = prefs.getFloat("Fpos");
  Rpos = prefs.getFloat("Rpos");
  std::string key = std::string(isFront ? "1" : "2") + "Tuning" + std::to_string(car);
  // Without a stored flange the wheel keeps the track the car was built with (a car squeezed
  // onto its centre line cannot be driven).
  if (prefs.hasKey(key)) {
    float flange = prefs.getFloat(key);
    Vec3 p = transform().localPosition();
    p.x = isRight ? flange : -flange;
    transform().setLocalPosition(p);
  }
  if (!brakes) {
    if (engine::SceneObject* parent = object().parent())
      brakes = parent->getComponentInParent<Brakes>();
  }
}

engine::Transform* RaceWheel::caliper() const {
  if (!brakes) return nullptr;
  if (isFront) return isRight ? brakes->FRbrake : brakes->FLbrake;
  return isRight ? brakes->RRbrake : brakes->RLbrake;
}

void RaceWheel::onFrame() {
  engine::Transform* c = caliper();
  if (!c) return;
  // Caliper x is the wheel's x over the set's divisor; a divisor of 0 (no key) means 1.
  float divisor = isFront ? Fpos : Rpos;
  if (divisor == 0) divisor = 1;
  Vec3 wheel = transform().localPosition();
  Vec3 own = c->localPosition();
  c->setLocalPosition({wheel.x / divisor, own.y, wheel.z});
}

}  // namespace cs::vehicle
