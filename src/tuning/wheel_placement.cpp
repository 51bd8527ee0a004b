/*
 * Poses the wheels and brake calipers of the wheel sets picked for a car. The functions that need
 * a set look it up again through frontSet or rearSet and skip an axle whose catalog list is empty.
 * VehicleSetting carries the shared state: camberWheels refreshes the two cambers there, and
 * tiltWheels and turnCalipers read them. Order matters for positions: anchorWheels sets whole
 * world positions and so undoes an earlier flangeWheels, and placeCalipers copies from the wheels,
 * so it has to follow both.
 */
#include "tuning/wheel_placement.h"

#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"

namespace cs::tuning {
namespace {

// A missing caliper or wheel leaves the scene as it is. Only x and z follow the wheel; the
// caliper's own y is read first because the position is written back whole.
void placeCaliper(SceneObject* caliper, const SceneObject* wheel, float brakePos) {
  if (!caliper || !wheel) return;
  Vec3 w = stage::localPosition(wheel);
  Vec3 own = stage::localPosition(caliper);
  stage::setLocalPosition(caliper, Vec3(caliperX(w.x, brakePos), own.y, w.z));
}

}  // namespace

WheelSetsFront* frontSet(Menu& menu, VehicleSetting& car) {
  // The empty check comes first, so checkedIndex is given a size of at least one. The result
  // points into the menu's own list and must not be kept across changes to it.
  if (menu.Wheel_Sets.empty()) return nullptr;
  int i = checkedIndex(car.FrontCurrentWH, int(menu.Wheel_Sets.size()), "front wheel set");
  return &menu.Wheel_Sets[size_t(i)];
}

WheelSetsRear* rearSet(Menu& menu, VehicleSetting& car) {
  if (menu.Wheel_Sets1.empty()) return nullptr;
  int i = checkedIndex(car.RearCurrentWH, int(menu.Wheel_Sets1.size()), "rear wheel set");
  return &menu.Wheel_Sets1[size_t(i)];
}

void anchorWheels(Menu& menu, VehicleSetting& car) {
  if (WheelSetsFront* f = frontSet(menu, car)) {
    stage::setWorldPosition(f->FLwheel, stage::worldPosition(car.FLtarget));
    stage::setWorldPosition(f->FRwheel, stage::worldPosition(car.FRtarget));
  }
  if (WheelSetsRear* r = rearSet(menu, car)) {
    stage::setWorldPosition(r->RLwheel, stage::worldPosition(car.RLtarget));
    stage::setWorldPosition(r->RRwheel, stage::worldPosition(car.RRtarget));
  }
}

void camberWheels(ShopContext& c) {
  // The held value doubles as the default, so a car with no stored camber keeps what it has.
  c.car.FrontCamber = c.store.getFloat(keys::frontCamber(c.N), c.car.FrontCamber);
  c.car.RearCamber = c.store.getFloat(keys::rearCamber(c.N), c.car.RearCamber);
  tiltWheels(c.menu, c.car);
}

void tiltWheels(Menu& menu, VehicleSetting& car) {
  if (WheelSetsFront* f = frontSet(menu, car)) {
    stage::setEulerAngles(f->FRwheel, Vec3(0, -120, car.FrontCamber));
    stage::setEulerAngles(f->FLwheel, Vec3(0, -120, -car.FrontCamber));
  }
  if (WheelSetsRear* r = rearSet(menu, car)) {
    stage::setEulerAngles(r->RRwheel, Vec3(0, -120, car.RearCamber));
    stage::setEulerAngles(r->RLwheel, Vec3(0, -120, -car.RearCamber));
  }
}

void flangeWheels(Menu& menu, VehicleSetting& car) {
  if (WheelSetsFront* f = frontSet(menu, car)) {
    // Sets x outright instead of adding to it, so repeated calls do not push the wheel further
    // out.
    stage::setLocalX(f->FRwheel, car.FrontFlange);
    stage::setLocalX(f->FLwheel, -car.FrontFlange);
  }
  if (WheelSetsRear* r = rearSet(menu, car)) {
    stage::setLocalX(r->RRwheel, car.RearFlange);
    stage::setLocalX(r->RLwheel, -car.RearFlange);
  }
}

void placeCalipers(Menu& menu, VehicleSetting& car) {
  if (WheelSetsFront* f = frontSet(menu, car)) {
    placeCaliper(car.FLbrake, f->FLwheel, f->BrakePos);
    placeCaliper(car.FRbrake, f->FRwheel, f->BrakePos);
  }
  if (WheelSetsRear* r = rearSet(menu, car)) {
    placeCaliper(car.RLbrake, r->RLwheel, r->BrakePos);
    placeCaliper(car.RRbrake, r->RRwheel, r->BrakePos);
  }
}

void turnCalipers(VehicleSetting& car) {
  // Works without a menu, so calipers turn even when no set exists. With FrontCamber 5 the left
  // caliper gets z 5 while tiltWheels gives its wheel -5.
  stage::setEulerAngles(car.FLbrake, Vec3(180, -120, car.FrontCamber));
  stage::setEulerAngles(car.FRbrake, Vec3(180, -120, -car.FrontCamber));
  stage::setEulerAngles(car.RLbrake, Vec3(180, -120, car.RearCamber));
  stage::setEulerAngles(car.RRbrake, Vec3(180, -120, -car.RearCamber));
}

}  // namespace cs::tuning
