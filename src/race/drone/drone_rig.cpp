/*
 * Builds the camera drone for a race scene: its physics body with meshes, its camera, its flight
 * controller, its on-screen controls and the names scripts reach them by. buildDrone makes the
 * body first, because the camera hangs from it and the controller is then given pointers to both.
 * The widgets do not switch themselves: buttons and scripts call DroneOn and DroneOff, those
 * change the level's DroneON flag, and DroneScreen polls that flag every frame to show or hide
 * things. Button and script callbacks hold plain pointers to the drone, its controller and the
 * level, so those must live as long as the callbacks can run.
 */
#include "race/drone/drone_rig.h"

#include <string>

#include "camera/zvk_camera.h"
#include "platform/core/format.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_settings.h"
#include "race/drone/drone_canvas.h"
#include "race/drone/drone_control.h"
#include "race/drone/drone_mode.h"
#include "race/level_manager.h"
#include "race/scripts/auto_dof.h"

namespace cs {

namespace {

using engine::SceneObject;

constexpr Color kButton{0.17f, 0.19f, 0.24f, 1};
constexpr Color kAccent{1.0f, 0.52f, 0.08f, 1};
constexpr Vec3 kBodySize{0.36f, 0.1f, 0.36f};

// Shows the drone's widgets while it flies and the launch button while it does not, and keeps
// the car's pedals out of the sticks' way during a flight.
class DroneScreen : public engine::Component {
 public:
  // Set by buildDroneScreen after the component is added. Without a level the screen follows
  // nothing.
  LevelManager* level = nullptr;
  DroneControlC* control = nullptr;
  // May stay null: a race without a chase camera still gets the rest of the switching.
  ZVK_Camera* chase = nullptr;
  SceneObject* launch = nullptr;
  SceneObject* flying = nullptr;
  SceneObject* sticks = nullptr;
  engine::Slider* tilt = nullptr;

  void onFirstFrame() override {
    // Phones and the on-screen driving scheme fly with the sticks, the rest with the keys.
    if (control) {
      // Decided once and written unconditionally, so a Mobile value set before this first frame is
      // lost, while one set later by a script stays.
      control->Mobile = scene().engine().app().isMobile() ||
                        vehicle::VehicleSettings::of(scene().engine()).controllerType ==
                            vehicle::ControllerType::Mobile;
    }
  }
  void onFrame() override {
    if (!level) return;
    // Polling the flag means a flight begun by the button and one begun by a script are followed
    // in the same way.
    const bool on = level->DroneON;
    show(launch, !on);
    show(flying, on);
    // Mobile is read again each frame, so switching it during a flight shows or hides the sticks
    // on the next frame.
    show(sticks, on && control && control->Mobile);
    // The keys and the launch aim move the tilt too: the slider shows where it is.
    if (tilt && control) tilt->setValue(control->CameraPitch);
    SceneObject* pedals = level->ControllerBtns;
    // Runs on the first frame of a flight and notes how the pedals stood before hiding them. A
    // keyboard player whose pedals were hidden gets them back hidden, not shown.
    if (on && !wasOn_) {
      pedalsWereShown_ = pedals && pedals->activeSelf();
      show(pedals, false);
    } else if (!on && wasOn_ && !level->IsFinished) {
      // Skipped when the run finished during the flight, so the pedals stay hidden. It is not
      // tried again later, because wasOn_ is updated below either way.
      show(pedals, pedalsWereShown_);
    }
    // Called on a change of state and not every frame: with false at launch, with true on the way
    // back, even after a finished run.
    if (chase && on != wasOn_) chase->ToggleCamera(!on);
    // Must stay last: the pedal and chase camera steps above compare the flag with the previous
    // frame's value.
    wasOn_ = on;
  }

