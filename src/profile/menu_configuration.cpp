// The garage controller: putting a car on stage, the selected player car as the player tuned it
// (TuningLoad) or a catalog car in the shop in its stock look (ToCustomization).

#include <optional>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/color_entry.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"

namespace cs {
namespace {

// The chosen option of a family, or null for an empty family.
template <class Option>
Option* chosen(std::vector<Option>& options, int index) {
  // A negative result stands for a family with nothing to choose, so callers test the pointer
  // before using it.
  int at = chosenIndex(index, int(options.size()));
  return at < 0 ? nullptr : &options[size_t(at)];
}

// Every option object of every family off, so no part of an earlier look stays on the car.
void hideAllOptions(VehicleSetting& car) {
  // Brake sets and vinyls are missing here because they are textures, not objects: choosing
  // another one replaces the old one on its material.
  for (auto& o : car.Spoiler) stage::show(o._Spoiler, false);
  for (auto& o : car._RearBumpers) stage::show(o.Obj, false);
  for (auto& o : car.Susp_Sets) stage::show(o.SuspSet, false);
  for (auto& o : car._Roof) stage::show(o.Roof_Object, false);
  for (auto& o : car.SteerWheels) stage::show(o._SteerWheel, false);
  for (auto& o : car._HeadLights) stage::show(o.Headlight_Object, false);
  for (auto& o : car._Datchiks) stage::show(o.Datchik_Object, false);
}

// The bought flags of one family from this slot's keys.
template <class Option, class KeyOf>
void loadBought(store::PreferenceStore& store, std::vector<Option>& options,
                const std::vector<bool>& stock, KeyOf keyOf) {
  // The key is built from the option's own ID, while the stock flag is found by its place in the
  // list, so both must belong to the same car.
  for (size_t i = 0; i < options.size(); ++i) {
    std::string key = keyOf(options[i]);
    // An empty optional keeps "no key stored" apart from a stored 0, and boughtFlag receives the
    // difference.
    std::optional<int> stored;
    if (store.hasKey(key)) stored = store.getInt(key);
    options[i].Bought = boughtFlag(stored, i, stock);
  }
}

// A caliper follows its wheel: caliperX across, and its wheel's local z.
void placeCaliper(SceneObject* caliper, const SceneObject* wheel, float brakePos) {
  if (!caliper || !wheel) return;
  Vec3 w = stage::localPosition(wheel);
  Vec3 own = stage::localPosition(caliper);
  // The caliper keeps its own height; only its x and z are taken from the wheel.
  stage::setLocalPosition(caliper, Vec3(caliperX(w.x, brakePos), own.y, w.z));
}

}  // namespace

// Must run while the flags are still those of the scene, because loadBought later overwrites
// Bought in the same catalog entries. The result is indexed like vehicleSetting, and each inner
// list like its option family.
void Menu::rememberStockBought() {
  stockBought_.clear();
  stockBought_.reserve(vehicleSetting.size());
  for (const VehicleSetting& car : vehicleSetting) {
    StockBought stock;
    for (const auto& o : car.Spoiler) stock.spoiler.push_back(o.Bought);
    for (const auto& o : car._RearBumpers) stock.rearBumper.push_back(o.Bought);
    for (const auto& o : car._Roof) stock.roof.push_back(o.Bought);
    for (const auto& o : car.SteerWheels) stock.steer.push_back(o.Bought);
    for (const auto& o : car.Brake_Sets) stock.brake.push_back(o.Bought);
    for (const auto& o : car._HeadLights) stock.headLight.push_back(o.Bought);
    for (const auto& o : car.Susp_Sets) stock.susp.push_back(o.Bought);
    for (const auto& o : car._Datchiks) stock.datchik.push_back(o.Bought);
    stockBought_.push_back(std::move(stock));
  }
}

// The wheel sets are shared by all cars, so a set shown for the previous car would stay visible
// unless every one is switched off.
void Menu::hideAllWheelSets() {
  for (auto& set : Wheel_Sets) stage::show(set.FrontWheelSet, false);
  for (auto& set : Wheel_Sets1) stage::show(set.RearWheelSet, false);
}

namespace {

// What each step of putting the selected car on stage works on: slot N's car and its fitted
// wheel sets (null without a catalog of them).
struct Staging {
  // The references are borrowed for a single TuningLoad call. The two wheel set pointers stay null
  // until showWheelSets fills them, so the steps that place or name wheels must come after it.
  Menu& menu;
  store::PreferenceStore& store;
  VehicleSetting& C;
  int N;
  WheelSetsFront* front = nullptr;
  WheelSetsRear* rear = nullptr;
};

void showTitleAndSellButton(Staging& s) {
  MenuGUI& gui = s.menu.menuGUI;
  // Slots count from 0 but are shown from 1: slot 0 of 4 reads "(1/4)" after the car's name.
  stage::setText(gui.PlayerCarName,
                 keys::join(s.C.name, "(", s.N + 1, "/", s.menu.garage().slotCount(), ")"));
  // The first slot can't be sold, the same rule as Garage::canSell, so its button is hidden.
  if (s.N != 0) {
    // A sale shows a quarter of the catalog price in whole dollars: 20000 gives $5000, and any
    // remainder is dropped.
    stage::setText(gui.SellPrice, keys::join("$", s.C.price / 4));
    stage::show(gui.SELLbtn, true);
  } else {
    stage::show(gui.SELLbtn, false);
  }
}

// Fuel, then the choices, each written back (corrected when out of range).
void readFuelAndChoices(Staging& s) {
  VehicleSetting& C = s.C;
  std::string oilKey = keys::carOil(s.N);
  // A slot without a fuel key starts at 100, not at the field's default of 50, and that 100 isn't
  // written to the store here.
  C.FuelFloat = s.store.hasKey(oilKey) ? s.store.getFloat(oilKey) : 100.0f;
  for (int slot = 0; slot < kTunSlotCount; ++slot) {
    std::string key = keys::currentsTunInts(slot, s.N);
    int value = s.store.getInt(key);
    int size = familySize(C, slot);
    // An empty family has no valid index, so it is handled before checkedIndex and its choice is
    // forced to 0.
    if (size == 0) {
      if (value != 0) log::warn("Garage: option slot ", slot, " of a car with no such options");
      value = 0;
    } else {
      value = checkedIndex(value, size, keys::join("option ", slot, " of slot ", s.N));
    }
    C.CurrentTunNum[size_t(slot)] = value;
    // Writing the corrected value back keeps the store and CurrentTunNum equal, so the later steps
    // can index with it.
    s.store.setInt(key, value);
  }
}

// Paint values and vinyl, window tint, burnout smoke, body colour.
void applyPaint(Staging& s) {
  VehicleSetting& C = s.C;
  store::PreferenceStore& store = s.store;
  const int N = s.N;
  C.Smoothness = store.getFloat(keys::smoothn(N));
  C.Metallic = store.getFloat(keys::met(N));
  engine::Material* paint = C.Car_Material.get();
  stage::setFloat(paint, "_LightThreshold", C.Smoothness);
  stage::setFloat(paint, "_Metallic", C.Metallic);
  // A car without vinyls keeps whatever texture its material already has.
  if (auto* vinyl = chosen(C.Vinils_Sets, C.CurrentTunNum[kVinylSlot])) {
    stage::setMainTexture(paint, vinyl->Vinil_Texture);
  }

  std::string reflectKey = keys::reflectColor(N);
  // The window material belongs to the Menu, not to the car, so a slot without a stored tint must
  // set white or the previous car's tint would remain.
  stage::setColor(s.menu.WindowMaterial.get(), "_ReflectColor",
                  store.hasKey(reflectKey) ? store::getColor(store, reflectKey) : Color::white());
  std::string smokeKey = keys::colorBurnout(N);
  C.Burnout_Color = store.hasKey(smokeKey) ? store::getColor(store, smokeKey) : Color::white();
  // The smoke is drawn with a fixed alpha of 0.2, while Burnout_Color keeps the alpha it was read
  // with.
  stage::setColor(s.menu.Burnout_Material.get(), "_TintColor",
                  Color(C.Burnout_Color.r, C.Burnout_Color.g, C.Burnout_Color.b, 0.2f));

  // The colour counted as bought is taken after a car without a stored colour was painted
  // white, so white is what it owns.
  std::string colorKey = keys::color(N);
  // Looked up once and remembered, because setColor at the end creates this very key.
  bool hasColor = store.hasKey(colorKey);
  Color body = hasColor ? store::getColor(store, colorKey) : stage::mainColor(paint);
  if (!hasColor) {
    body = Color::white();
    // Only the material is set to zero; Smoothness and Metallic on the car keep the values read
    // above. showSliders reads the material for this reason.
    stage::setFloat(paint, "_LightThreshold", 0);
    stage::setFloat(paint, "_Metallic", 0);
  }
  stage::setMainColor(paint, body);
  // The colour is read back from the material, so the bought colour is the one really on the car.
  // Without a material the chosen value is kept.
  if (paint) body = paint->color();
  C.Buyed_Color = body;
  // From now on the key exists, so the next load of this slot takes the stored colour and leaves
  // the finish values alone.
  store::setColor(store, colorKey, body);
}

// The stored wheel sets on (the caller hid every set first).
void showWheelSets(Staging& s) {
  Menu& m = s.menu;
  VehicleSetting& C = s.C;
  // An empty catalog skips the lookup, since no index would be valid. The first argument of
  // currentWheels tells the axles apart: 1 is front, 2 is rear.
  C.FrontCurrentWH = m.Wheel_Sets.empty()
                         ? 0
                         : checkedIndex(s.store.getInt(keys::currentWheels(1, s.N)),
                                        int(m.Wheel_Sets.size()), "front wheel set");
  C.RearCurrentWH = m.Wheel_Sets1.empty()
                        ? 0
                        : checkedIndex(s.store.getInt(keys::currentWheels(2, s.N)),
                                       int(m.Wheel_Sets1.size()), "rear wheel set");
  // These point into the Menu's wheel lists, so the lists must not be resized while the staging
  // runs.
  s.front = m.Wheel_Sets.empty() ? nullptr : &m.Wheel_Sets[size_t(C.FrontCurrentWH)];
  s.rear = m.Wheel_Sets1.empty() ? nullptr : &m.Wheel_Sets1[size_t(C.RearCurrentWH)];
  if (s.front) stage::show(s.front->FrontWheelSet, true);
  if (s.rear) stage::show(s.rear->RearWheelSet, true);
}

// The part families: bought flags, then the chosen part on.
template <class Stock>
void showParts(Staging& s, const Stock& stock) {
  // The stock type is a template parameter because StockBought is private to Menu and can't be
  // named in a free function.
  VehicleSetting& C = s.C;
  store::PreferenceStore& store = s.store;
  const int N = s.N;
  // readFuelAndChoices has already brought these choices into range, so it must run before this
  // step.
  const auto& tun = C.CurrentTunNum;
  // The keys carry the slot as well as the option's ID. Two slots holding the same model share one
  // catalog entry, so its flags describe only the slot staged last and are loaded again each time.
  loadBought(store, C.Spoiler, stock.spoiler,
             [N](const auto& o) { return keys::boughtSpoiler(N, o.SpoilerID); });
  if (auto* o = chosen(C.Spoiler, tun[kSpoilerSlot])) stage::show(o->_Spoiler, true);

  loadBought(store, C._RearBumpers, stock.rearBumper,
             [N](const auto& o) { return keys::boughtRbump(N, o.ID); });
  if (auto* o = chosen(C._RearBumpers, tun[kRearBumperSlot])) stage::show(o->Obj, true);

  loadBought(store, C._Roof, stock.roof,
             [N](const auto& o) { return keys::boughtRoof(N, o.RoofID); });
  if (auto* o = chosen(C._Roof, tun[kRoofSlot])) stage::show(o->Roof_Object, true);

  loadBought(store, C.SteerWheels, stock.steer,
             [N](const auto& o) { return keys::boughtSteer(N, o.SteerWheelID); });
  if (auto* o = chosen(C.SteerWheels, tun[kSteerWheelSlot])) stage::show(o->_SteerWheel, true);

  if (auto* o = chosen(C.Brake_Sets, tun[kBrakeSlot])) {
    // Brakes have no object to show: the chosen set is a texture on the brake material that the
    // Menu holds for every car.
    stage::setMainTexture(s.menu.Brake_Material.get(), o->_Brake_Texture);
  }
  loadBought(store, C.Brake_Sets, stock.brake,
             [N](const auto& o) { return keys::boughtBrake(N, o.BrakeID); });

  if (!C._HeadLights.empty()) {
    loadBought(store, C._HeadLights, stock.headLight,
               [N](const auto& o) { return keys::boughtHeadL(N, o.HeadLightID); });
    if (auto* o = chosen(C._HeadLights, tun[kHeadLightSlot])) {
      stage::show(o->Headlight_Object, true);
    }
  }

  loadBought(store, C.Susp_Sets, stock.susp,
             [N](const auto& o) { return keys::boughtSusp(N, o.SuspID); });
  if (auto* o = chosen(C.Susp_Sets, tun[kSuspSlot])) {
    stage::show(o->SuspSet, true);
    // The body rests at a height of 0.03 and the chosen suspension lowers it: a MinusSusp of 0.05
    // puts it at -0.02.
    stage::setLocalPosition(C.BodyTransform, Vec3(0, 0.03f - o->MinusSusp, 0));
    // The race reads the row; the lowering stays under its older key.
    store.setInt(keys::currentSuspNum(N), tun[kSuspSlot]);
    // This key has no slot number, so it holds the lowering of whichever car was staged last.
    store.setFloat(keys::currentSuspLowering(), o->MinusSusp);
  }

  loadBought(store, C._Datchiks, stock.datchik,
             [N](const auto& o) { return keys::datchik(N, o.DatchikID); });
  if (auto* o = chosen(C._Datchiks, tun[kDatchikSlot])) stage::show(o->Datchik_Object, true);
}

// The fitted parts' names and the steering side.
void showNamesAndSteering(Staging& s) {
  VehicleSetting& C = s.C;
  MenuGUI& gui = s.menu.menuGUI;
  const auto& tun = C.CurrentTunNum;
  auto* spoiler = chosen(C.Spoiler, tun[kSpoilerSlot]);
  if (s.front) stage::setText(gui.WheelName, s.front->name);
  if (spoiler) stage::setText(gui.SpoilerName, spoiler->name);
  C.IsRightSteer = s.store.getInt(keys::rightSteer(s.N)) != 0;
  // A right-hand drive car uses the same interior, mirrored by a scale of -1 on x.
  stage::setLocalScale(C.Interior, C.IsRightSteer ? Vec3(-1, 1, 1) : Vec3(1, 1, 1));
  if (auto* o = chosen(C.Brake_Sets, tun[kBrakeSlot])) stage::setText(gui.BrakeName, o->name);
  if (auto* o = chosen(C.SteerWheels, tun[kSteerWheelSlot])) {
    stage::setText(gui.SteerName, o->name);
  }
  if (auto* o = chosen(C.Susp_Sets, tun[kSuspSlot])) stage::setText(gui.SuspName, o->name);
  if (spoiler) stage::setText(gui.SpoilerName, spoiler->name);
}

// Engine values, the ones other screens need written back, and the stat bars.
void readEngine(Staging& s) {
  VehicleSetting& C = s.C;
  store::PreferenceStore& store = s.store;
  const int N = s.N;
  // Each read passes the field's present value as its fallback, so a slot without the key starts
  // from what the catalog entry holds.
  C.rpm = store.getFloat(keys::rpm(N), C.rpm);
  C.RPMlevel = store.getFloat(keys::rpmLevel(N), C.RPMlevel);
  C.enginetorque = store.getFloat(keys::engineTorque(N), C.enginetorque);
  C.manualthreesold = store.getFloat(keys::manualThreesold(N), C.manualthreesold);
  C.ManualLevel = store.getFloat(keys::manualLevel(N), C.ManualLevel);
  C.TorqueLevel = store.getFloat(keys::torqueLevel(N), C.TorqueLevel);
  C.WeightLevel = store.getFloat(keys::weightLevel(N), C.WeightLevel);
  store.setFloat(keys::manualLevel(N), C.ManualLevel);
  store.setFloat(keys::manualThreesold(N), C.manualthreesold);
  store.setFloat(keys::engineTorque(N), C.enginetorque);
  store.setFloat(keys::torqueLevel(N), C.TorqueLevel);
  store.setFloat(keys::weightLevel(N), C.WeightLevel);

  // A bar is 75 wide per level, so level 1 gives 75 and level 2 gives 150. The third bar follows
  // ManualLevel; WeightLevel has no bar here.
  stage::setRectSize(s.menu.OneStat, Vec2(C.RPMlevel * 75, 100));
  stage::setRectSize(s.menu.TwoStat, Vec2(C.TorqueLevel * 75, 100));
  stage::setRectSize(s.menu.ThreeStat, Vec2(C.ManualLevel * 75, 100));
}

// Wheels onto the car's anchors, camber when stored.
void placeWheels(Staging& s) {
  VehicleSetting& C = s.C;
  store::PreferenceStore& store = s.store;
  const int N = s.N;
  WheelSetsFront* front = s.front;
  WheelSetsRear* rear = s.rear;
  if (front) {
    // World positions are copied because the shared wheel sets and the car's anchors need not have
    // the same parent. placeFlangesAndCalipers then replaces the local x, so this must come first.
    stage::setWorldPosition(front->FLwheel, stage::worldPosition(C.FLtarget));
    stage::setWorldPosition(front->FRwheel, stage::worldPosition(C.FRtarget));
  }
  if (rear) {
    stage::setWorldPosition(rear->RLwheel, stage::worldPosition(C.RLtarget));
    stage::setWorldPosition(rear->RRwheel, stage::worldPosition(C.RRtarget));
  }
  std::string frontCamberKey = keys::frontCamber(N);
  if (store.hasKey(frontCamberKey)) {
    C.FrontCamber = store.getFloat(frontCamberKey);
    if (front) {
      // The two sides lean in mirror image: a stored camber of 5 turns the right wheel to 5 and
      // the left one to -5.
      stage::setEulerAngles(front->FRwheel, Vec3(0, -120, C.FrontCamber));
      stage::setEulerAngles(front->FLwheel, Vec3(0, -120, -C.FrontCamber));
    }
  }
  std::string rearCamberKey = keys::rearCamber(N);
  if (store.hasKey(rearCamberKey)) {
    C.RearCamber = store.getFloat(rearCamberKey);
    if (rear) {
      stage::setEulerAngles(rear->RLwheel, Vec3(0, -120, -C.RearCamber));
      stage::setEulerAngles(rear->RRwheel, Vec3(0, -120, C.RearCamber));
    }
  }
}

// Flange offsets (the smallest when none is stored) and the calipers that follow the wheels.
void placeFlangesAndCalipers(Staging& s) {
  VehicleSetting& C = s.C;
  store::PreferenceStore& store = s.store;
  MenuGUI& menuGUI = s.menu.menuGUI;
  const int N = s.N;
  WheelSetsFront* front = s.front;
  WheelSetsRear* rear = s.rear;
  // The limits come from this car, and they are set before showSliders puts the fitted values on
  // the sliders.
  stage::setSliderRange(menuGUI.FrontFlange, C.MinFlange, C.MaxFlange);
  stage::setSliderRange(menuGUI.RearFlange, C.MinFlange, C.MaxFlange);
  std::string frontFlangeKey = keys::frontFlange(N);
  if (store.hasKey(frontFlangeKey)) {
    C.FrontFlange = store.getFloat(frontFlangeKey);
  } else {
    C.FrontFlange = C.MinFlange;
    // The fallback is stored at once, so a later load finds a key even if the player never touches
    // the slider.
    store.setFloat(frontFlangeKey, C.FrontFlange);
  }
  if (front) {
    // The offset is mirrored about the car's middle: 0.7 puts the right wheel at x 0.7 and the
    // left one at -0.7.
    stage::setLocalX(front->FRwheel, C.FrontFlange);
    stage::setLocalX(front->FLwheel, -C.FrontFlange);
  }
  std::string rearFlangeKey = keys::rearFlange(N);
  if (store.hasKey(rearFlangeKey)) {
    C.RearFlange = store.getFloat(rearFlangeKey);
  } else {
    C.RearFlange = C.MinFlange;
    store.setFloat(rearFlangeKey, C.RearFlange);
  }
  if (rear) {
    stage::setLocalX(rear->RRwheel, C.RearFlange);
    stage::setLocalX(rear->RLwheel, -C.RearFlange);
  }

  if (front) {
    // The calipers are placed from the wheels' final local positions, so they must come after both
    // the anchors and the flange offsets.
    placeCaliper(C.FLbrake, front->FLwheel, front->BrakePos);
    placeCaliper(C.FRbrake, front->FRwheel, front->BrakePos);
  }
  if (rear) {
    placeCaliper(C.RLbrake, rear->RLwheel, rear->BrakePos);
    placeCaliper(C.RRbrake, rear->RRwheel, rear->BrakePos);
  }
  // The calipers are turned by 180 degrees about x, and their camber sign is the opposite of the
  // wheel's on the same side: with 5, the front left wheel has -5 and its caliper 5.
  stage::setEulerAngles(C.FLbrake, Vec3(180, -120, C.FrontCamber));
  stage::setEulerAngles(C.FRbrake, Vec3(180, -120, -C.FrontCamber));
  stage::setEulerAngles(C.RLbrake, Vec3(180, -120, C.RearCamber));
  stage::setEulerAngles(C.RRbrake, Vec3(180, -120, -C.RearCamber));
}

// The tuning sliders show what is fitted.
void showSliders(Staging& s) {
  MenuGUI& menuGUI = s.menu.menuGUI;
  VehicleSetting& C = s.C;
  engine::Material* paint = C.Car_Material.get();
  stage::setSliderValue(menuGUI.FrontFlange, C.FrontFlange);
  stage::setSliderValue(menuGUI.RearFlange, C.RearFlange);
  stage::setSliderValue(menuGUI.frontCamber, C.FrontCamber);
  stage::setSliderValue(menuGUI.rearCamber, C.RearCamber);
  // Both finish values come from the material, not from the car's fields, because applyPaint sets
  // them to 0 on a car that had no stored colour.
  stage::setSliderValue(menuGUI.SmoothnessSlider, stage::getFloat(paint, "_LightThreshold"));
  stage::setSliderValue(menuGUI.MetallicSlider, stage::getFloat(paint, "_Metallic"));
}

}  // namespace

// Rebuilds the whole look from the store, so it can be called after any change of selection. It
// also writes back corrected choices and missing defaults, so it isn't a pure display step.
void Menu::TuningLoad() {
  if (garage_.cars().empty()) return;
  // The selected slot is used, not the one on display, which may be empty and have no car.
  const int N = selectedSlot();
  VehicleSetting& C = *garage_.cars()[size_t(N)];
  // The garage's pointers aim into vehicleSetting, so the distance from its start is the catalog
  // position, the index that stockBought_ shares.
  const size_t catalogPosition = size_t(&C - vehicleSetting.data());
  // Stands in when no stock flags were remembered for this position. It is static so that the
  // reference below stays valid.
  static const StockBought kNoStock;
  const StockBought& stock =
      catalogPosition < stockBought_.size() ? stockBought_[catalogPosition] : kNoStock;
  Staging s{*this, prefs(), C, N};

  // The order matters: choices are read before parts are shown, wheel sets are hidden before the
  // fitted ones appear, and wheels are placed before flanges, calipers and sliders use the
  // results.
  showTitleAndSellButton(s);
  hideAllOptions(C);  // the earlier look off, every family
  readFuelAndChoices(s);
  applyPaint(s);
  hideAllWheelSets();
  showWheelSets(s);
  showParts(s, stock);
  showNamesAndSteering(s);
  readEngine(s);
  placeWheels(s);
  placeFlangesAndCalipers(s);
  showSliders(s);
}

namespace {

// The shop's look of catalog car E: option 0 of every family, the stock wheel sets `front` and
// `rear` on its anchors, no camber, left-hand drive, narrowest flanges. Nothing is stored.
void showStockParts(Menu& m, VehicleSetting& E) {
  engine::Material* paint = E.Car_Material.get();
  // Families are tested one by one, because a car may lack any of them and index 0 exists only in
  // a filled list.
  if (!E._RearBumpers.empty()) stage::show(E._RearBumpers[0].Obj, true);
  if (!E.Spoiler.empty()) stage::show(E.Spoiler[0]._Spoiler, true);
  if (!E.SteerWheels.empty()) stage::show(E.SteerWheels[0]._SteerWheel, true);
  if (!E.Brake_Sets.empty()) {
    stage::setMainTexture(m.Brake_Material.get(), E.Brake_Sets[0]._Brake_Texture);
  }
  if (!E._HeadLights.empty()) stage::show(E._HeadLights[0].Headlight_Object, true);
  if (!E._Roof.empty()) stage::show(E._Roof[0].Roof_Object, true);
  if (!E._Datchiks.empty()) stage::show(E._Datchiks[0].Datchik_Object, true);
  if (!E.Susp_Sets.empty()) stage::show(E.Susp_Sets[0].SuspSet, true);
  // The same resting height as in showParts, with nothing subtracted for suspension.
  stage::setLocalPosition(E.BodyTransform, Vec3(0, 0.03f, 0));
  if (!E.Vinils_Sets.empty()) stage::setMainTexture(paint, E.Vinils_Sets[0].Vinil_Texture);
}

void placeStockWheels(Menu& m, VehicleSetting& E, WheelSetsFront* front, WheelSetsRear* rear) {
  if (front) {
    // The stock sets are the same shared objects a player car may have used, so they are moved to
    // this car's anchors first.
    stage::setWorldPosition(front->FLwheel, stage::worldPosition(E.FLtarget));
    stage::setWorldPosition(front->FRwheel, stage::worldPosition(E.FRtarget));
  }
  if (rear) {
    stage::setWorldPosition(rear->RLwheel, stage::worldPosition(E.RLtarget));
    stage::setWorldPosition(rear->RRwheel, stage::worldPosition(E.RRtarget));
  }
  // No camber on the sets the car last had fitted.
  if (!m.Wheel_Sets.empty()) {
    // The remembered index is checked against the present list before use, as it may differ from
    // the stock set on show.
    const WheelSetsFront& fitted = m.Wheel_Sets[size_t(
        checkedIndex(E.FrontCurrentWH, int(m.Wheel_Sets.size()), "front wheel set"))];
    stage::setEulerAngles(fitted.FRwheel, Vec3(0, -120, 0));
    stage::setEulerAngles(fitted.FLwheel, Vec3(0, -120, 0));
  }
  if (!m.Wheel_Sets1.empty()) {
    const WheelSetsRear& fitted = m.Wheel_Sets1[size_t(
        checkedIndex(E.RearCurrentWH, int(m.Wheel_Sets1.size()), "rear wheel set"))];
    stage::setEulerAngles(fitted.RLwheel, Vec3(0, -120, 0));
    stage::setEulerAngles(fitted.RRwheel, Vec3(0, -120, 0));
  }
  // Undoes the mirrored interior that showNamesAndSteering leaves on a right-hand drive car.
  stage::setLocalScale(E.Interior, Vec3(1, 1, 1));
  // This changes the catalog entry that an owned car may share. The player's own offset is still
  // in the store, and TuningLoad reads it from there.
  E.FrontFlange = E.MinFlange;
  if (front) {
    stage::setLocalX(front->FRwheel, E.FrontFlange);
    stage::setLocalX(front->FLwheel, -E.FrontFlange);
  }
  E.RearFlange = E.MinFlange;
  if (rear) {
    stage::setLocalX(rear->RRwheel, E.RearFlange);
    stage::setLocalX(rear->RLwheel, -E.RearFlange);
  }
  if (front) {
    // As in TuningLoad, the calipers come last because they copy the wheels' positions after the
    // flange offset.
    placeCaliper(E.FLbrake, front->FLwheel, front->BrakePos);
    placeCaliper(E.FRbrake, front->FRwheel, front->BrakePos);
  }
  if (rear) {
    placeCaliper(E.RLbrake, rear->RLwheel, rear->BrakePos);
    placeCaliper(E.RRbrake, rear->RRwheel, rear->BrakePos);
  }
  // Without camber all four calipers take the same angles, so no side needs its own sign.
  for (SceneObject* caliper : {E.FLbrake, E.FRbrake, E.RLbrake, E.RRbrake}) {
    stage::setEulerAngles(caliper, Vec3(180, -120, 0));
  }
}

}  // namespace

void Menu::ToCustomization() {
  if (vehicleSetting.empty()) return;
  // currentVehicleNumber is a catalog position, not a garage slot. The check applies to the index
  // used here and doesn't write a corrected number back.
  VehicleSetting& E = vehicleSetting[size_t(
      checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position"))];

  stage::setText(menuGUI.speed, keys::join("max speed:", fmt::general(E.speed)));
  stage::setText(menuGUI.rpm, keys::join("rpm:", fmt::general(E.rpm)));
  stage::setText(menuGUI.torque, keys::join("brake torque:", fmt::general(E.torque)));
  stage::setText(menuGUI.weight, keys::join("weight:", fmt::general(E.weight)));

  hideAllOptions(E);  // whatever the player fitted off, every family
  engine::Material* paint = E.Car_Material.get();
  // The paint material is the one an owned car of this model uses too. Its stored colour and
  // finish return when TuningLoad runs applyPaint.
  stage::setMainColor(paint, Color::white());
  stage::setFloat(paint, "_LightThreshold", 0);
  stage::setFloat(paint, "_Metallic", 0);
  stage::setColor(WindowMaterial.get(), "_ReflectColor", Color::white());

  hideAllWheelSets();
  // The first entry of each wheel list serves as the stock set, and a null pointer marks an empty
  // list for the steps below.
  WheelSetsFront* front = Wheel_Sets.empty() ? nullptr : &Wheel_Sets[0];
  WheelSetsRear* rear = Wheel_Sets1.empty() ? nullptr : &Wheel_Sets1[0];
  if (front) stage::show(front->FrontWheelSet, true);
  if (rear) stage::show(rear->RearWheelSet, true);
  // Parts go on only after hideAllOptions has cleared the car, so option 0 is the single visible
  // one in each family.
  showStockParts(*this, E);
  placeStockWheels(*this, E, front, rear);
}

}  // namespace cs
