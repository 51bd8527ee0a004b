// The race scenes as built: courses that never run into themselves, a straight kiss wall on an
// axis, every point group and obstacle each course needs, every car model, and the names the
// automation mode reaches.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/wheel_change_helper.h"
#include "platform/vehicle/wheel_collider.h"
#include "profile/pref_keys.h"
#include "profile/save_record.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/track_triggers.h"
#include "scenes/content/catalog_content.h"
#include "scenes/models/car_shapes.h"
#include "scenes/race/race_cars.h"
#include "scenes/race/race_scene.h"
#include "scenes/race/track_layout.h"

namespace cs::test {
namespace {

using scenes::race::TrackLayout;

TEST(TrackLayouts, CoursesAreClosedWideAndNeverRunIntoThemselves) {
  for (const TrackLayout& layout : scenes::race::trackLayouts()) {
    std::vector<Vec3> line = scenes::race::sampleCentreLine(layout);
    ASSERT_GT(line.size(), 100u) << layout.name;
    size_t n = line.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + distance(line[i - 1], line[i]);
    float L = scenes::race::loopLength(line);
    EXPECT_GT(L, 900) << layout.name;
    EXPECT_LT(distance(line.back(), line.front()), 8) << layout.name;
    float closest = 1e9f;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = i + 1; j < n; ++j) {
        float apart = std::min(along[j] - along[i], L - (along[j] - along[i]));
        if (apart > 70) closest = std::min(closest, distance(line[i], line[j]));
      }
    }
    // Walls of two passes keep a wide verge between them.
    EXPECT_GT(closest, 4 * layout.halfWidth) << layout.name;
    float tightest = 1e9f;
    for (size_t i = 0; i < n; ++i) {
      Vec3 a = line[(i + n - 2) % n], b = line[i], c = line[(i + 2) % n];
      float twiceArea = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
      if (twiceArea > 1e-4f) {
        tightest =
            std::min(tightest, distance(a, b) * distance(b, c) * distance(c, a) / (2 * twiceArea));
      }
    }
    // Hairpins stay wider than the road, so the inner wall never folds over itself.
    EXPECT_GT(tightest, layout.halfWidth * 1.4f) << layout.name;
  }
}

TEST(TrackLayouts, TheKissStraightIsExactAndRunsAlongAnAxis) {
  for (const TrackLayout& layout : scenes::race::trackLayouts()) {
    scenes::race::KissStraight k = scenes::race::kissStraight(layout);
    EXPECT_TRUE(k.dir == Vec3(0, 0, 1) || k.dir == Vec3(1, 0, 0)) << layout.name;
    for (Vec3 p : scenes::race::sampleCentreLine(layout)) {
      float t = dot(p - k.from, k.dir);
      if (t <= 0 || t >= distance(k.from, k.to)) continue;
      Vec3 off = p - (k.from + k.dir * t);
      if (off.length() < 5) {
        EXPECT_LT(off.length(), 1e-3f) << layout.name;
      }
    }
  }
}

