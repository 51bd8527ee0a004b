/*
 * Lets a test play the race frame by frame with no physics and no storage on disk. The constructor
 * fills the store with a save and hands the engine a scene builder; load or start then runs the
 * builder, which links the scorer, the race controller, cars, tracks and widgets and fills the
 * public pointers. Store values are to be written before load, since the controller reads its
 * configuration while the scene loads. After that a test sets the car's speed and drift by hand,
 * runs frames and looks at the controller, the widgets and the store.
 */
#pragma once
// A small race scene built in code over an in-memory store: one puppet car (a controller
// without a body, so the tests set its speed and drift angle), the scorer, two tracks with
// point groups, three skies, two suspension rows and plain widgets for every reference.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/dashboard_inputs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_collider.h"
#include "profile/save_record.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/track_triggers.h"

namespace cs::test {

class RaceFixture {
 public:
  // Declared before the engine, which is constructed on it and is destroyed first.
  store::MemoryStore store;
  engine::Engine engine{store};
  int scenesLoaded = -1;  // what the race asked to load last
  LevelManager* level = nullptr;
  DriftScore* drift = nullptr;
  vehicle::VehicleController* car = nullptr;   // model 0
  vehicle::VehicleController* car1 = nullptr;  // model 1

  RaceFixture() {
    // The settings are static, so values changed by an earlier test would otherwise carry over.
    vehicle::VehicleSettings::reset();
    engine.setSceneExists([](int n) { return n >= 0 && n <= 2; });
    engine.setSceneBuilder([this](int n, engine::Scene& s) {
      // Only scene 1 has content; 0 and 2 load empty. Building it again points the public members
      // at the new objects.
      if (n == 1) build(s);
      scenesLoaded = n;
      return true;
    });
    // In order: coins 6000, level 3, experience 40, bitcoins 2, garage slots 6, and cars 0 and 4
    // bought.
    GarageSave save{6000, 3, 40, 2, 6, {0, 4}};
    store.setString("SVbytes", svBytesOf(save));
  }

  void storeSaveFor(const GarageSave& save) { store.setString("SVbytes", svBytesOf(save)); }

  // Loads the race (objects created) without running a frame.
  LevelManager& load() {
    engine.loadSceneNow(1);
    return *level;
  }
  // The first frame picks the mode and sets the countdown, which in a timed mode has then already
  // lost 1/60 s.
  LevelManager& start() {
    load();
    frame();
    return *level;
  }
  void frame(float dt = 1.0f / 60.0f) { engine.runFrame(dt); }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Runs frames until the race controller's countdown reaches `t` (or gives up).
  void runUntilTime(float t) {
    // The cap of 100000 frames keeps a countdown that does not fall from hanging the test. The
    // last frame may step past the target, and a finished run stops the loop at once.
    for (int i = 0; i < 100000 && level->t > t && !level->IsFinished; ++i) frame();
  }
  void drifting(float angle, float kmh) {
    // The angle is in radians and its sign gives the side; 0 ends the drift. The values stay until
    // the next call, and the race reacts to them when a frame runs.
    car->isDrifting = angle != 0;
    car->driftAngle = angle;
    car->driftAngleDegrees = angle * kRad2Deg;
    car->speed = kmh;
  }
  static std::string text(engine::Text* t) { return t ? t->text : std::string("<none>"); }
  // An object under a hidden parent counts as hidden, and so does a null reference.
  static bool shown(SceneObject* o) { return o && o->activeInHierarchy(); }
  engine::Scene& scene() { return *engine.scene(); }

 private:
  static SceneObject& widget(engine::Scene& s, const std::string& name,
                             SceneObject* parent = nullptr) {
    SceneObject& o = s.create(name, parent);
    o.addComponent<engine::UiRect>();
    return o;
  }
  static engine::Text* textWidget(engine::Scene& s, const std::string& name,
                                  SceneObject* parent = nullptr) {
    return &widget(s, name, parent).addComponent<engine::Text>();
  }

  vehicle::VehicleController& puppet(engine::Scene& s, const std::string& name,
                                     LevelManager::Vehicle& v) {
    SceneObject& root = s.create(name);
    root.setTag("Car");
    const char* wheels[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      auto& w = s.create(wheels[i], &root).addComponent<vehicle::WheelCollider>();
      w.isFront = i < 2;
      w.isRight = i % 2 == 1;
      // Cambers of 1.5, 2.5, 3.5 and 4.5 from FL to RR differ, so that a value copied between
      // wheels can be seen.
      w.camber = 1.5f + float(i);
      w.suspensionDistance = 0.2f;
    }
    v.Body = &root;
    v.Interior = &s.create("Interior", &root);
    auto options = [&](const std::string& family, int n) {
      std::vector<SceneObject*> out;
      for (int i = 0; i < n; ++i) {
        SceneObject& o = s.create(family + std::to_string(i), &root);
        // The options start hidden, so an active one was chosen by the controller.
        o.setActive(false);
        out.push_back(&o);
      }
      return out;
    };
    v.Spoiler = options("Spoiler", 3);
    v.Steer = options("Steer", 2);
    v.Dachik = options("Sensor", 2);
    v.Rbumps = options("Rbump", 2);
    v.Paint = engine::makeMaterial("Paint");
    v.Glass = engine::makeMaterial("Glass");
    auto& c = root.addComponent<vehicle::VehicleController>();
    c.engineTorque = 500;
    // The car's own threshold, which stays when the store has no key for it.
    c.gearShiftingThreshold = 0.8f;
    v.CarScript = &c;
    return c;
  }

