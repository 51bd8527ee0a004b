/*
 * Builds the customization screen: a root group with a page for each part family plus paint,
 * stance and engine pages, and a column of tabs that switches between them. Widgets the rules need
 * later are written into Menu's fields, while button presses go out as named operations looked up
 * in the UI registry. One shared TuningState holds the pages and the open index; the tabs, the
 * garage's customize button and the back button all go through its show(). A page's position in
 * that list is also its tab number, so both lists must grow in step. The customize button must
 * exist before the screen is built, because a handler is attached to it here.
 */
#include "scenes/garage/garage_tuning_screens.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/engine/scene_object.h"

namespace cs::scenes::garage {
namespace {

using engine::Arg;
using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

// One tab's content. Either callback may be empty, and show() tests for that before calling: paint
// has no enter, while stance and engine have neither.
struct Page {
  SceneObject* panel = nullptr;
  std::function<void()> enter, leave;
};

// Held by shared_ptr and captured in the click handlers, so it outlives the build function that
// fills it.
struct TuningState {
  std::vector<Page> pages;
  // Index into pages, or -1 when no page is open.
  int open = -1;
  void show(int index) {
    // The old page's leave runs first, while its panel is still active and open still names it.
    // Showing the page that is already open therefore runs its leave and then its enter again.
    if (open >= 0 && pages[size_t(open)].leave) pages[size_t(open)].leave();
    // With index -1 no panel matches, so this hides every page; show(-1) is how the screen is
    // closed.
    for (size_t i = 0; i < pages.size(); ++i) pages[i].panel->setActive(int(i) == index);
    open = index;
    // Enter comes after activation, so an operation that shows or hides the page's buttons works
    // on a visible page.
    if (open >= 0 && pages[size_t(open)].enter) pages[size_t(open)].enter();
  }
};

// Calls a registered operation now, if there is one.
std::function<void()> call(const UiBuilder& ui, std::string op, std::vector<Arg> args = {}) {
  // The lookup happens each time the returned function runs, not when it is made, so operations
  // may be registered after the screen is built, and a missing one does nothing. The arguments are
  // fixed here, and the registry is held by pointer, so it must outlive the callback.
  return [reg = &ui.registry(), op = std::move(op), args = engine::Args(std::move(args))] {
    if (const engine::Operation* o = reg->operation(op)) (*o)(args);
  };
}

// One body-kit style family: browse, buy, fit and leave.
struct Family {
  // Used in object names: "roof" gives the panel "Page.roof" and the automation names
  // "tuning.page.roof" and "tuning.roof.next".
  const char* key;
  const char* title;
  // Address of the Menu field that receives the text widget, or null when the page shows no option
  // name. The three addresses below must not be null, as familyPage writes through them
  // unconditionally.
  SceneObject** nameText;
  SceneObject** priceText;
  SceneObject** buy;
  SceneObject** select;
  const char* next;  // browse operation, or null when the page has other controls
  const char* buyOp;
  // True when the operation expects its own button as its single argument; false calls it with
  // none. The flag has to match what the registered operation takes.
  bool buyTakesButton;
  const char* setOp;
  bool setTakesButton;
  const char* leaveOp;
  // When true the argument is the page's buy button, as there is no separate button for leaving.
  bool leaveTakesButton;
  const char* enterOp;  // extra operation when the page opens
};

// Common frame of all pages: a titled panel on the right, created hidden so that show() alone
// decides which is visible. The "Page." prefix matters, because the tab loop cuts it off to
// recover the key.
SceneObject& pagePanel(const UiBuilder& ui, SceneObject& parent, const std::string& key,
                       const std::string& title) {
  SceneObject& p = ui.panel("Page." + key, &parent, kRight, {-24, 50}, {660, 780});
  ui.text("Title", &p, kTop, {0, 20}, {600, 70}, title, 50);
  ui.name("tuning.page." + key, p);
  p.setActive(false);
  return p;
}

// Turns one table row into a page: creates the widgets, stores them in Menu through the row's
// addresses, binds the buttons, and packs the opening and closing operations into enter and leave.
Page familyPage(const UiBuilder& ui, SceneObject& parent, const Family& f) {
  Page page;
  SceneObject& p = pagePanel(ui, parent, f.key, f.title);
  page.panel = &p;
  std::string k = f.key;
  if (f.nameText) {
    *f.nameText = &ui.text("Name", &p, kTop, {0, 200}, {440, 70}, "", 44);
  }
  *f.priceText = &ui.text("Price", &p, kTop, {0, 290}, {440, 60}, "", 40, TextAlign::MiddleCenter,
                          theme::kGold);
  // Both arrows call the same browse operation, with a step of -1 or +1. Brakes has no browse
  // operation, so it gets no arrows here and receives numbered buttons later.
  if (f.next) {
    SceneObject& prev =
        ui.button("Prev", &p, kTop, {-260, 220}, {90, 110}, "<", theme::kButton, 60);
    SceneObject& next = ui.button("Next", &p, kTop, {260, 220}, {90, 110}, ">", theme::kButton, 60);
    ui.onClickCall(prev, std::string("Menu.") + f.next, {Arg(-1.0)});
    ui.onClickCall(next, std::string("Menu.") + f.next, {Arg(1.0)});
    ui.name("tuning." + k + ".prev", prev);
    ui.name("tuning." + k + ".next", next);
  }
  *f.buy = &ui.button("Buy", &p, kBottom, {-150, -40}, {260, 90}, "BUY", theme::kGood);
  *f.select = &ui.button("Fit", &p, kBottom, {150, -40}, {260, 90}, "FIT", theme::kAccent);
  SceneObject* buy = *f.buy;
  SceneObject* select = *f.select;
  ui.onClickCall(*buy, std::string("Menu.") + f.buyOp,
                 f.buyTakesButton ? std::vector<Arg>{Arg(buy)} : std::vector<Arg>{});
  ui.onClickCall(*select, std::string("Menu.") + f.setOp,
                 f.setTakesButton ? std::vector<Arg>{Arg(select)} : std::vector<Arg>{});
  // Buttons stay hidden until the page's browse step says which one applies.
  buy->setActive(false);
  select->setActive(false);

  // Built now with the buy button's pointer inside, and run by show() when another tab is picked
  // or the screen closes.
  auto leave = call(ui, std::string("Menu.") + f.leaveOp,
                    f.leaveTakesButton ? std::vector<Arg>{Arg(buy)} : std::vector<Arg>{});
  // A null row entry becomes an empty std::function, which the enter callback must test, since
  // calling an empty one throws.
  std::function<void()> enterExtra =
      f.enterOp ? call(ui, std::string("Menu.") + f.enterOp) : nullptr;
  // Opening the page calls the browse operation with step 0, so it runs once before either arrow
  // is pressed.
  std::function<void()> browse =
      f.next ? call(ui, std::string("Menu.") + f.next, {Arg(0.0)}) : nullptr;
  // The extra operation runs before browsing. Suspension has both, so it calls SuspMenu and then
  // NextSusp with 0; brakes calls only BrakeMenu.
  page.enter = [enterExtra, browse] {
    if (enterExtra) enterExtra();
    if (browse) browse();
  };
  page.leave = leave;
  return page;
}

// A coloured square that can be clicked. The colour lives in its Image component, and the caller
// binds the click, passing the swatch itself as the argument.
SceneObject& swatch(const UiBuilder& ui, SceneObject& parent, const std::string& name, Vec2 at,
                    Color c) {
  SceneObject& s = ui.group(name, &parent, kTopLeft, at, {64, 64});
  s.addComponent<engine::Image>().color = c;
  s.addComponent<engine::ClickArea>();
  return s;
}

// Forwards slider changes to an operation. The new value is ignored and the slider object is
// passed instead, so the operation must take the object, not a number. The object passed in must
// carry a Slider component.
void onSlide(const UiBuilder& ui, SceneObject& slider, const std::string& op) {
  auto* s = slider.getComponent<engine::Slider>();
  s->addBinding(op, [reg = &ui.registry(), op, obj = &slider](float) {
    if (const engine::Operation* o = reg->operation(op)) (*o)(engine::Args({Arg(obj)}));
  });
}

// Combines colour, gloss and metallic, vinyl and window tint on one page. Each purchase has its
// own buy button, while the two sliders act directly through their operations.
Page paintPage(const UiBuilder& ui, SceneObject& parent, Menu& m) {
  MenuGUI& g = m.menuGUI;
  Page page;
  SceneObject& p = pagePanel(ui, parent, "paint", "PAINT");
  page.panel = &p;
  const Color colours[] = {{1, 1, 1, 1},
                           {0.08f, 0.08f, 0.09f, 1},
                           {0.85f, 0.1f, 0.08f, 1},
                           {0.98f, 0.55f, 0.05f, 1},
                           {0.98f, 0.85f, 0.1f, 1},
                           {0.15f, 0.6f, 0.2f, 1},
                           {0.12f, 0.3f, 0.85f, 1},
                           {0.55f, 0.15f, 0.7f, 1},
                           {0.6f, 0.62f, 0.65f, 1},
                           {0.35f, 0.8f, 0.9f, 1}};
  ui.text("ColourLabel", &p, kTopLeft, {30, 96}, {300, 40}, "COLOUR  $1000", 28,
          TextAlign::MiddleLeft, theme::kMuted);
  int i = 0;
  // Five swatches per row at a pitch of 74, which is 64 wide plus a gap of 10. Swatch 7 is column
  // 2, row 1, so it lands at x 178, y 214.
  for (Color c : colours) {
    SceneObject& s = swatch(ui, p, "Swatch" + std::to_string(i),
                            {30 + 74.0f * float(i % 5), 140 + 74.0f * float(i / 5)}, c);
    // The operation gets the clicked swatch rather than an index or a colour, so the swatch has to
    // keep its Image.
    ui.onClickCall(s, "Menu.ActiveCurrentColor", {Arg(&s)});
    ui.name("paint.swatch." + std::to_string(i), s);
    ++i;
  }
  SceneObject& buyColour =
      ui.button("BuyColour", &p, kTopRight, {-30, 140}, {220, 70}, "BUY", theme::kGood);
  ui.onClickCall(buyColour, "Menu.BuyNewColor", {Arg(&buyColour)});
  ui.name("paint.buy", buyColour);

  ui.text("SmoothLabel", &p, kTopLeft, {30, 306}, {200, 40}, "GLOSS", 28, TextAlign::MiddleLeft,
          theme::kMuted);
  g.SmoothnessSlider = &ui.slider("SmoothnessSlider", &p, kTopLeft, {230, 312}, {400, 28}, 0, 1);
  ui.text("MetalLabel", &p, kTopLeft, {30, 356}, {200, 40}, "METALLIC", 28, TextAlign::MiddleLeft,
          theme::kMuted);
  g.MetallicSlider = &ui.slider("MetallicSlider", &p, kTopLeft, {230, 362}, {400, 28}, 0, 1);
  onSlide(ui, *g.SmoothnessSlider, "Menu.SetSmooth");
  onSlide(ui, *g.MetallicSlider, "Menu.SetMetallic");

  // The buttons are built once for all cars, so their number comes from the car with the most
  // vinyl sets. An empty catalog gives none, which is why it must be loaded first.
  size_t vinyls = 0;
  for (const VehicleSetting& car : m.vehicleSetting)
    vinyls = std::max(vinyls, car.Vinils_Sets.size());
  ui.text("VinylLabel", &p, kTopLeft, {30, 414}, {200, 40}, "VINYL", 28, TextAlign::MiddleLeft,
          theme::kMuted);
  for (size_t v = 0; v < vinyls; ++v) {
    SceneObject& b = ui.button("Vinyl" + std::to_string(v), &p, kTopLeft,
                               {30 + 74.0f * float(v), 460}, {64, 64}, std::to_string(v + 1));
    // The argument counts from 0 while the label counts from 1: the button reading "3" sends 2.
    ui.onClickCall(b, "Menu.SetVinyl", {Arg(double(v))});
    ui.name("vinyl." + std::to_string(v), b);
  }
  g.VinylPrice = &ui.text("VinylPrice", &p, kTopRight, {-250, 460}, {200, 64}, "", 34,
                          TextAlign::MiddleRight, theme::kGold);
  SceneObject& buyVinyl =
      ui.button("BuyVinyl", &p, kTopRight, {-30, 460}, {200, 64}, "BUY", theme::kGood);
  ui.onClickCall(buyVinyl, "Menu.BuyNewVinyl", {Arg(&buyVinyl)});
  ui.name("vinyl.buy", buyVinyl);

  ui.text("TintLabel", &p, kTopLeft, {30, 560}, {300, 40}, "WINDOW TINT  $2000", 28,
          TextAlign::MiddleLeft, theme::kMuted);
  const Color tints[] = {{1, 1, 1, 1},
                         {0.3f, 0.3f, 0.3f, 1},
                         {0.1f, 0.1f, 0.1f, 1},
                         {0.2f, 0.35f, 0.6f, 1},
                         {0.5f, 0.2f, 0.2f, 1}};
  // The counter is reused, so it restarts to number the tints from 0.
  i = 0;
  for (Color c : tints) {
    SceneObject& s = swatch(ui, p, "Tint" + std::to_string(i), {30 + 74.0f * float(i), 606}, c);
    ui.onClickCall(s, "Menu.CurrentTon", {Arg(&s)});
    ui.name("tint.swatch." + std::to_string(i), s);
    ++i;
  }
  SceneObject& buyTint =
      ui.button("BuyTint", &p, kTopRight, {-30, 606}, {200, 64}, "BUY", theme::kGood);
  ui.onClickCall(buyTint, "Menu.BuyNewTon", {Arg(&buyTint)});
  ui.name("tint.buy", buyTint);

  // A page has a single leave callback, so the three parts' back operations are chained in it.
  auto backColour = call(ui, "Menu.BackColor"), backVinyl = call(ui, "Menu.BackVinyl"),
       backTint = call(ui, "Menu.BackTon");
  // Captured by value because the three locals are gone by the time the page is left.
  page.leave = [=] {
    backColour();
    backVinyl();
    backTint();
  };
  return page;
}

// Four sliders bound to their operations as they move, plus one save button that covers them all
// and passes no arguments.
Page stancePage(const UiBuilder& ui, SceneObject& parent, Menu& m) {
  MenuGUI& g = m.menuGUI;
  Page page;
  SceneObject& p = pagePanel(ui, parent, "stance", "STANCE");
  page.panel = &p;
  struct Row {
    const char* label;
    SceneObject** slider;
    const char* op;
    float min, max;
  };
  // Both camber sliders run from -12 to 12 and both offsets from 0 to 1. The label also names the
  // slider object, so it should stay distinct in each row.
  const Row rows[] = {{"FRONT CAMBER", &g.frontCamber, "Menu.SetFrontCambersBySlider", -12, 12},
                      {"REAR CAMBER", &g.rearCamber, "Menu.SetRearCambersBySlider", -12, 12},
                      {"FRONT OFFSET", &g.FrontFlange, "Menu.SetFrontFlangeBySlider", 0, 1},
                      {"REAR OFFSET", &g.RearFlange, "Menu.SetRearFlangeBySlider", 0, 1}};
  // Each row takes 130 units: the label at y, the slider 50 below it. The four rows start at 130,
  // 260, 390 and 520.
  float y = 130;
  for (const Row& r : rows) {
    ui.text(std::string(r.label) + ".Label", &p, kTopLeft, {30, y}, {600, 40}, r.label, 28,
            TextAlign::MiddleLeft, theme::kMuted);
    *r.slider = &ui.slider(r.label, &p, kTopLeft, {30, y + 50}, {600, 32}, r.min, r.max);
    onSlide(ui, **r.slider, r.op);
    y += 130;
  }
  SceneObject& save =
      ui.button("SaveStance", &p, kBottom, {0, -40}, {320, 90}, "SAVE", theme::kGood);
  ui.onClickCall(save, "Menu.SaveFlange");
  ui.name("stance.save", save);
  return page;
}

// Three upgrade rows, each with a level bar and a button. The bars are stored on Menu itself, not
// in menuGUI as on the other pages.
Page enginePage(const UiBuilder& ui, SceneObject& parent, Menu& m) {
  Page page;
  SceneObject& p = pagePanel(ui, parent, "engine", "ENGINE");
  page.panel = &p;
  struct Row {
    const char* label;
    SceneObject** bar;
    const char* op;
    const char* price;
  };
  // The price strings are only button text; the click passes no arguments, so editing one changes
  // the label and nothing else here.
  const Row rows[] = {{"REVS", &m.OneStat, "Menu.Engine_Upgrade_Rpm", "$2000"},
                      {"TORQUE", &m.TwoStat, "Menu.Engine_Upgrade_Torque", "$3500"},
                      {"GEARBOX", &m.ThreeStat, "Menu.Engine_Upgrade_Manual", "$5000"}};
  float y = 110;
  // The track's 383 units are five levels of 75, making 375, plus a margin of 4 at each end. The
  // bar is created one level wide and anchored left, so widening it by 75 adds a level.
  for (const Row& r : rows) {
    ui.text(std::string(r.label) + ".Label", &p, kTopLeft, {30, y}, {300, 40}, r.label, 28,
            TextAlign::MiddleLeft, theme::kMuted);
    // Five levels of 75 units fill the track.
    SceneObject& track = ui.panel(std::string(r.label) + ".Track", &p, kTopLeft, {30, y + 44},
                                  {383, 108}, {0.12f, 0.13f, 0.16f, 1}, 8);
    *r.bar = &ui.panel(std::string(r.label) + ".Bar", &track, kLeft, {4, 0}, {75, 100},
                       theme::kAccent, 6);
    SceneObject& up = ui.button(std::string(r.label) + ".Upgrade", &p, kTopRight, {-30, y + 56},
                                {200, 84}, std::string("+ ") + r.price, theme::kGood, 30);
    ui.onClickCall(up, r.op);
    ui.name(std::string("engine.") + r.label, up);
    y += 200;
  }
  return page;
}

}  // namespace

// Builds everything under one root and returns it without hiding it. Requires the car catalog in
// Menu and g.customizeVehicle already pointing at its button.
SceneObject& buildTuningScreens(const UiBuilder& ui, SceneObject& canvas, Menu& m,
                                const ScreenArt& art, SceneObject& garageView) {
  MenuGUI& g = m.menuGUI;
  Customization_GUI& c = g.CustomizationMenu;
  c.HD1 = art.headlightsOn;
  c.HD2 = art.headlightsNone;

  SceneObject& root = ui.group("TuningPanel", &canvas, kCenter, {}, {1920, 1080});
  ui.text("TuningTitle", &root, kTop, {0, 140}, {600, 70}, "CUSTOMIZE", 54);
  SceneObject& back = ui.button("TuningBack", &root, kTopLeft, {24, 140}, {240, 70}, "< GARAGE");
  ui.name("tuning.back", back);

  // clang-format off
  const Family families[] = {
    {"wheels", "WHEELS", &g.WheelName, &g.WheelPrice, &c.WheelBuyButton, &c.WheelSelectButton,
     "NextWheel", "BuyNewWheel", false, "SetWheel", false, "CheckBuyOrNoutBuyWheel", true, nullptr},
    {"spoiler", "SPOILER", &g.SpoilerName, &g.SpoilerPrice, &c.SpoilerBuyButton, &c.SpoilerSelectButton,
     "NextSpoiler", "BuyNew_Spoiler", true, "SetSpoiler", true, "CheckBuyOrNotBuy_Spoiler", true, nullptr},
    {"bumper", "REAR BUMPER", nullptr, &g.RbumpPrice, &c.RbumpBuy, &c.RbumpSet,
     "NextRbump", "BuyNew_Rbump", true, "SetRbump", true, "CheckBuyOrNotBuy_Rbump", true, nullptr},
    {"roof", "ROOF", nullptr, &g.RfPrice, &c.RFbuy, &c.RFset,
     "NextRoof", "BuyNew_Roof", true, "SetRoof", true, "CheckBuyOrNotBuy_Roof", true, nullptr},
    {"lights", "HEADLIGHTS", nullptr, &g.LightsPrice, &c.HLbuy, &c.HLset,
     "NextHeadLight", "BuyNew_HeadLight", true, "SetHeadLight", true, "CheckBuyOrNotBuy_HeadLight", true, nullptr},
    {"sensor", "GAUGES", nullptr, &g.DatPrice, &c.DatchikBuyButton, &c.DatchikSelectButton,
     "NextDatchik", "BuyNew_Datchik", false, "SetDatchik", false, "CheckBuyOrNotBuy_Datchik", false, nullptr},
    {"steer", "STEERING", &g.SteerName, &g.SteerPrice, &c.SteerBuyButton, &c.SteerSelectButton,
     "NextSteer", "BuyNew_Steer", false, "SetSteer", false, "CheckBuyOrNotBuy_Steer", false, nullptr},
    {"suspension", "SUSPENSION", &g.SuspName, &g.SuspPrice, &c.SuspBuyButton, &c.SuspSelectButton,
     "NextSusp", "BuyNew_Susp", false, "SetSusp", false, "CheckBuyOrNotBuy_Susp", false, "SuspMenu"},
    {"brakes", "BRAKES", &g.BrakeName, &g.BrakePrice, &c.BrakeBuyButton, &c.BrakeSelectButton,
     nullptr, "BuyNewBrake", false, "SelectBrake", false, "CheckBuyOrNoutBuyBrake", false, "BrakeMenu"},
  };
  // clang-format on

  auto state = std::make_shared<TuningState>();
  // Filled in parallel with state->pages: entry i is the caption of page i, and the tab loop
  // relies on equal lengths.
  std::vector<std::string> tabs;
  for (const Family& f : families) {
    state->pages.push_back(familyPage(ui, root, f));
    tabs.push_back(f.title);
  }
  // Pages are picked by their row in the families table: 0 is wheels, 6 steering and 8 brakes.
  // Inserting or reordering rows means changing these indices.
  SceneObject* wheels = state->pages[0].panel;
  // The number is the mode sent to the operation and differs from the button's position: BOTH is
  // third, at x 200, but sends 0.
  const std::pair<const char*, int> axles[] = {{"FRONT", 1}, {"REAR", 2}, {"BOTH", 0}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& b =
        ui.button(std::string("Axle") + axles[i].first, wheels, kTop,
                  {-200 + 200.0f * float(i), 110}, {180, 64}, axles[i].first, theme::kButton, 28);
    ui.onClickCall(b, "Menu.SwitchWheelMode", {Arg(double(axles[i].second))});
    ui.name(std::string("tuning.wheels.") + axles[i].first, b);
  }
  // Row 6 of the table, counting from 0.
  SceneObject* steer = state->pages[6].panel;
  SceneObject& convert = ui.button("ConvertSteer", steer, kBottom, {0, -150}, {420, 80},
                                   "SWAP SIDE (5 BITCOINS)", theme::kButton, 28);
  ui.onClickCall(convert, "Menu.ConvertSteer");
  ui.name("tuning.steer.convert", convert);
  SceneObject* brakes = state->pages[8].panel;
  // As with the vinyls, the count is the largest over all cars, because the buttons are built once
  // and not per car.
  size_t brakeSets = 0;
  for (const VehicleSetting& car : m.vehicleSetting)
    brakeSets = std::max(brakeSets, car.Brake_Sets.size());
  // A pitch of 150 starting at -225 centres exactly four buttons, at -225, -75, 75 and 225.
  for (size_t i = 0; i < brakeSets; ++i) {
    SceneObject& b = ui.button("Brake" + std::to_string(i), brakes, kTop,
                               {-225 + 150.0f * float(i), 380}, {130, 90}, std::to_string(i + 1));
    ui.onClickCall(b, "Menu.SetBrake", {Arg(double(i))});
    ui.name("tuning.brakes." + std::to_string(i), b);
  }

  // Appended after the nine families, as pages 9, 10 and 11, which leaves the fixed indices above
  // valid.
  state->pages.push_back(paintPage(ui, root, m));
  tabs.push_back("PAINT");
  state->pages.push_back(stancePage(ui, root, m));
  tabs.push_back("STANCE");
  state->pages.push_back(enginePage(ui, root, m));
  tabs.push_back("ENGINE");

  // Tabs sit 64 apart from 16. The twelfth starts at 720 and ends at 776, inside the 800 high
  // column; a thirteenth would end at 840 and stick out.
  SceneObject& column = ui.panel("Tabs", &root, kLeft, {24, 50}, {330, 800});
  SceneObject* lightsTab = nullptr;
  for (size_t i = 0; i < tabs.size(); ++i) {
    SceneObject& tab =
        ui.button("Tab" + std::to_string(i), &column, kTop, {0, 16 + 64.0f * float(i)}, {300, 56},
                  tabs[i], theme::kButton, 28);
    // A copy per iteration, captured by value, so each tab keeps its own page number.
    int index = int(i);
    UiBuilder::onClick(tab, "show page " + tabs[i], [state, index] { state->show(index); });
    // Five characters is the length of "Page.", so "Page.lights" yields "lights".
    std::string key = state->pages[i].panel->name().substr(5);  // "Page.<key>"
    ui.name("tuning.tab." + key, tab);
    // The headlight icon and the two HdMenu operations below need this tab, so a family with the
    // key "lights" must stay in the table.
    if (key == "lights") lightsTab = &tab;
  }
  c.Hdicon = &ui.rawImage("Hdicon", lightsTab, kRight, {-10, 0}, {44, 44}, art.headlightsOn);

  // Pointers, so that the handlers copy an address; capturing the references by value would copy
  // the scene objects.
  SceneObject* view = &garageView;
  SceneObject* panel = &root;
  auto hdMenu = call(ui, "Menu.HdMenu", {Arg(lightsTab)});
  auto hdBack = call(ui, "Menu.HdMenuBack", {Arg(lightsTab)});
  auto toTuning = call(ui, "CameraRotateAround.ChangeTarget", {Arg(2.0)});
  auto toStart = call(ui, "CameraRotateAround.ChangeTarget", {Arg(4.0)});
  // The root is activated before show(0), so the wheels page runs its enter operations with its
  // parent already visible. Customization opens on wheels each time, whichever tab was used last.
  UiBuilder::onClick(*g.customizeVehicle, "open customization",
                     [state, view, panel, hdMenu, toTuning] {
                       toTuning();
                       view->setActive(false);
                       panel->setActive(true);
                       hdMenu();
                       state->show(0);
                     });
  // show(-1) runs the open page's leave before the root is hidden and resets the index, so the
  // next opening does not leave that page a second time.
  UiBuilder::onClick(back, "back to the garage", [state, view, panel, hdBack, toStart] {
    toStart();
    state->show(-1);
    hdBack();
    panel->setActive(false);
    view->setActive(true);
  });
  return root;
}

}  // namespace cs::scenes::garage
