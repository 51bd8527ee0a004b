/*
 * Feeds short scripts to a ScriptRunner over a Game with an in-memory store, then checks the
 * return code, the two output streams, the store and the engine. Scene 0 is a placeholder garage;
 * scene 1 holds widgets whose bindings write into a Seen record, which shows the callbacks that
 * really ran. The tests pin three return codes: 0 for a finished, quit or stopped run, 1 for
 * failed expectations, and 2 for an error that ends the script. Where a second independent run is
 * needed, a test builds its own store and Game instead of reusing the fixture's.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "app/script_runner.h"
#include "placeholder_garage.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"

namespace cs::app {
namespace {

using engine::Args;

// What the test scene saw.
struct Seen {
  // Filled in the order the callbacks ran. The widget test compares the whole list, so a repeated
  // or misplaced call fails it.
  std::vector<std::string> calls;
  // T.Record appends here and nothing clears it, so a size check holds for a single call per Seen.
  std::vector<engine::Arg> args;
  int pauses = 0;
  int resumes = 0;
};

// Keeps a reference, so the Seen must outlive the scene that owns this component.
class PauseWatcher : public engine::Component {
 public:
  explicit PauseWatcher(Seen& s) : seen_(s) {}
  // The conditional yields a reference to one of the two counters: true bumps pauses, false bumps
  // resumes.
  void onApplicationPause(bool p) override { ++(p ? seen_.pauses : seen_.resumes); }

 private:
  Seen& seen_;
};

// Scene 0: the placeholder garage. Scene 1: every kind of widget the runner reaches.
scenes::SceneCatalog testScenes(Seen& seen) {
  scenes::SceneCatalog catalog = scenes::gameScenes();
  catalog.add(0, scenes::buildPlaceholderGarage);
  // This builder runs when scene 1 is loaded, long after testScenes has returned. It therefore
  // captures the caller's Seen by reference, and that object must live as long as the Game.
  catalog.add(1, [&seen](engine::Scene& s) {
    using namespace engine;
    Registry& r = s.registry();
    s.create("watcher").addComponent<PauseWatcher>(seen);

    SceneObject& hiddenPanel = s.create("hiddenPanel");
    // The parent is switched off while the button itself is left alone, so T.Hidden counts as
    // hidden through its panel.
    hiddenPanel.setActive(false);
    SceneObject& hidden = s.create("hidden", &hiddenPanel);
    // A refused press must leave no trace; if the runner pressed the button anyway, "hidden" would
    // appear in calls.
    hidden.addComponent<Button>().addBinding("hidden", [&seen] { seen.calls.push_back("hidden"); });
    r.addObject("T.Hidden", hidden);

    SceneObject& locked = s.create("locked");
    // Visible but not interactable, which gives a different refusal from the hidden button.
    locked.addComponent<Button>().interactable = false;
    r.addObject("T.Locked", locked);

    SceneObject& toggle = s.create("toggle");
    toggle.addComponent<Toggle>().addBinding(
        "t", [&seen](bool on) { seen.calls.push_back(on ? "on" : "off"); });
    r.addObject("T.Toggle", toggle);

    SceneObject& slider = s.create("slider");
    Slider& sl = slider.addComponent<Slider>();
    // The script slides to 9, and the binding receives 5; std::to_string prints six decimals,
    // hence "slide 5.000000".
    sl.maxValue = 5;
    sl.addBinding("s", [&seen](float v) { seen.calls.push_back("slide " + std::to_string(v)); });
    r.addObject("T.Slider", slider);

    SceneObject& field = s.create("field");
    // Bound to the end of editing, so the type command must finish the edit as well as set the
    // text.
    field.addComponent<InputField>().addEndEditBinding(
        "f", [&seen](const std::string& t) { seen.calls.push_back("typed " + t); });
    r.addObject("T.Field", field);

    SceneObject& label = s.create("label");
    // Has text but no pressable widget, so it can be read with text and refused by press.
    label.addComponent<Text>("Hello");
    r.addObject("T.Label", label);

    // Copies the arguments in their parsed form, so a test can check the type of each as well as
    // its value.
    r.addOperation("T.Record", [&seen](const Args& a) {
      seen.calls.push_back("record");
      for (size_t i = 0; i < a.size(); ++i) seen.args.push_back(a[i]);
    });
    // Requests the load from inside a running scene; the switch comes with the next frame, unlike
    // loadSceneNow in the fixture.
    r.addOperation("T.Load", [&s](const Args& a) { s.engine().loadScene(a.intAt(0)); });
    r.addField("T.frame", [&s] { return std::to_string(s.engine().time().frameCount); });
  });
  return catalog;
}

// Member order matters: game is built from store and seen, and runner from game and the streams,
// so each must be declared after what it uses. Destruction goes the other way, runner first.
struct RunnerFixture : ::testing::Test {
  Seen seen;
  store::MemoryStore store;
  Game game{store, testScenes(seen)};
  std::ostringstream out, err;
  ScriptRunner runner{game, out, err};

  // A fatal failure in SetUp makes the test framework skip the test body. Starting also brings up
  // scene 0, which the Placeholder tests rely on.
  void SetUp() override { ASSERT_TRUE(game.start()); }
  int run(const std::string& script) { return runner.runText(script); }
  // Starts in the widget scene.
  void inWidgetScene() { ASSERT_TRUE(game.engine().loadSceneNow(1)); }
};

TEST_F(RunnerFixture, PreferencesRoundTripThroughSetPrefPrefAndDump) {
  int rc =
      run("set-pref int Coins 6000\n"
          "set-pref float Volume 0.1\n"
          "set-pref string Nick \"Drift King\"\n"
          "set-pref int Gone 1\n"
          "del-pref Gone\n"
          "pref Coins\n"
          "pref Volume\n"
          "pref Gone\n"
          "dump-prefs\n");
  EXPECT_EQ(rc, 0) << err.str();
  // The dump is sorted by key: Nick was set after Volume but comes before it, and the deleted Gone
  // is left out. Floats print with nine significant digits, enough to restore the same 32-bit
  // value, so 0.1 shows as 0.100000001.
  EXPECT_EQ(out.str(),
            "Coins=6000\n"
            "Volume=0.100000001\n"
            "Gone=<absent>\n"
            "Coins\tint\t6000\n"
            "Nick\tstring\tDrift King\n"
            "Volume\tfloat\t0.100000001\n");
  // Reads the store directly, which proves that the value got there and that the quotes were
  // dropped.
  EXPECT_EQ(store.getString("Nick"), "Drift King");
}

TEST_F(RunnerFixture, PressRunsTheBindingsAndExpectHolds) {
  EXPECT_EQ(run("press Placeholder.StartButton\n"
                "expect Placeholder.Title Pressed 1\n"
                "field Placeholder.presses\n"),
            0)
      << err.str();
  // An expectation that holds still prints the value it found; press prints nothing.
  EXPECT_EQ(out.str(), "Placeholder.Title=Pressed 1\nPlaceholder.presses=1\n");
}

TEST_F(RunnerFixture, FailedExpectationsAreAllPrintedAndGiveOne) {
  EXPECT_EQ(run("expect Placeholder.Title Nope\n"
                "# a comment\n"
                "expect-visible Placeholder.Title false\n"
                "expect Placeholder.Title Countersteer\n"),
            1);
  EXPECT_NE(err.str().find("line 1: expected Placeholder.Title=Nope, got Countersteer"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("line 3: expected Placeholder.Title=false, got true"), std::string::npos)
      << err.str();
  // Two of the three expectations fail; the last one holds and is not counted.
  EXPECT_NE(err.str().find("2 expectations failed"), std::string::npos);
}

TEST_F(RunnerFixture, ScriptErrorsGiveTwoWithTheLineAndStopTheRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\n\nwarp 9\nset-pref int After 1\n", "line 3: unknown command warp"},
      {"press Nobody.Here\nset-pref int After 1\n", "line 1: unknown name Nobody.Here"},
      {"call Menu.Nothing\nset-pref int After 1\n", "line 1: unknown operation Menu.Nothing"},
      {"frames -1\nset-pref int After 1\n", "line 1: usage: frames N"},
      {"text \"unclosed\nset-pref int After 1\n", "line 1: quoted text is not closed"},
      {"set-pref int K 99999999999\nset-pref int After 1\n", "line 1: not a 32-bit integer"},
      {"screenshot a.png\nset-pref int After 1\n", "line 1: screenshot needs a window"},
      {"drive 1 2 0\nset-pref int After 1\n", "line 1: usage: drive"},
  };
  for (auto [script, message] : cases) {
    // Fresh objects for each case keep one script's messages and preferences from satisfying or
    // failing the next.
    store::MemoryStore st;
    Seen s;
    Game g(st, testScenes(s));
    ASSERT_TRUE(g.start());
    std::ostringstream o, e;
    ScriptRunner r(g, o, e);
    EXPECT_EQ(r.runText(script), 2) << script;
    EXPECT_NE(e.str().find(message), std::string::npos) << script << " gave " << e.str();
    EXPECT_FALSE(st.hasKey("After")) << script;
  }
}

TEST_F(RunnerFixture, FramesAndSecondsAdvanceTime) {
  // Five frames at the default 1/60 s, then one second at 0.1 s per frame makes ten more: 15
  // frames and 5/60 + 1 = 1.0833 s.
  EXPECT_EQ(run("frames 5\ndt 0.1\nseconds 1\n"), 0) << err.str();
  EXPECT_EQ(game.engine().time().frameCount, 15);
  EXPECT_NEAR(game.engine().time().unscaledTime, 5 / 60.0 + 1.0, 1e-4);
}

TEST_F(RunnerFixture, SceneLoadWaitsForTheNextFrame) {
  inWidgetScene();
  // The load is still pending after the call; the frame ends with the new scene.
  EXPECT_EQ(run("call T.Load 0\nscene\nframes 1\nscene\nexpect Placeholder.Title Countersteer\n"),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "scene=1\nscene=0\nPlaceholder.Title=Countersteer\n");
}

TEST_F(RunnerFixture, PlayersCannotPressHiddenOrLockedButtons) {
  inWidgetScene();
  EXPECT_EQ(run("press T.Hidden\n"), 2);
  EXPECT_NE(err.str().find("line 1: cannot press T.Hidden: it is hidden"), std::string::npos);
  EXPECT_TRUE(seen.calls.empty());

  std::ostringstream o2, e2;
  store::MemoryStore st;
  Seen s2;
  // This Game is never started; loading scene 1 directly is enough for the runner to work on it.
  Game g(st, testScenes(s2));
  g.engine().loadSceneNow(1);
  ScriptRunner r(g, o2, e2);
  EXPECT_EQ(r.runText("press T.Label\n"), 2);
  EXPECT_NE(e2.str().find("T.Label is not something a player can press"), std::string::npos);
}

TEST_F(RunnerFixture, LockedButtonIsAnError) {
  inWidgetScene();
  // A refused press is a script error (2), not a failed expectation (1).
  EXPECT_EQ(run("press T.Locked\n"), 2);
  EXPECT_NE(err.str().find("cannot press T.Locked: it is not interactable"), std::string::npos);
}

TEST_F(RunnerFixture, TogglesSlidersAndFieldsActAsPlayers) {
  inWidgetScene();
  EXPECT_EQ(run("press T.Toggle\n"
                "press T.Toggle\n"
                "slide T.Slider 9\n"
                "type T.Field \"new name\"\n"
                "text T.Field\n"
                "text T.Label\n"
                "visible T.Hidden\n"),
            0)
      << err.str();
  EXPECT_EQ(seen.calls,
            (std::vector<std::string>{"on", "off", "slide 5.000000", "typed new name"}));
  // visible merely reports, so a false answer leaves the return code at 0. text reads an input
  // field as well as a label.
  EXPECT_EQ(out.str(), "T.Field=new name\nT.Label=Hello\nT.Hidden=false\n");
}

TEST_F(RunnerFixture, CallPassesNumbersFlagsTextsAndObjects) {
  inWidgetScene();
  EXPECT_EQ(run("call T.Record 2.5 true \"two words\" T.Label\n"), 0) << err.str();
  // Fatal on purpose: the lines below index up to 3, which would be out of bounds on a shorter
  // vector.
  ASSERT_EQ(seen.args.size(), 4u);
  // std::get throws if the token was parsed into another type, so these lines check the type too.
  EXPECT_EQ(std::get<double>(seen.args[0]), 2.5);
  EXPECT_EQ(std::get<bool>(seen.args[1]), true);
  EXPECT_EQ(std::get<std::string>(seen.args[2]), "two words");
  // A registered name is passed as the object itself, so the pointer must match the one in the
  // current scene's registry.
  EXPECT_EQ(std::get<engine::SceneObject*>(seen.args[3]),
            game.engine().scene()->registry().object("T.Label"));

  store::MemoryStore st;
  Seen s2;
  Game g(st, testScenes(s2));
  g.engine().loadSceneNow(1);
  std::ostringstream o2, e2;
  ScriptRunner again(g, o2, e2);
  // Text must be quoted; a bare word that is no number or flag is looked up as an object name.
  EXPECT_EQ(again.runText("call T.Record bareword\n"), 2);
  EXPECT_NE(e2.str().find("unknown name bareword"), std::string::npos);
}

TEST_F(RunnerFixture, PauseResumeAndQuitRunTheLifecycle) {
  inWidgetScene();
  EXPECT_EQ(run("pause\nresume\nquit\nset-pref int After 1\n"), 0) << err.str();
  // Pause and resume, then the quit path pauses once more.
  EXPECT_EQ(seen.pauses, 2);
  EXPECT_EQ(seen.resumes, 1);
  // Lines after quit are not run, yet the script still returns 0.
  EXPECT_FALSE(store.hasKey("After"));
  EXPECT_FALSE(game.engine().running());
}

TEST_F(RunnerFixture, DriveHoldsTheAxesAndAutopilotNeedsAHook) {
  // With no autopilot operation in the scene, the command prints a notice and the run still
  // succeeds.
  EXPECT_EQ(run("drive 1 -0.5 0 0.25\nautopilot on\n"), 0) << err.str();
  engine::Input& in = game.engine().input();
  // The drive numbers go to Vertical, Horizontal, Handbrake and Brake in that order. The values
  // are exact in binary, so plain equality is enough.
  EXPECT_EQ(in.getAxis("Vertical"), 1);
  EXPECT_EQ(in.getAxis("Horizontal"), -0.5f);
  EXPECT_EQ(in.getAxis("Handbrake"), 0);
  EXPECT_EQ(in.getAxis("Brake"), 0.25f);
  EXPECT_NE(out.str().find("no autopilot"), std::string::npos);

  store::MemoryStore st;
  scenes::SceneCatalog scenes = scenes::gameScenes();
  // The local variable shares its name with the namespace; a name before :: is looked up without
  // regard to variables, so both uses compile.
  scenes.add(0, scenes::buildPlaceholderGarage);
  Game g(st, std::move(scenes));
  g.start();
  std::vector<bool> calls;
  // Registered on the live scene, so start must have loaded one first.
  g.engine().scene()->registry().addOperation(engine::kAutopilotOperation,
                                              [&](const Args& a) { calls.push_back(a.boolAt(0)); });
  std::ostringstream o2, e2;
  ScriptRunner r(g, o2, e2);
  EXPECT_EQ(r.runText("autopilot on\nautopilot off\n"), 0);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(RunnerFixture, ListsRegisteredNamesByPrefix) {
  // The prefix narrows the list: Placeholder.S leaves out Placeholder.Title. fields without a
  // prefix lists every field, here a single one.
  EXPECT_EQ(run("names Placeholder.S\nops Placeholder.R\nfields\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "Placeholder.StartButton\nPlaceholder.Reload\nPlaceholder.presses\n");
}

TEST_F(RunnerFixture, StopCheckEndsTheRunThroughTheQuitPath) {
  int polls = 0;
  // Answers true from the fourth poll on.
  runner.setStopCheck([&] { return ++polls > 3; });
  EXPECT_EQ(run("frames 100\nset-pref int After 1\n"), 0);
  // Just an upper bound, so the test does not depend on how often the runner polls within a frame.
  EXPECT_LT(game.engine().time().frameCount, 100);
  EXPECT_FALSE(store.hasKey("After"));
  EXPECT_FALSE(game.engine().running());
}

}  // namespace
}  // namespace cs::app
