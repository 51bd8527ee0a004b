// The race setup panel: mode, difficulty, time limit, level time, map with its best score,
// avatar, bitcoin exchange, the advert button and the version.

#include <algorithm>
#include <cmath>
#include <memory>

#include "options/menu_settings.h"
#include "options/options_automation.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"
#include "race/level_type.h"
#include "race/tandem_run.h"
#include "scenes/garage/options/options_panels.h"
#include "scenes/models/car_textures.h"
#include "scenes/race/ghost_setup.h"
#include "scenes/race/track_layout.h"

namespace cs::scenes::garage::options {
namespace {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;
using Row = std::shared_ptr<std::vector<SceneObject*>>;

// The index is the mode number handed around by the chooser. The first three indexes go straight
// to SetLevelType as level types, so their order must not change.
constexpr const char* kModes[] = {"TRAINING", "TIME ATTACK", "KNOCKER", "TANDEM"};
// Must stay the position of TANDEM in kModes. It is a choice on the panel only, since no level
// type has this number here.
constexpr int kTandemMode = 3;
constexpr const char* kSkies[] = {"DAY", "EVENING", "NIGHT"};
constexpr int kMaps = 4;
constexpr int kAvatars = 4;
// Each amount becomes one button, and also its price, its label and its automation name, so the
// amounts must differ from each other.
constexpr int kExchange[] = {1, 5, 10};

// The map cards carry the names of the chosen level's courses, read each time the panel opens:
// the level START would load, not the one stored from an earlier visit to the garage.
class CourseNames : public engine::Component {
 public:
  // buildRaceSetupPanel fills these fields after adding the component. Until then a null menu
  // counts as level 0 and the empty card list leaves onEnable nothing to do.
  Menu_Settings* settings = nullptr;
  const Menu* menu = nullptr;
  // In course order: the position of a card is the course number given to courseLayout.
  std::vector<SceneObject*> cards;
  void onEnable() override {
    const int level = menu ? menu->levelnumber : 0;
    // Not clamped here. A stored number outside the cards matches none of them, so the big map
    // name is simply left as it was.
    int stored = scene().engine().store().getInt(keys::MapNum);
    for (size_t i = 0; i < cards.size(); ++i) {
      SceneObject* label = cards[i]->find("Label");
      auto* t = label ? label->getComponent<engine::Text>() : nullptr;
      if (!t) continue;
      // The new name goes into the card before the label is passed to ShowMapName below, so the
      // label already carries the chosen level's course by then.
      t->text = race::courseLayout(level, static_cast<int>(i)).name;
      if (static_cast<int>(i) == stored && settings) settings->ShowMapName(label);
    }
  }
};

// A round face with a body, in the avatar's colour.
engine::TextureHandle avatarTexture(engine::TextureRegistry& t, int i) {
  // Indexed without a check, so i must lie in 0 to kAvatars - 1, and a further avatar needs a
  // further tone.
  const Color tones[kAvatars] = {{0.95f, 0.45f, 0.1f, 1},
                                 {0.2f, 0.55f, 0.95f, 1},
                                 {0.2f, 0.75f, 0.35f, 1},
                                 {0.85f, 0.25f, 0.6f, 1}};
  Color tone = tones[i];
  // The index in the texture name keeps the four faces apart. The tone is captured by value, so
  // the painter does not depend on this function's locals.
  return models::paintTexture(t, 64, 64, "Avatar." + std::to_string(i), [tone](float u, float v) {
    // Moves the 0 to 1 texture coordinates to -1 to 1, with the origin in the middle of the
    // picture.
    float x = u * 2 - 1, y = v * 2 - 1;
    if (x * x + (y + 0.25f) * (y + 0.25f) < 0.16f) return Color{0.96f, 0.85f, 0.72f, 1};
    // Tested before the backing disc, so the disc does not clip the shoulders: at y = 1 they reach
    // about 0.73 to each side, where the disc has already narrowed to a point.
    if (y > 0.35f && x * x + (y - 1.1f) * (y - 1.1f) < 0.55f) return tone;
    return x * x + y * y < 1 ? Color{0.12f, 0.13f, 0.16f, 1} : Color::clear();
  });
}

// One chooser row: buttons in a line that mark the last one pressed.
Row choiceRow(const UiBuilder& ui, SceneObject& panel, const std::string& prefix, Vec2 at,
              Vec2 size, float gap, const std::vector<std::string>& labels,
              const std::function<void(int)>& choose, int chosen) {
  // Shared because the click handlers outlive this function, and each of them needs the whole row
  // to move the mark from one button to another.
  auto row = std::make_shared<std::vector<SceneObject*>>();
  for (size_t i = 0; i < labels.size(); ++i) {
    // Each button starts one width and one gap after the last. The mode row, with x 40, width 178
    // and gap 8, puts its buttons at 40, 226, 412 and 598.
    SceneObject& b =
        ui.button(prefix + "." + std::to_string(i), &panel, kTopLeft,
                  {at.x + float(i) * (size.x + gap), at.y}, size, labels[i], theme::kButton, 30);
    row->push_back(&b);
    ui.name(prefix + "." + std::to_string(i), b);
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    // The choice is applied first and the mark moves after it. The index is captured by value, so
    // each button keeps its own.
    UiBuilder::onClick(*(*row)[i], prefix + " " + std::to_string(i), [row, choose, i] {
      choose(int(i));
      markChoice(*row, int(i));
    });
  }
  // Only marks the starting choice. choose is not called, so building the row stores nothing.
  markChoice(*row, chosen);
  return row;
}

// "<" value ">" for a stepped value.
SceneObject& stepper(const UiBuilder& ui, SceneObject& panel, const std::string& prefix, Vec2 at,
                     const std::string& start, const std::function<void()>& minus,
                     const std::function<void()>& plus) {
  // The three parts take 480 units in all: minus at 0 to 80, the value at 90 to 390 and plus at
  // 400 to 480, counted from at.x.
  SceneObject& down =
      ui.button(prefix + ".minus", &panel, kTopLeft, at, {80, 80}, "<", theme::kButton, 44);
  SceneObject& value =
      ui.text(prefix + ".value", &panel, kTopLeft, {at.x + 90, at.y}, {300, 80}, start, 40);
  SceneObject& up = ui.button(prefix + ".plus", &panel, kTopLeft, {at.x + 400, at.y}, {80, 80}, ">",
                              theme::kButton, 44);
  UiBuilder::onClick(down, prefix + " down", minus);
  UiBuilder::onClick(up, prefix + " up", plus);
  ui.name(prefix + ".minus", down);
  ui.name(prefix + ".plus", up);
  // The caller keeps this text object so that the value can be rewritten later; the stepper itself
  // holds no number and only shows the start text.
  return value;
}

}  // namespace

// Builds the widgets and wires them to one Menu_Settings, whose pointers to texts and images are
// filled in along the way. The click handlers keep references to that component and to the
// preference store, so both must live as long as the panel.
void buildRaceSetupPanel(const UiBuilder& ui, SceneObject& canvas, Menu& menu,
                         engine::MaterialPtr showroomMaterial, bool dev, OptionsScreens& out) {
  engine::Scene& scene = ui.scene();
  store::PreferenceStore& store = scene.engine().store();
  // The component sits on a scene object of its own, not on the panel, so showing or hiding the
  // panel does not switch it.
  SceneObject& holder = scene.create("Menu_Settings");
  Menu_Settings& ms = holder.addComponent<Menu_Settings>();
  ms.MainMenu_Script = &menu;
  ms.AIgtMat = std::move(showroomMaterial);
  out.menuSettings = &ms;

  SceneObject& p = titledPanel(ui, canvas, "RaceSetupPanel", {1560, 880}, "RACE SETUP", "setup");
  out.raceSetupPanel = &p;

  // Left: how the race runs.
  sectionLabel(ui, p, "ModeLabel", {40, 110}, "MODE");
  // The tandem battle is the time attack with an AI car to follow, then to lead.
  const bool tandem = store.getInt(cs::race::kTandemKey) == 1 &&
                      store.getInt(keys::LvlType) == static_cast<int>(LevelType::TimeAttack);
  // Tandem and time attack share a level type, and the stored tandem flag tells them apart. Any
  // other stored level type is clamped to 0 to 2, so a stray 7 would mark KNOCKER instead of
  // pointing past the modes.
  choiceRow(
      ui, p, "setup.mode", {40, 160}, {178, 80}, 8, {kModes, kModes + 4},
      [&ms, &store](int i) {
        const bool battle = i == kTandemMode;
        ms.SetLevelType(battle ? static_cast<int>(LevelType::TimeAttack) : i);
        // Written on every choice, not just for TANDEM. If the flag were left at 1, a later TIME
        // ATTACK would be marked as TANDEM when the panel is built again.
        store.setInt(cs::race::kTandemKey, battle ? 1 : 0);
      },
      tandem ? kTandemMode : std::clamp(store.getInt(keys::LvlType), 0, 2));

  sectionLabel(ui, p, "DifficultyLabel", {40, 270}, "DIFFICULTY");
  // EASY is only the text shown until the value is written. Both buttons call Menu_Settings
  // without a value, so the stepping and its limits belong there.
  ms.DifficultText = &stepper(
      ui, p, "setup.difficulty", {40, 320}, "EASY", [&ms] { ms.MinusDifficult(); },
      [&ms] { ms.PlusDifficult(); });

  sectionLabel(ui, p, "TimeLabel", {40, 430}, "TIME LIMIT, SECONDS");
  ms.TimeText = &stepper(
      ui, p, "setup.time", {40, 480}, "60", [&ms] { ms.MinusTime(); }, [&ms] { ms.PlusTime(); });

  // The stored level time is cleared on every start, and the race then uses the day sky.
  sectionLabel(ui, p, "SkyLabel", {40, 590}, "LEVEL TIME");
  choiceRow(
      ui, p, "setup.sky", {40, 640}, {230, 80}, 10, {kSkies, kSkies + 3},
      [&ms](int i) { ms.SetLevelTime(i); }, 0);

  SceneObject& advert = ui.button("AdvertButton", &p, kTopLeft, {40, 760}, {470, 90},
                                  "WATCH AD  +$1000", theme::kGood, 32);
  UiBuilder::onClick(advert, "Menu_Settings.ShowAd(rewardedVideo)",
                     [&ms] { ms.ShowAd("rewardedVideo"); });
  ui.name("setup.advert", advert);

  // The kept best run of the chosen course drives along as a ghost while this is on.
  auto ghostLabel = [&store] {
    // The default of 1 means the ghost is on for a player who has never touched the switch.
    return std::string(store.getInt(race::kGhostSwitchKey, 1) ? "GHOST: ON" : "GHOST: OFF");
  };
  SceneObject& ghost = ui.button("GhostSwitch", &p, kTopLeft, {530, 760}, {240, 90}, ghostLabel(),
                                 theme::kButton, 28);
  ui.name("setup.ghost", ghost);
  UiBuilder::onClick(ghost, "setup.ghost", [&store, &ghost, ghostLabel] {
    // Uses the same default as the label. With nothing stored the first press reads 1 and stores
    // 0, which turns the ghost off.
    store.setInt(race::kGhostSwitchKey, store.getInt(race::kGhostSwitchKey, 1) ? 0 : 1);
    // The label is made from the store again after the write, so it shows what was stored.
    if (SceneObject* label = ghost.find("Label"))
      label->getComponent<engine::Text>()->text = ghostLabel();
  });

  // Right: the map, the avatar and the exchange.
  sectionLabel(ui, p, "MapLabel", {800, 110}, "MAP");
  ms.MapName = &ui.text("MapName", &p, kTopLeft, {960, 110}, {560, 44}, "", 30,
                        TextAlign::MiddleLeft, theme::kGold);
  auto maps = std::make_shared<std::vector<SceneObject*>>();
  int storedMap = store.getInt(keys::MapNum);
  // The number is used as an index into the cards below, so anything outside 0 to 3 falls back to
  // the first map. The store itself is not corrected.
  if (storedMap < 0 || storedMap >= kMaps) storedMap = 0;
  for (int i = 0; i < kMaps; ++i) {
    // Cards are 170 wide with a step of 180, so they start at 800, 980, 1160 and 1340, and the
    // last ends at 1510 inside the 1560 wide panel.
    float x = 800 + float(i) * 180;
    // The name of level 0's course is a first label only; CourseNames writes the chosen level's
    // name over it.
    SceneObject& card = ui.button("Map" + std::to_string(i), &p, kTopLeft, {x, 160}, {170, 140},
                                  race::courseLayout(0, i).name, theme::kButton, 26);
    maps->push_back(&card);
    ui.name("setup.map." + std::to_string(i), card);
    // Added in map order, so the score text at index i sits under card i.
    ms.HighScore.push_back(&ui.text("HighScore" + std::to_string(i), &p, kTopLeft, {x, 305},
                                    {170, 40}, "NO SCORE", 18, TextAlign::MiddleCenter,
                                    theme::kMuted));
  }
  for (int i = 0; i < kMaps; ++i) {
    SceneObject* label = (*maps)[size_t(i)]->find("Label");
    // The handler keeps the label object and not its text, so it passes on whatever name
    // CourseNames last wrote there.
    UiBuilder::onClick(*(*maps)[size_t(i)], "Menu_Settings.SetMapNumber(" + std::to_string(i) + ")",
                       [&ms, maps, label, i] {
                         ms.SetMapNumber(i);
                         ms.ShowMapName(label);
                         markChoice(*maps, i);
                       });
  }
  markChoice(*maps, storedMap);
  // Attached to the panel itself so that its onEnable runs when the panel is shown.
  auto& names = p.addComponent<CourseNames>();
  names.settings = &ms;
  names.menu = &menu;
  names.cards = *maps;
  // Copies the name from the stored map's card, so the heading is not empty before the names are
  // first refreshed.
  if (SceneObject* label = (*maps)[size_t(storedMap)]->find("Label")) {
    ms.MapName->getComponent<engine::Text>()->text = label->getComponent<engine::Text>()->text;
  }

  sectionLabel(ui, p, "AvatarLabel", {800, 380}, "AVATAR");
  ms.AvatarIMG = &ui.image("AvatarIMG", &p, kTopLeft, {800, 430}, {150, 150}, {});
  for (int i = 0; i < kAvatars; ++i) {
    engine::TextureHandle face = avatarTexture(scene.engine().textures(), i);
    // The frame around the face is what turns green for the chosen avatar.
    SceneObject& choice = ui.panel("Avatar" + std::to_string(i), &p, kTopLeft,
                                   {990 + float(i) * 130, 455}, {110, 110}, Color::white(), 14);
    // A panel has no button of its own, and onClick binds to the button on the object, so this
    // must come first.
    choice.addComponent<engine::Button>();
    // The face is 94 in a frame of 110, which leaves a border of 8 on each side for the colour to
    // show.
    ui.image("Face", &choice, kCenter, {}, {94, 94}, face);
    ui.name("setup.avatar." + std::to_string(i), choice);
    UiBuilder::onClick(choice, "Menu_Settings.SetAvatar(" + std::to_string(i) + ")",
                       [&ms, i] { ms.SetAvatar(i); });
    // Pairs the picture with its frame. The position in the list equals the number passed to
    // SetAvatar, so the order of the loop matters.
    ms.avatars.push_back({face, &choice});
  }

  sectionLabel(ui, p, "ExchangeLabel", {800, 600}, "EXCHANGE BITCOINS");
  for (size_t i = 0; i < std::size(kExchange); ++i) {
    int price = kExchange[i];
    // The dollar amount is worked out from the rate constant in Menu_Settings, so the label
    // follows when the rate changes.
    SceneObject& b = ui.button("Exchange" + std::to_string(price), &p, kTopLeft,
                               {800 + float(i) * 240, 650}, {230, 80},
                               std::to_string(price) + " BTC = $" +
                                   std::to_string(price * Menu_Settings::kCoinsPerBitcoin),
                               theme::kButton, 26);
    UiBuilder::onClick(b, "Menu_Settings.BuyCoinsForBitcoins(" + std::to_string(price) + ")",
                       [&ms, price] { ms.BuyCoinsForBitcoins(price); });
    ui.name("setup.exchange." + std::to_string(price), b);
  }

  if (dev) {
    struct Tool {
      const char* name;
      const char* label;
      // A pointer to the method lets one loop wire all the tools; a new tool needs only a new row
      // in the table.
      void (Menu_Settings::*op)();
    };
    const Tool tools[] = {{"AddCoinsAdmin", "+$20000", &Menu_Settings::AddCoinsAdmin},
                          {"MinusCoinsAdmin", "+$10000", &Menu_Settings::MinusCoinsAdmin},
                          {"AddBitcoins", "+10 BTC", &Menu_Settings::AddBitcoins}};
    for (size_t i = 0; i < std::size(tools); ++i) {
      const Tool& t = tools[i];
      SceneObject& b =
          ui.button(std::string("Admin.") + t.name, &p, kTopLeft, {800 + float(i) * 240, 760},
                    {230, 70}, t.label, theme::kDanger, 26);
      // The method pointer is copied into the handler because the table is a local that is gone by
      // the time a button is pressed.
      UiBuilder::onClick(b, std::string("Menu_Settings.") + t.name,
                         [&ms, op = t.op] { (ms.*op)(); });
      ui.name(std::string("setup.admin.") + t.name, b);
    }
  }

  buildLeaderboardPanel(ui, p, menu);
  ms.versiontxt = &ui.text("versiontxt", &p, kBottomRight, {-24, -8}, {300, 36}, "", 22,
                           TextAlign::MiddleRight, theme::kMuted);

  // Comes last, when the widget pointers in Menu_Settings have been filled in.
  registerMenuSettingsAutomation(ms, ui.registry(), dev);
}

}  // namespace cs::scenes::garage::options
