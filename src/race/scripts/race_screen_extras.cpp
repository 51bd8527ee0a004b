#include "race/scripts/race_screen_extras.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/vehicle/vehicle_settings.h"
#include "race/drone/drone_rig.h"
#include "race/level_manager.h"
#include "race/scripts/click_helpers.h"
#include "race/scripts/mini_map.h"
#include "race/scripts/replay_script.h"
#include "race/scripts/script_automation.h"

namespace cs {

namespace {

using engine::SceneObject;

constexpr float kMapPlaneHeight = 85;  // the map camera flies 25 below: 60 m over the track

// The map follows the car, so it makes way for the drone's sticks (and its camera rests) while
// the drone flies.
class HideWhileDroneFlies : public engine::Component {
 public:
  const LevelManager* level = nullptr;
  std::vector<SceneObject*> targets;
  void onFrame() override {
    if (!level) return;
    for (SceneObject* o : targets) {
      if (o->activeSelf() == level->DroneON) o->setActive(!level->DroneON);
    }
  }
};

void rebind(engine::Registry& reg, const char* name, const std::string& binding,
            std::function<void()> fn) {
  SceneObject* o = reg.object(name);
  auto* b = o ? o->getComponent<engine::Button>() : nullptr;
  if (!b) return;
  b->clearBindings();
  b->addBinding(binding, std::move(fn));
}

void buildReplay(engine::Scene& scene, ZVK_Camera* chase, SceneObject* replayControls) {
  engine::Registry& reg = scene.registry();
  SceneObject& holder = replayControls ? *replayControls : scene.create("Replay_Script");
  auto& replay = holder.addComponent<Replay_Script>();
  replay.CamScript = chase;
  Replay_Script* r = &replay;
  reg.addOperation("Replay_Script.Vpered", [r](const engine::Args&) { r->Vpered(); });
  reg.addOperation("Replay_Script.Nazad", [r](const engine::Args&) { r->Nazad(); });
  reg.addOperation("Replay_Script.Stop", [r](const engine::Args&) { r->Stop(); });
  reg.addOperation("Replay_Script.Play", [r](const engine::Args&) { r->Play(); });
  reg.addOperation("Replay_Script.SetCams", [r](const engine::Args&) { r->SetCams(); });
  // The results panel's speed buttons go through the replay script.
  rebind(reg, "Race.Replay.Stop", "Replay_Script.Stop", [r] { r->Stop(); });
  rebind(reg, "Race.Replay.Play", "Replay_Script.Play", [r] { r->Play(); });
  // Playing the replay also leaves the last view out of the change-camera cycle.
  if (SceneObject* play = reg.object("Race.Replay.Play")) {
    if (auto* b = play->getComponent<engine::Button>()) {
      b->addBinding("Replay_Script.SetCams", [r] { r->SetCams(); });
    }
  }
  rebind(reg, "Race.Replay.Fast", "Replay_Script.Vpered", [r] { r->Vpered(); });
  rebind(reg, "Race.Replay.Fastest", "Replay_Script.Nazad", [r] { r->Nazad(); });
}

// The map shows this much round the car (half the side, metres), as a top-down camera with an
// orthographic half size of 45 would.
constexpr float kMapHalfView = 45;
// The baked top view: a north-up picture of this half side round a centre near the car, drawn
// again only when the car nears its edge (or now and then, for what changed on the course).
constexpr float kBakeHalfSize = 100;
constexpr int kBakePixels = 512;
constexpr float kRebakeDistance = 30;
constexpr float kRebakeSeconds = 5;

// Shows the part of the baked top view that the mini-map camera looks at: centred on it and
// turned with it, while the camera itself draws nothing.
class MiniMapBakedView : public engine::Component {
 public:
  engine::Transform* miniMapCamera = nullptr;
  engine::Camera* bake = nullptr;
  engine::RawImage* image = nullptr;
  float mapPlaneHeight = kMapPlaneHeight;

