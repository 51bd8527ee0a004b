/*
 * Builds the pages for paint, tyre smoke, stance, engine and garage decoration, and wires their
 * controls to the tuning shop or the decoration component. Each panel is laid out once; what
 * depends on the selected car or the current choice is done by the page's enter callback. Pages
 * where a look can be tried on also set a leave callback that calls the matching undo or check
 * operations. Stance and engine set neither, so whoever opens and closes pages must accept empty
 * callbacks. The callbacks keep references to the menu, the smoke object and the decoration
 * component, which must outlive the pages.
 */
#include "scenes/garage/customization/look_pages.h"

#include <algorithm>

#include "platform/engine/ui.h"
#include "profile/stage.h"
#include "tuning/tuning_shop.h"

namespace cs::scenes::garage::customization {
namespace {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

// Distance between neighbouring swatches, across and down. With six to a row, swatch 7 sits in
// column 1 of row 1, at x = 30 + 72 = 102 and y = 130 + 72 = 202.
constexpr float kSwatchStep = 72;
// The paint page's last row (tint) ends above the page's BACK button, which takes y 692 on.

// Buy buttons of the paint pages come back whenever something new is picked.
void showAgain(SceneObject* buy) {
  buy->setActive(true);
}

}  // namespace

// Colour, vinyl and tint are three separate purchases on one panel, each with its own BUY button.
// Enter hides the three buttons, and picking something brings back the one that belongs to it. The
// prices in the labels are plain text and are not passed to the shop, so changing them here does
// not change what is charged.
Page paintPage(const PageKit& kit, SceneObject& root) {
  const UiBuilder& ui = kit.ui();
  Menu& m = kit.menu();
  MenuGUI& g = m.menuGUI;
  Page page{"paint", &kit.page(root, "paint", "PAINT"), nullptr, nullptr};
  SceneObject& p = *page.panel;

  kit.label(p, "ColourLabel", {30, 88}, "BODY COLOUR  $1000");
  // Created before the swatches because their callbacks capture its address.
  SceneObject& buyColour =
      kit.selfButton(p, "paint.buy", kTopRight, {-30, 130}, {180, 70}, "BUY", theme::kGood,
                     "Menu.BuyNewColor", [&m](SceneObject& b) { tuningShopOf(m).BuyNewColor(&b); });
  const auto& colours = swatchColours();
  for (size_t i = 0; i < colours.size(); ++i) {
    kit.swatch(p, "paint.swatch." + std::to_string(i),
               {30 + kSwatchStep * float(i % 6), 130 + kSwatchStep * float(i / 6)}, colours[i],
               "Menu.ActiveCurrentColor", [&m, b = &buyColour](SceneObject& s) {
                 tuningShopOf(m).ActiveCurrentColor(&s);
                 showAgain(b);
               });
  }

  kit.label(p, "SmoothLabel", {30, 356}, "GLOSS");
  // Gloss and metallic have no BUY button: each slider passes itself straight to the shop. The
  // slider objects are also stored in MenuGUI so they can be reached from outside this page.
  g.SmoothnessSlider = &kit.slider(p, "paint.smoothness", {230, 362}, 0, 1, "Menu.SetSmooth",
                                   [&m](SceneObject& s) { tuningShopOf(m).SetSmooth(&s); });
  kit.label(p, "MetalLabel", {30, 404}, "METALLIC");
  g.MetallicSlider = &kit.slider(p, "paint.metallic", {230, 410}, 0, 1, "Menu.SetMetallic",
                                 [&m](SceneObject& s) { tuningShopOf(m).SetMetallic(&s); });

  kit.label(p, "VinylLabel", {30, 446}, "VINYL");
  g.VinylPrice = &ui.text("VinylPrice", &p, kTopRight, {-220, 446}, {180, 40}, "", 32,
                          TextAlign::MiddleRight, theme::kGold);
  SceneObject& buyVinyl =
      kit.selfButton(p, "vinyl.buy", kTopRight, {-30, 490}, {180, 70}, "BUY", theme::kGood,
                     "Menu.BuyNewVinyl", [&m](SceneObject& b) { tuningShopOf(m).BuyNewVinyl(&b); });
  // The panel is built once for all cars, so it gets as many thumbnails as the longest vinyl list.
  // With lists of 3 and 5 there are five, and enter hides the last two for the first car.
  size_t most = 0;
  for (const VehicleSetting& car : m.vehicleSetting) most = std::max(most, car.Vinils_Sets.size());
  std::vector<SceneObject*> thumbs, pictures;
  for (size_t i = 0; i < most; ++i) {
    // Filled in by kit.thumbnail through its last argument. `pictures` and `thumbs` share their
    // indices, which enter relies on.
    SceneObject* picture = nullptr;
    int index = int(i);
    thumbs.push_back(&kit.thumbnail(
        p, "vinyl." + std::to_string(i), {30 + kSwatchStep * float(i), 490}, {64, 64}, {},
        "Menu.SetVinyl(" + std::to_string(i) + ")",
        [&m, index, b = &buyVinyl] {
          // The vinyl goes on first, then BUY is shown or hidden by whether the selected car
          // already has it. Unlike colour and tint, an owned vinyl offers nothing to buy.
          tuningShopOf(m).SetVinyl(index);
          VehicleSetting* car = m.selectedCar();
          // The index is checked against this car's own list, which can be shorter than the row of
          // thumbnails.
          bool owned = car && size_t(index) < car->Vinils_Sets.size() &&
                       car->Vinils_Sets[size_t(index)].Bought;
          b->setActive(!owned);
        },
        &picture));
    pictures.push_back(picture);
  }

  kit.label(p, "TintLabel", {30, 568}, "WINDOW TINT  $2000");
  SceneObject& buyTint =
      kit.selfButton(p, "tint.buy", kTopRight, {-30, 610}, {180, 70}, "BUY", theme::kGood,
                     "Menu.BuyNewTon", [&m](SceneObject& b) { tuningShopOf(m).BuyNewTon(&b); });
  const auto& tints = tintColours();
  for (size_t i = 0; i < tints.size(); ++i) {
    // Tints stay on a single row, each one 72 further right, with no wrapping as the body colours
    // have.
    kit.swatch(p, "tint.swatch." + std::to_string(i), {30 + kSwatchStep * float(i), 610}, tints[i],
               "Menu.CurrentTon", [&m, b = &buyTint](SceneObject& s) {
                 tuningShopOf(m).CurrentTon(&s);
                 showAgain(b);
               });
  }

  // The vectors are captured by value, since the locals are gone by the time the page opens.
  page.enter = [&m, thumbs, pictures,
                buys = std::vector<SceneObject*>{&buyColour, &buyVinyl, &buyTint}] {
    VehicleSetting* car = m.selectedCar();
    // Without a selected car the page is left as it was, buttons included.
    if (!car) return;
    for (size_t i = 0; i < thumbs.size(); ++i) {
      bool offered = i < car->Vinils_Sets.size();
      thumbs[i]->setActive(offered);
      if (offered) {
        // The thumbnails were built without a picture; each takes the texture of the car now
        // selected.
        pictures[i]->getComponent<engine::RawImage>()->texture = car->Vinils_Sets[i].Vinil_Texture;
      }
    }
    // Nothing has been picked since the page opened, so there is nothing to buy yet.
    for (SceneObject* b : buys) b->setActive(false);
  };
  // Colour, vinyl and tint are tried on independently, so each has its own way back. All three run
  // whether or not anything was tried.
  page.leave = [&m] {
    tuningShopOf(m).BackColor();
    tuningShopOf(m).BackVinyl();
    tuningShopOf(m).BackTon();
  };
  return page;
}

// A swatch tries a colour on and BUY pays for the one tried; BUY stays visible here, as no
// callback on this page hides it. The effect is kept as a pointer and handed to the shop on both
// enter and leave.
Page smokePage(const PageKit& kit, SceneObject& root, SceneObject& smoke) {
  Menu& m = kit.menu();
  Page page{"smoke", &kit.page(root, "smoke", "TYRE SMOKE"), nullptr, nullptr};
  SceneObject& p = *page.panel;
  kit.label(p, "SmokeLabel", {30, 88}, "SMOKE COLOUR  $2000");
  const auto& colours = swatchColours();
  for (size_t i = 0; i < colours.size(); ++i) {
    kit.swatch(p, "smoke.swatch." + std::to_string(i),
               {30 + kSwatchStep * float(i % 6), 130 + kSwatchStep * float(i / 6)}, colours[i],
               "Menu.SetBurnout", [&m](SceneObject& s) { tuningShopOf(m).SetBurnout(&s); });
  }
  kit.button(p, "smoke.buy", kBottom, {0, -140}, {300, 90}, "BUY", theme::kGood,
             "Menu.BuyNewBurnout", [&m] { tuningShopOf(m).BuyNewBurnout(); });
  SceneObject* effect = &smoke;
  page.enter = [&m, effect] {
    // The smoke stands behind the rear wheels of whichever car is on stage.
    if (VehicleSetting* car = m.selectedCar()) {
      // The midpoint between the two rear wheel targets: with x at -0.8 and 0.8 the effect stands
      // at 0.
      Vec3 rear =
          (stage::worldPosition(car->RLtarget) + stage::worldPosition(car->RRtarget)) * 0.5f;
      stage::setWorldPosition(effect, rear);
    }
    // Runs after the move, so the effect is already in place, and runs even when no car is
    // selected.
    tuningShopOf(m).BurnoutMenu(effect);
  };
  page.leave = [&m, effect] { tuningShopOf(m).CheckBuyOrNotBuyBurnout(effect); };
  return page;
}

// Four sliders built from one table. Moving a slider calls its shop operation at once, while
// saving is left to the SAVE button.
Page stancePage(const PageKit& kit, SceneObject& root) {
  Menu& m = kit.menu();
  MenuGUI& g = m.menuGUI;
  Page page{"stance", &kit.page(root, "stance", "STANCE"), nullptr, nullptr};
  SceneObject& p = *page.panel;
  struct Row {
    const char* label;
    const char* name;
    // Address of the MenuGUI field that receives the created slider.
    SceneObject** slider;
    void (TuningShop::*op)(SceneObject*);
    float min, max;
  };
  // Flange sliders take the car's own range whenever a car is applied.
  const Row rows[] = {{"FRONT CAMBER", "stance.frontCamber", &g.frontCamber,
                       &TuningShop::SetFrontCambersBySlider, -10, 10},
                      {"REAR CAMBER", "stance.rearCamber", &g.rearCamber,
                       &TuningShop::SetRearCambersBySlider, -10, 10},
                      {"FRONT FLANGE", "stance.frontFlange", &g.FrontFlange,
                       &TuningShop::SetFrontFlangeBySlider, 0, 1},
                      {"REAR FLANGE", "stance.rearFlange", &g.RearFlange,
                       &TuningShop::SetRearFlangeBySlider, 0, 1}};
  float y = 110;
  for (const Row& r : rows) {
    kit.label(p, std::string(r.name) + ".Label", {30, y}, r.label);
    // Copied out of the row because the table is local to this function, while the callback runs
    // long after it has returned.
    auto op = r.op;
    *r.slider = &kit.slider(p, r.name, {30, y + 50}, r.min, r.max, std::string("Menu.") + r.label,
                            [&m, op](SceneObject& s) { (tuningShopOf(m).*op)(&s); });
    // Labels land at y 110, 230, 350 and 470, each with its slider 50 below.
    y += 120;
  }
  kit.button(p, "stance.save", kBottom, {0, -140}, {320, 90}, "SAVE", theme::kGood,
             "Menu.SaveFlange", [&m] { tuningShopOf(m).SaveFlange(); });
  return page;
}

// Each button calls its upgrade directly, with no trying on first, so there is nothing to undo
// when the page closes.
Page enginePage(const PageKit& kit, SceneObject& root) {
  const UiBuilder& ui = kit.ui();
  Menu& m = kit.menu();
  Page page{"engine", &kit.page(root, "engine", "ENGINE"), nullptr, nullptr};
  SceneObject& p = *page.panel;
  struct Row {
    const char* label;
    const char* name;
    // Receives the bar, created at the width of one level, 75. The track is 383 wide: five levels
    // make 375, plus the inset of 4 at each end.
    SceneObject** bar;
    void (TuningShop::*op)();
    // Only text for the button; the upgrade operation is not given this amount.
    const char* price;
  };
  const Row rows[] = {
      {"REVS", "engine.rpm", &m.OneStat, &TuningShop::Engine_Upgrade_Rpm, "$2000"},
      {"TORQUE", "engine.torque", &m.TwoStat, &TuningShop::Engine_Upgrade_Torque, "$3500"},
      {"GEARBOX", "engine.manual", &m.ThreeStat, &TuningShop::Engine_Upgrade_Manual, "$5000"}};
  float y = 100;
  for (const Row& r : rows) {
    kit.label(p, std::string(r.name) + ".Label", {30, y}, r.label);
    // Five levels of 75 units fill the track.
    SceneObject& track = ui.panel(std::string(r.name) + ".Track", &p, kTopLeft, {30, y + 44},
                                  {383, 108}, {0.12f, 0.13f, 0.16f, 1}, 8);
    *r.bar = &ui.panel("Bar", &track, kLeft, {4, 0}, {75, 100}, theme::kAccent, 6);
    auto op = r.op;
    kit.button(p, r.name, kTopRight, {-30, y + 56}, {200, 84}, std::string("+ ") + r.price,
               theme::kGood, std::string("Menu.") + r.label, [&m, op] { (tuningShopOf(m).*op)(); });
    y += 190;
  }
  return page;
}

// Works on the decoration component instead of the tuning shop, and stores the two price texts in
// it. Thumbnails are made from the lists as they are now, so the component must be filled before
// this is called; entries added later would get none.
Page decorPage(const PageKit& kit, SceneObject& root, Garage_Customize& d) {
  const UiBuilder& ui = kit.ui();
  Page page{"garage", &kit.page(root, "garage", "GARAGE"), nullptr, nullptr};
  SceneObject& p = *page.panel;
  Garage_Customize* decor = &d;

  kit.label(p, "FloorLabel", {30, 88}, "FLOOR");
  d.Floor_Text = &ui.text("Floor_Text", &p, kTopRight, {-230, 88}, {200, 40}, "", 32,
                          TextAlign::MiddleRight, theme::kGold);
  // Thumbnails are 76 wide with a gap of 8, so they start at x 30, 114, 198 and so on.
  for (size_t i = 0; i < d._Floors.size(); ++i) {
    int index = int(i);
    kit.thumbnail(p, "garage.floor." + std::to_string(i), {30 + 84.0f * float(i), 134}, {76, 76},
                  d._Floors[i]._Texture, "Garage_Customize.SetFloor(" + std::to_string(i) + ")",
                  [decor, index] { decor->SetFloor(index); });
  }
  kit.button(p, "garage.floor.buy", kTopRight, {-30, 134}, {180, 76}, "BUY", theme::kGood,
             "Garage_Customize.BuyNewFloor", [decor] { decor->BuyNewFloor(); });

  kit.label(p, "FloorColourLabel", {30, 236}, "FLOOR COLOUR");
  const auto& colours = swatchColours();
  for (size_t i = 0; i < colours.size(); ++i) {
    // Eight to a row here, so swatch 9 is at column 1 of row 1: x = 102, y = 352.
    kit.swatch(p, "garage.colour." + std::to_string(i),
               {30 + kSwatchStep * float(i % 8), 280 + kSwatchStep * float(i / 8)}, colours[i],
               "Garage_Customize.SetColor", [decor](SceneObject& s) { decor->SetColor(&s); });
  }

  kit.label(p, "WallLabel", {30, 446}, "WALLS");
  d.Wall_Text = &ui.text("Wall_Text", &p, kTopRight, {-230, 446}, {200, 40}, "", 32,
                         TextAlign::MiddleRight, theme::kGold);
  for (size_t i = 0; i < d._Walls.size(); ++i) {
    int index = int(i);
    kit.thumbnail(p, "garage.wall." + std::to_string(i), {30 + 84.0f * float(i), 492}, {76, 76},
                  d._Walls[i]._Texture, "Garage_Customize.SetWall(" + std::to_string(i) + ")",
                  [decor, index] { decor->SetWall(index); });
  }
  kit.button(p, "garage.wall.buy", kTopRight, {-30, 492}, {180, 76}, "BUY", theme::kGood,
             "Garage_Customize.BuyNewWall", [decor] { decor->BuyNewWall(); });

  // Picks the current floor and wall through the same calls the thumbnails make, so the page opens
  // with a choice already set.
  page.enter = [decor] {
    decor->SetFloor(decor->CurrentFloor);
    decor->SetWall(decor->CurrentWall);
  };
  // Floor and wall are picked separately, so both are taken back, in case either was tried and not
  // bought.
  page.leave = [decor] {
    decor->BackFloor();
    decor->BackWall();
  };
  return page;
}

}  // namespace cs::scenes::garage::customization
