/*
 * Loads the player's options, applies them to the engine, the vehicle package and the widgets, and
 * stores each change as it is made. On the first frame the stored values are read into the slots
 * before anything is applied, because the later steps work from the slots. The handlers for gears,
 * assist, burnout and music read their new value from a widget, and do nothing if that widget is
 * missing.
 */
#include "options/settings.h"

#include "options/driving_options.h"

#include "platform/core/log.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"

namespace cs {
namespace {

engine::Toggle* toggleOf(SceneObject* o) {
  return o ? o->getComponent<engine::Toggle>() : nullptr;
}

}  // namespace

// The index must be 0 to 3. Added slots are filled with 1, so a configured {4} becomes {4, 1, 1,
// 1}. Growing the vector invalidates references into it, which can only happen on a call that
// finds it too short.
int& Settings::slot(int i) {
  // A scene that configured fewer slots still gets every option.
  if (SetInt.size() < size_t(kSlots)) SetInt.resize(size_t(kSlots), 1);
  return SetInt[size_t(i)];
}

void Settings::LoadSetingsSaves() {
  store::PreferenceStore& store = scene().engine().store();
  // Called only for its side effect: it grows the vector, so the loop below reaches all four
  // options.
  slot(0);
  for (size_t i = 0; i < SetInt.size(); ++i) {
    std::string key = keys::settings(int(i));
    // An option that was never stored keeps the value the scene configured.
    if (store.hasKey(key)) SetInt[i] = store.getInt(key);
  }
}

// Choices count from 1 and engine levels from 0, so choice 4 sets level 3; 0 and negative values
// set level 0.
void Settings::applyQuality(int quality) {
  engine::QualitySettings& q = scene().engine().quality();
  if (quality < 1 || quality > q.count()) {
    log::warn("Settings: quality level ", quality, " is outside 1..", q.count(),
              "; using the nearest");
  }
  // Any stored value, the lowest int too, without overflowing; the stored choice stays.
  q.setLevel(quality < 1 ? 0 : quality - 1);
}

// An unknown type returns before the widgets are touched, so the controls already on screen stay.
bool Settings::applyControls(int type) {
  using vehicle::MobileController;
  vehicle::VehicleSettings& v = vehicle::VehicleSettings::of(scene().engine());
  switch (type) {
    case 0:
      v.mobileController = MobileController::TouchScreen;
      break;
    case 1:
      v.mobileController = MobileController::Gyro;
      break;
    case 2:
      v.mobileController = MobileController::SteeringWheel;
      break;
    default:
      return false;
  }
  stage::show(Steers, type == 0);
  stage::show(Gyro, type == 1);
  stage::show(Wheel, type == 2);
  return true;
}

void Settings::onFirstFrame() {
  store::PreferenceStore& store = scene().engine().store();
  vehicle::VehicleSettings& v = vehicle::VehicleSettings::of(scene().engine());

  LoadSetingsSaves();
  applyQuality(slot(0));

  if (store.hasKey(keys::settingsFl(0))) MusicVolume = store.getFloat(keys::settingsFl(0));
  stage::setSliderValue(MusicSlider, MusicVolume);
  if (Music) Music->volume = MusicVolume;

  // Without a stored choice burnout starts on, whatever the scene configured; automatic gears
  // below follow the same rule.
  if (!store.hasKey(keys::settings(1))) slot(1) = 1;
  if (auto* t = toggleOf(Burnout_Toggle)) t->setIsOn(slot(1) != 0);
  // The vehicle flag is negative: slot value 0 means no particles and sets it to true.
  v.dontUseAnyParticleEffects = slot(1) == 0;

  applyControls(slot(2));

  if (!store.hasKey(keys::settings(3))) slot(3) = 1;
  v.useAutomaticGear = slot(3) != 0;
  if (auto* t = toggleOf(Gear_Toggle)) t->setIsOn(v.useAutomaticGear);
  applyAssist();
}

// The assist's default depends on the controls in slot 2, so this has to run after that slot is
// set and again whenever it changes.
void Settings::applyAssist() {
  const store::PreferenceStore& store = scene().engine().store();
  CounterSteerAssist = options::storedDrivingOptions(store, slot(2)).counterSteerAssist ? 1 : 0;
  vehicle::VehicleSettings::of(scene().engine()).counterSteerAssist = CounterSteerAssist != 0;
  if (auto* t = toggleOf(Assist_Toggle)) t->setIsOn(CounterSteerAssist != 0);
}

void Settings::SetAssist() {
  engine::Toggle* t = toggleOf(Assist_Toggle);
  if (!t) return;
  CounterSteerAssist = t->isOn() ? 1 : 0;
  scene().engine().store().setInt(keys::settings(4), CounterSteerAssist);
  vehicle::VehicleSettings::of(scene().engine()).counterSteerAssist = CounterSteerAssist != 0;
}

void Settings::ControllerType(int TypeNum) {
  // Set before applyAssist(), which reads this slot: with nothing stored for the assist, choosing
  // the steering wheel (2) turns it off and touch (0) turns it on.
  slot(2) = TypeNum;
  scene().engine().store().setInt(keys::settings(2), TypeNum);
  applyControls(TypeNum);
  applyAssist();
}

void Settings::SetGearType() {
  engine::Toggle* t = toggleOf(Gear_Toggle);
  if (!t) return;
  vehicle::VehicleSettings::of(scene().engine()).useAutomaticGear = t->isOn();
  slot(3) = t->isOn() ? 1 : 0;
  scene().engine().store().setInt(keys::settings(3), slot(3));
}

// The panel is shown only with manual gears. It reflects the flag at the time of the call, so call
// it after SetGearType().
void Settings::SetGearPanel(SceneObject* Panel) {
  stage::show(Panel, !vehicle::VehicleSettings::of(scene().engine()).useAutomaticGear);
}

void Settings::Music_Regul(SceneObject* slider) {
  auto* s = slider ? slider->getComponent<engine::Slider>() : nullptr;
  if (!s) return;
  MusicVolume = s->value();
  if (Music) Music->volume = MusicVolume;
  scene().engine().store().setFloat(keys::settingsFl(0), MusicVolume);
}

void Settings::Burnout(SceneObject* dnotuse) {
  engine::Toggle* t = toggleOf(dnotuse);
  if (!t) return;
  vehicle::VehicleSettings::of(scene().engine()).dontUseAnyParticleEffects = !t->isOn();
  scene().engine().store().setInt(keys::settings(1), t->isOn() ? 1 : 0);
}

void Settings::QualitySetting(int quality) {
  applyQuality(quality);
  // The choice is stored as it was passed, counted from 1, because applyQuality() does the
  // conversion on every load.
  scene().engine().store().setInt(keys::settings(0), quality);
}

}  // namespace cs
