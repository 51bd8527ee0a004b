#include "scenes/race/race_scene.h"

#include "camera/race_chase_camera.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/registry.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/dashboard_inputs.h"
#include "platform/vehicle/player_car_fields.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "profile/pref_keys.h"
#include "race/drift_score.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "race/race_hud.h"
#include "race/scripts/race_screen_extras.h"
#include "scenes/race/ghost_setup.h"
#include "scenes/race/race_cars.h"
#include "scenes/race/race_screen.h"
#include "scenes/race/tandem_setup.h"
#include "scenes/race/track_builder.h"
#include "scenes/race/track_layout.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {

namespace {

// The light that goes with a sky: the sun's colour and strength, and the ambient light.
struct SkyLighting {
  Color sun;
  float intensity;
  Color ambient;
};

engine::MaterialPtr skyMaterial(const char* name, const engine::SkyColors& sky,
                                const SkyLighting& light) {
  auto m = engine::makeMaterial(name, sky.top);
  m->setShader("sky");
  m->setColor("_Horizon", sky.horizon);
  m->setColor("_Ground", sky.ground);
  m->setColor("_SunColor", light.sun);
  m->setFloat("_SunIntensity", light.intensity);
  m->setColor("_Ambient", light.ambient);
  return m;
}

// Sets the sun and the ambient light from the sky that the race chose at its start, so an
// evening or night race is not lit like noon.
class SkyLight : public engine::Component {
 public:
  engine::Light* sun = nullptr;
  LevelManager* level = nullptr;
  void onFirstFrame() override {
    engine::RenderSettings& rs = scene().renderSettings();
    if (!rs.skyMaterial || !sun) return;
    sun->color = rs.skyMaterial->getColor("_SunColor", sun->color);
    sun->intensity = rs.skyMaterial->getFloat("_SunIntensity", sun->intensity);
    rs.ambient = rs.skyMaterial->getColor("_Ambient", rs.ambient);
    // The far ground fades into the horizon of the sky.
    rs.fog.enabled = true;
    rs.fog.color = rs.skyMaterial->getColor("_Horizon", rs.fog.color);
    rs.fog.start = 180;
    rs.fog.end = 1400;
    if (rs.skyMaterial->getFloat("_Night", 0) > 0.5f) lightTheNight();
  }

 private:
  // The lamp posts light their pools, and the car's headlights the road ahead.
  void lightTheNight() {
    for (engine::Light* l : scene().componentsOfType<engine::Light>()) {
      if (l->type == engine::LightType::Point && l->object().name() == "Lamp") l->setEnabled(true);
    }
    LevelManager::Vehicle* v = level ? level->car() : nullptr;
    if (!v || !v->Body) return;
    struct Beam {
      Vec3 at;
      float range, intensity;
    };
    for (const Beam& b : {Beam{{0, 1.0f, 6}, 11, 1.6f}, Beam{{0, 1.4f, 15}, 16, 1.3f}}) {
      SceneObject& o = scene().create("HeadlightBeam", v->Body);
      o.transform().setLocalPosition(b.at);
      auto& l = o.addComponent<engine::Light>();
      l.type = engine::LightType::Point;
      l.color = {1.0f, 0.95f, 0.85f, 1};
      l.range = b.range;
      l.intensity = b.intensity;
      l.alwaysDrawn = true;
    }
  }
};

}  // namespace

const RaceLevelContent& raceLevelContent(int level) {
  using race::Scenery;
  // Each scene its own four courses and its own place.
  static const std::vector<RaceLevelContent> levels = {
      {10, 90, {0, 1, 2, 3}, {0.3f, 0.4f, 0.24f, 1}, Scenery::Harbour},
      {8, 80, {4, 5, 6, 7}, {0.36f, 0.42f, 0.26f, 1}, Scenery::Mountain},
      {6, 75, {8, 9, 10, 11}, {0.3f, 0.38f, 0.25f, 1}, Scenery::City},
      {5, 70, {12, 13, 14, 15}, {0.42f, 0.46f, 0.3f, 1}, Scenery::Airfield},
  };
  if (level < 0 || level >= static_cast<int>(levels.size())) return levels[0];
  return levels[static_cast<size_t>(level)];
}

