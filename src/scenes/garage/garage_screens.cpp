/*
 * Builds the garage's widgets on one canvas and ties their buttons to Menu and to operations
 * looked up by name. buildGarageScreens runs the builders in turn; they fill Menu's widget
 * references and register widgets by name, and connectGarageViews then adds the handlers that
 * switch views, since those need widgets from several builders. Handlers run long after the
 * builders return, so they hold pointers, a reference to Menu and copied or shared state instead
 * of references to locals. The shop hands its refresh closure out so that opening it updates its
 * texts. makeScreenArt paints the icons from formulas, and its handles must exist before the
 * screens are built.
 */
#include "scenes/garage/garage_screens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/scene_object.h"
#include "scenes/garage/customization/customization_screen.h"
#include "scenes/models/car_textures.h"
#include "scenes/race/track_layout.h"

namespace cs::scenes::garage {
namespace {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

// Paints a 64 by 64 texture from a function of (u, v). The shaders below map both to -1..1 with u
// * 2 - 1, so (0, 0) is the middle of the icon.
engine::TextureHandle icon(engine::TextureRegistry& t, const char* name,
                           std::function<Color(float, float)> shade) {
  return models::paintTexture(t, 64, 64, name, std::move(shade));
}

// The main garage view: the top bar, the slot title and the bottom bar.
SceneObject& buildGarageView(const UiBuilder& ui, SceneObject& canvas, Menu& m,
                             const ScreenArt& art, GarageScreens& s) {
  SceneObject& view = ui.group("GarageView", &canvas, kCenter, {}, {1920, 1080});
  MenuGUI& g = m.menuGUI;

  SceneObject& top = ui.band("TopBar", &view, 0, 120, theme::kBar);
  // The three rank icons share one spot, so at most one should be active at a time; all start
  // hidden.
  g.BeginerICON = &ui.image("BeginerICON", &top, kTopLeft, {24, 18}, {84, 84}, art.beginner);
  g.OldICON = &ui.image("OldICON", &top, kTopLeft, {24, 18}, {84, 84}, art.old);
  g.MasterICON = &ui.image("MasterICON", &top, kTopLeft, {24, 18}, {84, 84}, art.master);
  for (SceneObject* i : {g.BeginerICON, g.OldICON, g.MasterICON}) i->setActive(false);
  SceneObject& badge =
      ui.panel("LevelBadge", &top, kTopLeft, {124, 22}, {76, 76}, theme::kAccent, 38);
  // Menu shows the level in two places: index 0 is this badge, index 1 the number on the level
  // panel.
  m.PlayerLevelText[0] = &ui.text("PlayerLevel", &badge, kCenter, {}, {76, 76}, "1", 38);
  m.ExpText = &ui.text("ExpText", &top, kTopLeft, {220, 14}, {683, 44}, "0/150exp", 30,
                       TextAlign::MiddleLeft, theme::kMuted);
  SceneObject& bar =
      ui.panel("ExpBar", &top, kTopLeft, {220, 64}, {683, 30}, {0.12f, 0.13f, 0.16f, 1}, 8);
  // Starts with no width, so the bar looks empty until the width is set. The left anchor makes it
  // grow rightwards.
  m.LevelRect = &ui.panel("LevelRect", &bar, kLeft, {4, 0}, {0, 22}, theme::kAccent, 6);

  // The offset leaves room for the bitcoin box: 24 margin + 280 width + 20 gap = 324 from the
  // right edge.
  SceneObject& coins =
      ui.panel("CoinsBox", &top, kTopRight, {-324, 22}, {300, 76}, {0.1f, 0.11f, 0.14f, 1}, 38);
  ui.image("CoinIcon", &coins, kLeft, {10, 0}, {56, 56}, art.coin);
  m.CoinsText = &ui.text("CoinsText", &coins, kRight, {-24, 0}, {210, 60}, "$6000", 38,
                         TextAlign::MiddleRight, theme::kGold);
  SceneObject& bits =
      ui.panel("BitcoinsBox", &top, kTopRight, {-24, 22}, {280, 76}, {0.1f, 0.11f, 0.14f, 1}, 38);
  ui.image("BitcoinIcon", &bits, kLeft, {10, 0}, {56, 56}, art.bitcoin);
  m.BitcoinsText =
      &ui.text("BitcoinsText", &bits, kRight, {-24, 0}, {190, 60}, "0", 38, TextAlign::MiddleRight);

  g.PlayerCarName = &ui.text("PlayerCarName", &view, kTop, {0, 140}, {900, 70}, "", 54);
  SceneObject& prev =
      ui.button("PrevCar", &view, kTop, {-520, 140}, {90, 70}, "<", theme::kButton, 48);
  SceneObject& next =
      ui.button("NextCar", &view, kTop, {520, 140}, {90, 70}, ">", theme::kButton, 48);
  ui.text("SlotsLabel", &view, kTop, {-70, 214}, {260, 40}, "GARAGE SLOTS", 28,
          TextAlign::MiddleRight, theme::kMuted);
  g.FreeSlots =
      &ui.text("FreeSlots", &view, kTop, {130, 214}, {120, 40}, "1/4", 30, TextAlign::MiddleLeft);
  UiBuilder::onClick(prev, "Menu.NextPlayerCar(-1)", [&m] { m.NextPlayerCar(-1); });
  UiBuilder::onClick(next, "Menu.NextPlayerCar(1)", [&m] { m.NextPlayerCar(1); });
  ui.name("garage.prevCar", prev);
  ui.name("garage.nextCar", next);

  SceneObject& bottom = ui.band("BottomBar", &view, 1, 150, theme::kBar);
  const Vec2 size{300, 100};
  SceneObject& shop = ui.button("ShopButton", &bottom, kBottom, {-680, -25}, size, "SHOP");
  g.customizeVehicle =
      &ui.button("CustomizeButton", &bottom, kBottom, {-340, -25}, size, "CUSTOMIZE");
  SceneObject& race =
      ui.button("RaceButton", &bottom, kBottom, {0, -20}, {340, 110}, "RACE", theme::kAccent, 44);
  g.OilBtn = &ui.button("FuelButton", &bottom, kBottom, {340, -25}, size, "FUEL");
  // The button's own label stays empty because it carries two texts, SELL above and the price
  // below.
  g.SELLbtn = &ui.button("SellButton", &bottom, kBottom, {680, -25}, size, "", theme::kDanger);
  ui.text("SellLabel", g.SELLbtn, kTop, {0, 8}, {280, 44}, "SELL", 32);
  g.SellPrice = &ui.text("SellPrice", g.SELLbtn, kBottom, {0, -8}, {280, 40}, "", 28,
                         TextAlign::MiddleCenter, theme::kGold);
  ui.name("garage.shop", shop);
  ui.name("garage.race", race);
  (void)s;
  return view;
}

// Builds the shop and its two dialogs. The closures build on each other: showBalance is part of
// refresh, refresh is part of purchase, and the buttons call these. They are copied into the
// handlers, so they stay valid after this returns.
SceneObject& buildShop(const UiBuilder& ui, SceneObject& canvas, Menu& m,
                       std::function<void()>& refreshOut) {
  MenuGUI& g = m.menuGUI;
  SceneObject& shop = ui.group("ShopPanel", &canvas, kCenter, {}, {1920, 1080});
  ui.text("ShopTitle", &shop, kTop, {0, 140}, {600, 70}, "CAR SHOP", 54);
  SceneObject& back = ui.button("ShopBack", &shop, kTopLeft, {24, 140}, {240, 70}, "< GARAGE");
  SceneObject& prev =
      ui.button("ShopPrev", &shop, kLeft, {40, 0}, {110, 160}, "<", theme::kButton, 80);
  SceneObject& next =
      ui.button("ShopNext", &shop, kRight, {-40, 0}, {110, 160}, ">", theme::kButton, 80);

  SceneObject& card = ui.panel("ShopCard", &shop, kBottom, {0, -30}, {1300, 300});
  g.CarBrend = &ui.rawImage("CarBrend", &card, kLeft, {30, 0}, {180, 180}, {});
  g.VehicleName =
      &ui.text("VehicleName", &card, kTopLeft, {240, 30}, {580, 70}, "", 56, TextAlign::MiddleLeft);
  g.VehiclePrice = &ui.text("VehiclePrice", &card, kTopLeft, {240, 110}, {420, 60}, "", 46,
                            TextAlign::MiddleLeft, theme::kGold);
  // Addresses of Menu's fields, so that the loop can store each new text straight into the
  // matching one. The lines start at 34, 92, 150 and 208 on the 300 high card.
  SceneObject** stats[] = {&g.speed, &g.rpm, &g.torque, &g.weight};
  const char* statNames[] = {"speed", "rpm", "torque", "weight"};
  for (int i = 0; i < 4; ++i) {
    *stats[i] =
        &ui.text(std::string("Stat.") + statNames[i], &card, kTopLeft, {880, 34 + 58.0f * float(i)},
                 {400, 50}, "", 30, TextAlign::MiddleLeft, theme::kMuted);
  }
  SceneObject& buy =
      ui.button("BuyCar", &card, kBottomLeft, {240, -30}, {320, 90}, "BUY", theme::kGood, 40);
  SceneObject& owned = ui.text("OwnedText", &card, kBottomLeft, {580, -30}, {280, 90}, "", 36,
                               TextAlign::MiddleLeft, theme::kGood);
  ui.name("shop.owned", owned);

  // What the player has to spend, kept up to date by the wallet.
  SceneObject& balanceBox =
      ui.panel("ShopBalance", &shop, kTopRight, {-24, 140}, {420, 70}, {0.1f, 0.11f, 0.14f, 1}, 35);
  SceneObject& balance = ui.text("ShopBalanceText", &balanceBox, kCenter, {}, {380, 60}, "", 34,
                                 TextAlign::MiddleCenter, theme::kGold);
  ui.name("shop.balance", balance);
  // Holds a plain pointer to the label's text, so the label has to live as long as the wallet may
  // call its listeners.
  auto showBalance = [&m, t = balance.getComponent<engine::Text>()] {
    t->text = "BALANCE $" + std::to_string(m.wallet.coins());
  };
  // The label was built empty; this fills in the starting balance.
  showBalance();
  m.wallet.addListener(showBalance);

  // How many of the car on show the player has already.
  auto refresh = [&m, o = &owned, showBalance] {
    showBalance();
    // Must come before the clamp: with no cars the upper bound would be -1, below the lower one,
    // and there would be nothing to index.
    if (m.vehicleSetting.empty()) return;
    // The clamp keeps the index inside the catalog: with 5 cars, 7 becomes 4 and -1 becomes 0.
    const VehicleSetting* shown = &m.vehicleSetting[size_t(
        std::clamp(m.currentVehicleNumber, 0, int(m.vehicleSetting.size()) - 1))];
    // Compares addresses, not names: the garage's cars point at catalog records, so a model bought
    // twice counts 2. Moving the records of vehicleSetting in memory would break the match.
    const auto n = std::count(m.garage().cars().begin(), m.garage().cars().end(), shown);
    o->getComponent<engine::Text>()->text = n > 0 ? "OWNED \u00D7" + std::to_string(n) : "";
  };

  // A purchase that takes more than half the coins is asked about first.
  SceneObject& confirm = ui.panel("ShopConfirm", &shop, kCenter, {0, 30}, {900, 400});
  ui.text("ShopConfirm.Title", &confirm, kTop, {0, 26}, {840, 70}, "BUY THIS CAR?", 54);
  SceneObject& confirmText = ui.text("ShopConfirm.Text", &confirm, kTop, {0, 110}, {840, 140}, "",
                                     32, TextAlign::MiddleCenter, theme::kMuted);
  SceneObject& confirmBuy =
      ui.button("ShopConfirm.Buy", &confirm, kBottom, {-170, -30}, {300, 90}, "BUY", theme::kGood);
  SceneObject& confirmCancel =
      ui.button("ShopConfirm.Cancel", &confirm, kBottom, {170, -30}, {300, 90}, "CANCEL");
  UiBuilder::modal(confirm, &confirmCancel);
  confirm.setActive(false);
  ui.name("shop.confirm", confirm);
  ui.name("shop.confirm.buy", confirmBuy);
  ui.name("shop.confirm.cancel", confirmCancel);

  // After a purchase: say so, and offer the way to the new car.
  SceneObject& bought = ui.panel("ShopBought", &shop, kCenter, {0, 30}, {900, 400});
  ui.text("ShopBought.Title", &bought, kTop, {0, 26}, {840, 70}, "NEW CAR!", 54,
          TextAlign::MiddleCenter, theme::kGood);
  SceneObject& boughtText = ui.text("ShopBought.Text", &bought, kTop, {0, 110}, {840, 140}, "", 32,
                                    TextAlign::MiddleCenter, theme::kMuted);
  SceneObject& boughtGo = ui.button("ShopBought.Go", &bought, kBottom, {-170, -30}, {300, 90},
                                    "GO TO IT", theme::kAccent);
  SceneObject& boughtStay =
      ui.button("ShopBought.Stay", &bought, kBottom, {170, -30}, {300, 90}, "KEEP SHOPPING");
  UiBuilder::modal(bought, &boughtStay);
  bought.setActive(false);
  ui.name("shop.bought", bought);
  ui.name("shop.bought.go", boughtGo);
  ui.name("shop.bought.text", boughtText);
  ui.name("shop.confirm.text", confirmText);
  ui.name("shop.bought.stay", boughtStay);

  // BuyCar's outcome is read from the number of cars: if it has not grown, nothing was bought and
  // no congratulation appears. Refreshing comes before that check, so the balance and owned count
  // are right either way.
  auto purchase = [&m, b = &bought, t = &boughtText, refresh] {
    const int before = int(m.garage().cars().size());
    m.BuyCar();
    refresh();
    if (int(m.garage().cars().size()) <= before) return;  // refused: the donate panel says why
    // The new car is the last in the list, so the list's size is also its slot number counted from
    // 1: a third car stands in slot 3.
    t->getComponent<engine::Text>()->text = m.garage().cars().back()->name +
                                            " is yours.\nIt stands in garage slot " +
                                            std::to_string(m.garage().cars().size()) + ".";
    b->setActive(true);
  };
  UiBuilder::onClick(confirmBuy, "Menu.BuyCar", [c = &confirm, purchase] {
    // Both dialogs have the same place and size, so the question is hidden before the result may
    // appear.
    c->setActive(false);
    purchase();
  });
  UiBuilder::onClick(confirmCancel, "hide ShopConfirm", [c = &confirm] { c->setActive(false); });
  UiBuilder::onClick(boughtStay, "hide ShopBought", [b = &bought] { b->setActive(false); });

  // The refresh has to follow NextVehicle, because it reads currentVehicleNumber to find the car
  // on show.
  UiBuilder::onClick(prev, "Menu.NextVehicle(-1)", [&m, refresh] {
    m.NextVehicle(-1);
    refresh();
  });
  UiBuilder::onClick(next, "Menu.NextVehicle(1)", [&m, refresh] {
    m.NextVehicle(1);
    refresh();
  });
  UiBuilder::onClick(buy, "Menu.BuyCar", [&m, c = &confirm, t = &confirmText, purchase] {
    if (m.vehicleSetting.empty()) return;
    const VehicleSetting& car = m.vehicleSetting[size_t(
        std::clamp(m.currentVehicleNumber, 0, int(m.vehicleSetting.size()) - 1))];
    const int coins = m.wallet.coins();
    // With 6000 coins, a price up to 3000 is bought at once, 3001 to 6000 opens the question, and
    // 6001 goes to purchase to be refused. The halving is whole-number division: with 5 coins the
    // limit is 2.
    if (car.price <= coins / 2 || car.price > coins) {
      purchase();  // (too dear: refused at once, with the donate panel)
      return;
    }
    t->getComponent<engine::Text>()->text = car.name + " costs $" + std::to_string(car.price) +
                                            ",\nmore than half of your $" + std::to_string(coins) +
                                            ".";
    c->setActive(true);
  });
  // The way to the new car: back to the garage, the new car selected.
  UiBuilder::onClick(boughtGo, "go to the new car", [&m, b = &bought, toGarage = &back] {
    b->setActive(false);
    toGarage->getComponent<engine::Button>()->click();
    // Slots count from 0 here, so the newest car is size - 1. NextPlayerCar takes a step, not a
    // slot: going from slot 0 to slot 2 passes 2. The current slot is read after the back button's
    // handler, which may have changed it.
    const int slot = int(m.garage().cars().size()) - 1;
    if (slot != m.garage().currentSlot()) m.NextPlayerCar(slot - m.garage().currentSlot());
  });
  // Lets connectGarageViews bring the shop's texts up to date each time the shop opens.
  refreshOut = refresh;
  ui.name("shop.back", back);
  ui.name("shop.prev", prev);
  ui.name("shop.next", next);
  ui.name("shop.buy", buy);
  UiBuilder::modal(shop, &back, false);
  return shop;
}

// Shared base of the popup panels: a title 60 narrower than the panel (700 on a 760 wide one) and
// the panel hidden, so a caller adds its content and something else shows it later.
SceneObject& centredPanel(const UiBuilder& ui, SceneObject& canvas, const std::string& name,
                          Vec2 size, const std::string& title, Color titleColor = Color::white()) {
  SceneObject& p = ui.panel(name, &canvas, kCenter, {0, 30}, size);
  ui.text(name + ".Title", &p, kTop, {0, 26}, {size.x - 60, 70}, title, 54, TextAlign::MiddleCenter,
          titleColor);
  p.setActive(false);
  return p;
}

}  // namespace

// Paints the icons as shapes tested per point, so no image files are needed. The helpers chevrons
// and lamp return shaders that keep their settings by value, because the shaders outlive the
// helper call.
ScreenArt makeScreenArt(engine::TextureRegistry& t) {
  auto chevrons = [](int count, Color c) {
    return [count, c](float u, float v) {
      float x = u * 2 - 1, y = v * 2 - 1;
      // Cuts the square down to a disc with a radius of about 0.98; outside it the icon is
      // transparent.
      if (x * x + y * y > 0.96f) return Color::clear();
      for (int i = 0; i < count; ++i) {
        // The tip of chevron i. Tips are 0.35 apart, and the last term shifts the stack as it
        // grows: one chevron sits at 0.25, two at 0.35 and 0, three at 0.45, 0.1 and -0.25.
        float yc = 0.25f - 0.35f * float(i) + 0.2f * float(count - 1) * 0.5f;
        // Distance from the chevron's edge, which drops by 0.6 for every unit away from the middle
        // and so forms the two arms. Points up to 0.12 below that edge are white.
        float d = y - (yc - std::abs(x) * 0.6f);
        if (std::abs(x) < 0.6f && d > -0.12f && d < 0.0f) return Color::white();
      }
      return c;
    };
  };
  ScreenArt a;
  a.beginner = icon(t, "Rank.Beginner", chevrons(1, theme::kGood));
  a.old = icon(t, "Rank.Old", chevrons(2, {0.2f, 0.45f, 0.9f, 1}));
  a.master = icon(t, "Rank.Master", chevrons(3, theme::kGold));
  a.coin = icon(t, "Icon.Coin", [](float u, float v) {
    float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
    if (r > 0.95f) return Color::clear();
    // The outer ring, from 0.75 to 0.95, is darker and reads as the coin's rim.
    return r > 0.75f ? Color{0.85f, 0.62f, 0.1f, 1} : theme::kGold;
  });
  a.bitcoin = icon(t, "Icon.Bitcoin", [](float u, float v) {
    float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
    if (r > 0.95f) return Color::clear();
    // The mark is one upright bar left of the middle, crossed by two level bars at y = 0.25 and y
    // = -0.25.
    bool mark = (std::abs(x + 0.15f) < 0.12f && std::abs(y) < 0.5f) ||
                (std::abs(std::abs(y) - 0.25f) < 0.09f && x > -0.3f && x < 0.3f);
    return mark ? Color::white() : Color{0.95f, 0.55f, 0.1f, 1};
  });
  auto lamp = [](bool crossed) {
    return [crossed](float u, float v) {
      float x = u * 2 - 1, y = v * 2 - 1;
      // Tested first so that the diagonal stroke lies over the bulb and the beams.
      if (crossed && std::abs(x - y) < 0.1f) return theme::kDanger;
      // A circle around x = -0.3 with a radius of about 0.55, cut off flat at x = 0.1.
      bool bulb = x < 0.1f && (x + 0.3f) * (x + 0.3f) + y * y < 0.3f;
      // The remainder repeats every 0.4, giving five stripes at y = -0.8, -0.4, 0, 0.4 and 0.8.
      // Adding 1 keeps the argument from going negative, where fmod would return a negative
      // remainder.
      bool beam = x > 0.2f && x < 0.8f && std::abs(std::fmod(y + 1, 0.4f) - 0.2f) < 0.06f;
      if (bulb || beam) return crossed ? theme::kMuted : Color::white();
      return Color::clear();
    };
  };
  a.headlightsOn = icon(t, "Icon.Headlights", lamp(false));
  a.headlightsNone = icon(t, "Icon.NoHeadlights", lamp(true));
  return a;
}

namespace {

// The empty-slot panel.
void buildSlotPanel(const UiBuilder& ui, SceneObject& canvas, Menu& m) {
  MenuGUI& g = m.menuGUI;
  g.Slot = &centredPanel(ui, canvas, "SlotPanel", {760, 380}, "EMPTY SLOT");
  ui.text("SlotText", g.Slot, kTop, {0, 110}, {680, 110},
          "This garage slot is free.\nBuy a car in the shop to fill it.", 32,
          TextAlign::MiddleCenter, theme::kMuted);
  // Its handler is added in connectGarageViews, because it opens the shop just as the SHOP button
  // does.
  g.buyNewVehicle =
      &ui.button("SlotBuy", g.Slot, kBottom, {-170, -30}, {300, 90}, "BUY A CAR", theme::kGood);
  SceneObject& slotBack = ui.button("SlotBack", g.Slot, kBottom, {170, -30}, {300, 90}, "BACK");
  UiBuilder::onClick(slotBack, "Menu.BackCar(2)", [&m] { m.BackCar(2); });
  ui.name("slot.back", slotBack);
}

// The level panel's two buttons whose handlers connectGarageViews adds: START needs the fuel
// panel, which is built later, and BACK needs the camera.
struct LevelPanel {
  SceneObject* start;
  SceneObject* back;
};

// Level selection.
LevelPanel buildLevelPanel(const UiBuilder& ui, SceneObject& canvas, Menu& m) {
  MenuGUI& g = m.menuGUI;
  g.LevelSelctPanel = &centredPanel(ui, canvas, "LevelPanel", {1300, 660}, "SELECT LEVEL");
  ui.text("LevelPlayerLabel", g.LevelSelctPanel, kTopRight, {-120, 40}, {240, 50}, "PLAYER LEVEL",
          26, TextAlign::MiddleRight, theme::kMuted);
  m.PlayerLevelText[1] = &ui.text("LevelPlayerValue", g.LevelSelctPanel, kTopRight, {-40, 40},
                                  {70, 50}, "1", 34, TextAlign::MiddleRight, theme::kAccent);
  // One list shared by every card's handler. The handlers are made while it is still filling, but
  // they hold the list itself, so even the first card's handler sees all the cards when pressed.
  auto cards = std::make_shared<std::vector<SceneObject*>>();
  for (int i = 0; i < kLevelCount; ++i) {
    // Centres the row for four cards: x = -450, -150, 150 and 450. Cards are 270 wide, so 30 stays
    // free between them; another kLevelCount needs a new start value.
    float x = -450 + 300.0f * float(i);
    SceneObject& card = ui.button("Level" + std::to_string(i), g.LevelSelctPanel, kTop, {x, 140},
                                  {270, 320}, "", theme::kButton);
    ui.text("Number", &card, kTop, {0, 40}, {250, 120}, std::to_string(i + 1), 96);
    ui.text("Name", &card, kBottom, {0, -40}, {250, 60}, race::raceSceneName(i), 28);
    cards->push_back(&card);
    UiBuilder::onClick(card, "Menu.SelectLevelNum(" + std::to_string(i) + ")", [&m, cards, i] {
      m.SelectLevelNum(i);
      // The chosen track stands out.
      for (size_t k = 0; k < cards->size(); ++k) {
        // Repaints every card, not just the pressed one, so that the earlier choice loses its
        // accent.
        if (auto* face = (*cards)[k]->getComponent<engine::RectPanel>()) {
          face->color = int(k) == i ? theme::kAccent : theme::kButton;
        }
      }
    });
    // Registered names count from 0 while the card shows i + 1: "level.0" is the card marked 1.
    ui.name("level." + std::to_string(i), card);
  }
  // Gives the first card the accent before any press. This sets the colour only; SelectLevelNum
  // runs when a card is pressed.
  if (auto* face = (*cards)[0]->getComponent<engine::RectPanel>()) face->color = theme::kAccent;
  // SETUP joins these on the left (the options screens add it).
  SceneObject& start = ui.button("LevelStart", g.LevelSelctPanel, kBottomRight, {-40, -36},
                                 {340, 100}, "START", theme::kAccent, 44);
  SceneObject& levelBack =
      ui.button("LevelBack", g.LevelSelctPanel, kBottom, {0, -36}, {300, 100}, "BACK");
  ui.name("level.start", start);
  ui.name("level.back", levelBack);
  UiBuilder::modal(*g.LevelSelctPanel, &levelBack);
  return {&start, &levelBack};
}

// Something could not be bought.
void buildDonatePanel(const UiBuilder& ui, SceneObject& canvas, Menu& m) {
  MenuGUI& g = m.menuGUI;
  g.DonatePanel =
      &centredPanel(ui, canvas, "DonatePanel", {860, 420}, "NOT ENOUGH", theme::kDanger);
  // Whoever refuses writes the reason here (profile/refusal.h); this is only the fallback.
  SceneObject& why = ui.text("DonateText", g.DonatePanel, kTop, {0, 110}, {780, 140},
                             "You have too few coins or bitcoins for this,\nor every garage slot "
                             "is taken.\nWin races to earn more.",
                             32, TextAlign::MiddleCenter, theme::kMuted);
  ui.name("donate.text", why);
  SceneObject& donateOk = ui.button("DonateOk", g.DonatePanel, kBottom, {0, -30}, {300, 90}, "OK");
  UiBuilder::onClick(donateOk, "hide DonatePanel", [p = g.DonatePanel] { p->setActive(false); });
  ui.name("donate.ok", donateOk);
  UiBuilder::modal(*g.DonatePanel, &donateOk);
}

// Fuel.
void buildFuelPanel(const UiBuilder& ui, SceneObject& canvas, Menu& m, GarageScreens& s) {
  MenuGUI& g = m.menuGUI;
  s.fuelPanel = &centredPanel(ui, canvas, "FuelPanel", {860, 440}, "FUEL");
  ui.text("FuelText", s.fuelPanel, kTop, {0, 96}, {780, 50}, "The tank must not be empty to race.",
          30, TextAlign::MiddleCenter, theme::kMuted);
  SceneObject& gauge =
      ui.panel("FuelGauge", s.fuelPanel, kTop, {0, 170}, {608, 52}, {0.12f, 0.13f, 0.16f, 1}, 10);
  // The full bar is 600 by 44 inside a gauge of 608 by 52, which leaves a border of 4 on every
  // side.
  g.OilRect = &ui.panel("OilRect", &gauge, kLeft, {4, 0}, {600, 44}, theme::kGood, 8);
  g.ProcnetsText = &ui.text("ProcnetsText", &gauge, kCenter, {}, {600, 52}, "100%", 32);
  SceneObject& refuel =
      ui.button("Refuel", s.fuelPanel, kBottom, {-170, -30}, {320, 90}, "REFUEL", theme::kGood);
  SceneObject& fuelClose =
      ui.button("FuelClose", s.fuelPanel, kBottom, {170, -30}, {320, 90}, "CLOSE");
  ui.onClickCall(refuel, "Fuel.FilldOn");
  // Keeps the registry's address rather than the builder, and looks the operation up on each
  // press, so it may be registered after this panel is built. Without it the panel still closes.
  UiBuilder::onClick(fuelClose, "hide FuelPanel", [reg = &ui.registry(), p = s.fuelPanel] {
    if (const engine::Operation* off = reg->operation("Fuel.FilldOff")) (*off)({});
    p->setActive(false);
  });
  ui.name("fuel.panel", *s.fuelPanel);
  ui.name("fuel.refuel", refuel);
  ui.name("fuel.close", fuelClose);
  UiBuilder::modal(*s.fuelPanel, &fuelClose);
}

// Panels the account and loading flows show; present so the references are never empty.
void buildNoticePanels(const UiBuilder& ui, SceneObject& canvas, Menu& m) {
  MenuGUI& g = m.menuGUI;
  // These notices have no button of their own, so whatever shows one also has to hide it.
  auto notice = [&](const std::string& name, const std::string& title, const std::string& body) {
    SceneObject& p = centredPanel(ui, canvas, name, {860, 320}, title);
    ui.text(name + ".Text", &p, kTop, {0, 110}, {780, 120}, body, 32, TextAlign::MiddleCenter,
            theme::kMuted);
    return &p;
  };
  g.Loading_Panel = notice("LoadingPanel", "LOADING", "Please wait...");
  g.NotConectedPanel =
      notice("NotConnectedPanel", "NO CONNECTION", "The server cannot be reached.");
  g.Offline_Panel = notice("OfflinePanel", "OFFLINE", "Playing offline.");
  g.FristGamePanel = notice("FirstGamePanel", "WELCOME", "Buy parts, tune your car and drift!");
}

// Panel switching between the views; the orbit camera goes to each screen's preset.
void connectGarageViews(const UiBuilder& ui, Menu& m, const GarageScreens& s,
                        const LevelPanel& levels, const std::function<void()>& refreshShop) {
  MenuGUI& g = m.menuGUI;
  SceneObject& start = *levels.start;
  SceneObject& levelBack = *levels.back;
  // Looks the camera operation up on each press and does nothing if it is not registered. The
  // presets used below are 0 for fuel, 1 for the shop, 3 for level selection and 4 for the garage.
  auto camera = [reg = &ui.registry()](int preset) {
    if (const engine::Operation* op = reg->operation("CameraRotateAround.ChangeTarget")) {
      (*op)(engine::Args({engine::Arg(double(preset))}));
    }
  };
  SceneObject* view = s.garageView;
  SceneObject* shopPanel = s.shopPanel;
  // Shared by SHOP and the empty slot's BUY A CAR. The shop's texts are refreshed last, after the
  // Menu calls, so they match the state the player sees.
  auto openShop = [&m, view, shopPanel, camera, refreshShop] {
    camera(1);
    m.CurrentPanel(Menu::Panels::SelectVehicle);
    m.BackCar(1);
    view->setActive(false);
    shopPanel->setActive(true);
    refreshShop();
  };
  // This and the other lookups by name are used without a check, so the view and the shop must
  // have registered their buttons before this function runs.
  SceneObject* shopButton = ui.registry().object("garage.shop");
  UiBuilder::onClick(*shopButton, "open the car shop", openShop);
  UiBuilder::onClick(*g.buyNewVehicle, "open the car shop", openShop);
  SceneObject* shopBack = ui.registry().object("shop.back");
  // The reverse of openShop; the shop's GO TO IT button also ends up here.
  UiBuilder::onClick(*shopBack, "back to the garage", [&m, view, shopPanel, camera] {
    camera(4);
    m.CurrentPanel(Menu::Panels::MainMenu);
    m.BackCar(0);
    shopPanel->setActive(false);
    view->setActive(true);
  });
  SceneObject* levelPanel = g.LevelSelctPanel;
  SceneObject* fuelPanel = s.fuelPanel;
  UiBuilder::onClick(*ui.registry().object("garage.race"), "open level selection",
                     [&m, levelPanel, camera] {
                       camera(3);
                       m.CurrentPanel(Menu::Panels::SelectLevel);
                       levelPanel->setActive(true);
                     });
  UiBuilder::onClick(levelBack, "close level selection", [&m, levelPanel, camera] {
    camera(4);
    levelPanel->setActive(false);
    m.CurrentPanel(Menu::Panels::MainMenu);
  });
  // StartGame is handed the fuel panel along with the request to start.
  UiBuilder::onClick(start, "Menu.StartGame(fuel.panel)",
                     [&m, fuelPanel] { m.StartGame(fuelPanel); });
  UiBuilder::onClick(*g.OilBtn, "open the fuel panel", [&m, fuelPanel, camera] {
    camera(0);
    fuelPanel->setActive(true);
    // Brings the gauge up to date on opening; the callback may be unset, and calling an empty one
    // would fail.
    if (m.RefreshFuelDisplay) m.RefreshFuelDisplay();
  });
  UiBuilder::onClick(*g.SELLbtn, "Menu.SellCar", [&m] { m.SellCar(); });
}

}  // namespace

// The order matters: the customization screen needs the finished garage view, and
// connectGarageViews needs the names, Menu references and fuel panel that the other builders leave
// behind, so it comes last.
GarageScreens buildGarageScreens(const UiBuilder& ui, Menu& m, const ScreenArt& art) {
  GarageScreens s;
  SceneObject& canvas = ui.scene().create("GarageCanvas");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::UiRect>().stretch();
  s.canvas = &canvas;

  s.garageView = &buildGarageView(ui, canvas, m, art, s);
  // Empty until buildShop fills it. connectGarageViews copies it into its handlers, so it may go
  // out of scope here.
  std::function<void()> refreshShop;
  s.shopPanel = &buildShop(ui, canvas, m, refreshShop);
  s.shopPanel->setActive(false);
  s.tuningPanel = &buildCustomizationScreen(ui, canvas, m, art, *s.garageView);
  s.tuningPanel->setActive(false);

  buildSlotPanel(ui, canvas, m);
  LevelPanel levels = buildLevelPanel(ui, canvas, m);
  buildDonatePanel(ui, canvas, m);
  buildFuelPanel(ui, canvas, m, s);
  buildNoticePanels(ui, canvas, m);
  connectGarageViews(ui, m, s, levels, refreshShop);
  return s;
}

}  // namespace cs::scenes::garage
