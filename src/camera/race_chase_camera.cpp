/*
 * Assembles the driving camera as a chain of three objects, rig, pivot and camera, and ties it to
 * the scene's vehicle manager. buildChaseCamera creates the chain, puts the link component on the
 * rig ahead of ZVK_Camera, finds or makes a fixed-camera helper and then registers the automation
 * names. After that, control arrives through the manager's player-vehicle events, the registered
 * operations or the bound button, and each of these ends in a call on a ZVK_Camera. The registered
 * lambdas and the button binding keep a raw pointer or reference to that camera, so it has to
 * outlive them.
 */
#include "camera/race_chase_camera.h"

#include <sstream>

#include "camera/zvk_camera.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/vehicle/camera_helpers.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs {

namespace {

// Keeps the scene's vehicle manager and the driving camera in step: the manager records the
// camera as the active player camera when it appears, and the camera follows the player car the
// manager registers. It sits on the rig before the camera, so it listens before the camera
// announces itself.
class ChaseCameraLink : public engine::Component {
 public:
  engine::SceneObject* initialCar = nullptr;

  void onEnable() override {
    manager_ = &vehicle::VehicleSceneManager::of(scene());
    spawnToken_ = manager_->subscribeCameraSpawned([](engine::SceneObject& rig) {
      // A spawned rig without a ZVK_Camera leaves the manager's record as it was.
      if (auto* chase = rig.getComponent<ZVK_Camera>()) {
        vehicle::VehicleSceneManager::of(rig.scene()).setActivePlayerCamera(chase);
      }
    });
    ZVK_Camera* chase = object().getComponent<ZVK_Camera>();
    vehicleToken_ = manager_->subscribePlayerVehicleChanged([chase](vehicle::VehicleController* c) {
      if (!chase) return;
      if (c) {
        chase->SetTarget(c->object());
      } else {
        chase->RemoveTarget();
      }
    });
  }
  void onFirstFrame() override {
    ZVK_Camera* chase = object().getComponent<ZVK_Camera>();
    // A target set before the first frame, for instance by a player-vehicle event, wins over
    // initialCar.
    if (!chase || chase->playerCar) return;
    if (initialCar) {
      chase->SetTarget(*initialCar);
    } else if (auto* car = manager_ ? manager_->activePlayerVehicle() : nullptr) {
      // Covers a player car the manager already knew before this link subscribed.
      chase->SetTarget(car->object());
    }
  }
  void onDisable() override {
    // onDisable clears manager_, so a second call finds null and does not unsubscribe the same
    // tokens twice.
    if (manager_) {
      manager_->unsubscribeCameraSpawned(spawnToken_);
      manager_->unsubscribePlayerVehicleChanged(vehicleToken_);
    }
    manager_ = nullptr;
  }

 private:
  vehicle::VehicleSceneManager* manager_ = nullptr;
  int spawnToken_ = 0;
  int vehicleToken_ = 0;
};

std::string vecText(Vec3 v) {
  std::ostringstream out;
  out << v.x << ' ' << v.y << ' ' << v.z;
  return out.str();
}

void registerNames(engine::Scene& scene, ChaseCameraRig& rig) {
  engine::Registry& reg = scene.registry();
  ZVK_Camera* chase = rig.chase;
  reg.addObject("ZVK_Camera", *rig.rig);
  reg.addObject("ZVK_Camera.pivot", *rig.pivot);
  // Without an argument it steps the cycle; with a view (name or number) it only switches.
  reg.addOperation("ZVK_Camera.ChangeCamera", [chase](const engine::Args& a) {
    if (a.size() == 0) return chase->ChangeCamera();
    // The mode starts from the argument read as a number. If the argument has text,
    // cameraModeFromName must accept it too, otherwise the call returns and the view stays as it
    // is.
    CameraMode mode = static_cast<CameraMode>(a.intAt(0));
    if (!a.textAt(0).empty() && !cameraModeFromName(a.textAt(0), mode)) return;
    chase->ChangeCamera(mode);
  });
  // The fallback is true, so a call without an argument turns rendering on.
  reg.addOperation("ZVK_Camera.ToggleCamera",
                   [chase](const engine::Args& a) { chase->ToggleCamera(a.boolAt(0, true)); });
  reg.addOperation("ZVK_Camera.OnDrag", [chase](const engine::Args& a) {
    // The position stays at its default because OnDrag reads the delta alone.
    chase->OnDrag({{}, {a.floatAt(0), a.floatAt(1)}});
  });
  reg.addField("ZVK_Camera.cameraMode",
               [chase] { return std::string(cameraModeName(chase->cameraMode)); });
  reg.addField("ZVK_Camera.cameraSwitchCount",
               [chase] { return std::to_string(chase->cameraSwitchCount); });
  reg.addField("ZVK_Camera.CurrentCamera",
               [chase] { return std::to_string(chase->CurrentCamera); });
  reg.addField("ZVK_Camera.CamOgr", [chase] { return std::to_string(chase->CamOgr); });
  reg.addField("ZVK_Camera.targetFieldOfView",
               [chase] { return std::to_string(chase->targetFieldOfView); });
  reg.addField("ZVK_Camera.position", [chase] { return vecText(chase->transform().position()); });
}

}  // namespace

ChaseCameraRig buildChaseCamera(engine::Scene& scene, engine::SceneObject* car) {
  ChaseCameraRig rig;
  rig.rig = &scene.create("ZVK_Camera");
  rig.pivot = &scene.create("pivot", rig.rig);
  engine::SceneObject& camObject = scene.create("Camera", rig.pivot);
  rig.camera = &camObject.addComponent<engine::Camera>();
  rig.camera->fieldOfView = 60;
  rig.camera->farClip = 2000;

  auto& link = rig.rig->addComponent<ChaseCameraLink>();
  // Setting this after addComponent is early enough, since the link first reads it in
  // onFirstFrame.
  link.initialCar = car;
  rig.chase = &rig.rig->addComponent<ZVK_Camera>();
  rig.chase->pivot = rig.pivot;

  rig.fixedHelper = vehicle::FixedCameraHelper::find(scene);
  if (!rig.fixedHelper) {
    rig.fixedHelper = &scene.create("FixedCamera").addComponent<vehicle::FixedCameraHelper>();
  }
  registerNames(scene, rig);
  return rig;
}

void bindChangeCameraButton(engine::Button& button, ZVK_Camera& chase) {
  button.addBinding("ZVK_Camera.ChangeCamera", [&chase] { chase.ChangeCamera(); });
}

}  // namespace cs