  void onFrame() override {
    if (!miniMapCamera || !bake || !image) return;
    const Vec3 p = miniMapCamera->position();
    engine::Transform& b = bake->transform();
    const Vec3 c = b.position();
    sinceBake_ += scene().engine().time().unscaledDeltaTime;
    const float dx = p.x - c.x, dz = p.z - c.z;
    if (bake->drawRequest == 0 || dx * dx + dz * dz > kRebakeDistance * kRebakeDistance ||
        sinceBake_ > kRebakeSeconds) {
      b.setPosition({p.x, mapPlaneHeight - 25, p.z});
      ++bake->drawRequest;
      sinceBake_ = 0;
    }
    const Vec3 at = b.position();
    // The picture's top is +z, its right +x.
    const float side = kMapHalfView / kBakeHalfSize;
    const float u = 0.5f + (p.x - at.x) / (2 * kBakeHalfSize);
    const float v = 0.5f - (p.z - at.z) / (2 * kBakeHalfSize);
    image->uvRect = {u - side * 0.5f, v - side * 0.5f, side, side};
    image->uvRotation = miniMapCamera->eulerAngles().y;
  }

 private:
  float sinceBake_ = 0;
};

void buildMiniMap(engine::Scene& scene, const LevelManager& level, SceneObject* canvas) {
  engine::Engine& engine = scene.engine();
  engine::Registry& reg = scene.registry();
  SceneObject& plane = scene.create("MapPlane");
  plane.transform().setPosition({0, kMapPlaneHeight, 0});
  // The camera the map follows the car with; the picture comes from the baked view below.
  SceneObject& camObject = scene.create("MiniMapCamera");
  auto& map = plane.addComponent<MiniMap>();
  map.mapPlane = &plane.transform();
  map.miniMapCamera = &camObject.transform();
  reg.addObject("MiniMap.miniMapCamera", camObject);
  reg.addObject("MiniMap.mapPlane", plane);

  SceneObject& bakeObject = scene.create("MiniMapBake");
  bakeObject.transform().setRotation(Quat::euler(90, 0, 0));
  auto& cam = bakeObject.addComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = kBakeHalfSize;
  cam.nearClip = 1;
  cam.farClip = 200;
  cam.clear = engine::CameraClear::SolidColor;
  cam.clearColor = {0.08f, 0.1f, 0.12f, 1};
  // The cars are the markers' business: a baked car would stay where it was.
  cam.cullingMask = ~(1 << vehicle::VehicleSettings::instance().vehicleLayerIndex);
  cam.drawOnDemand = true;
  cam.targetTexture = engine.textures().createRenderTarget(kBakePixels, kBakePixels, "MiniMap");
  auto& hide = plane.addComponent<HideWhileDroneFlies>();
  hide.level = &level;
  hide.targets.push_back(&camObject);
  hide.targets.push_back(&bakeObject);

  if (!canvas) return;
  SceneObject& frame = scene.create("MiniMapFrame", canvas);
  frame.addComponent<engine::UiRect>().place({0, 0.5f}, {180, 90}, {276, 276});
  auto& border = frame.addComponent<engine::RectPanel>();
  border.color = {0.04f, 0.05f, 0.07f, 0.85f};
  border.cornerRadius = 10;
  SceneObject& view = scene.create("MiniMapView", &frame);
  view.addComponent<engine::UiRect>().stretch(8);
  auto& image = view.addComponent<engine::RawImage>();
  image.texture = cam.targetTexture;
  auto& baked = plane.addComponent<MiniMapBakedView>();
  baked.miniMapCamera = &camObject.transform();
  baked.bake = &cam;
  baked.image = &image;
  // The car sits in the middle of the map, heading up.
  SceneObject& marker = scene.create("MiniMapCar", &view);
  marker.addComponent<engine::UiRect>().place({0.5f, 0.5f}, {}, {14, 22});
  auto& dot = marker.addComponent<engine::RectPanel>();
  dot.color = {1.0f, 0.52f, 0.08f, 1};
  dot.cornerRadius = 5;
  reg.addObject("Race.MiniMap", frame);
  hide.targets.push_back(&frame);
}

}  // namespace

void buildRaceScreenExtras(engine::Scene& scene, LevelManager& level, ZVK_Camera* chase,
                           SceneObject* canvas, SceneObject* replayControls) {
  buildDrone(scene, level, canvas, chase);
  buildReplay(scene, chase, replayControls);
  buildMiniMap(scene, level, canvas);
  // Escape works the pause button.
  if (SceneObject* pause = scene.registry().object("Race.PauseButton")) {
    pause->addComponent<RunButton>().keyPress = engine::Key::Escape;
  }
  registerSceneScriptOperations(scene);
}

}  // namespace cs
