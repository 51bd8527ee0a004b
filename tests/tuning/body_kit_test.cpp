// The seven body-kit families through one table: browse, buy, fit and leave, and how each family
// differs from the spoiler.

#include <functional>

#include "tuning/tuning_shop.h"
#include "tuning_fixture.h"

namespace cs::test {
namespace {

using Op = std::function<void(Menu&)>;

// One row adapts a family's differently named shop calls, buttons, store keys and option list to
// common signatures, so a single test body can loop over the families. The flags at the end record
// where a family departs from the others.
struct FamilyCase {
  const char* family;
  int slot;
  // Moves the preview by a signed number of options, wrapping at both ends. A step of 0 stays put
  // and works out the buttons again, which the tests use after writing to the store directly.
  std::function<void(Menu&, int)> next;
  Op buy, leave, fit;
  std::function<SceneObject*(const Customization_GUI&)> buyButton, selectButton;
  // Takes the option's id from idOf(), not its index in the list: the steering wheel at index 3
  // has id 203 and the key "0_BoughtSteer203".
  std::function<std::string(int id)> boughtKey;  // for garage slot 0
  std::function<SceneObject*(VehicleSetting&, int)> object;
  std::function<int(VehicleSetting&, int)> price;
  bool selectHiddenOnFitted;  // the sensor keeps its select button on the fitted option
  bool leaveKeepsPreview;     // without a stored slot the preview stays (sensor, suspension)
  bool buyHidesSelectToo;     // the steering wheel hides both buttons when bought
};

// The pointer to member lets one helper read the scene object out of option types that name that
// field differently. The index is not checked, so k must lie within the list.
template <class Option>
SceneObject* obj(std::vector<Option>& list, int k, SceneObject* Option::*field) {
  return list[size_t(k)].*field;
}

std::vector<FamilyCase> families() {
  using V = VehicleSetting;
  // Captures which field to read, not the button itself, so a row built before start() still finds
  // the button of the menu it is later given.
  auto btn = [](SceneObject* Customization_GUI::*f) {
    return [f](const Customization_GUI& c) { return c.*f; };
  };
  // The three flags closing a row are positional: selectHiddenOnFitted, leaveKeepsPreview,
  // buyHidesSelectToo. Swapping two of them still compiles.
  return {
      {"spoiler", kSpoilerSlot, [](Menu& m, int n) { tuningShopOf(m).NextSpoiler(n); },
       [](Menu& m) {
         // The button is looked up in the menu at the moment of the call, since the row is made
         // before the menu exists.
         tuningShopOf(m).BuyNew_Spoiler(m.menuGUI.CustomizationMenu.SpoilerBuyButton);
       },
       [](Menu& m) {
         // CheckBuyOrNotBuy serves as the leave step: the tests below expect it to bring back the
         // stored option and hide both buttons.
         tuningShopOf(m).CheckBuyOrNotBuy_Spoiler(m.menuGUI.CustomizationMenu.SpoilerBuyButton);
       },
       [](Menu& m) { tuningShopOf(m).SetSpoiler(m.menuGUI.CustomizationMenu.SpoilerSelectButton); },
       btn(&Customization_GUI::SpoilerBuyButton), btn(&Customization_GUI::SpoilerSelectButton),
       [](int id) { return "0_BoughtSpoiler" + std::to_string(id); },
       [](V& v, int k) { return obj(v.Spoiler, k, &V::Spoilers::_Spoiler); },
       [](V& v, int k) { return v.Spoiler[size_t(k)].Price; }, true, false, false},
      {"rear bumper", kRearBumperSlot, [](Menu& m, int n) { tuningShopOf(m).NextRbump(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_Rbump(m.menuGUI.CustomizationMenu.RbumpBuy); },
       [](Menu& m) {
         tuningShopOf(m).CheckBuyOrNotBuy_Rbump(m.menuGUI.CustomizationMenu.RbumpBuy);
       },
       [](Menu& m) { tuningShopOf(m).SetRbump(m.menuGUI.CustomizationMenu.RbumpSet); },
       btn(&Customization_GUI::RbumpBuy), btn(&Customization_GUI::RbumpSet),
       [](int id) { return "0_BoughtRbump" + std::to_string(id); },
       [](V& v, int k) { return obj(v._RearBumpers, k, &V::RearBumpers::Obj); },
       [](V& v, int k) { return v._RearBumpers[size_t(k)].Price; }, true, false, false},
      {"roof", kRoofSlot, [](Menu& m, int n) { tuningShopOf(m).NextRoof(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_Roof(m.menuGUI.CustomizationMenu.RFbuy); },
       [](Menu& m) { tuningShopOf(m).CheckBuyOrNotBuy_Roof(m.menuGUI.CustomizationMenu.RFbuy); },
       [](Menu& m) { tuningShopOf(m).SetRoof(m.menuGUI.CustomizationMenu.RFset); },
       btn(&Customization_GUI::RFbuy), btn(&Customization_GUI::RFset),
       [](int id) { return "0_BoughtRoof" + std::to_string(id); },
       [](V& v, int k) { return obj(v._Roof, k, &V::Roof::Roof_Object); },
       [](V& v, int k) { return v._Roof[size_t(k)].Price; }, true, false, false},
      {"headlight", kHeadLightSlot, [](Menu& m, int n) { tuningShopOf(m).NextHeadLight(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_HeadLight(m.menuGUI.CustomizationMenu.HLbuy); },
       [](Menu& m) {
         tuningShopOf(m).CheckBuyOrNotBuy_HeadLight(m.menuGUI.CustomizationMenu.HLbuy);
       },
       [](Menu& m) { tuningShopOf(m).SetHeadLight(m.menuGUI.CustomizationMenu.HLset); },
       btn(&Customization_GUI::HLbuy), btn(&Customization_GUI::HLset),
       [](int id) { return "0_BoughtHeadL" + std::to_string(id); },
       [](V& v, int k) { return obj(v._HeadLights, k, &V::HeadLights::Headlight_Object); },
       [](V& v, int k) { return v._HeadLights[size_t(k)].Price; }, true, false, false},
      {"sensor", kDatchikSlot, [](Menu& m, int n) { tuningShopOf(m).NextDatchik(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_Datchik(); },
       [](Menu& m) { tuningShopOf(m).CheckBuyOrNotBuy_Datchik(); },
       [](Menu& m) { tuningShopOf(m).SetDatchik(); }, btn(&Customization_GUI::DatchikBuyButton),
       btn(&Customization_GUI::DatchikSelectButton),
       [](int id) { return "0Datchik" + std::to_string(id); },
       [](V& v, int k) { return obj(v._Datchiks, k, &V::Datchiks::Datchik_Object); },
       [](V& v, int k) { return v._Datchiks[size_t(k)].Price; }, false, true, false},
      {"suspension", kSuspSlot, [](Menu& m, int n) { tuningShopOf(m).NextSusp(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_Susp(); },
       [](Menu& m) { tuningShopOf(m).CheckBuyOrNotBuy_Susp(); },
       [](Menu& m) { tuningShopOf(m).SetSusp(); }, btn(&Customization_GUI::SuspBuyButton),
       btn(&Customization_GUI::SuspSelectButton),
       [](int id) { return "0_BoughtSusp" + std::to_string(id); },
       [](V& v, int k) { return obj(v.Susp_Sets, k, &V::SuspSets::SuspSet); },
       [](V& v, int k) { return v.Susp_Sets[size_t(k)].Price; }, true, true, false},
      {"steering wheel", kSteerWheelSlot, [](Menu& m, int n) { tuningShopOf(m).NextSteer(n); },
       [](Menu& m) { tuningShopOf(m).BuyNew_Steer(); },
       [](Menu& m) { tuningShopOf(m).CheckBuyOrNotBuy_Steer(); },
       [](Menu& m) { tuningShopOf(m).SetSteer(); }, btn(&Customization_GUI::SteerBuyButton),
       btn(&Customization_GUI::SteerSelectButton),
       [](int id) { return "0_BoughtSteer" + std::to_string(id); },
       [](V& v, int k) { return obj(v.SteerWheels, k, &V::Steer_Wheels::_SteerWheel); },
       [](V& v, int k) { return v.SteerWheels[size_t(k)].Price; }, true, false, true},
  };
}

// The option ids of car 0 are 100 * family + index (see the test garage).
int idOf(const FamilyCase& f, int k) {
  // Indexed by slot number, not by the row's place in families(). A slot beyond these nine entries
  // would read past the array, so a new one needs its base added here.
  const int base[] = {100, 700, 200, 300, 400, 600, 500, 900, 800};
  return base[f.slot] + k;
}

std::string slotKey(const FamilyCase& f) {
  // The trailing 0 is the car. The value under this key is the option's index, whereas the bought
  // keys are built from its id.
  return std::to_string(f.slot) + "CurrentsTunInts0";
}

class BodyKit : public TuningTest {};

TEST_F(BodyKit, BrowsingWrapsAndShowsOnlyTheSelectedOption) {
  for (const FamilyCase& f : families()) {
    SCOPED_TRACE(f.family);
    // Purchases and fitted slots of the previous family would otherwise carry over; clearing comes
    // before start() so that the menu comes up on an empty store.
    g.store.deleteAll();
    Menu& m = start();
    VehicleSetting& v = g.car(0);
    f.next(m, -1);  // from the first to the last of four
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(f.object(v, k)), k == 3) << k;
    f.next(m, 1);
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 0);
    // Six steps over four options go once round and two further: (0 + 6) mod 4 = 2.
    f.next(m, 6);
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 2);
    // 2 - 7 = -5, which wraps to 3. The % operator alone would give -1 in C++, so steps of more
    // than one full round backwards need care.
    f.next(m, -7);
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 3);
    // Not bought: the buy button, no select button.
    EXPECT_TRUE(shown(f.buyButton(m.menuGUI.CustomizationMenu)));
    EXPECT_FALSE(shown(f.selectButton(m.menuGUI.CustomizationMenu)));
  }
}

TEST_F(BodyKit, BuyingAtExactlyTheBalanceFitsAndStores) {
  for (const FamilyCase& f : families()) {
    SCOPED_TRACE(f.family);
    g.store.deleteAll();
    Menu& m = start();
    VehicleSetting& v = g.car(0);
    f.next(m, 2);
    // Exactly the price, so a purchase check that demanded more than the price would fail here.
    m.wallet.setCoins(f.price(v, 2));
    f.buy(m);
    EXPECT_EQ(m.wallet.coins(), 0);
    EXPECT_EQ(g.text(m.CoinsText), "$0");
    EXPECT_FALSE(donate());
    // Buying also fits: the slot holds index 2, and the separate bought flag is set under the
    // option's id.
    EXPECT_EQ(g.store.getInt(slotKey(f)), 2);
    EXPECT_EQ(g.store.getInt(f.boughtKey(idOf(f, 2))), 1);
    EXPECT_FALSE(shown(f.buyButton(m.menuGUI.CustomizationMenu)));
    if (f.buyHidesSelectToo) {
      EXPECT_FALSE(shown(f.selectButton(m.menuGUI.CustomizationMenu)));
    }
    // Buying a spoiler writes the balance to the store at once; with the other families this key
    // is still absent after the purchase.
    EXPECT_EQ(g.store.hasKey("CoinsSaves"), f.slot == kSpoilerSlot);
    // The purchase stored the slot, so leaving must settle on the new option and not go back to
    // the first.
    f.leave(m);
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 2);
    EXPECT_TRUE(shown(f.object(v, 2)));
  }
}

TEST_F(BodyKit, TooFewCoinsOrAnOwnedOptionShowsTheDonatePanel) {
  for (const FamilyCase& f : families()) {
    SCOPED_TRACE(f.family);
    g.store.deleteAll();
    Menu& m = start();
    VehicleSetting& v = g.car(0);
    f.next(m, 2);
    // One coin short is the nearest balance that must be refused.
    m.wallet.setCoins(f.price(v, 2) - 1);
    // Taken after the balance is set, so the comparison below covers nothing but the refused
    // purchase.
    auto before = prefs();
    f.buy(m);
    EXPECT_TRUE(donate());
    EXPECT_EQ(m.wallet.coins(), f.price(v, 2) - 1);
    EXPECT_EQ(prefs(), before);
    // Already owned: refused at any balance.
    hideDonate();
    g.store.setInt(f.boughtKey(idOf(f, 2)), 1);
    // The flag was written behind the shop's back, so a step of 0 makes it look at option 2 again.
    f.next(m, 0);
    // With this much money the price cannot be the reason for the refusal, which leaves ownership.
    m.wallet.setCoins(1000000);
    f.buy(m);
    EXPECT_TRUE(donate());
    EXPECT_EQ(m.wallet.coins(), 1000000);
  }
}

TEST_F(BodyKit, FittingRefusesWhatIsNotBoughtAndHidesTheSelectButtonOnTheFittedOne) {
  for (const FamilyCase& f : families()) {
    SCOPED_TRACE(f.family);
    g.store.deleteAll();
    Menu& m = start();
    g.store.setInt(slotKey(f), 0);
    f.next(m, 1);
    f.fit(m);
    EXPECT_EQ(g.store.getInt(slotKey(f)), 0) << "an unbought option was fitted";

    g.store.setInt(f.boughtKey(idOf(f, 1)), 1);
    // Refreshes the page after the direct write, and with the option now owned the select button
    // must appear.
    f.next(m, 0);
    SceneObject* select = f.selectButton(m.menuGUI.CustomizationMenu);
    EXPECT_TRUE(shown(select));
    f.fit(m);
    EXPECT_EQ(g.store.getInt(slotKey(f)), 1);
    // Back on the fitted option: only the sensor still offers to fit it.
    f.next(m, 1);
    // Stepping to option 2 and back to 1 makes the shop decide on the button afresh, instead of
    // showing what fitting left behind.
    f.next(m, -1);
    EXPECT_EQ(shown(select), !f.selectHiddenOnFitted);
  }
}

TEST_F(BodyKit, LeavingThePagePutsTheFittedOptionBack) {
  for (const FamilyCase& f : families()) {
    SCOPED_TRACE(f.family);
    g.store.deleteAll();
    Menu& m = start();
    VehicleSetting& v = g.car(0);
    // No slot stored: most families fall back to the first, sensor and suspension keep the preview.
    g.store.deleteKey(slotKey(f));
    f.next(m, 3);
    f.leave(m);
    // The preview stands at 3 when the page is left, so a family that falls back shows 0 and one
    // that keeps its preview shows 3.
    int expected = f.leaveKeepsPreview ? 3 : 0;
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], expected);
    EXPECT_TRUE(shown(f.object(v, expected)));
    EXPECT_FALSE(shown(f.buyButton(m.menuGUI.CustomizationMenu)));
    EXPECT_FALSE(shown(f.selectButton(m.menuGUI.CustomizationMenu)));
    // A stored slot always wins.
    g.store.setInt(slotKey(f), 1);
    // The step starts from where the last leave ended: 0 becomes 1, and for the sensor and
    // suspension 3 wraps to 0, so those two must be moved back to the stored 1.
    f.next(m, 1);
    f.leave(m);
    EXPECT_EQ(v.CurrentTunNum[size_t(f.slot)], 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(f.object(v, k)), k == 1) << k;
  }
}

