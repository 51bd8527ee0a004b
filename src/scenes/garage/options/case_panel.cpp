// The case panel: how many cases are held, opening one and what came out.

#include <cmath>

#include "options/options_automation.h"
#include "options/reward_case.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "scenes/garage/options/options_panels.h"
#include "scenes/models/car_textures.h"

namespace cs::scenes::garage::options {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

namespace {

// A wooden crate with a gold band.
engine::TextureHandle crateTexture(engine::TextureRegistry& t) {
  // The function is given u and v as fractions of the texture, so the shape does not depend on the
  // 64 by 64 size.
  return models::paintTexture(t, 64, 64, "Case.Crate", [](float u, float v) {
    if (u < 0.06f || u > 0.94f || v < 0.12f || v > 0.94f) return Color::clear();
    // The band covers v from 0.36 to 0.48, which is 0.06 either side of 0.42. It is tested before
    // the grain so that it stays one flat colour.
    if (std::abs(v - 0.42f) < 0.06f) return theme::kGold;
    // The grain varies with v alone, giving stripes across the crate. It shifts red and green by
    // up to 0.05, so red runs from 0.50 to 0.60.
    float grain = 0.05f * std::sin(v * 60.0f);
    return Color{0.55f + grain, 0.34f + grain, 0.16f, 1};
  });
}

}  // namespace

// Creates the Case component first, then the panel, storing each widget in the component's fields
// as it goes.
void buildCasePanel(const UiBuilder& ui, SceneObject& canvas, Menu& menu, bool dev,
                    OptionsScreens& out) {
  engine::Scene& scene = ui.scene();
  // The component sits on its own object, not on the panel, so hiding the panel does not switch
  // off the object that owns it.
  SceneObject& holder = scene.create("Case");
  Case& c = holder.addComponent<Case>();
  c.MenuScript = &menu;
  // Found by name, so the garage view must already be on the canvas under "GarageView".
  c.MainMenu = canvas.find("GarageView");
  out.cases = &c;

  SceneObject& p = titledPanel(ui, canvas, "CasePanel", {960, 640}, "CASES", "cases");
  c.CasePanel = &p;
  out.casePanel = &p;

  c.CaseImg = &ui.image("CaseImg", &p, kTopLeft, {60, 130}, {260, 260},
                        crateTexture(scene.engine().textures()));
  ui.text("CasesHeldLabel", &p, kTopLeft, {360, 150}, {300, 50}, "CASES HELD", 30,
          TextAlign::MiddleLeft, theme::kMuted);
  c.CaseNumText = &ui.text("CaseNumText", &p, kTopLeft, {660, 140}, {200, 70}, "0", 56,
                           TextAlign::MiddleLeft, theme::kGold);
  SceneObject& open =
      ui.button("OpenCase", &p, kTopLeft, {360, 260}, {360, 110}, "OPEN", theme::kAccent, 44);
  // Captures the component by reference; it belongs to the scene object, not to this function, but
  // must live as long as the button.
  UiBuilder::onClick(open, "Case.OpenCase(0)", [&c] { c.OpenCase(0); });
  ui.name("cases.openCase", open);
  c.NoCasesText = &ui.text("NoCasesText", &p, kTopLeft, {360, 390}, {560, 100}, "", 28,
                           TextAlign::UpperLeft, theme::kGold);
  c.NoCasesText->setActive(false);

  // What came out, over the panel until the player closes it.
  SceneObject& wheelCase =
      ui.panel("WheelCase", &p, kCenter, {0, 20}, {720, 320}, {0.09f, 0.1f, 0.13f, 0.98f}, 18);
  ui.text("WheelCase.Title", &wheelCase, kTop, {0, 24}, {660, 60}, "YOU GOT", 40,
          TextAlign::MiddleCenter, theme::kMuted);
  c.RewardText = &ui.text("RewardText", &wheelCase, kTop, {0, 100}, {680, 80}, "", 48,
                          TextAlign::MiddleCenter, theme::kGold);
  SceneObject& ok = ui.button("WheelCase.Ok", &wheelCase, kBottom, {0, -24}, {260, 80}, "OK");
  UiBuilder::onClick(ok, "hide the wheel case", [&wheelCase] { wheelCase.setActive(false); });
  ui.name("cases.ok", ok);
  UiBuilder::modal(wheelCase, &ok);
  // Hidden only after its children are built and bound; OK hides it again.
  wheelCase.setActive(false);
  c.WheelCaseOBJ = &wheelCase;

  if (dev) {
    const char* labels[] = {"+FREE", "+ALL OR NOTHING", "+WHEELS", "+COINS"};
    // The type is both the label index and the value passed on, so label order matters. Buttons
    // are 225 apart, the last at x 715.
    for (int type = 0; type < 4; ++type) {
      SceneObject& b =
          ui.button("AdminCase" + std::to_string(type), &p, kBottomLeft,
                    {40 + float(type) * 225, -30}, {215, 70}, labels[type], theme::kDanger, 24);
      UiBuilder::onClick(b, "Case.AddAdminCase(" + std::to_string(type) + ")",
                         [&c, type] { c.AddAdminCase(type); });
      ui.name("cases.admin." + std::to_string(type), b);
    }
  }

  // Comes last, when all the widget fields set here are filled in.
  registerCaseAutomation(c, ui.registry(), dev);
}

}  // namespace cs::scenes::garage::options
