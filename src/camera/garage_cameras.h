#pragma once
// Builds the garage's orbit camera, with one preset placement per garage screen, and the model
// viewer, and registers their operations ("CameraRotateAround.ChangeTarget", ...).

#include "platform/core/math.h"

namespace cs::engine {
class Camera;
class Scene;
class SceneObject;
class Transform;
}  // namespace cs::engine

namespace cs {

class CameraRotateAround;
class TwinViewScript;
class Menu;

// The garage screens' preset placements, by index of CameraRotateAround::_Changes.
enum class GaragePreset {
  Fuel = 0,        // the fuel station, beside the pump
  Shop = 1,        // the car shop, a wide three-quarter view
  Tuning = 2,      // the customisation pages, close to the body
  RaceSetup = 3,   // the race setup panel, low at the front
  Start = 4,       // the main menu, where the garage opens
  Wheels = 5,      // wheels and brakes, low at the side
  Settings = 6,    // settings and account, high and far
  Decoration = 7,  // the garage floor and walls, from above
  // The tuning pages' close views of their part; these hold still instead of circling.
  Rear = 8,         // spoiler and rear bumper, behind the car
  Interior = 9,     // steering wheel and gauges, through the windscreen from above the bonnet
  FrontWheel = 10,  // wheels (front axle) and brakes, a close-up of the front right wheel
  RearWheel = 11,   // wheels (rear axle), the rear right wheel
  Roof = 12,        // from above and behind
  Front = 13,       // headlights, at the nose
};
inline constexpr int kGaragePresetCount = 14;

struct GarageCameras {
  engine::SceneObject* orbitObject = nullptr;
  engine::Camera* orbitCamera = nullptr;
  CameraRotateAround* orbit = nullptr;
  engine::SceneObject* viewerObject = nullptr;  // hidden until a screen shows the viewer
  TwinViewScript* viewer = nullptr;
};

// The placement of a preset around a car standing at `stage` (its turntable's centre).
Vec3 garagePresetPosition(GaragePreset preset, Vec3 stage);
Vec3 garagePresetAngles(GaragePreset preset);

// Makes the cameras around `stage` (the car's turntable) and, with a garage controller, hands it
// the orbit camera (its screens move it with ChangeTarget).
GarageCameras buildGarageCameras(engine::Scene& scene, engine::Transform& stage,
                                 Menu* menu = nullptr);

}  // namespace cs