void buildRaceScene(engine::Scene& scene, int level) {
  buildRaceScene(scene, level, content::gameCatalog());
}

namespace {

// The sun, which takes its colour from the sky the race chooses at its start.
SkyLight& addSun(engine::Scene& scene) {
  SceneObject& sun = scene.create("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  auto& sunLight = sun.addComponent<engine::Light>();
  sunLight.intensity = 1.1f;
  auto& skyLight = sun.addComponent<SkyLight>();
  skyLight.sun = &sunLight;
  return skyLight;
}

// The scorer exists before the controller and the content so they can point at it.
DriftScore& addDriftScore(engine::Scene& scene) {
  SceneObject& scorer = scene.create("DriftScore");
  scorer.addComponent<vehicle::DashboardInputs>();
  return scorer.addComponent<DriftScore>();
}

struct RaceController {
  cs::race::RunTape& tape;
  LevelManager& level;
};

// The run tape comes before the race controller, so the run starts from the values the race
// reads.
RaceController addRaceController(engine::Scene& scene, const RaceLevelContent& content,
                                 DriftScore& drift, engine::Transform* camera, SkyLight& sky) {
  auto& tape = scene.create("RunTape").addComponent<cs::race::RunTape>();
  SceneObject& levelObject = scene.create("LevelManager");
  LevelManager& L = levelObject.addComponent<LevelManager>();
  tape.level = &L;
  tape.dataDir = scene.engine().app().dataDir();
  L.CoinsReward = content.CoinsReward;
  L.starttime = content.starttime;
  L._Level_Type = LevelType::TimeAttack;
  L.SceneNum = scene.number();
  L.driftscript = &drift;
  L.camera = camera;
  drift.LevelManagerScript = &L;
  sky.level = &L;
  return {tape, L};
}

// The level's four courses.
void buildCourses(engine::Scene& scene, const RaceLevelContent& content, DriftScore& drift,
                  LevelManager& L, engine::Transform* camera) {
  race::TrackContext tc{scene, &drift, &L, camera, {}};
  tc.look.ground = content.ground;
  tc.look.scenery = content.scenery;
  const race::SceneryMaterials surfaces = race::makeSceneryMaterials(scene, content.scenery);
  tc.surfaces = &surfaces;
  const auto& layouts = race::trackLayouts();
  for (size_t i = 0; i < content.layouts.size(); ++i) {
    const race::TrackLayout& layout =
        layouts[static_cast<size_t>(content.layouts[i]) % layouts.size()];
    // Every course lies about the origin: far from it the car's contacts lose precision and
    // it bounces and sticks. They start switched off; the controller keeps and shows one.
    tc.seed = static_cast<unsigned>(content.layouts[i]) * 7919u + 3u;
    L._Track.push_back(race::buildTrack(tc, layout, {}, "Track" + std::to_string(i)));
    if (SceneObject* root = L._Track.back().TrackOBJ) root->setActive(false);
  }
}

// Every car model, with the suspension and tyre tables the controller applies to the chosen
// one.
void addCars(engine::Scene& scene, const content::CatalogContent& catalog, LevelManager& L) {
  race::RaceCars cars = race::buildRaceCars(scene, catalog, &L);
  L.vehicle_car = std::move(cars.vehicles);
  for (float minus : cars.suspensionLowering) L._Susps.push_back({minus});
  for (const auto& s : catalog.Wheel_Sets) L._FrontTyres.push_back({s.grip, s.response});
  for (const auto& s : catalog.Wheel_Sets1) L._RearTyres.push_back({s.grip, s.response});
}

// Day, evening and night, each with the light that goes with it.
void addSkies(engine::Scene& scene, LevelManager& L) {
  const Color defaultAmbient = scene.renderSettings().ambient;
  L._Skybox = {skyMaterial("Sky.Day", engine::daySky(), {Color::white(), 1.1f, defaultAmbient}),
               skyMaterial("Sky.Evening", engine::eveningSky(),
                           {{1.0f, 0.62f, 0.4f, 1}, 0.75f, {0.34f, 0.28f, 0.32f, 1}}),
               skyMaterial("Sky.Night", engine::nightSky(),
                           {{0.55f, 0.62f, 0.85f, 1}, 0.22f, {0.1f, 0.11f, 0.16f, 1}})};
  L._Skybox.back()->setFloat("_Night", 1);
}

// The race music, paused and played with the game.
void addMusic(engine::Scene& scene, LevelManager& L) {
  SceneObject& music = scene.create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  source.clip = "race_music";
  source.loop = true;
  source.playOnEnable = true;
  source.volume = 0.6f;
  L.settings = &source;
}

// The drift text that rides on the car.
void addDriftText(engine::Scene& scene, LevelManager& L) {
  SceneObject& dtext = scene.create("dtext");
  L.dtext = &dtext.transform();
}

// The race screen with its extras, the ghost and the tandem.
void buildRaceScreens(engine::Scene& scene, int level, const RaceController& rc, DriftScore& drift,
                      const ChaseCameraRig& rig) {
  LevelManager& L = rc.level;
  // The course the controller will keep: its name heads the start panel and the results.
  const int map = scene.engine().store().getInt(keys::MapNum);
  race::RaceScreen screen = race::buildRaceScreen(scene, L, drift, rig.chase, scene.number(),
                                                  race::courseTitle(level, map));
  buildRaceScreenExtras(scene, L, rig.chase, screen.canvas, screen.replayControls);
  if (SceneObject* mapCam = scene.find("MiniMapCamera")) {
    if (auto* cam = mapCam->getComponent<engine::Camera>())
      cam->cullingMask &= ~(1 << race::kSceneryLayer);
  }
  // The drone's launch button makes way for the replay too.
  if (SceneObject* droneScreen = scene.find("DroneScreen")) {
    screen.hud->raceButtons.push_back(droneScreen);
  }
  // Their HUD lines go with the rest of the HUD, away during the replay and the drone flight.
  engine::SceneObject* hudRoot = screen.hud && screen.hud->root ? screen.hud->root : screen.canvas;
  race::addGhost(scene, L, rc.tape, hudRoot, L._Track.size());
  race::addTandem(scene, L, hudRoot, scene.number());
}

void registerRaceAutomation(engine::Scene& scene, LevelManager& L) {
  engine::Registry& reg = scene.registry();
  registerLevelManagerAutomation(L, reg);
  vehicle::registerPlayerCarFields(scene);
  reg.addOperation(engine::kAutopilotOperation, [&scene](const engine::Args& a) {
    vehicle::setAutopilot(scene, a.boolAt(0, true));
  });
}

}  // namespace

void buildRaceScene(engine::Scene& scene, int level, const content::CatalogContent& catalog) {
  const RaceLevelContent& content = raceLevelContent(level);
  physics::PhysicsWorld::of(scene);
  vehicle::VehicleSceneManager::of(scene);

  SkyLight& sky = addSun(scene);
  DriftScore& drift = addDriftScore(scene);
  ChaseCameraRig rig = buildChaseCamera(scene);
  engine::Transform* camera = rig.camera ? &rig.camera->transform() : nullptr;
  const RaceController rc = addRaceController(scene, content, drift, camera, sky);
  buildCourses(scene, content, drift, rc.level, camera);
  addCars(scene, catalog, rc.level);
  addSkies(scene, rc.level);
  addMusic(scene, rc.level);
  addDriftText(scene, rc.level);
  buildRaceScreens(scene, level, rc, drift, rig);
  registerRaceAutomation(scene, rc.level);
}

}  // namespace cs::scenes