TEST_F(BodyKit, NamesAndPricesOfTheBrowsedOption) {
  Menu& m = start();
  tuningShopOf(m).NextSpoiler(2);
  EXPECT_EQ(g.text(m.menuGUI.SpoilerName), "Spoiler 2");
  // The test garage prices these options at 5000 plus the index, so the amount also tells which
  // option the label was taken from.
  EXPECT_EQ(g.text(m.menuGUI.SpoilerPrice), "$5002");
  tuningShopOf(m).NextRoof(3);
  EXPECT_EQ(g.text(m.menuGUI.RfPrice), "$5003");
  tuningShopOf(m).NextSusp(1);
  EXPECT_EQ(g.text(m.menuGUI.SuspName), "Susp 1");
  // 203 is the steering wheel base 200 plus index 3. The flag must be there before SetSteer, which
  // refuses an option that is not bought.
  g.store.setInt("0_BoughtSteer203", 1);
  tuningShopOf(m).NextSteer(3);
  tuningShopOf(m).SetSteer();
  EXPECT_EQ(g.text(m.menuGUI.SteerName), "Steer 3");
}

TEST_F(BodyKit, ACarWithoutHeadlightsIgnoresEveryHeadlightOperation) {
  g.own({2});
  Menu& m = start();
  const Customization_GUI& c = m.menuGUI.CustomizationMenu;
  // Compared after all five calls, so a write by one of them shows up even if it does not touch
  // the balance.
  auto before = prefs();
  tuningShopOf(m).NextHeadLight(1);
  tuningShopOf(m).NextHeadLight(-1);
  tuningShopOf(m).BuyNew_HeadLight(c.HLbuy);
  tuningShopOf(m).SetHeadLight(c.HLset);
  tuningShopOf(m).CheckBuyOrNotBuy_HeadLight(c.HLbuy);
  EXPECT_EQ(prefs(), before);
  EXPECT_EQ(m.wallet.coins(), 6000);
  EXPECT_FALSE(donate());
  EXPECT_EQ(g.car(2).CurrentTunNum[kHeadLightSlot], 0);

  // The page guard disables the headlight button and swaps the icon, and undoes it.
  SceneObject& tab = g.engine.scene()->create("lightsTab");
  // The guard gets the tab object and switches off the Button found on it, so the component must
  // exist before HdMenu is called.
  auto& button = tab.addComponent<engine::Button>();
  tuningShopOf(m).HdMenu(&tab);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(c.Hdicon->getComponent<engine::RawImage>()->texture, c.HD2);
  tuningShopOf(m).HdMenuBack(&tab);
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(c.Hdicon->getComponent<engine::RawImage>()->texture, c.HD1);
}

