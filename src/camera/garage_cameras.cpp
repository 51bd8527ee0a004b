#include "camera/garage_cameras.h"

#include <array>

#include "camera/camera_rotate_around.h"
#include "camera/twin_view_script.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "profile/menu.h"

namespace cs {

namespace {

struct PresetPlace {
  Vec3 offset;  // from the stage
  float height;
  // How far to the camera's right of the car it aims, so the car sits left of the screen's
  // centre where a screen's panel covers the right (the customisation pages, the wheel page).
  float aimRight = 0;
};

// Where each screen looks at the car from; the camera turns to face the stage's centre a little
// above the floor. The stage turns the cars' noses toward -x, -z; their right sides face -x, +z.
// The longest car (4.75 m) fits each view as the orbit circles it.
constexpr std::array<PresetPlace, kGaragePresetCount> kPlaces = {{
    {{4.5f, 0, 1.5f}, 1.3f},          // Fuel
    {{-4.2f, 0, 4.2f}, 1.8f},         // Shop
    {{-5.9f, 0, 2.6f}, 2.2f, 0.95f},  // Tuning: front three-quarter, beside the pages' panel
    {{0, 0, 5.5f}, 0.9f},             // RaceSetup
    {{-3.8f, 0, 5.0f}, 1.6f},         // Start
    {{-3.4f, 0, 5.3f}, 0.75f, 0.9f},  // Wheels: low at the right side, both axles in view
    {{-6.5f, 0, 6.5f}, 3.2f},         // Settings
    {{1.0f, 0, 5.5f}, 4.6f},          // Decoration: high, but under the 6 m ceiling
}};
constexpr float kAimHeight = 0.6f;

// The point the preset's camera looks at, relative to the stage.
Vec3 aimPoint(const PresetPlace& p) {
  Vec3 flat = Vec3{-p.offset.x, 0, -p.offset.z}.normalized();
  Vec3 right{flat.z, 0, -flat.x};
  return Vec3{0, kAimHeight, 0} + right * p.aimRight;
}

}  // namespace

Vec3 garagePresetPosition(GaragePreset preset, Vec3 stage) {
  const PresetPlace& p = kPlaces[static_cast<size_t>(preset)];
  return stage + p.offset + Vec3{0, p.height, 0};
}

Vec3 garagePresetAngles(GaragePreset preset) {
  const PresetPlace& p = kPlaces[static_cast<size_t>(preset)];
  Vec3 toCar = aimPoint(p) - (p.offset + Vec3{0, p.height, 0});
  Vec3 e = Quat::lookRotation(toCar).eulerAngles();
  return {e.x, e.y, 0};
}

GarageCameras buildGarageCameras(engine::Scene& scene, engine::Transform& stage, Menu* menu) {
  GarageCameras out;
  out.orbitObject = &scene.create("GarageCamera");
  out.orbitCamera = &out.orbitObject->addComponent<engine::Camera>();
  out.orbitCamera->fieldOfView = 46;
  out.orbit = &out.orbitObject->addComponent<CameraRotateAround>();
  out.orbit->mainCamera = out.orbitCamera;
  for (int i = 0; i < kGaragePresetCount; ++i) {
    auto preset = static_cast<GaragePreset>(i);
    Vec3 angles = garagePresetAngles(preset);
    out.orbit->_Changes.push_back(
        {garagePresetPosition(preset, stage.position()), angles.x, angles.y, angles.z, &stage});
  }
  // Until its first frame sends it to the start view, it stands there already.
  out.orbit->ChangeTarget(static_cast<int>(GaragePreset::Start));

  out.viewerObject = &scene.create("ModelViewer");
  auto& viewerCamera = out.viewerObject->addComponent<engine::Camera>();
  viewerCamera.depth = 1;
  out.viewer = &out.viewerObject->addComponent<TwinViewScript>();
  out.viewer->initTarget = &stage;
  out.viewer->curTarget = &stage;
  out.viewer->target = &stage;
  out.viewer->distance = 4.5f;
  out.viewer->zoomMax = 9;
  out.viewerObject->setActive(false);

  CameraRotateAround* orbit = out.orbit;
  TwinViewScript* viewer = out.viewer;
  engine::SceneObject* viewerObject = out.viewerObject;
  if (menu) {
    menu->Camera = orbit;
    menu->ChangeCameraTarget = [orbit](int preset) { orbit->ChangeTarget(preset); };
  }

  engine::Registry& reg = scene.registry();
  reg.addObject("Menu.Camera", *out.orbitObject);
  reg.addObject("TwinViewScript", *out.viewerObject);
  reg.addOperation("CameraRotateAround.ChangeTarget",
                   [orbit](const engine::Args& a) { orbit->ChangeTarget(a.intAt(0)); });
  reg.addOperation("CameraRotateAround.RotateOn",
                   [orbit](const engine::Args&) { orbit->RotateOn(); });
  reg.addOperation("CameraRotateAround.RotateOfff",
                   [orbit](const engine::Args&) { orbit->RotateOfff(); });
  reg.addField("CameraRotateAround.x", [orbit] { return std::to_string(orbit->x); });
  reg.addOperation("TwinViewScript.Show", [viewerObject](const engine::Args& a) {
    viewerObject->setActive(a.boolAt(0, true));
  });
  reg.addOperation("TwinViewScript.ModeRote",
                   [viewer](const engine::Args&) { viewer->ModeRote(); });
  reg.addOperation("TwinViewScript.ModeMove",
                   [viewer](const engine::Args&) { viewer->ModeMove(); });
  reg.addOperation("TwinViewScript.ModeZoom",
                   [viewer](const engine::Args&) { viewer->ModeZoom(); });
  reg.addOperation("TwinViewScript.MouseLock",
                   [viewer](const engine::Args& a) { viewer->MouseLock(a.boolAt(0)); });
  reg.addOperation("TwinViewScript.FixTarget",
                   [viewer](const engine::Args& a) { viewer->FixTarget(a.boolAt(0)); });
  reg.addOperation("TwinViewScript.ModelTarget",
                   [viewer](const engine::Args&) { viewer->ModelTarget(nullptr); });
  reg.addOperation("TwinViewScript.Reset", [viewer](const engine::Args&) { viewer->Reset(); });
  reg.addField("TwinViewScript.mode", [viewer] { return viewer->mode; });
  reg.addField("TwinViewScript.distance", [viewer] { return std::to_string(viewer->distance); });
  return out;
}

}  // namespace cs
