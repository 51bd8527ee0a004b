/*
 * Builds the widget tree of a race under a single canvas and wires it to the objects that run the
 * race. The Ui helper makes scene objects with a rectangle and, on top of that, panels, texts and
 * buttons; buildRaceScreen uses it group by group and stores the resulting pointers in the level
 * manager, the drift scorer and the rule components it adds to the canvas. Control comes back
 * through button callbacks, which call those objects or set the engine's time scale. The callbacks
 * hold references, so the level manager and the engine's clock have to outlive the buttons.
 */
#include "scenes/race/race_screen.h"

#include <functional>
#include <string>

#include "camera/race_chase_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/race_hud.h"

namespace cs::scenes::race {

namespace {

using engine::SceneObject;
using engine::TextAlign;

constexpr Color kPanel{0.04f, 0.05f, 0.07f, 0.85f};
constexpr Color kButton{0.17f, 0.19f, 0.24f, 1};
constexpr Color kAccent{1.0f, 0.52f, 0.08f, 1};
constexpr Color kGood{0.16f, 0.62f, 0.3f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr Color kPink{0.95f, 0.2f, 0.55f, 1};

// The making helpers stack: panel and text start from box, and button starts from panel. The
// objects belong to the scene, so the references handed back stay good after this helper is gone.
class Ui {
 public:
  explicit Ui(engine::Scene& scene) : scene_(scene) {}

  SceneObject& box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                   Vec2 size) const {
    SceneObject& o = scene_.create(name, parent);
    o.addComponent<engine::UiRect>().place(anchor, offset, size);
    return o;
  }
  SceneObject& panel(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                     Vec2 size, Color color = kPanel, float corner = 14) const {
    SceneObject& o = box(name, parent, anchor, offset, size);
    auto& p = o.addComponent<engine::RectPanel>();
    p.color = color;
    p.cornerRadius = corner;
    return o;
  }
  engine::Text& text(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                     Vec2 size, const std::string& content, float fontSize = 36,
                     Color color = Color::white(),
                     TextAlign align = TextAlign::MiddleCenter) const {
    SceneObject& o = box(name, parent, anchor, offset, size);
    auto& t = o.addComponent<engine::Text>(content);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    return t;
  }
  // `binding` is the name stored beside the callback, and buttons may share one, as both restart
  // buttons do. The label is a child stretched over the panel, so it follows the button's size.
  SceneObject& button(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                      Vec2 size, const std::string& label, std::string binding,
                      std::function<void()> fn, Color color = kButton) const {
    SceneObject& o = panel(name, parent, anchor, offset, size, color, 12);
    o.addComponent<engine::Button>().addBinding(std::move(binding), std::move(fn));
    SceneObject& l = scene_.create("Label", &o);
    l.addComponent<engine::UiRect>().stretch();
    l.addComponent<engine::Text>(label).fontSize = 32;
    return o;
  }
  // Registers the object under a name of its own. The names passed to create() repeat, "Label" for
  // one, so a lookup by them would be ambiguous.
  void name(const std::string& n, SceneObject& o) const { scene_.registry().addObject(n, o); }

 private:
  engine::Scene& scene_;
};

// Anchors are fractions of the parent with y counted downwards, so widgets hung from the right or
// bottom edge take negative offsets to move inwards.
constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCenter{0.5f, 0.5f},
    kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// The on-screen pedals and arrows are pressed, not held, by a click: each press holds its
// control for a moment.
class TouchHold : public engine::Component {
 public:
  vehicle::MobileControls* controls = nullptr;
  // Seconds each control stays pressed; zero means released. A button writes kHold here, so a
  // second press restarts the time instead of adding to it.
  float gas = 0, brake = 0, left = 0, right = 0, handbrake = 0;
  static constexpr float kHold = 0.35f;
  void onFrame() override {
    if (!controls) return;
    // Unscaled time, so a press lasts as long with the time scale at 0 or 6 as it does at 1.
    float dt = scene().engine().time().unscaledDeltaTime;
    // Counts down and then sets the flag from what is left. With 0.35 s and frames of 0.1 s the
    // timer reads 0.25, 0.15, 0.05 and 0, so the flag is up for three frames. The flag is written
    // on each frame, down as well as up, which overrides whatever else sets it.
    auto tick = [dt](float& t, bool& flag) {
      t = t > dt ? t - dt : 0;
      flag = t > 0;
    };
    tick(gas, controls->gas);
    tick(brake, controls->brake);
    tick(left, controls->left);
    tick(right, controls->right);
    tick(handbrake, controls->handbrake);
  }
};

}  // namespace

// The pointers returned and stored here belong to the scene's objects and are not to be deleted.
// `chase` may be null, which leaves out the camera button and its registered name. `sceneNumber`
// is copied into the restart callbacks because the parameter is gone by the time they run.
RaceScreen buildRaceScreen(engine::Scene& scene, LevelManager& L, DriftScore& D, ZVK_Camera* chase,
                           int sceneNumber, const std::string& courseName) {
  Ui ui(scene);
  RaceScreen screen;
  SceneObject& canvas = scene.create("RaceCanvas");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::UiRect>().stretch();
  screen.canvas = &canvas;
  engine::Time& time = scene.engine().time();

  // Everything of the drive that makes way for the replay and the drone.
  SceneObject& hud = ui.box("HudRoot", &canvas, kCenter, {}, {1920, 1080});
  // Stretched over the canvas after being placed, so children anchored to an edge or a corner of
  // this group stay at that edge of the screen.
  hud.getComponent<engine::UiRect>()->stretch();
  // The race's buttons, put away for the replay.
  SceneObject& buttons = ui.box("RaceButtons", &canvas, kCenter, {}, {1920, 1080});
  buttons.getComponent<engine::UiRect>()->stretch();

  // Start lights: the lamps in their housing, the course and "GET READY" under them.
  SceneObject& housing = ui.panel("StartLights", &canvas, kTop, {0, 165}, {500, 170},
                                  {0.03f, 0.03f, 0.04f, 0.92f}, 22);
  auto& lights = canvas.addComponent<StartLights>();
  lights.level = &L;
  lights.housing = &housing;
  // Lamps sit at x = -150, 0 and 150 and are stored left to right. A corner radius of 60 on a 120
  // square turns each panel into a disc.
  for (int i = 0; i < 3; ++i) {
    SceneObject& lamp = ui.panel("Lamp" + std::to_string(i), &housing, kCenter,
                                 {float(i - 1) * 150, 0}, {120, 120}, {0.2f, 0.05f, 0.05f, 1}, 60);
    lights.lamps.push_back(lamp.getComponent<engine::RectPanel>());
  }
  SceneObject& start = ui.panel("Start_Panel", &canvas, kTop, {0, 350}, {760, 120});
  ui.name("Race.CourseName",
          ui.text("CourseName", &start, kTop, {0, 14}, {740, 50}, courseName, 34, Color::white())
              .object());
  ui.name("Race.StartLights", housing);
  ui.text("StartText", &start, kBottom, {0, -12}, {740, 44}, "GET READY", 32, kGold);
  L.Start_Panel = &start;

  // Timer.
  SceneObject& timeBox = ui.panel("Time_Text", &canvas, kTop, {0, 60}, {360, 90});
  L.TimerText = &ui.text("TimerText", &timeBox, kCenter, {}, {340, 80}, "0:00.000", 52);
  timeBox.setActive(false);
  L.Time_Text = &timeBox;

  // Drift panel, top left: the banked score, the bar, the pending drift and the angle badge.
  SceneObject& drift = ui.box("DriftPanel", &hud, kTopLeft, {40, 40}, {700, 260});
  // Pivot at the top left corner, so the offset gives that corner's place. The score backing below
  // uses the same rule: 40 - 18 puts its left edge 22 from the screen's.
  drift.getComponent<engine::UiRect>()->pivot = {0, 0};
  // A dim backing keeps the score and its small lines legible over a bright sky, down to a
  // phone's window.
  ui.panel("ScoreBack", &drift, kTopLeft, {-18, -14}, {580, 184}, {0.03f, 0.03f, 0.05f, 0.45f}, 16)
      .getComponent<engine::UiRect>()
      ->pivot = {0, 0};
  ui.text("ScoreLabel", &drift, kTopLeft, {0, -4}, {300, 32}, "SCORE", 30, {0.75f, 0.78f, 0.85f, 1},
          TextAlign::MiddleLeft)
      .object()
      .getComponent<engine::UiRect>()
      ->pivot = {0, 0};
  D.DriftScoreText = &ui.text("DriftScoreText", &drift, kTopLeft, {0, 28}, {700, 64}, "0 Score", 56,
                              Color::white(), TextAlign::MiddleLeft);
  D.DriftScoreText->bold = true;
  D.DriftScoreText->object().getComponent<engine::UiRect>()->pivot = {0, 0};
  SceneObject& barBack =
      ui.panel("DriftBarBack", &drift, kTopLeft, {0, 100}, {520, 12}, {0.1f, 0.1f, 0.12f, 0.7f}, 6);
  barBack.getComponent<engine::UiRect>()->pivot = {0, 0};
  // Starts with no width and has its pivot on the left edge, so giving it a width through `D.rt`
  // makes it grow to the right from the start of its backing.
  SceneObject& bar = ui.box("DriftBar", &barBack, kLeft, {0, 0}, {0, 12});
  bar.getComponent<engine::UiRect>()->pivot = {0, 0.5f};
  auto& barImage = bar.addComponent<engine::Image>();
  barImage.color = kAccent;
  D.DriftImg = &barImage;
  D.rt = bar.getComponent<engine::UiRect>();
  SceneObject& pending = ui.box("textd", &drift, kTopLeft, {0, 122}, {700, 40});
  pending.getComponent<engine::UiRect>()->pivot = {0, 0};
  D.textmsh =
      &ui.text("textmsh", &pending, kCenter, {}, {700, 40}, "", 34, kGold, TextAlign::MiddleLeft);
  pending.setActive(false);
  D.textd = &pending;
  // The angle badge stands in the middle of the screen, under the drift in progress.
  SceneObject& great = ui.panel("GreatAngl", &drift, kTopLeft, {750, 305}, {340, 54}, kPink, 10);
  ui.text("GreatText", &great, kCenter, {}, {340, 54}, "GREAT ANGLE!", 34).bold = true;
  great.setActive(false);
  D.GreatAngl = &great;
  drift.setActive(false);
  L.DriftPanel = &drift;

  // The drift in progress, in the middle: its points, angle and multiplier over the combo timer.
  auto& hudRules = canvas.addComponent<RaceHud>();
  hudRules.level = &L;
  hudRules.drift = &D;
  hudRules.root = &hud;
  SceneObject& centre =
      ui.panel("DriftCentre", &hud, kTop, {0, 165}, {640, 170}, {0.03f, 0.03f, 0.05f, 0.55f}, 18);
  hudRules.driftGroup = &centre;
  hudRules.driftPoints = &ui.text("DriftPoints", &centre, kTop, {0, 8}, {620, 90}, "0", 84, kGold);
  hudRules.driftPoints->bold = true;
  hudRules.driftAngle = &ui.text("DriftAngle", &centre, kTopLeft, {40, 104}, {220, 44}, "", 38,
                                 Color::white(), TextAlign::MiddleLeft);
  hudRules.driftMultiplier = &ui.text("DriftMultiplier", &centre, kTopRight, {-40, 104}, {220, 44},
                                      "x1.0", 38, kAccent, TextAlign::MiddleRight);
  SceneObject& comboBack =
      ui.panel("ComboBack", &centre, kBottom, {0, -14}, {600, 10}, {0.1f, 0.1f, 0.12f, 0.8f}, 5);
  // Starts at full width with the pivot on its left edge, so it runs out towards the left.
  // comboBarWidth below repeats that full width and has to stay equal to the 600 of ComboBack and
  // ComboBar.
  SceneObject& combo = ui.panel("ComboBar", &comboBack, kLeft, {}, {600, 10}, kGold, 5);
  combo.getComponent<engine::UiRect>()->pivot = {0, 0.5f};
  hudRules.comboBar = combo.getComponent<engine::UiRect>();
  hudRules.comboBarWidth = 600;
  centre.setActive(false);
  hudRules.popup = &ui.text("DriftPopup", &hud, kTop, {0, 405}, {1000, 70}, "", 52, kPink);
  hudRules.popup->bold = true;
  hudRules.popup->object().setActive(false);
  ui.name("Race.Hud", hud);
  ui.name("Race.Hud.DriftCentre", centre);
  ui.name("Race.Hud.DriftPoints", hudRules.driftPoints->object());
  ui.name("Race.Hud.DriftAngle", hudRules.driftAngle->object());
  ui.name("Race.Hud.DriftMultiplier", hudRules.driftMultiplier->object());
  ui.name("Race.Hud.Popup", hudRules.popup->object());

  // The speedometer, bottom middle: revolutions over the speed and the gear.
  SceneObject& gauge =
      ui.panel("Speedometer", &hud, kBottom, {0, -30}, {470, 170}, {0.03f, 0.03f, 0.05f, 0.7f}, 18);
  hudRules.gauge = &gauge;
  SceneObject& revBack =
      ui.panel("RevBack", &gauge, kTopLeft, {25, 22}, {420, 16}, {0.12f, 0.12f, 0.14f, 1}, 6);
  revBack.getComponent<engine::UiRect>()->pivot = {0, 0};
  // Empty at the start, unlike the combo bar. rpmBarWidth repeats the 420 of RevBack; change one
  // and the other must follow, or the fill no longer fits its backing.
  SceneObject& revs = ui.panel("RevBar", &revBack, kLeft, {}, {0, 16}, kAccent, 6);
  revs.getComponent<engine::UiRect>()->pivot = {0, 0.5f};
  hudRules.rpmBar = revs.getComponent<engine::UiRect>();
  hudRules.rpmFill = revs.getComponent<engine::RectPanel>();
  hudRules.rpmBarWidth = 420;
  hudRules.speed = &ui.text("Speed", &gauge, kTopLeft, {30, 48}, {240, 100}, "0", 88,
                            Color::white(), TextAlign::MiddleRight);
  hudRules.speed->bold = true;
  ui.name("Race.Speed", hudRules.speed->object());
  ui.text("SpeedUnit", &gauge, kTopLeft, {278, 96}, {110, 40}, "KM/H", 28, {0.75f, 0.78f, 0.85f, 1},
          TextAlign::MiddleLeft);
  SceneObject& gearBox =
      ui.panel("GearBox", &gauge, kTopRight, {-25, 50}, {92, 100}, {0.1f, 0.1f, 0.13f, 1}, 12);
  hudRules.gear = &ui.text("Gear", &gearBox, kCenter, {}, {92, 100}, "N", 72, kAccent);
  hudRules.gear->bold = true;
  ui.name("Race.Hud.Speed", hudRules.speed->object());
  ui.name("Race.Hud.Gear", hudRules.gear->object());

  // Wall-kiss popups: the distance while kissing, then the points.
  SceneObject& kiss = ui.panel("KissText", &canvas, kTop, {-520, 200}, {360, 80}, kPink, 12);
  D.KissTheWallText = &ui.text("KissTheWallText", &kiss, kCenter, {}, {360, 80}, "0CM", 48);
  kiss.setActive(false);
  D.KissText = &kiss;
  SceneObject& kissScore =
      ui.panel("KissScoreOBJ", &canvas, kTop, {560, 200}, {560, 80}, kPanel, 12);
  D.KissScoreText = &ui.text("KissScoreText", &kissScore, kCenter, {}, {560, 80}, "", 40, kPink);
  kissScore.setActive(false);
  D.KissScoreOBJ = &kissScore;

  // The finish banner.
  L.FinishText =
      &ui.text("FinishText", &canvas, kCenter, {0, -60}, {1200, 160}, "FINISH!", 120, kGold);
  L.FinishText->bold = true;
  L.FinishText->object().setActive(false);

  // Results.
  SceneObject& results = ui.panel("ResultsPanel", &canvas, kCenter, {0, 0}, {900, 760});
  engine::Text& title =
      ui.text("ResultsTitle", &results, kTop, {0, 50}, {820, 70}, courseName, 46, kGold);
  title.bold = true;
  ui.name("Race.Results.Title", title.object());
  // `y` is the distance from the top of the panel to the line, which is 56 high. The texts start
  // empty and are reached later through the pointers kept in `L`.
  auto line = [&](const std::string& n, float y, float size = 40, Color c = Color::white()) {
    return &ui.text(n, &results, kTop, {0, y}, {820, 56}, "", size, c);
  };
  // The last line ends above the replay controls.
  L.scoretext = line("scoretext", 125, 52);
  L.CoinsText = line("CoinsText", 190, 48, kGold);
  L.ExpText = line("ExpText", 245, 40);
  L.Kissmax_Text = line("Kissmax_Text", 298, 34);
  L.Checkpoint_Text = line("Checkpoint_Text", 343, 34);
  L.TopSpdtxt = line("TopSpdtxt", 388, 34);
  // This line ends at 433 + 56 = 489. WATCH REPLAY starts at 760 - 185 - 80 = 495, so another
  // line, or a lower one, needs a taller panel or a moved button.
  L.DriftAngleMax_Text = line("DriftAngleMax_Text", 433, 34);
  SceneObject& badge = ui.panel("NewIcon", &results, kTopRight, {-30, -30}, {200, 60}, kPink, 10);
  ui.text("NewText", &badge, kCenter, {}, {200, 60}, "NEW BEST!", 30);
  badge.setActive(false);
  L.NewIcon = &badge;
  SceneObject& toGarage = ui.button(
      "GarageButton", &results, kBottom, {-220, -60}, {380, 90}, "GARAGE",
      "LevelManager.FinishToMenu", [&L] { L.FinishToMenu(); }, kGood);
  SceneObject& again =
      ui.button("RestartButton", &results, kBottom, {220, -60}, {380, 90}, "RACE AGAIN",
                "LevelManager.RestartLevel", [&L, sceneNumber] { L.RestartLevel(sceneNumber); });
  // A watched advert doubles the coins of these results.
  SceneObject& doubleCoins = ui.button(
      "DoubleCoins", &results, kTopRight, {-30, 192}, {190, 70}, "x2 AD",
      "LevelManager.ShowAd(rewardedVideo)", [&L] { L.ShowAd("rewardedVideo"); }, kGold);
  ui.name("Race.Results.DoubleCoins", doubleCoins);
  // Racing again after a plain advert: the run is stored as RACE AGAIN stores it.
  SceneObject& adRetry =
      ui.button("AdRetry", &results, kTopRight, {-30, 272}, {190, 70}, "AD RETRY",
                "LevelManager.ShowAd(video)", [&L] { L.ShowAd("video"); });
  ui.name("Race.Results.AdRetry", adRetry);
  ui.name("Race.Results.Garage", toGarage);
  ui.name("Race.Results.Restart", again);
  // The replay: the results fold away for it, its own controls stay at the bottom.
  SceneObject& replay = ui.panel("ReplayControls", &canvas, kBottom, {0, -50}, {1200, 110},
                                 {0.03f, 0.03f, 0.05f, 0.75f}, 16);
  ui.text("ReplayLabel", &replay, kLeft, {30, 0}, {180, 60}, "REPLAY", 30, kGold);
  // Label and time scale of each replay button; `names` runs in the same order, so both arrays
  // change together. A scale of 0 freezes the replay, 6 is the fastest.
  const std::pair<const char*, float> speeds[] = {{"II", 0}, {">", 1}, {">>", 2}, {">>>", 6}};
  const char* names[] = {"Stop", "Play", "Fast", "Fastest"};
  // x = -280, -110, 60 and 230: with buttons 150 wide that leaves gaps of 20, and the row ends at
  // 305, short of RESULTS, which begins 350 from the centre.
  for (int i = 0; i < 4; ++i) {
    // `scale` is copied into the callback, as the loop variable is gone when the button is
    // pressed; `time` is taken by reference because the engine's own clock has to change.
    float scale = speeds[i].second;
    SceneObject& b =
        ui.button(std::string("Replay") + names[i], &replay, kCenter, {float(i) * 170 - 280, 0},
                  {150, 80}, speeds[i].first, std::string("ReplayControls.") + names[i],
                  [&time, scale] { time.timeScale = scale; });
    ui.name(std::string("Race.Replay.") + names[i], b);
  }
  screen.replayControls = &replay;
  auto& replayRules = canvas.addComponent<ReplayScreen>();
  replayRules.level = &L;
  replayRules.bar = &replay;
  ReplayScreen* rr = &replayRules;
  SceneObject& unfold = ui.button(
      "ShowResults", &replay, kRight, {-30, 0}, {220, 80}, "RESULTS", "ReplayScreen.Unfold",
      [rr] { rr->Unfold(); }, kGood);
  ui.name("Race.Replay.Results", unfold);
  replayRules.unfold = &unfold;
  SceneObject& fold = ui.button("WatchReplay", &results, kBottom, {0, -185}, {440, 80},
                                "WATCH REPLAY", "ReplayScreen.Fold", [rr] { rr->Fold(); });
  ui.name("Race.Results.Fold", fold);
  replayRules.fold = &fold;
  replay.setActive(false);
  unfold.setActive(false);
  results.setActive(false);
  L.ResultsPanel = &results;

  // Pause menu.
  SceneObject& pauseMenu = ui.panel("PauseMenu", &canvas, kCenter, {0, 0}, {640, 560});
  ui.text("PauseTitle", &pauseMenu, kTop, {0, 60}, {600, 70}, "PAUSED", 56, kGold);
  SceneObject* pm = &pauseMenu;
  // The level manager is not given the pause menu here, so the buttons show and hide it
  // themselves: RESUME hides it before the game goes on, the pause button shows it before the game
  // stops.
  SceneObject& resume = ui.button(
      "Resume", &pauseMenu, kTop, {0, 190}, {460, 96}, "RESUME", "LevelManager.ResumeGame",
      [&L, pm] {
        pm->setActive(false);
        L.ResumeGame();
      },
      kGood);
  SceneObject& restart =
      ui.button("Restart", &pauseMenu, kTop, {0, 310}, {460, 96}, "RESTART",
                "LevelManager.RestartLevel", [&L, sceneNumber] { L.RestartLevel(sceneNumber); });
  SceneObject& garage = ui.button("Garage", &pauseMenu, kTop, {0, 430}, {460, 96}, "GARAGE",
                                  "LevelManager.ToMenu", [&L] { L.ToMenu(); });
  pauseMenu.setActive(false);
  screen.pauseMenu = &pauseMenu;
  SceneObject& pause = ui.button("PauseButton", &buttons, kTopRight, {-80, 70}, {110, 100}, "II",
                                 "LevelManager.PauseGame", [&L, pm] {
                                   pm->setActive(true);
                                   L.PauseGame();
                                 });
  ui.name("Race.PauseButton", pause);
  ui.name("Race.Buttons", buttons);
  hudRules.raceButtons.push_back(&buttons);
  ui.name("Race.PauseMenu", pauseMenu);
  ui.name("Race.PauseMenu.Resume", resume);
  ui.name("Race.PauseMenu.Restart", restart);
  ui.name("Race.PauseMenu.Garage", garage);
  SceneObject& respawn = ui.button("RespawnButton", &buttons, kTopRight, {-210, 70}, {130, 100},
                                   "RESET", "LevelManager.Respawn", [&L] { L.Respawn(); });
  ui.name("Race.RespawnButton", respawn);
  if (chase) {
    SceneObject& cam =
        ui.panel("ChangeCamera", &buttons, kTopRight, {-360, 70}, {150, 100}, kButton, 12);
    // Built by hand and not with ui.button, because bindChangeCameraButton attaches the callback;
    // a button from the helper would already carry one. The label repeats what the helper does.
    auto& b = cam.addComponent<engine::Button>();
    bindChangeCameraButton(b, *chase);
    SceneObject& l = scene.create("Label", &cam);
    l.addComponent<engine::UiRect>().stretch();
    l.addComponent<engine::Text>("CAM").fontSize = 32;
    ui.name("Race.ChangeCamera", cam);
  }

  // The on-screen controls: pedals on the right, arrows and the handbrake on the left.
  SceneObject& controls = ui.box("ControllerBtns", &canvas, kCenter, {}, {1920, 1080});
  controls.getComponent<engine::UiRect>()->stretch();
  // TouchHold writes this component's flags; the buttons below touch TouchHold's timers and leave
  // the flags alone.
  auto& touch = controls.addComponent<vehicle::MobileControls>();
  auto& hold = controls.addComponent<TouchHold>();
  hold.controls = &touch;
  // One row for each pad. `timer` points to the TouchHold field the pad refills, so a new control
  // needs a field there, a tick() in onFrame and a row here.
  struct Pad {
    const char* name;
    const char* label;
    Vec2 anchor;
    Vec2 offset;
    float TouchHold::*timer;
  };
  const Pad pads[] = {{"Gas", "GAS", kBottomRight, {-130, -170}, &TouchHold::gas},
                      {"Brake", "BRAKE", kBottomRight, {-330, -130}, &TouchHold::brake},
                      {"Left", "<", kBottomLeft, {120, -130}, &TouchHold::left},
                      {"Right", ">", kBottomLeft, {320, -130}, &TouchHold::right},
                      {"Handbrake", "HB", kBottomRight, {-130, -360}, &TouchHold::handbrake}};
  for (const Pad& p : pads) {
    // Copied out of the row, since `pads` is a local array and the callback outlives it; `hold`
    // refers to the component itself, which stays.
    auto timer = p.timer;
    SceneObject& b = ui.button(p.name, &controls, p.anchor, p.offset, {170, 150}, p.label,
                               std::string("MobileControls.") + p.name,
                               [&hold, timer] { hold.*timer = TouchHold::kHold; });
    ui.name(std::string("Race.Controls.") + p.name, b);
  }
  L.ControllerBtns = &controls;

  // Manual gears.
  SceneObject& gears = ui.box("Gears_Panel", &canvas, kRight, {-90, 0}, {140, 300});
  SceneObject& up =
      ui.button("GearUp", &gears, kTop, {0, 70}, {130, 130}, "+", "LevelManager.GearUp", [&L] {
        // Asks for the car on each press and accepts null, so a press without a car does nothing
        // and no pointer to an earlier car is kept.
        if (auto* c = L.carScript()) c->gearUp();
      });
  SceneObject& down = ui.button("GearDown", &gears, kBottom, {0, -70}, {130, 130}, "-",
                                "LevelManager.GearDown", [&L] {
                                  if (auto* c = L.carScript()) c->gearDown();
                                });
  ui.name("Race.Gears.Up", up);
  ui.name("Race.Gears.Down", down);
  gears.setActive(false);
  L.Gears_Panel = &gears;
  screen.hud = &hudRules;
  return screen;
}

}  // namespace cs::scenes::race