 private:
  // Accepts null, and leaves an object alone when it already has the wanted state, since onFrame
  // asks every frame.
  static void show(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
  }
  // Starts false, so a race whose first frame already finds the drone flying is handled as a
  // launch.
  bool wasOn_ = false;
  bool pedalsWereShown_ = false;
};

// The anchor is a fraction of the parent, {0, 0} being its top left and {1, 1} its bottom right,
// and the offset is in canvas units with y down. For example anchor {1, 0} with offset {-525, 70}
// is 525 left of the right edge and 70 below the top.
SceneObject& widget(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                    Vec2 offset, Vec2 size) {
  SceneObject& o = scene.create(name, parent);
  o.addComponent<engine::UiRect>().place(anchor, offset, size);
  return o;
}

SceneObject& button(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                    Vec2 offset, Vec2 size, const std::string& label, const std::string& binding,
                    std::function<void()> fn) {
  SceneObject& o = widget(scene, name, parent, anchor, offset, size);
  auto& face = o.addComponent<engine::RectPanel>();
  face.color = kButton;
  face.cornerRadius = 12;
  // The binding name travels with the callback; the callers pass the same names that
  // addDroneAutomation registers as operations.
  o.addComponent<engine::Button>().addBinding(binding, std::move(fn));
  // The text is a child of its own so that its rectangle can stretch over the whole face.
  SceneObject& l = scene.create("Label", &o);
  l.addComponent<engine::UiRect>().stretch();
  l.addComponent<engine::Text>(label).fontSize = 30;
  return o;
}

// A stick: a round base with a handle that the finger drags.
DroneCanvasC& stick(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 anchor,
                    Vec2 offset, bool right, SceneObject& drone) {
  SceneObject& base = widget(scene, name, parent, anchor, offset, {280, 280});
  auto& ring = base.addComponent<engine::RectPanel>();
  ring.color = {0.05f, 0.06f, 0.08f, 0.45f};
  // Half of the 280 side, which rounds the square into a circle; the knob does the same with 60
  // for its 120.
  ring.cornerRadius = 140;
  // The handle has to be a direct child of the base, because DroneStickDrag takes the handle's
  // parent as the area where a finger may go down. At its full travel of 110 the knob's edge
  // reaches 170 from the centre, 30 past the ring.
  SceneObject& handle = widget(scene, name + "Handle", &base, {0.5f, 0.5f}, {}, {120, 120});
  auto& knob = handle.addComponent<engine::RectPanel>();
  knob.color = {kAccent.r, kAccent.g, kAccent.b, 0.85f};
  knob.cornerRadius = 60;
  auto& c = handle.addComponent<DroneCanvasC>();
  c.RL = right;
  c.Drone = &drone;
  // Sits beside DroneCanvasC on the handle: the drag reports to it, and addStickAutomation looks
  // the drag up on that same object.
  handle.addComponent<DroneStickDrag>();
  return c;
}

SceneObject& buildBody(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  SceneObject& drone = scene.create("Drone");
  // Out of the casts of the chase camera and of the drone's own focus ray.
  drone.setLayer(physics::kIgnoreRaycastLayer);
  auto shell = engine::makeMaterial("Drone.Shell", {0.12f, 0.13f, 0.15f, 1});
  auto rotor = engine::makeMaterial("Drone.Rotor", {0.85f, 0.87f, 0.9f, 1});
  auto light = engine::makeMaterial("Drone.Light", kAccent);
  // Body and arms are merged into one mesh with the shell material; the blades are gathered apart
  // because they take another material.
  std::vector<engine::Mesh> parts{engine::meshes::box(kBodySize)};
  std::vector<engine::Mesh> blades;
  // Visits the four corners. An arm sits at 0.6 of the way out and is turned to lie along its
  // diagonal: for x = 0.26, z = 0.26 it is centred at 0.156, 0.156 and turned 45 degrees, while
  // for x = -0.26, z = 0.26 the product is negative and it turns -45.
  for (float x : {-0.26f, 0.26f}) {
    for (float z : {-0.26f, 0.26f}) {
      parts.push_back(engine::meshes::transformed(engine::meshes::box({0.05f, 0.03f, 0.2f}),
                                                  {x * 0.6f, 0, z * 0.6f},
                                                  Quat::euler(0, x * z > 0 ? 45.0f : -45.0f, 0)));
      blades.push_back(engine::meshes::transformed(engine::meshes::cylinder(0.1f, 0.01f, 16),
                                                   {x, 0.05f, z}, Quat::euler(0, 0, 90)));
    }
  }
  drone.addComponent<engine::MeshRenderer>(engine.meshes().add(engine::meshes::merge(parts)),
                                           shell);
  SceneObject& props = scene.create("Rotors", &drone);
  props.addComponent<engine::MeshRenderer>(engine.meshes().add(engine::meshes::merge(blades)),
                                           rotor);
  SceneObject& lamp = scene.create("Lamp", &drone);
  // Marks the nose: +z is the drone's forward direction, the one DroneOn points at the car.
  lamp.transform().setLocalPosition({0, 0, kBodySize.z * 0.5f});
  lamp.addComponent<engine::MeshRenderer>(engine.meshes().add(engine::meshes::sphere(0.025f, 6, 8)),
                                          light);

  // One box stands in for the shell, the arms and the rotors. It is wider than the 0.36 body so
  // that the rotor hubs, 0.26 out, collide as well.
  drone.addComponent<physics::BoxCollider>(Vec3{0.6f, 0.12f, 0.6f});
  auto& body = drone.addComponent<physics::RigidBody>();
  // Mass such that the lift of 9 just holds it against gravity.
  body.setMass(DroneControlC::kLift / 9.81f);
  body.setDrag(1.5f);
  // The levelling and thrust torques are meant for a heavier feel than the little shell has;
  // heavy damping keeps the levelling from swinging past level.
  body.setInertiaScale({190, 200, 190});
  body.setAngularDrag(8);
  // A hovering drone has its lift and gravity in balance and hardly moves, which is just what
  // would let a body fall asleep.
  body.setSleepAllowed(false);
  return drone;
}

// The drone's automation names: its operations and read-outs.
void addDroneAutomation(engine::Registry& reg, LevelManager& L, SceneObject& drone,
                        DroneControlC& control) {
  SceneObject* d = &drone;
  DroneControlC* dc = &control;
  reg.addObject("Drone", drone);
  // A script may name another object to launch or put away; with no argument, or one that gives no
  // object, this drone is used.
  auto droneArg = [d](const engine::Args& a) {
    SceneObject* o = a.size() > 0 ? a.objectAt(0) : nullptr;
    return o ? o : d;
  };
  reg.addOperation("LevelManager.DroneOn",
                   [&L, droneArg](const engine::Args& a) { DroneOn(L, droneArg(a)); });
  reg.addOperation("LevelManager.DroneOff",
                   [&L, droneArg](const engine::Args& a) { DroneOff(L, droneArg(a)); });
  reg.addField("LevelManager.DroneON", [&L] { return std::string(L.DroneON ? "true" : "false"); });
  reg.addOperation("DroneControlC.ChangeCam1", [dc](const engine::Args&) { dc->ChangeCam1(); });
  reg.addOperation("DroneControlC.ChangeCam2", [dc](const engine::Args&) { dc->ChangeCam2(); });
  reg.addOperation("DroneControlC.SetCameraPitch",
                   [dc](const engine::Args& a) { dc->SetCameraPitch(a.floatAt(0)); });
  reg.addField("DroneControlC.CameraPitch", [dc] { return fmt::general(dc->CameraPitch); });
  // Called without an argument it turns the sticks on; pass false to go back to the keys.
  reg.addOperation("DroneControlC.Mobile",
                   [dc](const engine::Args& a) { dc->Mobile = a.boolAt(0, true); });
  // Three numbers parted by single spaces, the form of every vector read-out here.
  auto vec = [](Vec3 v) {
    return fmt::general(v.x) + " " + fmt::general(v.y) + " " + fmt::general(v.z);
  };
  reg.addField("DroneControlC.DroneRotation", [dc, vec] { return vec(dc->DroneRotation); });
  reg.addField("Drone.position", [d, vec] { return vec(d->transform().position()); });
  reg.addField("DroneControlC.Rx", [dc] { return fmt::general(dc->Rx); });
  reg.addField("DroneControlC.Ry", [dc] { return fmt::general(dc->Ry); });
  reg.addField("DroneControlC.Lx", [dc] { return fmt::general(dc->Lx); });
  reg.addField("DroneControlC.Ly", [dc] { return fmt::general(dc->Ly); });
}

// The camera is a child of the drone, so it moves with it and goes inactive with it. Its place
// under the nose or behind is left to the controller, which gets this transform as Cam.
SceneObject& addDroneCamera(engine::Scene& scene, SceneObject& drone) {
  SceneObject& camObject = scene.create("DroneCamera", &drone);
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.fieldOfView = 70;
  cam.nearClip = 0.2f;
  cam.depth = 5;  // over the chase camera while the drone flies
  camObject.addComponent<engine::DepthOfField>().focusDistance = 6;
  camObject.addComponent<AutoDOF>();
  return camObject;
}

// The camera's tilt: its label and its slider, under the NOSE / CHASE buttons.
SceneObject& addTilt(engine::Scene& scene, SceneObject& flying, DroneControlC& control) {
  DroneControlC* dc = &control;
  SceneObject& tiltLabel = widget(scene, "TiltLabel", &flying, {0, 0}, {200, 150}, {340, 40});
  auto& tl = tiltLabel.addComponent<engine::Text>("CAMERA TILT  (Q / E)");
  tl.fontSize = 28;
  // Over the sky the label needs a backing to read.
  auto& labelBack = tiltLabel.addComponent<engine::RectPanel>();
  labelBack.color = {0.03f, 0.03f, 0.05f, 0.45f};
  labelBack.cornerRadius = 12;
  SceneObject& tilt = widget(scene, "Tilt", &flying, {0, 0}, {200, 200}, {340, 56});
  auto& track = tilt.addComponent<engine::RectPanel>();
  track.color = {0.05f, 0.06f, 0.08f, 0.45f};
  track.cornerRadius = 28;
  auto& tiltSlider = tilt.addComponent<engine::Slider>();
  tiltSlider.minValue = 0;
  // The same limit SetCameraPitch keeps to, so the slider's end is the steepest tilt. The default
  // 25 of 85 puts the handle a little under a third of the way along.
  tiltSlider.maxValue = DroneControlC::kMaxPitch;
  tiltSlider.setValue(dc->CameraPitch);
  // Added after the starting value is set, so filling the slider in does not call back. From then
  // on DroneScreen writes CameraPitch into the slider each frame, and an echo of that would just
  // set the same tilt again.
  tiltSlider.addBinding("DroneControlC.SetCameraPitch", [dc](float v) { dc->SetCameraPitch(v); });
  return tilt;
}

// The sticks' drags, for scripts that fly the drone as a finger would.
void addStickAutomation(engine::Registry& reg, DroneCanvasC& left, DroneCanvasC& right) {
  reg.addObject("DroneControlC.LButton", left.object());
  reg.addObject("DroneControlC.RButton", right.object());
  for (DroneCanvasC* c : {&left, &right}) {
    const std::string n = std::string("DroneCanvasC.") + (c->RL ? "Right" : "Left");
    // Found on both handles, since stick() adds one to each; the callbacks below use it without a
    // check.
    auto* drag = c->object().getComponent<DroneStickDrag>();
    reg.addOperation(n + ".Drag", [drag](const engine::Args& a) {
      // Scripts give y up while dragTo takes y down, hence the sign: Drag with 0 and 50 moves the
      // handle 50 units up the screen.
      drag->dragTo({a.floatAt(0), -a.floatAt(1)});
    });
    reg.addOperation(n + ".endDrag", [drag](const engine::Args&) { drag->release(); });
  }
}

// The DRONE button, and while it flies: CAR, the camera's buttons, its tilt and the sticks.
SceneObject& buildDroneScreen(engine::Scene& scene, LevelManager& L, SceneObject& canvas,
                              ZVK_Camera* chase, SceneObject& drone, DroneControlC& control) {
  engine::Registry& reg = scene.registry();
  SceneObject* d = &drone;
  DroneControlC* dc = &control;
  SceneObject& screen = widget(scene, "DroneScreen", &canvas, {0.5f, 0.5f}, {}, {1920, 1080});
  // Replaces the fixed 1920 by 1080 placement, so the layer fills its parent at any canvas size;
  // the two groups below do the same.
  screen.getComponent<engine::UiRect>()->stretch();
  SceneObject& launch = button(scene, "DroneButton", &screen, {1, 0}, {-525, 70}, {150, 100},
                               "DRONE", "LevelManager.DroneOn", [&L, d] { DroneOn(L, d); });
  SceneObject& flying = widget(scene, "DroneControls", &screen, {0.5f, 0.5f}, {}, {1920, 1080});
  flying.getComponent<engine::UiRect>()->stretch();
  // Takes the very place of the DRONE button, which works because DroneScreen shows one while it
  // hides the other.
  SceneObject& back = button(scene, "CarButton", &flying, {1, 0}, {-525, 70}, {150, 100}, "CAR",
                             "LevelManager.DroneOff", [&L, d] { DroneOff(L, d); });
  // The camera's buttons and its tilt sit at the top left, clear of the timer in the middle.
  SceneObject& cam1 = button(scene, "Cam1", &flying, {0, 0}, {110, 70}, {160, 100}, "NOSE",
                             "DroneControlC.ChangeCam1", [dc] { dc->ChangeCam1(); });
  SceneObject& cam2 = button(scene, "Cam2", &flying, {0, 0}, {290, 70}, {160, 100}, "CHASE",
                             "DroneControlC.ChangeCam2", [dc] { dc->ChangeCam2(); });
  SceneObject& tilt = addTilt(scene, flying, control);
  // A group of its own inside the flight controls, so a keyboard pilot can lose the sticks and
  // keep the buttons and the slider.
  SceneObject& sticks = widget(scene, "DroneSticks", &flying, {0.5f, 0.5f}, {}, {1920, 1080});
  sticks.getComponent<engine::UiRect>()->stretch();
  DroneCanvasC& left = stick(scene, "LeftStick", &sticks, {0, 1}, {260, -240}, false, drone);
  DroneCanvasC& right = stick(scene, "RightStick", &sticks, {1, 1}, {-260, -240}, true, drone);
  // The controller gets the handles, the objects that carry DroneCanvasC, not the round bases.
  control.LButton = &left.object();
  control.RButton = &right.object();
  flying.setActive(false);

  // Belongs on the outer screen and not on the flight group: that group starts inactive, and the
  // component that has to switch it on must itself keep running.
  auto& follower = screen.addComponent<DroneScreen>();
  follower.tilt = tilt.getComponent<engine::Slider>();
  follower.level = &L;
  follower.control = &control;
  follower.chase = chase;
  follower.launch = &launch;
  follower.flying = &flying;
  follower.sticks = &sticks;

  reg.addObject("Race.DroneButton", launch);
  reg.addObject("Race.Drone.CarButton", back);
  reg.addObject("Race.Drone.Cam1", cam1);
  reg.addObject("Race.Drone.Cam2", cam2);
  reg.addObject("Race.Drone.Tilt", tilt);
  addStickAutomation(reg, left, right);
  return screen;
}

}  // namespace

DroneRig buildDrone(engine::Scene& scene, LevelManager& L, SceneObject* canvas, ZVK_Camera* chase) {
  // The returned world is not needed here; the call comes before buildBody adds a collider and a
  // rigid body to the scene.
  physics::PhysicsWorld::of(scene);
  DroneRig rig;
  SceneObject& drone = buildBody(scene);
  rig.drone = &drone;
  SceneObject& camObject = addDroneCamera(scene, drone);

  auto& control = drone.addComponent<DroneControlC>();
  // Both pointers are filled in before the automation and the screen are built, as their callbacks
  // act through this controller.
  control.Drone = drone.getComponent<physics::RigidBody>();
  control.Cam = &camObject.transform();
  rig.control = &control;
  // Registered with or without a canvas, so scripts can launch and steer the camera even when
  // there are no widgets. The names of the sticks and buttons exist only with a canvas.
  addDroneAutomation(scene.registry(), L, drone, control);

  // Without a canvas there is no DroneScreen: nothing here then picks the sticks, so Mobile keeps
  // its default of false, and the chase camera is not toggled.
  if (canvas) rig.screen = &buildDroneScreen(scene, L, *canvas, chase, drone, control);
  // The drone waits hidden until it is launched.
  drone.setActive(false);
  // The screen member is null when no canvas was given, so callers must check it.
  return rig;
}

}  // namespace cs