// The sixteen courses, four a scene, are sixteen different drives: no two start in the same
// place with the same length and the same number of bends, and every name is its own.
TEST(TrackLayouts, SixteenCoursesEachTheirOwn) {
  using namespace scenes::race;
  ASSERT_EQ(trackLayouts().size(), size_t(kRaceScenes * kCoursesPerScene));
  struct Shape {
    std::string name;
    Vec3 spawn;
    float length;
    int bends;
  };
  std::vector<Shape> shapes;
  for (const TrackLayout& layout : trackLayouts()) {
    std::vector<Vec3> line = sampleCentreLine(layout);
    size_t n = line.size();
    auto heading = [&](size_t i) { return line[(i + 1) % n] - line[i % n]; };
    // A bend: the heading turns more than 12 degrees across six samples.
    int bends = 0;
    bool inBend = false;
    for (size_t i = 0; i < n; ++i) {
      bool turning = angleBetween(heading(i + n - 3), heading(i + 3)) > 12;
      bends += turning && !inBend;
      inBend = turning;
    }
    shapes.push_back({layout.name, kissStraight(layout).to, loopLength(line), bends});
  }
  for (size_t a = 0; a < shapes.size(); ++a) {
    EXPECT_GE(shapes[a].bends, 3) << shapes[a].name;
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      const Shape &x = shapes[a], &y = shapes[b];
      EXPECT_NE(x.name, y.name);
      bool sameStart = distance(x.spawn, y.spawn) < 5;
      bool sameLength = std::fabs(x.length - y.length) < 10;
      EXPECT_FALSE(sameStart && sameLength && x.bends == y.bends) << x.name << " / " << y.name;
      EXPECT_GT(std::fabs(x.length - y.length), 1) << x.name << " / " << y.name;
    }
  }
  EXPECT_EQ(courseTitle(2, 1), "CITY LOOP - " + trackLayouts()[9].name);
  EXPECT_EQ(&courseLayout(7, -1), &courseLayout(0, 0));  // out of range: the first
}

class BuiltRace : public ::testing::Test {
 protected:
  store::MemoryStore store;
  engine::Engine engine{store};
  void build(int level) {
    store.setString("SVbytes", svBytesOf(GarageSave{6000, 1, 0, 1, 4, {0}}));
    engine.setSceneBuilder([level](int, engine::Scene& s) {
      scenes::buildRaceScene(s, level);
      return true;
    });
    engine.loadSceneNow(level + 1);
  }
  LevelManager& level() { return *engine.scene()->componentsOfType<LevelManager>().front(); }
};

// Each level keeps its own courses: the one chosen by "MapNum", with its name on the start
// panel and the results.
TEST_F(BuiltRace, EachLevelRacesItsOwnCourseUnderItsName) {
  store.setInt("MapNum", 1);
  std::vector<Vec3> firstPoints;
  for (int lvl = 0; lvl < scenes::kRaceLevelCount; ++lvl) {
    build(lvl);
    LevelManager& L = level();
    ASSERT_EQ(L._Track.size(), 4u);
    const std::string title = scenes::race::courseTitle(lvl, 1);
    auto text = [this](const char* n) {
      return engine.scene()->registry().object(n)->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Race.CourseName"), title);
    EXPECT_EQ(text("Race.Results.Title"), title);
    EXPECT_EQ(L._Track[1].CentreLine.size(),
              scenes::race::sampleCentreLine(scenes::race::courseLayout(lvl, 1)).size());
    Vec3 spawn = L._Track[1].Spawn->transform().position();
    for (Vec3 earlier : firstPoints) EXPECT_GT(distance(spawn, earlier), 1) << "level " << lvl;
    firstPoints.push_back(spawn);
  }
}

// The screen through a run: red lamps one by one, green at the release and then gone; the HUD
// away while the drone flies; at the results the replay with its own controls, the race's
// buttons, map and HUD put away, and the results panel folding away and back.
TEST_F(BuiltRace, StartLightsDroneAndReplayScreens) {
  store.setInt("LvlType", 1);
  store.setFloat("TimeSave", 10);
  build(0);
  LevelManager& L = level();
  engine::Registry& r = engine.scene()->registry();
  auto shown = [&r](const char* n) { return r.object(n)->activeInHierarchy(); };
  auto frames = [this](int k) {
    for (int i = 0; i < k; ++i) engine.runFrame(1.0f / 60);
  };
  auto lamp = [&r](int i) {
    return r.object("Race.StartLights")
        ->children()[size_t(i)]
        ->getComponent<engine::RectPanel>()
        ->color;
  };
  // The car drops onto its springs at the line: the speedometer stays at 0 all the while.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_EQ(r.object("Race.Speed")->getComponent<engine::Text>()->text, "0") << "frame " << i;
  }
  EXPECT_TRUE(shown("Race.StartLights"));
  EXPECT_TRUE(shown("LevelManager.Start_Panel"));
  EXPECT_GT(lamp(0).r, 0.8f);
  EXPECT_LT(lamp(1).r, 0.5f);
  frames(160);  // just past the release
  ASSERT_TRUE(L.start);
  EXPECT_FALSE(shown("LevelManager.Start_Panel"));
  EXPECT_TRUE(shown("Race.StartLights"));
  for (int i = 0; i < 3; ++i) EXPECT_GT(lamp(i).g, 0.8f) << i;
  EXPECT_TRUE(shown("Race.Hud"));
  EXPECT_TRUE(shown("LevelManager.DriftPanel"));
  frames(90);
  EXPECT_FALSE(shown("Race.StartLights"));

  (*r.operation("LevelManager.DroneOn"))(engine::Args{});
  frames(2);
  EXPECT_FALSE(shown("Race.Hud"));
  EXPECT_TRUE(shown("Race.Drone.Cam1"));
  (*r.operation("LevelManager.DroneOff"))(engine::Args{});
  frames(2);
  EXPECT_TRUE(shown("Race.Hud"));

  L.finishIsPeresek = true;
  frames(102);
  ASSERT_TRUE(shown("LevelManager.ResultsPanel"));
  EXPECT_TRUE(L.Replaying);
  for (const char* gone : {"Race.Hud", "Race.Buttons", "Race.PauseButton", "Race.MiniMap",
                           "Race.DroneButton", "Race.Replay.Results"}) {
    EXPECT_FALSE(shown(gone)) << gone;
  }
  EXPECT_TRUE(shown("Race.Replay.Play"));
  ASSERT_TRUE(r.object("Race.Results.Fold")->getComponent<engine::Button>()->pressAsPlayer());
  frames(1);
  EXPECT_FALSE(shown("LevelManager.ResultsPanel"));
  EXPECT_TRUE(shown("Race.Replay.Play"));
  EXPECT_TRUE(shown("Race.Replay.Results"));
  ASSERT_TRUE(r.object("Race.Replay.Results")->getComponent<engine::Button>()->pressAsPlayer());
  frames(1);
  EXPECT_TRUE(shown("LevelManager.ResultsPanel"));
  EXPECT_FALSE(shown("Race.Replay.Results"));
}