TEST_F(BodyKit, TheHeadlightGuardLeavesACarWithHeadlightsAlone) {
  Menu& m = start();
  SceneObject& tab = g.engine.scene()->create("lightsTab");
  auto& button = tab.addComponent<engine::Button>();
  tuningShopOf(m).HdMenu(&tab);
  // Car 0 has headlights, so the same call that disabled the button for car 2 must leave it
  // usable.
  EXPECT_TRUE(button.interactable);
}

TEST_F(BodyKit, SuspensionLowersTheBodyAndHandsTheRowToTheRace) {
  Menu& m = start();
  VehicleSetting& v = g.car(0);
  tuningShopOf(m).SuspMenu();
  EXPECT_FALSE(shown(v.BodyOBJ));
  tuningShopOf(m).NextSusp(1);  // MinusSusp 0.05
  // The body rests at 0.03, and 0.03 - 0.05 = -0.02.
  EXPECT_NEAR(v.BodyTransform->transform().localPosition().y, -0.02f, 1e-6f);
  // Exactly the price of option 1.
  m.wallet.setCoins(5001);
  tuningShopOf(m).BuyNew_Susp();
  EXPECT_EQ(g.store.getInt("_CurrentSuspNum0"), 1);
  // Besides the index, buying stores the lowering itself, so a reader of this key does not need
  // the shop's option list.
  EXPECT_FLOAT_EQ(g.store.getFloat("1_CurrentSuspNum"), 0.05f);
  tuningShopOf(m).NextSusp(1);  // 0.10, previewed only
  // The lowering is taken from the rest height, 0.03 - 0.10 = -0.07. Adding it to the earlier
  // preview would give -0.12.
  EXPECT_NEAR(v.BodyTransform->transform().localPosition().y, -0.07f, 1e-6f);
  tuningShopOf(m).CheckBuyOrNotBuy_Susp();
  EXPECT_TRUE(shown(v.BodyOBJ));
  // Leaving shows the body again and drops the unbought preview, going back to the height of the
  // bought set.
  EXPECT_NEAR(v.BodyTransform->transform().localPosition().y, -0.02f, 1e-6f);
}

