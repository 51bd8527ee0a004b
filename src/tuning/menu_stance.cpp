// Stance: camber and flange sliders move the fitted wheels and the calipers at once; the save
// button stores all four values.

#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_internal.h"
#include "tuning/tuning_shop.h"
#include "tuning/wheel_placement.h"

namespace cs {
namespace {

// The calipers follow whatever moved: positions from the wheels, angles from the cambers.
void caliperTail(Menu& menu, VehicleSetting& car) {
  // Both calls run after a camber change and a flange change alike, so each slider handler ends
  // with the same tail.
  tuning::placeCalipers(menu, car);
  tuning::turnCalipers(car);
}

}  // namespace

// The camber is kept on the car even when no front set is found, so SaveFlange can still store it.
// A missing car or slider changes nothing.
void TuningShop::SetFrontCambersBySlider(SceneObject* slider) {
  VehicleSetting* car = menu_.selectedCar();
  float v = 0;
  if (!car || !tuning::sliderValue(slider, v)) return;
  car->FrontCamber = v;
  if (auto* f = tuning::frontSet(menu_, *car)) {
    // Opposite signs make the two sides lean as mirror images: a slider at 5 gives the right wheel
    // Z 5 and the left wheel Z -5.
    stage::setEulerAngles(f->FRwheel, Vec3(0, -120, v));
    stage::setEulerAngles(f->FLwheel, Vec3(0, -120, -v));
  }
  caliperTail(menu_, *car);
}

void TuningShop::SetRearCambersBySlider(SceneObject* slider) {
  VehicleSetting* car = menu_.selectedCar();
  float v = 0;
  if (!car || !tuning::sliderValue(slider, v)) return;
  // Only the car in memory changes here; the store keeps the old camber until SaveFlange.
  car->RearCamber = v;
  if (auto* r = tuning::rearSet(menu_, *car)) {
    stage::setEulerAngles(r->RRwheel, Vec3(0, -120, v));
    stage::setEulerAngles(r->RLwheel, Vec3(0, -120, -v));
  }
  caliperTail(menu_, *car);
}

void TuningShop::SetFrontFlangeBySlider(SceneObject* slider) {
  VehicleSetting* car = menu_.selectedCar();
  float v = 0;
  if (!car || !tuning::sliderValue(slider, v)) return;
  car->FrontFlange = v;
  if (auto* f = tuning::frontSet(menu_, *car)) {
    // The offset replaces local X instead of adding to it, so dragging does not accumulate: 0.1
    // puts the wheels at 0.1 and -0.1.
    stage::setLocalX(f->FRwheel, v);
    stage::setLocalX(f->FLwheel, -v);
  }
  caliperTail(menu_, *car);
}

void TuningShop::SetRearFlangeBySlider(SceneObject* slider) {
  VehicleSetting* car = menu_.selectedCar();
  float v = 0;
  if (!car || !tuning::sliderValue(slider, v)) return;
  car->RearFlange = v;
  if (auto* r = tuning::rearSet(menu_, *car)) {
    stage::setLocalX(r->RRwheel, v);
    stage::setLocalX(r->RLwheel, -v);
  }
  caliperTail(menu_, *car);
}

// Reads the car's fields, not the sliders, so one press stores both axles whichever slider moved
// last.
void TuningShop::SaveFlange() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  c->store.setFloat(keys::frontFlange(c->N), c->car.FrontFlange);
  c->store.setFloat(keys::rearFlange(c->N), c->car.RearFlange);
  c->store.setFloat(keys::frontCamber(c->N), c->car.FrontCamber);
  c->store.setFloat(keys::rearCamber(c->N), c->car.RearCamber);
}

}  // namespace cs