TEST_F(BuiltRace, LevelsPayOnTheirOwnScale) {
  build(0);
  float first = level().CoinsReward;
  build(1);
  EXPECT_NE(level().CoinsReward, first);
}

TEST_F(BuiltRace, EveryCourseHasWhatEachModeNeeds) {
  // The race keeps only the chosen course: each is looked at as the chosen one.
  for (int map = 0; map < 4; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    store.setInt("MapNum", map);
    build(0);
    LevelManager& L = level();
    ASSERT_EQ(L._Track.size(), 4u);
    const LevelManager::Track& t = L._Track[size_t(map)];
    ASSERT_TRUE(t.TrackOBJ && t.Checkpoints && t.KnockerPoints && t.Spawn);
    std::vector<CheckPoint*> checkpoints, knockers;
    t.Checkpoints->getComponentsInChildren(checkpoints, true);
    t.KnockerPoints->getComponentsInChildren(knockers, true);
    EXPECT_GE(checkpoints.size(), 8u);
    EXPECT_GE(knockers.size(), 10u);
    for (CheckPoint* c : checkpoints) EXPECT_EQ(c->_Point_Type, PointType::TimeAttack);
    for (CheckPoint* c : knockers) EXPECT_EQ(c->_Point_Type, PointType::Knocker);
    std::vector<KissTheWall*> zones;
    std::vector<FinishLine*> finish;
    t.TrackOBJ->getComponentsInChildren(zones, true);
    t.TrackOBJ->getComponentsInChildren(finish, true);
    ASSERT_GE(zones.size(), 1u);
    EXPECT_NE(zones[0]->Wall, nullptr);
    EXPECT_EQ(finish.size(), 1u);
    int blocks = 0;
    for (SceneObject* c : t.TrackOBJ->children()) blocks += c->compareTag("Block");
    EXPECT_GE(blocks, 1);
    EXPECT_GE(t.CentreLine.size(), 100u);
    EXPECT_EQ(L._Skybox.size(), 3u);
    EXPECT_FALSE(L._Susps.empty());
  }
}