struct ConvertCase {
  int bitcoins;
  int presses;
  int bitcoinsAfter;
  bool rightAfter;
  bool refused;
};

TEST_F(BodyKit, ConvertingTheDrivingSideCostsFiveBitcoinsEachWay) {
  // Five bitcoins pay for one change, four are refused and stay untouched, and ten pay for two, 10
  // - 5 - 5 = 0, which ends on the original side again.
  const ConvertCase cases[] = {
      {5, 1, 0, true, false}, {4, 1, 4, false, true}, {10, 2, 0, false, false}};
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.bitcoins);
    g.store.deleteAll();
    Menu& m = start();
    m.wallet.setBitcoins(c.bitcoins);
    for (int i = 0; i < c.presses; ++i) tuningShopOf(m).ConvertSteer();
    EXPECT_EQ(m.wallet.bitcoins(), c.bitcoinsAfter);
    EXPECT_EQ(donate(), c.refused);
    EXPECT_EQ(g.car(0).IsRightSteer, c.rightAfter);
    // The right-hand interior is the same model mirrored by a negative x scale, so converting back
    // must restore 1.
    EXPECT_EQ(g.car(0).Interior->transform().localScale().x, c.rightAfter ? -1 : 1);
    // A refused change makes no promise here about the stored side or the label, so they are
    // checked after paid ones.
    if (!c.refused) {
      EXPECT_EQ(g.store.getInt("0RightSteer"), c.rightAfter ? 1 : 0);
      EXPECT_EQ(g.text(m.BitcoinsText), std::to_string(c.bitcoinsAfter));
    }
  }
}

}  // namespace
}  // namespace cs::test
