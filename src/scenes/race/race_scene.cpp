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
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/dashboard_inputs.h"
#include "platform/vehicle/player_car_fields.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/scripts/race_screen_extras.h"
#include "scenes/race/race_cars.h"
#include "scenes/race/race_screen.h"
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
  void onFirstFrame() override {
    engine::RenderSettings& rs = scene().renderSettings();
    if (!rs.skyMaterial || !sun) return;
    sun->color = rs.skyMaterial->getColor("_SunColor", sun->color);
    sun->intensity = rs.skyMaterial->getFloat("_SunIntensity", sun->intensity);
    rs.ambient = rs.skyMaterial->getColor("_Ambient", rs.ambient);
  }
};

}  // namespace

const RaceLevelContent& raceLevelContent(int level) {
  static const std::vector<RaceLevelContent> levels = {
      {10, 90, {0, 1, 2, 3}, {0.32f, 0.42f, 0.24f, 1}},
      {8, 80, {2, 3, 0, 1}, {0.62f, 0.52f, 0.36f, 1}},
      {6, 75, {1, 0, 3, 2}, {0.42f, 0.44f, 0.47f, 1}},
      {5, 70, {3, 2, 1, 0}, {0.85f, 0.87f, 0.9f, 1}},
  };
  if (level < 0 || level >= static_cast<int>(levels.size())) return levels[0];
  return levels[static_cast<size_t>(level)];
}

void buildRaceScene(engine::Scene& scene, int level) {
  buildRaceScene(scene, level, content::gameCatalog());
}

void buildRaceScene(engine::Scene& scene, int level, const content::CatalogContent& catalog) {
  const RaceLevelContent& content = raceLevelContent(level);
  physics::PhysicsWorld::of(scene);
  vehicle::VehicleSceneManager::of(scene);

  SceneObject& sun = scene.create("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  auto& sunLight = sun.addComponent<engine::Light>();
  sunLight.intensity = 1.1f;
  sun.addComponent<SkyLight>().sun = &sunLight;

  // The controller and the scorer exist first so the content can point at them.
  SceneObject& scorer = scene.create("DriftScore");
  scorer.addComponent<vehicle::DashboardInputs>();
  DriftScore& drift = scorer.addComponent<DriftScore>();

  ChaseCameraRig rig = buildChaseCamera(scene);
  engine::Transform* cameraTransform = rig.camera ? &rig.camera->transform() : nullptr;

  SceneObject& levelObject = scene.create("LevelManager");
  LevelManager& L = levelObject.addComponent<LevelManager>();
  L.CoinsReward = content.CoinsReward;
  L.starttime = content.starttime;
  L._Level_Type = LevelType::TimeAttack;
  L.SceneNum = scene.number();
  L.driftscript = &drift;
  L.camera = cameraTransform;
  drift.LevelManagerScript = &L;

  race::TrackContext tc{scene, &drift, &L, cameraTransform, {}};
  tc.look.ground = content.ground;
  const auto& layouts = race::trackLayouts();
  for (size_t i = 0; i < content.layouts.size(); ++i) {
    const race::TrackLayout& layout =
        layouts[static_cast<size_t>(content.layouts[i]) % layouts.size()];
    // Every course lies about the origin: far from it the car's contacts lose precision and
    // it bounces and sticks. They start switched off; the controller keeps and shows one.
    L._Track.push_back(race::buildTrack(tc, layout, {}, "Track" + std::to_string(i)));
    if (SceneObject* root = L._Track.back().TrackOBJ) root->setActive(false);
  }

  race::RaceCars cars = race::buildRaceCars(scene, catalog, &L);
  L.vehicle_car = std::move(cars.vehicles);
  for (float minus : cars.suspensionLowering) L._Susps.push_back({minus});

  const Color defaultAmbient = scene.renderSettings().ambient;
  L._Skybox = {skyMaterial("Sky.Day", engine::daySky(), {Color::white(), 1.1f, defaultAmbient}),
               skyMaterial("Sky.Evening", engine::eveningSky(),
                           {{1.0f, 0.62f, 0.4f, 1}, 0.75f, {0.34f, 0.28f, 0.32f, 1}}),
               skyMaterial("Sky.Night", engine::nightSky(),
                           {{0.55f, 0.62f, 0.85f, 1}, 0.22f, {0.1f, 0.11f, 0.16f, 1}})};

  // The race music, paused and played with the game.
  SceneObject& music = scene.create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  source.clip = "race_music";
  source.loop = true;
  source.playOnEnable = true;
  source.volume = 0.6f;
  L.settings = &source;

  // The drift text that rides on the car.
  SceneObject& dtext = scene.create("dtext");
  L.dtext = &dtext.transform();

  race::RaceScreen screen = race::buildRaceScreen(scene, L, drift, rig.chase, scene.number());
  buildRaceScreenExtras(scene, L, rig.chase, screen.canvas, screen.replayControls);

  engine::Registry& reg = scene.registry();
  registerLevelManagerAutomation(L, reg);
  vehicle::registerPlayerCarFields(scene);
  reg.addOperation(engine::kAutopilotOperation, [&scene](const engine::Args& a) {
    vehicle::setAutopilot(scene, a.boolAt(0, true));
  });
}

}  // namespace cs::scenes