// A script may load the track again, even another map: nothing reaches the removed tracks.
TEST_F(BuiltRace, LoadingTheTrackAgainKeepsTheOneInPlay) {
  store.setInt("MapNum", 1);
  build(0);
  engine.runFrame(1.0f / 60);
  for (int map : {1, 2, 0}) {
    store.setInt("MapNum", map);
    level().LoadCurrentTrack();
    engine.runFrame(1.0f / 60);
  }
  LevelManager& L = level();
  EXPECT_EQ(L.CurrentTrackNum, 1);
  for (size_t i = 0; i < L._Track.size(); ++i) {
    EXPECT_EQ(L._Track[i].TrackOBJ != nullptr, i == 1) << i;
  }
  EXPECT_TRUE(L._Track[1].TrackOBJ->activeInHierarchy());
}

// The same for the car: once the race began, only its own car is left, and loading the tuning
// again with another car chosen keeps it instead of reaching a removed one.
TEST_F(BuiltRace, LoadingTheTuningAgainKeepsTheCarInPlay) {
  store.setInt("CurrentCarID", 0);
  build(0);
  engine.runFrame(1.0f / 60);
  vehicle::VehicleController* racing = level().carScript();
  ASSERT_NE(racing, nullptr);
  for (int car : {2, 1}) {
    store.setInt("CurrentCarID", car);
    level().VehicleTuningLoad();
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(level().CarID, 0);
  EXPECT_EQ(level().carScript(), racing);
  EXPECT_EQ(vehicle::VehicleSceneManager::find(*engine.scene())->activePlayerVehicle(), racing);
}

// A catalog CarID far beyond every model: that car cannot race, and nothing is sized by it.
TEST(RaceCars, ACarIdBeyondEveryModelIsLeftOut) {
  store::MemoryStore store;
  engine::Engine engine{store};
  scenes::content::CatalogContent catalog = scenes::content::gameCatalog();
  catalog.cars[1].CarID = 1'000'000'000;
  size_t built = 0;
  engine.setSceneBuilder([&](int, engine::Scene& s) {
    built = scenes::race::buildRaceCars(s, catalog, nullptr).vehicles.size();
    return true;
  });
  engine.loadSceneNow(1);
  EXPECT_GT(built, 0u);
  EXPECT_LE(built, std::max<size_t>(catalog.cars.size(), size_t(scenes::models::carModelCount())));
}

TEST_F(BuiltRace, EveryCatalogCarHasItsModelAndOnlyTheChosenOneStays) {
  store.setInt("CurrentCarID", 3);
  build(0);
  LevelManager& L = level();
  ASSERT_GE(L.vehicle_car.size(), 6u);
  for (const LevelManager::Vehicle& v : L.vehicle_car) {
    EXPECT_TRUE(v.Body && v.Interior && v.CarScript);
    EXPECT_FALSE(v.Spoiler.empty());
    EXPECT_FALSE(v.Steer.empty());
    EXPECT_FALSE(v.Dachik.empty());
    EXPECT_FALSE(v.Rbumps.empty());
  }
  auto* manager = vehicle::VehicleSceneManager::find(*engine.scene());
  EXPECT_EQ(manager->activePlayerVehicle(), L.vehicle_car[3].CarScript);
  EXPECT_FALSE(manager->trackCentreLine.empty());
  engine.runFrame(1.0f / 60);
  int cars = 0;
  for (const auto& o : engine.scene()->objects()) cars += o && o->compareTag("Car") && !o->parent();
  EXPECT_EQ(cars, 1);
}

// A race without a window draws nothing (a replay's, the ghost's): no course or car part has
// made its mesh, kept or not. Asked for, each kept part's mesh is made whole, once.
TEST_F(BuiltRace, CourseAndCarMeshesWaitUntilAskedFor) {
  store.setInt("CurrentCarID", 2);
  build(1);  // the mountain pass: the most scenery
  engine.runFrame(1.0f / 60);
  LevelManager& L = level();
  engine::MeshRegistry& meshes = engine.meshes();
  std::vector<engine::MeshRenderer*> parts, car;
  L._Track[size_t(L.CurrentTrackNum)].TrackOBJ->getComponentsInChildren(parts, true);
  L.car()->Body->getComponentsInChildren(car, true);
  const size_t courseParts = parts.size();
  parts.insert(parts.end(), car.begin(), car.end());
  ASSERT_GT(courseParts, 50u);
  ASSERT_GT(car.size(), 30u);
  for (engine::MeshRenderer* r : parts)
    EXPECT_TRUE(meshes.waiting(r->mesh())) << r->object().name();

  size_t scenery = 0;
  for (engine::MeshRenderer* r : parts) {
    const engine::Mesh* m = meshes.get(r->mesh());
    ASSERT_NE(m, nullptr) << r->object().name();
    EXPECT_FALSE(meshes.waiting(r->mesh()));
    // Every part has triangles: a scenery material's mesh handed out once, not twice.
    EXPECT_GT(m->triangleCount(), 0u) << r->object().name();
    EXPECT_EQ(m->normals.size(), m->positions.size()) << r->object().name();
    if (r->object().name().rfind("Scenery.", 0) == 0) scenery += m->triangleCount();
  }
  EXPECT_GT(scenery, 5000u);
}

TEST_F(BuiltRace, TheRaceScreenIsReachableByName) {
  build(0);
  engine::Registry& r = engine.scene()->registry();
  for (const char* f : {"LevelManager.CoinsPlus", "LevelManager.ExpPlus",
                        "LevelManager.CoinsMultiply", "LevelManager.starttime", "LevelManager.t",
                        "LevelManager.IsFinished", "LevelManager.TopSpeed"}) {
    EXPECT_NE(r.field(f), nullptr) << f;
  }
  for (const char* op :
       {"LevelManager.FinishToMenu", "LevelManager.RestartLevel", "LevelManager.ToMenu",
        "LevelManager.PauseGame", "LevelManager.ResumeGame", "LevelManager.Respawn",
        "LevelManager.Play", "LevelManager.SaveData", engine::kAutopilotOperation}) {
    EXPECT_NE(r.operation(op), nullptr) << op;
  }
  for (const char* o :
       {"LevelManager.ResultsPanel", "LevelManager.Start_Panel", "LevelManager.TimerText",
        "LevelManager.DriftPanel", "LevelManager.FinishText", "LevelManager.NewIcon",
        "LevelManager.ControllerBtns", "LevelManager.Gears_Panel", "DriftScore.textmsh",
        "DriftScore.KissScoreOBJ", "Race.PauseMenu.Resume", "Race.PauseMenu.Restart",
        "Race.PauseMenu.Garage", "Race.Replay.Fastest", "Race.Gears.Up", "Race.Controls.Gas"}) {
    EXPECT_NE(r.object(o), nullptr) << o;
  }
}

TEST_F(BuiltRace, TheCarsCollidersReachTheKissZoneTheFinishLineAndTheObstacles) {
  store.setInt("LvlType", 0);
  build(0);
  LevelManager& L = level();
  engine.runFrame(1.0f / 60);
  SceneObject& car = *L.car()->Body;
  SceneObject* track = L._Track[0].TrackOBJ;
  auto moveTo = [&](SceneObject& target) {
    car.transform().setPosition(target.transform().position() + Vec3{0, 0.4f, 0});
    car.transform().setRotation(target.transform().rotation());
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60);
  };
  moveTo(*track->find("KissZone"));
  EXPECT_TRUE(L.driftscript->KissTheWall);
  moveTo(*track->find("FinishLine"));
  EXPECT_FALSE(L.driftscript->KissTheWall);
  EXPECT_TRUE(L.finishIsPeresek);
  engine.runFrame(1.0f / 60);
  EXPECT_EQ(track->find("FinishLine"), nullptr);  // one crossing per scene
  moveTo(*track->find("Block0"));
  EXPECT_TRUE(L.Colission);
}

