/*
 * Checks the order in which the engine calls component hooks while objects are created, shown,
 * moved and destroyed and while scenes change. Each test adds its builders to the fixture before
 * loading, since a builder's index is its scene number, then loads scene 0 and runs frames.
 * Recorders write to one shared log, which is cleared between steps so that a comparison covers
 * only what the last step caused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

namespace cs::engine::testing {
namespace {

using Log = std::vector<std::string>;

TEST(Lifecycle, StartCreatesAndEnablesActiveObjectsInCreationOrderOnly) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) {
    f.recorder(s, "a");
    Recorder& hidden = f.recorder(s, "hidden");
    // The object is hidden after its component was added, yet no create is logged for it: hooks
    // wait until the scene has been built.
    hidden.object().setActive(false);
    f.recorder(s, "child", &hidden.object());
    f.recorder(s, "b");
  });
  ASSERT_TRUE(f.engine.loadSceneNow(0));
  EXPECT_EQ(f.log, (Log{"a.create", "a.enable", "b.create", "b.enable"}));

  // Showing the parent creates its subtree; hiding disables it again.
  f.log.clear();
  f.engine.scene()->find("hidden")->setActive(true);
  EXPECT_EQ(f.log, (Log{"hidden.create", "hidden.enable", "child.create", "child.enable"}));
  f.log.clear();
  f.engine.scene()->find("hidden")->setActive(false);
  EXPECT_EQ(f.log, (Log{"hidden.disable", "child.disable"}));
  // A second show does not create again.
  f.log.clear();
  f.engine.scene()->find("hidden")->setActive(true);
  EXPECT_EQ(f.log, (Log{"hidden.enable", "child.enable"}));
}

TEST(Lifecycle, MovingAnObjectShowsOrHidesItsSubtreeByItsNewParent) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) {
    f.recorder(s, "hidden").object().setActive(false);
    Recorder& c = f.recorder(s, "child");
    f.recorder(s, "grandchild", &c.object());
  });
  ASSERT_TRUE(f.engine.loadSceneNow(0));
  Scene& s = *f.engine.scene();
  SceneObject& hidden = *s.find("hidden");
  SceneObject& child = *s.find("child");
  SceneObject& grandchild = *s.find("grandchild");
  struct Step {
    const char* what;
    std::function<void()> act;
    bool childShown, grandchildShown;
  };
  // The steps build on one another. The hidden object has been off again since the third step, so
  // the last move hides the grandchild while the child stays shown at the top.
  const Step steps[] = {
      {"under the hidden one", [&] { child.setParent(&hidden); }, false, false},
      {"its parent shown", [&] { hidden.setActive(true); }, true, true},
      {"its parent hidden again", [&] { hidden.setActive(false); }, false, false},
      {"back at the top", [&] { child.setParent(nullptr); }, true, true},
      {"the grandchild under the hidden one", [&] { grandchild.setParent(&hidden); }, true, false},
  };
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(child.activeInHierarchy(), st.childShown) << st.what;
    EXPECT_EQ(grandchild.activeInHierarchy(), st.grandchildShown) << st.what;
    f.log.clear();
    f.engine.runFrame(0);
    // only() matches substrings, so asking for "child.frame" would count the grandchild's calls
    // too; the longer name matches one object.
    EXPECT_EQ(f.only("grandchild.frame").size(), st.grandchildShown ? 1u : 0u) << st.what;
  }
}

TEST(Lifecycle, FirstFrameComesOnceBeforeTheFirstFrameCall) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) { f.recorder(s, "a"); });
  f.engine.loadSceneNow(0);
  f.log.clear();
  f.engine.runFrame(1 / 60.0f);
  f.engine.runFrame(1 / 60.0f);
  // Two equal frames yield a single physics step, ahead of the second frame's own calls, so a
  // frame does not guarantee a step. Tests that pass 0 as the frame time expect none.
  EXPECT_EQ(f.log, (Log{"a.first", "a.frame", "a.after", "a.physics", "a.frame", "a.after"}));
}

TEST(Lifecycle, ComponentAddedMidFrameIsCreatedAtOnceAndJoinsFramesFromTheNextOne) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) {
    Recorder& a = f.recorder(s, "a");
    a.onFrameDo = [&f, &s, &a] {
      // frameCount is 1 during the first frame; without this condition every frame would add
      // another object.
      if (s.engine().time().frameCount == 1) f.recorder(s, "late", &a.object());
    };
  });
  f.engine.loadSceneNow(0);
  f.log.clear();
  f.engine.runFrame(0);
  EXPECT_EQ(f.log, (Log{"a.first", "a.frame", "late.create", "late.enable", "a.after"}));
  f.log.clear();
  f.engine.runFrame(0);
  // First-frame hooks run as a pass of their own before the frame hooks, which puts late.first
  // ahead of a.frame although a is the older object.
  EXPECT_EQ(f.log, (Log{"late.first", "a.frame", "late.frame", "a.after", "late.after"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  EngineFixture f;
  SceneObject* victim = nullptr;
  f.builders.push_back([&](Scene& s) {
    // The killer is created before the victim, so its frame hook runs first and the victim's call
    // for that same frame is still to come when it is destroyed.
    Recorder& killer = f.recorder(s, "killer");
    Recorder& v = f.recorder(s, "victim");
    f.recorder(s, "child", &v.object());
    victim = &v.object();
    s.registry().addObject("Victim", v.object());
    killer.onFrameDo = [&] {
      if (f.engine.time().frameCount == 2) victim->destroy();
    };
  });
  f.engine.loadSceneNow(0);
  f.engine.runFrame(0);  // first frames
  f.log.clear();
  Scene& s = *f.engine.scene();
  f.engine.runFrame(0);
  // The victim is gone for this frame's later calls, and removed at the end of the frame.
  EXPECT_EQ(f.log, (Log{"killer.frame", "killer.after", "victim.disable", "victim.destroy",
                        "child.disable", "child.destroy"}));
  // The child goes with its parent, and the registry forgets the name as well, so a lookup gives
  // null.
  EXPECT_EQ(s.find("victim"), nullptr);
  EXPECT_EQ(s.find("child"), nullptr);
  EXPECT_EQ(s.registry().object("Victim"), nullptr);
}

TEST(Lifecycle, DisabledComponentGetsNoCallsButItsObjectLives) {
  EngineFixture f;
  Recorder* r = nullptr;
  f.builders.push_back([&](Scene& s) { r = &f.recorder(s, "a"); });
  f.engine.loadSceneNow(0);
  f.engine.runFrame(0);
  f.log.clear();
  // Disabling and enabling are logged at once, the frame between them adds nothing, and coming
  // back repeats neither the create nor the first-frame hook.
  r->setEnabled(false);
  f.engine.runFrame(0);
  r->setEnabled(true);
  f.engine.runFrame(0);
  EXPECT_EQ(f.log, (Log{"a.disable", "a.enable", "a.frame", "a.after"}));
}

TEST(Lifecycle, SceneLoadWaitsForTheEndOfTheFrame) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) {
    Recorder& a = f.recorder(s, "old");
    a.onFrameDo = [&s] {
      if (s.engine().time().frameCount == 2) s.engine().loadScene(1);
    };
  });
  f.builders.push_back([&](Scene& s) { f.recorder(s, "new"); });
  f.engine.loadSceneNow(0);
  f.engine.runFrame(0);
  f.log.clear();
  // Commits go into the same log as the hooks, which fixes their place: one before the old scene
  // is torn down and one after the new scene is enabled.
  f.store.onCommit = [&] { f.log.push_back("commit"); };
  // The old scene runs the rest of its frame; then it goes, the new one is built and created,
  // and the store commits at once.
  EXPECT_EQ(f.engine.scene()->number(), 0);
  f.engine.runFrame(0);
  EXPECT_EQ(f.log, (Log{"old.frame", "old.after", "commit", "old.disable", "old.destroy",
                        "new.create", "new.enable", "commit"}));
  EXPECT_EQ(f.engine.scene()->number(), 1);
  // -1 means that no load is waiting.
  EXPECT_EQ(f.engine.pendingScene(), -1);
  f.log.clear();
  // From here commits are no longer logged, so the last comparison holds hooks only. It shows that
  // the new scene's first-frame hook waits for the next frame.
  f.store.onCommit = nullptr;
  f.engine.runFrame(0);
  EXPECT_EQ(f.log, (Log{"new.first", "new.frame", "new.after"}));
}

TEST(Lifecycle, UnknownSceneIsIgnoredAndNowReportsIt) {
  EngineFixture f;
  f.builders.push_back([&](Scene& s) { f.recorder(s, "a"); });
  f.engine.loadSceneNow(0);
  // With one builder only scene 0 exists. loadScene drops the request for 7 without leaving it
  // pending, loadSceneNow returns false, and both leave the current scene in place.
  f.engine.loadScene(7);
  EXPECT_EQ(f.engine.pendingScene(), -1);
  EXPECT_FALSE(f.engine.loadSceneNow(7));
  EXPECT_EQ(f.engine.scene()->number(), 0);
}

}  // namespace
}  // namespace cs::engine::testing
