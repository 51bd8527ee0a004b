/*
 * Builds the pages for the car's fitted parts: arrow-browsed families driven by one table, and a
 * brakes page with a grid of thumbnails. Clicks call TuningShop operations, which work on the car,
 * and a refresh closure then reads the browsed index and the stored choice back to set the texts
 * and pick between BUY, FIT and FITTED. Widgets are written into Menu's own fields, so the shop
 * code and these pages share the same objects. Entering a page shows the current option again, and
 * leaving it runs the family's check operation.
 */
#include "scenes/garage/customization/part_pages.h"

#include <algorithm>

#include "camera/camera_rotate_around.h"
#include "camera/garage_cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/tuning_shop.h"

namespace cs::scenes::garage::customization {
namespace {

using engine::SceneObject;
using namespace anchor;

// What the page says about the option on show: fitted on the car, owned (fit it), or for sale.
struct OptionStatus {
  // False when there is no selected car or the browsed index lies outside the list. The other
  // fields then mean nothing and the widgets are left as they were.
  bool any = false;
  bool fitted = false;
  bool owned = false;
  int price = 0;
  std::string name;
};
using StatusFn = std::function<OptionStatus(Menu&)>;

store::PreferenceStore& storeOf(Menu& m) {
  return m.scene().engine().store();
}

template <class Option>
OptionStatus statusOf(const Option& o, bool fitted, bool bought) {
  // A fitted option counts as owned even if it was never bought, so the stock part on a new car is
  // not offered for sale.
  OptionStatus s{true, fitted, bought || fitted, o.Price, {}};
  // Option types without a name member still compile here and leave the name empty.
  if constexpr (requires { o.name; }) s.name = o.name;
  return s;
}

// A family of CurrentTunNum: the browsed index of its slot against the stored one (none stored:
// the first option, as the garage fits it).
template <class Option>
StatusFn kitStatus(std::vector<Option> VehicleSetting::*list, int slot) {
  // The list is held as a pointer to member and resolved against the selected car at each call, so
  // the page stays right when the player changes cars.
  return [list, slot](Menu& m) {
    VehicleSetting* car = m.selectedCar();
    if (!car || (car->*list).empty()) return OptionStatus{};
    const int at = car->CurrentTunNum[size_t(slot)];
    if (at < 0 || at >= int((car->*list).size())) return OptionStatus{};
    // Suppose 1 is stored for this slot. Browsing to index 1 gives fitted; index 2 gives owned if
    // its Bought flag is set, and for sale if not.
    const int fitted = storeOf(m).getInt(keys::currentsTunInts(slot, m.selectedSlot()), 0);
    const Option& o = (car->*list)[size_t(at)];
    return statusOf(o, at == fitted, o.Bought);
  };
}

OptionStatus wheelStatus(Menu& m) {
  VehicleSetting* car = m.selectedCar();
  if (!car) return {};
  // Any mode other than 2 is treated as the front axle, which keeps the store keys below to axles
  // 1 and 2.
  const int axle = m.WheelMode == 2 ? 2 : 1;
  const int at = axle == 2 ? car->RearCurrentWH : car->FrontCurrentWH;
  const int fitted = storeOf(m).getInt(keys::currentWheels(axle, m.selectedSlot()), 0);
  auto status = [&](const auto& sets) {
    if (at < 0 || at >= int(sets.size())) return OptionStatus{};
    const auto& set = sets[size_t(at)];
    // Fitted compares positions in the list, but ownership is looked up by WheelID and axle. A set
    // bought for the front is therefore not owned for the rear by that record, and the key has no
    // car slot in it.
    return statusOf(set, at == fitted,
                    storeOf(m).getInt(keys::boughtWheel(axle, set.WheelID)) != 0);
  };
  return axle == 2 ? status(m.Wheel_Sets1) : status(m.Wheel_Sets);
}

// A null button, or one without a "Label" text, is passed over quietly.
void setLabel(SceneObject* button, const std::string& label) {
  if (!button) return;
  if (SceneObject* l = button->find("Label")) {
    if (auto* t = l->getComponent<engine::Text>()) t->text = label;
  }
}

// The option's name, and one way on: "FITTED", a FIT button, or "BUY $price".
std::function<void()> statusUpdate(Menu& m, StatusFn status, SceneObject* name, SceneObject* price,
                                   SceneObject** buy, SceneObject** fit, SceneObject* fitted) {
  // The buy and fit buttons are taken as pointers to their Menu fields and read at each call,
  // because familyPage makes this closure before it creates them. The name, price and fitted
  // objects are copied now, so they must exist already.
  return [&m, status, name, price, buy, fit, fitted] {
    OptionStatus s = status(m);
    if (!s.any) return;
    stage::setText(name, s.name);
    // Exactly one of the three ways on is visible. An unowned option at 500 shows the price and
    // "BUY $500"; an owned one that is not fitted shows FIT; a fitted one shows FITTED alone.
    stage::show(price, !s.owned);
    stage::show(*buy, !s.owned);
    stage::show(*fit, s.owned && !s.fitted);
    setLabel(*buy, "BUY $" + std::to_string(s.price));
    setLabel(*fit, "FIT");
    stage::show(fitted, s.fitted);
  };
}

SceneObject& fittedMark(const UiBuilder& ui, SceneObject& page, float y) {
  SceneObject& f = ui.text("Fitted", &page, kBottom, {0, y}, {420, 80}, "FITTED", 40,
                           engine::TextAlign::MiddleCenter, theme::kGood);
  f.setActive(false);
  return f;
}

// One arrow-browsed family as the page shows it. Families without a name text show the option's
// place in the list instead.
struct Family {
  // Serves as the page key, which also selects the camera view, and as the middle part of the
  // widget names, as in "tuning.roof.buy".
  const char* key;
  const char* title;
  int slot;  // CurrentTunNum slot, or -1 for the wheels
  // May be null when Menu has no field for this text; the page still creates one.
  SceneObject** nameText;
  SceneObject** priceText;
  SceneObject** buy;
  SceneObject** fit;
  // Moves the browsed option by the given step. The arrows pass -1 and 1, and entering the page
  // passes 0.
  void (TuningShop::*next)(int);
  // All three take both buttons so that one signature fits every family; the adapters in
  // buildPartPages pass on the one that an operation needs.
  std::function<void(Menu&, SceneObject*buy, SceneObject*fit)> buyOp, fitOp, leaveOp;
  // Extra step run on entering, before the option is shown; null for families that need none.
  void (TuningShop::*enterOp)();
  StatusFn status;
};

// "2 / 4": which option of the family is on the car now.
std::function<void()> counterUpdate(Menu& m, int slot, SceneObject* counter) {
  return [&m, slot, counter] {
    auto* t = counter->getComponent<engine::Text>();
    VehicleSetting* car = m.selectedCar();
    if (!car) return;
    int n = slot >= 0 ? familySize(*car, slot) : int(m.Wheel_Sets.size());
    int at = slot >= 0 ? car->CurrentTunNum[size_t(slot)]
                       : (m.WheelMode == 2 ? car->RearCurrentWH : car->FrontCurrentWH);
    // The rear axle has its own list, so the front count taken above is replaced.
    if (slot < 0 && m.WheelMode == 2) n = int(m.Wheel_Sets1.size());
    // Indices count from 0 and the text from 1: index 1 in a list of 4 reads "2 / 4". An empty
    // list reads "none".
    t->text = n == 0 ? "none" : std::to_string(at + 1) + " / " + std::to_string(n);
  };
}

Page familyPage(const PageKit& kit, SceneObject& root, const Family& f) {
  const UiBuilder& ui = kit.ui();
  Menu& m = kit.menu();
  // The camera stays at -1, which lets the customization screen choose the view from the key.
  Page page{f.key, &kit.page(root, f.key, f.title), nullptr, nullptr};
  SceneObject& p = *page.panel;
  const std::string k = std::string("tuning.") + f.key;

  // Every family names its options; those without a name widget of their own get this one.
  SceneObject* nameText = &ui.text("Name", &p, kTop, {0, 210}, {420, 70}, "", 44);
  if (f.nameText) *f.nameText = nameText;
  ui.name(k + ".name", *nameText);
  SceneObject* counter = &ui.text("Counter", &p, kTop, {0, 280}, {420, 44}, "", 30,
                                  engine::TextAlign::MiddleCenter, theme::kMuted);
  ui.name(k + ".counter", *counter);
  *f.priceText = &ui.text("Price", &p, kTop, {0, 340}, {420, 60}, "", 42,
                          engine::TextAlign::MiddleCenter, theme::kGold);
  SceneObject* fitted = &fittedMark(ui, p, -140);
  ui.name(k + ".fitted", *fitted);
  // These are references to Menu's fields, so assigning the buttons below fills in the fields that
  // TuningShop and the status closure see.
  SceneObject*& buy = *f.buy;
  SceneObject*& fit = *f.fit;
  auto shown = counterUpdate(m, f.slot, counter);
  auto status = statusUpdate(m, f.status, nameText, *f.priceText, f.buy, f.fit, fitted);
  auto count = [shown, status] {
    shown();
    status();
  };
  auto next = f.next;
  // The step sets the place as well as the direction: -1 puts "<" at x = -270 and 1 puts ">" at x
  // = 270.
  for (int step : {-1, 1}) {
    kit.button(p, k + (step < 0 ? ".prev" : ".next"), kTop, {step * 270.0f, 240}, {90, 120},
               step < 0 ? "<" : ">", theme::kButton,
               std::string("Menu.") + f.key + " browse " + std::to_string(step),
               [&m, next, step, count] {
                 (tuningShopOf(m).*next)(step);
                 // The refresh must follow the browse call, since it reads the index which that
                 // call changes.
                 count();
               });
  }
  // One of the two shows at a time, in the same place.
  buy = &ui.button(k + ".buy", &p, kBottom, {0, -140}, {320, 90}, "BUY", theme::kGood);
  fit = &ui.button(k + ".fit", &p, kBottom, {0, -140}, {320, 90}, "FIT", theme::kAccent);
  ui.name(k + ".buy", *buy);
  ui.name(k + ".fit", *fit);
  // Each handler copies both button pointers, so wiring has to wait until the buy and fit buttons
  // both exist.
  UiBuilder::onClick(*buy, std::string("Menu buy ") + f.key,
                     [&m, op = f.buyOp, b = buy, s = fit, count] {
                       op(m, b, s);
                       count();
                     });
  UiBuilder::onClick(*fit, std::string("Menu fit ") + f.key,
                     [&m, op = f.fitOp, b = buy, s = fit, count] {
                       op(m, b, s);
                       count();
                     });
  // Hidden until the page's first browse step says which one applies.
  buy->setActive(false);
  fit->setActive(false);

  auto* buyObject = buy;
  auto* fitObject = fit;
  auto enterOp = f.enterOp;
  // The family's own step comes first, then a browse of 0 brings up the current option, and the
  // refresh comes last so that it has the final say on which button is visible.
  page.enter = [&m, enterOp, next, count] {
    if (enterOp) (tuningShopOf(m).*enterOp)();
    (tuningShopOf(m).*next)(0);
    count();
  };
  // The check operation runs while the page's widgets still exist in their browsing state; the
  // FITTED mark is hidden here because that operation is not given it.
  page.leave = [&m, op = f.leaveOp, buyObject, fitObject, fitted] {
    op(m, buyObject, fitObject);
    stage::show(fitted, false);
  };
  return page;
}

// Brakes: one thumbnail per finish of the selected car, retextured whenever the page opens.
Page brakePage(const PageKit& kit, SceneObject& root) {
  const UiBuilder& ui = kit.ui();
  Menu& m = kit.menu();
  MenuGUI& g = m.menuGUI;
  Customization_GUI& c = g.CustomizationMenu;
  Page page{"brakes", &kit.page(root, "brakes", "BRAKES"), nullptr, nullptr};
  SceneObject& p = *page.panel;
  g.BrakeName = &ui.text("Name", &p, kTop, {0, 110}, {420, 64}, "", 42);
  g.BrakePrice = &ui.text("Price", &p, kTop, {0, 180}, {420, 56}, "", 40,
                          engine::TextAlign::MiddleCenter, theme::kGold);
  // The grid is built once for all cars, so it is sized for the one with the most finishes. With
  // cars offering 3 and 6 there are 6 thumbnails, and the first car hides the last three.
  size_t most = 0;
  for (const VehicleSetting& car : m.vehicleSetting) most = std::max(most, car.Brake_Sets.size());
  std::vector<SceneObject*> thumbs, pictures;
  for (size_t i = 0; i < most; ++i) {
    SceneObject* picture = nullptr;
    int index = int(i);
    // Four to a row with a pitch of 150: thumbnail 5 is in column 1 of row 1, at x = 190 and y =
    // 420. The texture is left empty because it depends on the car selected when the page opens.
    thumbs.push_back(&kit.thumbnail(
        p, "tuning.brakes." + std::to_string(i),
        {40 + 150.0f * float(i % 4), 270 + 150.0f * float(i / 4)}, {130, 130}, {},
        "Menu.SetBrake(" + std::to_string(i) + ")",
        [&m, index] { tuningShopOf(m).SetBrake(index); }, &picture));
    pictures.push_back(picture);
  }
  c.BrakeBuyButton =
      &kit.button(p, "tuning.brakes.buy", kBottom, {0, -140}, {320, 90}, "BUY", theme::kGood,
                  "Menu.BuyNewBrake", [&m] { tuningShopOf(m).BuyNewBrake(); });
  c.BrakeSelectButton =
      &kit.button(p, "tuning.brakes.fit", kBottom, {0, -140}, {320, 90}, "FIT", theme::kAccent,
                  "Menu.SelectBrake", [&m] { tuningShopOf(m).SelectBrake(); });
  c.BrakeBuyButton->setActive(false);
  c.BrakeSelectButton->setActive(false);
  SceneObject* fitted = &fittedMark(ui, p, -140);
  ui.name("tuning.brakes.fitted", *fitted);
  auto words = statusUpdate(m, kitStatus(&VehicleSetting::Brake_Sets, kBrakeSlot), g.BrakeName,
                            g.BrakePrice, &c.BrakeBuyButton, &c.BrakeSelectButton, fitted);
  // The finish on show is ringed like a picked paint swatch.
  auto status = [&m, words, thumbs] {
    words();
    VehicleSetting* car = m.selectedCar();
    // Without a car the index is -1, which matches no thumbnail and clears every ring.
    const int at = car ? car->CurrentTunNum[kBrakeSlot] : -1;
    for (size_t i = 0; i < thumbs.size(); ++i)
      thumbs[i]->getComponent<engine::Button>()->outlined = int(i) == at;
  };
  // Buying, fitting and browsing say so at once.
  UiBuilder::onClick(*c.BrakeBuyButton, "brake status", status);
  // Like the line above, this is added after the button's own operation, because the status reads
  // what that operation changes.
  UiBuilder::onClick(*c.BrakeSelectButton, "brake status", status);
  for (SceneObject* t : thumbs) UiBuilder::onClick(*t, "brake status", status);
  page.enter = [&m, thumbs, pictures, status] {
    VehicleSetting* car = m.selectedCar();
    if (!car) return;
    for (size_t i = 0; i < thumbs.size(); ++i) {
      // Guards the Brake_Sets access below, as the grid can be longer than this car's list.
      bool offered = i < car->Brake_Sets.size();
      thumbs[i]->setActive(offered);
      if (offered)
        pictures[i]->getComponent<engine::RawImage>()->texture = car->Brake_Sets[i]._Brake_Texture;
    }
    tuningShopOf(m).BrakeMenu();
    // Passing the car's present index shows the current finish again without changing the choice.
    // The status follows, once the shop has set its own widgets.
    tuningShopOf(m).SetBrake(car->CurrentTunNum[kBrakeSlot]);
    status();
  };
  page.leave = [&m] { tuningShopOf(m).CheckBuyOrNoutBuyBrake(); };
  return page;
}

}  // namespace

std::vector<Page> buildPartPages(const PageKit& kit, SceneObject& root) {
  Menu& m = kit.menu();
  MenuGUI& g = m.menuGUI;
  Customization_GUI& c = g.CustomizationMenu;
  using Op = std::function<void(Menu&, SceneObject*, SceneObject*)>;
  // Three adapters turn TuningShop methods into the common signature. This one passes the buy
  // button and also serves the leave checks that take it.
  auto withBuy = [](void (TuningShop::*op)(SceneObject*)) -> Op {
    return [op](Menu& mm, SceneObject* b, SceneObject*) { (tuningShopOf(mm).*op)(b); };
  };
  // Passes the fit button, for operations that change it once the part is on.
  auto withFit = [](void (TuningShop::*op)(SceneObject*)) -> Op {
    return [op](Menu& mm, SceneObject*, SceneObject* s) { (tuningShopOf(mm).*op)(s); };
  };
  // For operations that take no button; both arguments are dropped.
  auto plain = [](void (TuningShop::*op)()) -> Op {
    return [op](Menu& mm, SceneObject*, SceneObject*) { (tuningShopOf(mm).*op)(); };
  };

  // clang-format off
  const Family families[] = {
    {"wheels", "WHEELS", -1, &g.WheelName, &g.WheelPrice, &c.WheelBuyButton, &c.WheelSelectButton,
     &TuningShop::NextWheel, plain(&TuningShop::BuyNewWheel), plain(&TuningShop::SetWheel),
     withBuy(&TuningShop::CheckBuyOrNoutBuyWheel), nullptr, wheelStatus},
    {"spoiler", "SPOILER", kSpoilerSlot, &g.SpoilerName, &g.SpoilerPrice, &c.SpoilerBuyButton,
     &c.SpoilerSelectButton, &TuningShop::NextSpoiler, withBuy(&TuningShop::BuyNew_Spoiler),
     withFit(&TuningShop::SetSpoiler), withBuy(&TuningShop::CheckBuyOrNotBuy_Spoiler), nullptr,
     kitStatus(&VehicleSetting::Spoiler, kSpoilerSlot)},
    {"lights", "HEADLIGHTS", kHeadLightSlot, nullptr, &g.LightsPrice, &c.HLbuy, &c.HLset,
     &TuningShop::NextHeadLight, withBuy(&TuningShop::BuyNew_HeadLight), withFit(&TuningShop::SetHeadLight),
     withBuy(&TuningShop::CheckBuyOrNotBuy_HeadLight), nullptr,
     kitStatus(&VehicleSetting::_HeadLights, kHeadLightSlot)},
    {"steer", "STEERING WHEEL", kSteerWheelSlot, &g.SteerName, &g.SteerPrice, &c.SteerBuyButton,
     &c.SteerSelectButton, &TuningShop::NextSteer, plain(&TuningShop::BuyNew_Steer), plain(&TuningShop::SetSteer),
     plain(&TuningShop::CheckBuyOrNotBuy_Steer), nullptr,
     kitStatus(&VehicleSetting::SteerWheels, kSteerWheelSlot)},
    {"suspension", "SUSPENSION", kSuspSlot, &g.SuspName, &g.SuspPrice, &c.SuspBuyButton,
     &c.SuspSelectButton, &TuningShop::NextSusp, plain(&TuningShop::BuyNew_Susp), plain(&TuningShop::SetSusp),
     plain(&TuningShop::CheckBuyOrNotBuy_Susp), &TuningShop::SuspMenu,
     kitStatus(&VehicleSetting::Susp_Sets, kSuspSlot)},
    {"sensor", "GAUGES", kDatchikSlot, nullptr, &g.DatPrice, &c.DatchikBuyButton,
     &c.DatchikSelectButton, &TuningShop::NextDatchik, plain(&TuningShop::BuyNew_Datchik),
     plain(&TuningShop::SetDatchik), plain(&TuningShop::CheckBuyOrNotBuy_Datchik), nullptr,
     kitStatus(&VehicleSetting::_Datchiks, kDatchikSlot)},
    {"roof", "ROOF", kRoofSlot, nullptr, &g.RfPrice, &c.RFbuy, &c.RFset, &TuningShop::NextRoof,
     withBuy(&TuningShop::BuyNew_Roof), withFit(&TuningShop::SetRoof), withBuy(&TuningShop::CheckBuyOrNotBuy_Roof),
     nullptr, kitStatus(&VehicleSetting::_Roof, kRoofSlot)},
    {"bumper", "REAR BUMPER", kRearBumperSlot, nullptr, &g.RbumpPrice, &c.RbumpBuy, &c.RbumpSet,
     &TuningShop::NextRbump, withBuy(&TuningShop::BuyNew_Rbump), withFit(&TuningShop::SetRbump),
     withBuy(&TuningShop::CheckBuyOrNotBuy_Rbump), nullptr,
     kitStatus(&VehicleSetting::_RearBumpers, kRearBumperSlot)},
  };
  // clang-format on

  std::vector<Page> pages;
  // The table's order becomes the order of the tabs, and the wheels and steering pages are picked
  // out below by position. Moving a row means changing those indices too.
  for (const Family& f : families) pages.push_back(familyPage(kit, root, f));

  // The wheel page works on one axle at a time; it opens on the front.
  Page& wheels = pages[0];
  // Each button copies the enter callback before it is wrapped below. With the wrapped one,
  // pressing REAR would switch straight back to the front axle.
  for (auto [label, mode] : {std::pair{"FRONT", 1}, std::pair{"REAR", 2}}) {
    int axle = mode;
    // Showing the axle's set goes through the page's own refresh, so the counter follows.
    kit.button(*wheels.panel, std::string("tuning.wheels.") + label, kTop,
               {axle == 1 ? -110.0f : 110.0f, 110}, {200, 64}, label, theme::kButton,
               "Menu.SwitchWheelMode(" + std::to_string(axle) + ")",
               [&m, axle, showAxle = wheels.enter] {
                 tuningShopOf(m).SwitchWheelMode(axle);
                 showAxle();
                 // The close-up follows the axle.
                 if (m.Camera)
                   m.Camera->ChangeTarget(
                       int(axle == 2 ? GaragePreset::RearWheel : GaragePreset::FrontWheel));
               });
  }
  auto wheelsEnter = wheels.enter;
  // The mode is set before the original callback runs, since browsing, counter and status all
  // depend on it. Without this the page would reopen on the axle last used.
  wheels.enter = [&m, wheelsEnter] {
    tuningShopOf(m).SwitchWheelMode(1);
    wheelsEnter();
  };

  // Index 3 is the "steer" row of the table.
  Page& steer = pages[3];
  kit.button(*steer.panel, "tuning.steer.convert", kBottom, {0, -250}, {600, 80},
             "SWAP DRIVING SIDE (5 BITCOINS)", theme::kButton, "Menu.ConvertSteer",
             [&m] { tuningShopOf(m).ConvertSteer(); });

  // Appending may move the vector's storage, so the wheels and steer references must not be used
  // from here on. The handlers above hold copies and are not affected.
  pages.push_back(brakePage(kit, root));
  return pages;
}

}  // namespace cs::scenes::garage::customization