// The wheel models of the chosen sets stand on the road under the car, rims out on both sides.
TEST_F(BuiltRace, TheCarStandsOnItsFittedWheelsWithTheRimsFacingOut) {
  store.setInt("1CurrentWheels0", 1);
  store.setInt("2CurrentWheels0", 2);
  build(0);
  for (int i = 0; i < 120; ++i) engine.runFrame(1.0f / 60);
  LevelManager& L = level();
  const engine::Transform& car = L.car()->Body->transform();
  auto* helper = vehicle::WheelChangeHelper::find(*engine.scene());
  ASSERT_NE(helper, nullptr);
  auto rimMesh = [](const SceneObject& wheel) {
    const SceneObject* rim = wheel.find("Rim");
    const auto* r = rim ? rim->getComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->mesh().id : 0u;
  };
  ASSERT_EQ(L.car()->CarScript->wheels().size(), 4u);
  for (vehicle::WheelCollider* w : L.car()->CarScript->wheels()) {
    const std::string& corner = w->object().name();
    ASSERT_NE(w->wheelModel, nullptr) << corner;
    const SceneObject& model = *w->wheelModel;
    EXPECT_TRUE(model.activeInHierarchy()) << corner;
    EXPECT_EQ(rimMesh(model), rimMesh(*helper->wheels[w->isFront ? 1 : 2])) << corner;
    std::vector<engine::MeshRenderer*> parts;
    model.getComponentsInChildren(parts, false);
    EXPECT_GE(parts.size(), 3u) << corner;  // tyre, rim, disc
    for (engine::MeshRenderer* r : parts) {
      // A mirrored part would draw inside out.
      Vec3 s = r->transform().lossyScale();
      EXPECT_TRUE(s.x > 0 && s.y > 0 && s.z > 0) << corner << " " << r->object().name();
    }
    Vec3 at = car.inverseTransformPoint(model.transform().position());
    Vec3 pivot = car.inverseTransformPoint(w->transform().position());
    EXPECT_NEAR(at.x, pivot.x, 0.02f) << corner;
    EXPECT_NEAR(at.z, pivot.z, 0.02f) << corner;
    ASSERT_TRUE(w->isGrounded) << corner;
    EXPECT_NEAR(model.transform().position().y - w->contactPoint.y, w->radius, 0.05f) << corner;
    const SceneObject* rim = model.find("Rim");
    ASSERT_NE(rim, nullptr) << corner;
    float out = dot(rim->transform().right(), car.right());
    EXPECT_GT(w->isRight ? out : -out, 0.9f) << corner;
  }
}

