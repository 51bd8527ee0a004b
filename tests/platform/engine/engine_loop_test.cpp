/*
 * Checks the order and timing of the engine's frame loop by having components, a scene system, a
 * frame service, a presenter and the store write into one shared log. The usual path is to add a
 * scene builder to the fixture, load the scene, run a first frame so that one-time hooks are over,
 * clear the log, and compare what later calls add. Other tests count physics steps or read the
 * clock fields instead.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace cs::engine::testing {
namespace {

using Log = std::vector<std::string>;

struct LoggingSystem : SceneSystem {
  explicit LoggingSystem(Log& l) : log(l) {}
  void physicsStep(float dt) override {
    log.push_back("world.step");
    lastDt = dt;
  }
  // A reference to the fixture's log, so these entries fall in order among those of the
  // components.
  Log& log;
  float lastDt = 0;
};

struct LoggingService : FrameService {
  explicit LoggingService(Log& l) : log(l) {}
  void deliver() override { log.push_back("service"); }
  Log& log;
};

struct LoggingPresenter : Presenter {
  explicit LoggingPresenter(Log& l) : log(l) {}
  void present(Scene&) override { log.push_back("present"); }
  Log& log;
};

TEST(EngineLoop, OneFrameRunsItsStepsInOrder) {
  EngineFixture f;
  LoggingService service(f.log);
  LoggingPresenter presenter(f.log);
  f.builders.push_back([&](Scene& s) {
    f.recorder(s, "a");
    s.addSystem(std::make_unique<LoggingSystem>(f.log));
  });
  f.engine.setInputPump([&](Input&) { f.log.push_back("input"); });
  f.engine.addFrameService(&service);
  f.engine.setPresenter(&presenter);
  f.store.onCommit = [&] { f.log.push_back("commit"); };
  f.engine.loadSceneNow(0);
  f.engine.runFrame(0);  // first frames happen here
  f.log.clear();
  // The step is half of the 0.02 s frame, so the physics part runs twice before a.frame. Within a
  // step the components come before the world.
  f.engine.time().fixedDeltaTime = 0.01f;
  f.engine.runFrame(0.02f);
  EXPECT_EQ(f.log, (Log{"input", "a.physics", "world.step", "a.physics", "world.step", "a.frame",
                        "service", "a.after", "present", "commit"}));
}

TEST(EngineLoop, PhysicsStepsFollowScaledTimeWithACap) {
  struct Case {
    float timeScale;
    float dt;
    int frames;
    int maxSteps;
    int expectedSteps;
  };
  const Case cases[] = {
      {1, 0.02f, 5, 8, 10},    // 0.1 s at 0.01 s a step
      {0.5f, 0.02f, 5, 8, 5},  // half speed: half the steps
      {0, 0.02f, 5, 8, 0},     // time stands still
      {1, 1.0f, 2, 4, 8},      // a stall is cut to the cap, not carried over
  };
  for (const Case& c : cases) {
    EngineFixture f;
    // The scene owns the system, so this pointer is good while that scene stays loaded.
    LoggingSystem* world = nullptr;
    f.builders.push_back(
        [&](Scene& s) { world = &s.addSystem(std::make_unique<LoggingSystem>(f.log)); });
    f.engine.setMaxPhysicsSteps(c.maxSteps);
    f.engine.loadSceneNow(0);
    f.engine.time().fixedDeltaTime = 0.01f;
    f.engine.time().timeScale = c.timeScale;
    // In the last case a 1 s frame is worth 100 steps but gets 4, so two frames give 8.
    for (int i = 0; i < c.frames; ++i) f.engine.runFrame(c.dt);
    EXPECT_EQ(static_cast<int>(f.only("world.step").size()), c.expectedSteps)
        << "scale " << c.timeScale << " dt " << c.dt;
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(world->lastDt, 0.01f);
    }
  }
}

TEST(EngineLoop, TimeFieldsSeparateScaledFromRealTime) {
  EngineFixture f;
  float dtInFixed = -1, dtInFrame = -1;
  bool fixedFlag = false;
  struct Probe : Component {
    std::function<void()> physics, frame;
    void onPhysicsStep() override { physics(); }
    void onFrame() override { frame(); }
  };
  f.builders.push_back([&](Scene& s) {
    Probe& p = s.create("p").addComponent<Probe>();
    p.physics = [&] {
      dtInFixed = f.engine.time().deltaTime;
      fixedFlag = f.engine.time().inFixedStep;
    };
    p.frame = [&] { dtInFrame = f.engine.time().deltaTime; };
  });
  f.engine.loadSceneNow(0);
  Time& t = f.engine.time();
  t.fixedDeltaTime = 0.02f;
  t.timeScale = 0.5f;
  // Ten frames of 0.1 s at half speed give 1.0 s of real time and 0.5 s of scaled time. deltaTime
  // reads 0.05 in onFrame() but the fixed 0.02 in onPhysicsStep(), so code in either hook can use
  // the same field.
  for (int i = 0; i < 10; ++i) f.engine.runFrame(0.1f);
  EXPECT_EQ(t.frameCount, 10);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-5);
  EXPECT_NEAR(t.time, 0.5, 1e-5);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
  EXPECT_FLOAT_EQ(dtInFrame, 0.05f);
  EXPECT_FLOAT_EQ(dtInFixed, 0.02f);
  EXPECT_TRUE(fixedFlag);
  EXPECT_FALSE(t.inFixedStep);
  // A scene load restarts scene time, not real time or the frame count.
  f.engine.loadSceneNow(0);
  EXPECT_EQ(t.time, 0);
  EXPECT_EQ(t.timeSinceSceneLoad, 0);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-5);
  EXPECT_EQ(t.frameCount, 10);
}

TEST(EngineLoop, PauseResumeAndQuit) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) { f.recorder(s, "a"); });
  f.engine.loadSceneNow(0);
  f.engine.runFrame(0);
  f.log.clear();
  f.store.onCommit = [&] { f.log.push_back("commit"); };

  f.engine.setPaused(true);
  f.engine.setPaused(true);  // no second call
  f.engine.setPaused(false);
  EXPECT_EQ(f.log, (Log{"a.pause", "commit", "a.resume"}));

  // Quit from inside a frame: the frame finishes, then the pause path, a commit, and the end.
  f.log.clear();
  f.engine.scene()->find("a")->getComponent<Recorder>()->onFrameDo = [&] {
    f.engine.requestQuit();
  };
  f.engine.runFrame(0);
  // The first commit is the frame's own, the second belongs to the pause and the third to the
  // quit.
  EXPECT_EQ(f.log, (Log{"a.frame", "a.after", "commit", "a.pause", "commit", "commit"}));
  EXPECT_FALSE(f.engine.running());
  f.log.clear();
  // After the end, running a frame does nothing: not even a commit is logged.
  f.engine.runFrame(0);
  EXPECT_TRUE(f.log.empty());
}

TEST(EngineLoop, QuitWhilePausedDoesNotPauseTwice) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) { f.recorder(s, "a"); });
  f.engine.loadSceneNow(0);
  f.engine.setPaused(true);
  f.log.clear();
  int before = f.store.commits;
  // Outside a frame the quit takes effect at once. No onCommit is set here, so the empty log
  // speaks for the component hooks alone and commits are counted separately.
  f.engine.requestQuit();
  EXPECT_TRUE(f.log.empty());
  EXPECT_GT(f.store.commits, before);
  EXPECT_FALSE(f.engine.running());
}

TEST(EngineLoop, ServicesCanLeaveWhileBeingDelivered) {
  EngineFixture f;
  struct Once : FrameService {
    Engine* e = nullptr;
    int calls = 0;
    void deliver() override {
      ++calls;
      // The service leaves the list during its own call, so the engine's walk over its services
      // has to survive the change.
      e->removeFrameService(this);
    }
  } once;
  once.e = &f.engine;
  f.engine.addFrameService(&once);
  f.engine.addFrameService(&once);  // added once only
  f.engine.runFrame(0);
  f.engine.runFrame(0);
  EXPECT_EQ(once.calls, 1);
}

}  // namespace
}  // namespace cs::engine::testing
