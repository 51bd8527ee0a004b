/*
 * Assembles the garage's options screens and wires the buttons that open them. Each panel builder
 * creates its panel hidden and stores pointers in a shared OptionsScreens, and the opening buttons
 * then copy those pointers into their click handlers. The builders therefore have to run before
 * the buttons are wired. The helpers at the top give the panels a common frame, section labels and
 * the marking of a chosen button.
 */
#include "scenes/garage/options/options_screens.h"

#include <string>

#include "options/menu_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "scenes/garage/options/options_panels.h"

namespace cs::scenes::garage {

using engine::SceneObject;
using namespace anchor;

namespace options {

SceneObject& titledPanel(const UiBuilder& ui, SceneObject& canvas, const std::string& name,
                         Vec2 size, const std::string& title, const std::string& prefix) {
  SceneObject& p = ui.panel(name, &canvas, kCenter, {0, 30}, size);
  ui.text(name + ".Title", &p, kTop, {0, 26}, {size.x - 500, 70}, title, 54);
  SceneObject& close = ui.button(name + ".Close", &p, kTopRight, {-30, 26}, {200, 70}, "CLOSE");
  // The handler keeps a reference to the panel, which belongs to the scene and not to this
  // function.
  UiBuilder::onClick(close, "hide " + name, [&p] { p.setActive(false); });
  ui.name(prefix + ".close", close);
  ui.name(prefix + ".panel", p);
  // The close button doubles as the modal's back target, so both refer to the same object.
  UiBuilder::modal(p, &close);
  p.setActive(false);
  return p;
}

SceneObject& sectionLabel(const UiBuilder& ui, SceneObject& parent, const std::string& name,
                          Vec2 at, const std::string& label) {
  return ui.text(name, &parent, kTopLeft, at, {400, 44}, label, 28, engine::TextAlign::MiddleLeft,
                 theme::kMuted);
}

// Repaints the whole row on each call, so the earlier choice loses its accent without being
// remembered. With chosen = 2 in a row of four, index 2 gets the accent and 0, 1 and 3 the plain
// colour. Objects without a RectPanel are skipped.
void markChoice(const std::vector<SceneObject*>& row, int chosen) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (auto* face = row[i]->getComponent<engine::RectPanel>()) {
      face->color = int(i) == chosen ? theme::kAccent : theme::kButton;
    }
  }
}

}  // namespace options

OptionsScreens buildOptionsScreens(const UiBuilder& ui, SceneObject& canvas, Menu& menu,
                                   engine::MaterialPtr showroomMaterial) {
  const bool dev = ui.scene().engine().app().devMode();
  OptionsScreens s;
  options::buildRaceSetupPanel(ui, canvas, menu, std::move(showroomMaterial), dev, s);
  options::buildCasePanel(ui, canvas, menu, dev, s);
  std::function<void()> refreshSettings = options::buildSettingsPanel(ui, canvas, menu, s);

  // The buttons that open them: the setup from the level panel, the rest from a column on the
  // right under the top bar (the bar itself is full: experience, account, coins, bitcoins).
  SceneObject* levelPanel = menu.menuGUI.LevelSelctPanel;
  // Without a GarageView the column buttons go straight on the canvas at the same offsets.
  SceneObject* garageView = canvas.findDeep("GarageView");
  SceneObject& setup =
      levelPanel ? ui.button("SetupButton", levelPanel, kBottomLeft, {40, -36}, {260, 100}, "SETUP")
                 : ui.button("SetupButton", &canvas, kBottomLeft, {30, -200}, {260, 90}, "SETUP");
  SceneObject& column = garageView ? *garageView : canvas;
  SceneObject& cases = ui.button("CasesButton", &column, kTopRight, {-24, 140}, {220, 76}, "CASES",
                                 theme::kButton, 28);
  SceneObject& opts = ui.button("OptionsButton", &column, kTopRight, {-24, 232}, {220, 76},
                                "OPTIONS", theme::kButton, 28);
  // The garage's own advert button: a watched advert pays like the setup panel's.
  SceneObject& advert =
      ui.button("AdvertButton", &column, kTopRight, {-24, 324}, {220, 76},
                "AD +$" + std::to_string(Menu_Settings::kAdvertCoins), theme::kGood, 28);
  // The pointer is copied out of s, since s is a local that is returned and must not be referenced
  // later.
  UiBuilder::onClick(advert, "Menu_Settings.ShowAd(rewardedVideo)",
                     [ms = s.menuSettings] { ms->ShowAd("rewardedVideo"); });
  // The setup stands in for the level panel while it is open, so the two never show through
  // each other.
  UiBuilder::onClick(setup, "open the race setup", [p = s.raceSetupPanel, levelPanel] {
    if (levelPanel) levelPanel->setActive(false);
    p->setActive(true);
  });
  // The name has to match what titledPanel builds, panel name plus ".Close". This adds a binding
  // beside the one that hides the panel, so closing also brings the level panel back.
  if (SceneObject* close =
          levelPanel ? s.raceSetupPanel->findDeep("RaceSetupPanel.Close") : nullptr) {
    UiBuilder::onClick(*close, "back to level selection",
                       [levelPanel] { levelPanel->setActive(true); });
  }
  UiBuilder::onClick(cases, "open the cases", [p = s.casePanel] { p->setActive(true); });
  UiBuilder::onClick(opts, "open the options", [p = s.settingsPanel, refreshSettings] {
    // Refreshing first means the marks already match the applied settings when the panel appears.
    refreshSettings();
    p->setActive(true);
  });
  ui.name("setup.open", setup);
  ui.name("cases.open", cases);
  ui.name("options.open", opts);
  ui.name("garage.advert", advert);
  return s;
}

}  // namespace cs::scenes::garage