  void build(engine::Scene& s) {
    SceneObject& scorer = s.create("DriftScore");
    scorer.addComponent<vehicle::DashboardInputs>();
    drift = &scorer.addComponent<DriftScore>();
    SceneObject& levelObject = s.create("LevelManager");
    level = &levelObject.addComponent<LevelManager>();
    LevelManager& L = *level;
    L.driftscript = drift;
    drift->LevelManagerScript = &L;
    L.CoinsReward = 10;
    L.starttime = 60;

    // The entries must exist before puppet takes references to them.
    L.vehicle_car.resize(2);
    car = &puppet(s, "Car0", L.vehicle_car[0]);
    car1 = &puppet(s, "Car1", L.vehicle_car[1]);
    L.vehicle_car[1].HeadLights = {&s.create("Lights0", L.vehicle_car[1].Body),
                                   &s.create("Lights1", L.vehicle_car[1].Body)};
    for (SceneObject* o : L.vehicle_car[1].HeadLights) o->setActive(false);
    // Only model 0 gets this component, so a test that hits an obstacle leaves CurrentCarID at 0.
    car->object().addComponent<CollisionBlock>().LevelScript = &L;
    // The chosen value is taken off the wheels' 0.2: row 0 keeps 0.2, row 2 leaves 0.12.
    L._Susps = {{0}, {0.05f}, {0.08f}};
    L._Skybox = {engine::makeMaterial("Day"), engine::makeMaterial("Evening"),
                 engine::makeMaterial("Night")};
    for (int t = 0; t < 2; ++t) {
      LevelManager::Track track;
      track.TrackOBJ = &s.create("Track" + std::to_string(t));
      track.Checkpoints = &s.create("Checkpoints", track.TrackOBJ);
      track.KnockerPoints = &s.create("KnockerPoints", track.TrackOBJ);
      track.Spawn = &s.create("Spawn", track.TrackOBJ);
      // Spawns at x = 0 and x = 100 tell which track was used.
      track.Spawn->transform().setPosition({100.0f * float(t), 0, 5});
      L._Track.push_back(track);
    }
    L.dtext = &s.create("dtext").transform();
    L.camera = &s.create("Camera").transform();
    L.camera->setPosition({0, 5, -20});

    L.TimerText = textWidget(s, "TimerText");
    L.CoinsText = textWidget(s, "CoinsText");
    L.ExpText = textWidget(s, "ExpText");
    L.scoretext = textWidget(s, "scoretext");
    L.Checkpoint_Text = textWidget(s, "Checkpoint_Text");
    L.DriftAngleMax_Text = textWidget(s, "DriftAngleMax_Text");
    L.Kissmax_Text = textWidget(s, "Kissmax_Text");
    L.TopSpdtxt = textWidget(s, "TopSpdtxt");
    L.FinishText = textWidget(s, "FinishText");
    L.FinishText->text = "FINISH!";
    L.FinishText->object().setActive(false);
    L.ResultsPanel = &widget(s, "ResultsPanel");
    L.ResultsPanel->setActive(false);
    L.Start_Panel = &widget(s, "Start_Panel");
    L.Time_Text = &widget(s, "Time_Text");
    L.Time_Text->setActive(false);
    L.DriftPanel = &widget(s, "DriftPanel");
    // Hidden at first, unlike Start_Panel, so that training has to swap the two.
    L.DriftPanel->setActive(false);
    L.ControllerBtns = &widget(s, "ControllerBtns");
    L.Gears_Panel = &widget(s, "Gears_Panel");
    L.NewIcon = &widget(s, "NewIcon");
    L.NewIcon->setActive(false);

    drift->DriftScoreText = textWidget(s, "DriftScoreText");
    drift->textmsh = textWidget(s, "textmsh");
    drift->KissTheWallText = textWidget(s, "KissTheWallText");
    drift->KissScoreText = textWidget(s, "KissScoreText");
    drift->textd = &widget(s, "textd");
    drift->KissText = &widget(s, "KissText");
    drift->KissScoreOBJ = &widget(s, "KissScoreOBJ");
    drift->GreatAngl = &widget(s, "GreatAngl");
    SceneObject& bar = widget(s, "DriftBar");
    bar.getComponent<engine::UiRect>()->setSize({0, 26});
    drift->DriftImg = &bar.addComponent<engine::Image>();
    drift->rt = bar.getComponent<engine::UiRect>();
    drift->Wall = &s.create("Wall").transform();
    drift->Wall->setPosition({10, 0, 0});
    drift->IsXWall = true;
    registerLevelManagerAutomation(L, s.registry());
  }
};

}  // namespace cs::test