// At the start lights every car settles on its springs in the garage's stance: the root on the
// road (the garage stands it on the floor), the wheels at the model's wheel places, the body's
// underside clear of the road.
TEST_F(BuiltRace, EveryCarSettlesAtTheStartInTheGarageStance) {
  for (int id = 0; id < 6; ++id) {
    store.setInt("CurrentCarID", id);
    build(0);
    for (int i = 0; i < 120; ++i) engine.runFrame(1.0f / 60);
    LevelManager& L = level();
    const engine::Transform& root = L.car()->Body->transform();
    float road = 0;
    for (vehicle::WheelCollider* w : L.car()->CarScript->wheels()) {
      ASSERT_TRUE(w->isGrounded) << id << " " << w->object().name();
      road = w->contactPoint.y;
      EXPECT_NEAR(w->wheelModel->transform().position().y - road, 0.33f, 0.01f) << id;
    }
    EXPECT_NEAR(L.car()->Body->getComponent<physics::RigidBody>()->velocity().y, 0, 0.01f) << id;
    EXPECT_NEAR(root.position().y - road, 0, 0.03f) << id;
    float underside = 1e9f;
    std::vector<engine::MeshRenderer*> parts;
    L.car()->Body->find("Model")->find("BodyTransform")->getComponentsInChildren(parts, false);
    for (engine::MeshRenderer* r : parts) {
      for (Vec3 p : engine.meshes().get(r->mesh())->positions)
        underside = std::min(underside, r->transform().transformPoint(p).y);
    }
    EXPECT_GT(underside - road, 0.12f) << id;
  }
}

