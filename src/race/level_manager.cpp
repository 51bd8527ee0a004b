// The race controller's start-up: the profile, the chosen track and car, the car's stored
// configuration, the sky and the control scheme; then the first frame picks the mode.

#include "race/level_manager.h"

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/color_entry.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/car_placement.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_change_helper.h"
#include "profile/pref_keys.h"
#include "profile/stored_value.h"
#include "race/drift_score.h"

namespace cs {

namespace {

void show(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// An index read from the store that must address a list of `size` entries; anything else is 0.
int checkedIndex(int value, size_t size, std::string_view what) {
  if (value >= 0 && static_cast<size_t>(value) < size) return value;
  if (size > 0 || value != 0) {
    log::warn("Race: ", what, " ", value, " is out of range (", size, " entries); using 0");
  }
  return 0;
}

// Shows entry `index` of a list of options; the others keep their state.
int showOption(const std::vector<SceneObject*>& list, int index, std::string_view what) {
  if (list.empty()) return 0;
  index = checkedIndex(index, list.size(), what);
  show(list[static_cast<size_t>(index)], true);
  return index;
}

}  // namespace

store::PreferenceStore& LevelManager::prefs() const {
  return scene().engine().store();
}

LevelManager::Vehicle* LevelManager::car() {
  if (CarID < 0 || static_cast<size_t>(CarID) >= vehicle_car.size()) return nullptr;
  return &vehicle_car[static_cast<size_t>(CarID)];
}

vehicle::VehicleController* LevelManager::carScript() {
  Vehicle* v = car();
  return v ? v->CarScript : nullptr;
}

void LevelManager::onCreate() {
  engine::Engine& engine = scene().engine();
  store::PreferenceStore& store = prefs();

  // 1. The advertising service.
  adverts_.initialize(engine, gameID, {&CoinsPlus, &CoinsMultiply, &CoinsText, &SceneNum, [this] {
                                         SaveData();
                                         storeFuel();
                                       }});
  // 2. This run has earned nothing yet.
  ExpPlus = 0;
  CoinsMultiply = 1;
  CoinsPlus = 0;

  // 3. The profile. An unreadable record is played on and never written back.
  loadedSvBytes_ = store.getString(keys::SVbytes);
  std::string error;
  _Save read;
  profileReadable_ = readSvBytes(loadedSvBytes_, read, error);
  if (profileReadable_) {
    sv = read;
  } else {
    log::warn("Race: the stored profile cannot be read (", error,
              "); this run will not rewrite it");
  }
  wallet.setCoins(sv.Coins);
  PlayerLevel = sv.PlayerLevel;
  Exp = sv.Exp;

  // 4-5. The chosen track.
  LoadCurrentTrack();

  // 6. The chosen car and its stored configuration.
  VehicleTuningLoad();

  // 7. Only the chosen car stays (the others' entries must not be used from here on).
  for (size_t i = 0; i < vehicle_car.size(); ++i) {
    if (static_cast<int>(i) != CarID && vehicle_car[i].Body) vehicle_car[i].Body->destroy();
  }
  carsRemoved_ = true;

  // 8. The sky of the chosen time of day.
  if (!_Skybox.empty()) {
    int sky = checkedIndex(store.getInt(keys::Sky), _Skybox.size(), "sky");
    scene().renderSettings().skyMaterial = _Skybox[static_cast<size_t>(sky)];
  }

  Vehicle* v = car();
  vehicle::VehicleController* c = carScript();
  // 9. The floating drift text rides on the car.
  if (dtext && v && v->Body) dtext->object().setParent(v->Body);

  // 10. Manual gears get their buttons.
  vehicle::VehicleSettings& package = vehicle::VehicleSettings::of(scene().engine());
  show(Gears_Panel, !package.useAutomaticGear);

  // 11. The car waits on its handbrake for the start.
  if (c) {
    c->setHandbrakeInput(1);
    c->canControl = false;
    // The combo only works without the package's damage banking; real hits bank instead.
    c->damageMultiplier = 0;
  }

  // 12. Phones drive with the on-screen controls; elsewhere the configured scheme stays.
  if (engine.app().isMobile()) package.controllerType = vehicle::ControllerType::Mobile;
  show(ControllerBtns, package.controllerType == vehicle::ControllerType::Mobile);

  // The car starts at the chosen track's spawn and is the scene's player car.
  if (c) {
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::of(scene());
    if (SpawnTransform)
      vehicle::placeCar(*c, SpawnTransform->position(), SpawnTransform->rotation());
    manager.registerPlayerVehicle(c);
  }
}

void LevelManager::LoadCurrentTrack() {
  store::PreferenceStore& store = prefs();
  int m = checkedIndex(store.getInt(keys::MapNum), _Track.size(), "track");
  // Called again (a script can), the other tracks are gone already: the one in play stays.
  if (trackChosen_ && m != CurrentTrackNum) {
    log::warn("Race: track ", m, " is no longer loaded; track ", CurrentTrackNum, " stays");
    return;
  }
  for (size_t i = 0; i < _Track.size(); ++i) {
    if (static_cast<int>(i) == m) continue;
    if (_Track[i].TrackOBJ) _Track[i].TrackOBJ->destroy();
    // Nothing may reach the removed objects later.
    _Track[i].TrackOBJ = _Track[i].Checkpoints = _Track[i].KnockerPoints = _Track[i].Spawn =
        nullptr;
  }
  trackChosen_ = true;
  CurrentTrackNum = m;
  if (_Track.empty()) return;
  Track& track = _Track[static_cast<size_t>(m)];
  show(track.TrackOBJ, true);
  if (track.Spawn) SpawnTransform = &track.Spawn->transform();
  if (!track.CentreLine.empty()) {
    vehicle::VehicleSceneManager::of(scene()).trackCentreLine = track.CentreLine;
  }
}

void LevelManager::VehicleTuningLoad() {
  Vehicle* v = chooseRaceCar();
  if (!v) return;
  const int N = CurrentCar;
  loadEngine(*v, N);
  showFittedParts(*v, N);
  if (vehicle::VehicleController* c = v->CarScript) {
    // The controller may not have looked its wheels up yet.
    c->refreshWheels();
    applyCamber(*c, N);
    applySuspension(*c, N);
    applyWheelSets(*c, N);
  }
  // The slot's paint reaches the race car.
  applyPaint(*v, N);
}

LevelManager::Vehicle* LevelManager::chooseRaceCar() {
  store::PreferenceStore& store = prefs();
  const int chosen =
      checkedIndex(store.getInt(keys::CurrentCarID), vehicle_car.size(), "car model");
  // Once the race has begun only its own car is left: a later load keeps that one.
  if (carsRemoved_ && chosen != CarID) {
    log::warn("Race: car model ", chosen, " is no longer in this race; car ", CarID, " stays");
  } else {
    CarID = chosen;
  }
  int owned = store.getInt(keys::PlayerCars, 1);
  if (owned < 1) owned = 1;
  CurrentCar = checkedIndex(store.getInt(keys::CurrentCar), static_cast<size_t>(owned), "car slot");
  return car();
}

// Fuel (a car that never raced has a full tank) and the engine upgrades.
void LevelManager::loadEngine(Vehicle& v, int N) {
  vehicle::VehicleController* c = v.CarScript;
  if (!c) return;
  store::PreferenceStore& store = prefs();
  std::string oil = keys::carOil(N);
  c->fuelTank = store.hasKey(oil) ? store.getFloat(oil) : 100.0f;
  c->engineTorque = store.getFloat(keys::engineTorque(N), c->engineTorque);
  c->gearShiftingThreshold = store.getFloat(keys::manualThreesold(N), c->gearShiftingThreshold);
}

// The body, and of each body-kit family only the fitted option; right-hand drive mirrors the
// cabin only.
void LevelManager::showFittedParts(Vehicle& v, int N) {
  store::PreferenceStore& store = prefs();
  show(v.Body, true);
  auto slot = [&](int s) { return store.getInt(keys::currentsTunInts(s, N)); };
  v.Buyed_Spoiler_ID = showOption(v.Spoiler, slot(0), "spoiler");
  v.Buyed_Steer_ID = showOption(v.Steer, slot(2), "steering wheel");
  v.Buyed_Datchik_ID = showOption(v.Dachik, slot(5), "roof sensor");
  showOption(v.Rbumps, slot(8), "rear bumper");
  if (!v.HeadLights.empty()) showOption(v.HeadLights, slot(1), "headlights");
  if (v.Interior) {
    bool right = store.getInt(keys::rightSteer(N)) != 0;
    v.Interior->transform().setLocalScale({right ? -1.0f : 1.0f, 1, 1});
  }
}

void LevelManager::applyCamber(vehicle::VehicleController& c, int N) {
  store::PreferenceStore& store = prefs();
  vehicle::WheelCollider* fl = c.wheel(true, false);
  vehicle::WheelCollider* fr = c.wheel(true, true);
  vehicle::WheelCollider* rl = c.wheel(false, false);
  vehicle::WheelCollider* rr = c.wheel(false, true);
  if (fl) {
    float front = store.getFloat(keys::frontCamber(N), fl->camber);
    fl->camber = front;
    if (fr) fr->camber = front;
  }
  if (rl) rl->camber = store.getFloat(keys::rearCamber(N), rl->camber);
  if (rr) rr->camber = store.getFloat(keys::rearCamber(N), rr->camber);
}

// The suspension row the garage handed over lowers every wheel's travel.
void LevelManager::applySuspension(vehicle::VehicleController& c, int N) {
  if (_Susps.empty()) return;
  int row = checkedIndex(prefs().getInt(keys::currentSuspNum(N)), _Susps.size(), "suspension");
  float minus = _Susps[static_cast<size_t>(row)].MinusSusp;
  for (vehicle::WheelCollider* w :
       {c.wheel(false, false), c.wheel(true, false), c.wheel(false, true), c.wheel(true, true)}) {
    if (!w) continue;
    // A set lower than the travel would leave the wheel no spring at all.
    float travel = w->suspensionDistance - minus;
    w->suspensionDistance = travel < 0.02f ? 0.02f : travel;
  }
}

// The fitted wheel sets, and their tyres: each set grips and bites in its own way.
void LevelManager::applyWheelSets(vehicle::VehicleController& c, int N) {
  store::PreferenceStore& store = prefs();
  if (auto* helper = vehicle::WheelChangeHelper::find(scene())) {
    helper->changeWheels(c, store.getInt(keys::currentWheels(1, N)),
                         store.getInt(keys::currentWheels(2, N)));
  }
  for (int axle : {1, 2}) {
    const std::vector<WheelTyre>& sets = axle == 1 ? _FrontTyres : _RearTyres;
    if (sets.empty()) continue;
    int set = checkedIndex(store.getInt(keys::currentWheels(axle, N)), sets.size(), "wheel set");
    const WheelTyre& tyre = sets[static_cast<size_t>(set)];
    for (vehicle::WheelCollider* w : c.wheels()) {
      if (w->isFront != (axle == 1)) continue;
      w->setGrip = tyre.grip;
      w->setResponse = tyre.response;
    }
  }
}

void LevelManager::applyPaint(Vehicle& v, int N) {
  store::PreferenceStore& store = prefs();
  if (v.Paint) {
    std::string colorKey = keys::color(N);
    if (store.hasKey(colorKey)) v.Paint->setColor(store::getColor(store, colorKey));
    v.Paint->setFloat("_LightThreshold", store.getFloat(keys::smoothn(N)));
    v.Paint->setFloat("_Metallic", store.getFloat(keys::met(N)));
    if (!v.Vinils.empty()) {
      int vinyl = checkedIndex(store.getInt(keys::currentsTunInts(6, N)), v.Vinils.size(), "vinyl");
      v.Paint->setMainTexture(v.Vinils[static_cast<size_t>(vinyl)]);
    }
  }
  if (v.Glass) {
    std::string tint = keys::reflectColor(N);
    v.Glass->setColor("_ReflectColor",
                      store.hasKey(tint) ? store::getColor(store, tint) : Color::white());
  }
  if (v.BrakeMaterial && !v.Brakes.empty()) {
    int set = checkedIndex(store.getInt(keys::currentsTunInts(3, N)), v.Brakes.size(), "brake set");
    v.BrakeMaterial->setMainTexture(v.Brakes[static_cast<size_t>(set)]);
  }
  if (v.Burnout) {
    std::string smoke = keys::colorBurnout(N);
    Color s = store.hasKey(smoke) ? store::getColor(store, smoke) : Color::white();
    v.Burnout->setColor("_TintColor", {s.r, s.g, s.b, 0.2f});
  }
}

void LevelManager::onFirstFrame() {
  int stored = prefs().getInt(keys::LvlType);
  if (stored >= 0 && stored <= 2) _Level_Type = static_cast<LevelType>(stored);
  Track* track = _Track.empty() ? nullptr : &_Track[static_cast<size_t>(CurrentTrackNum)];
  auto remove = [](SceneObject*& group) {
    if (group) group->destroy();
    group = nullptr;
  };
  bool timed = false;
  switch (_Level_Type) {
    case LevelType::Knocker:
      starttime = 18;
      if (track) {
        show(track->KnockerPoints, true);
        remove(track->Checkpoints);
      }
      timed = true;
      break;
    case LevelType::TimeAttack:
      starttime = checkedStoredFloat(prefs().getFloat(keys::TimeSave, starttime), 0,
                                     kMaxRoundSeconds, starttime, "round time") +
                  2.5f;
      if (track) {
        show(track->Checkpoints, true);
        remove(track->KnockerPoints);
      }
      timed = true;
      break;
    case LevelType::Training:
      Training();
      break;
    default:
      log::warn("Race: mode ", static_cast<int>(_Level_Type), " sets nothing up");
      break;
  }
  if (timed) {
    IsFinished = false;
    timesvetofor = starttime - 3;
  }
  if (vehicle::VehicleController* c = carScript()) {
    vehicle::VehicleSceneManager::of(scene()).recorder().record(*c);
  }
}

void LevelManager::Training() {
  show(Start_Panel, false);
  show(Time_Text, false);
  letDrive(true);
  show(DriftPanel, true);
}

void LevelManager::letDrive(bool on) {
  if (vehicle::VehicleController* c = carScript()) {
    c->canControl = on;
    if (on) c->setHandbrakeInput(0);
  }
}

void LevelManager::setTimeScale(float scale) {
  scene().engine().time().timeScale = scale;
}

}  // namespace cs