// The fitted wheel sets carry their tyres into the race: on the same throttle and lock the
// tail steps out sooner on the catalog's loosest rear set than on the stock one, and the
// car turns in sooner on its sharpest front set.
TEST_F(BuiltRace, WheelSetsChangeHowTheCarGripsAndResponds) {
  const auto& catalog = scenes::content::gameCatalog();
  auto loosest = [](const std::vector<scenes::content::WheelSetContent>& sets) {
    size_t best = 0;
    for (size_t i = 0; i < sets.size(); ++i)
      if (sets[i].grip < sets[best].grip) best = i;
    return static_cast<int>(best);
  };
  auto sharpest = [](const std::vector<scenes::content::WheelSetContent>& sets) {
    size_t best = 0;
    for (size_t i = 0; i < sets.size(); ++i)
      if (sets[i].response > sets[best].response) best = i;
    return static_cast<int>(best);
  };
  struct Drive {
    float stepOut = 0;  // seconds until the tail is out 20 degrees
    float yawAt03 = 0;  // degrees the car has turned 0.3 s after the turn-in
    float rearGrip = 0, frontResponse = 0;
  };
  auto drive = [&](int front, int rear) {
    store.setInt("CurrentCarID", 0);
    store.setInt(keys::currentWheels(1, 0), front);
    store.setInt(keys::currentWheels(2, 0), rear);
    build(0);
    for (int i = 0; i < 120; ++i) engine.runFrame(1.0f / 60);
    vehicle::VehicleController& car = *level().car()->CarScript;
    Drive d;
    for (vehicle::WheelCollider* w : car.wheels()) {
      if (w->isFront)
        d.frontResponse = w->setResponse;
      else
        d.rearGrip = w->setGrip;
    }
    car.canControl = true;
    car.setInputSource(nullptr);
    auto* body = car.rigidBody();
    Vec3 ahead = car.rotation() * Vec3::forward();
    body->setVelocity(ahead * (60 / 3.6f));
    for (vehicle::WheelCollider* w : car.wheels()) w->angularVelocity = 60 / 3.6f / w->radius;
    Vec3 start = ahead;
    for (int i = 0; i < 240; ++i) {
      car.input = {};
      car.input.throttle = 1;
      car.input.steer = 0.15f;
      engine.runFrame(1.0f / 60);
      if (i == 18) {
        Vec3 now = car.rotation() * Vec3::forward();
        d.yawAt03 = std::acos(std::clamp(dot(start, now), -1.0f, 1.0f)) * kRad2Deg;
      }
      if (d.stepOut == 0 && std::fabs(car.driftAngleDegrees) > 20) d.stepOut = (i + 1) / 60.0f;
    }
    return d;
  };
  Drive stock = drive(0, 0);
  Drive loose = drive(0, loosest(catalog.Wheel_Sets1));
  Drive sharp = drive(sharpest(catalog.Wheel_Sets), 0);
  EXPECT_LT(loose.rearGrip, stock.rearGrip);
  EXPECT_GT(sharp.frontResponse, stock.frontResponse);
  ASSERT_GT(loose.stepOut, 0) << "the tail never stepped out";
  EXPECT_LT(loose.stepOut, stock.stepOut - 0.05f)
      << "the tail steps out no sooner on the looser rear set";
  EXPECT_GT(sharp.yawAt03, stock.yawAt03 * 1.05f) << "the sharper front set turns in no sooner";
}

}  // namespace
}  // namespace cs::test
