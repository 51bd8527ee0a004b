// The garage's fuel station: the gauge, refuelling a step a frame for coins, the stored tank.

#include <gtest/gtest.h>

#include "../profile/test_garage.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "race/fuel.h"

namespace cs::test {
namespace {

// A test that wants a given tank writes CarOil0 before it calls start, since the garage takes the
// fuel from the store while it loads. The fuel and menu pointers are null until start has run and
// belong to the loaded scene.
class FuelStation : public ::testing::Test {
 protected:
  store::MemoryStore store;
  engine::Engine engine{store};
  Fuel* fuel = nullptr;
  Menu* menu = nullptr;

  void start(int coins) {
    engine.setSceneBuilder([this](int, engine::Scene& s) {
      buildTestGarage(s, [this, &s](Menu& m) {
        m.menuGUI.OilRect = &s.create("OilRect");
        m.menuGUI.OilRect->addComponent<engine::UiRect>();
        m.menuGUI.ProcnetsText = &s.create("ProcnetsText");
        m.menuGUI.ProcnetsText->addComponent<engine::UiRect>();
        m.menuGUI.ProcnetsText->addComponent<engine::Text>();
        fuel = &attachFuelStation(m, s.registry());
        menu = &m;
      });
      return true;
    });
    engine.loadSceneNow(0);
    frame();
    // Coins are set after the first frame, so that the test's balance replaces whatever the loaded
    // garage gave the wallet.
    menu->wallet.setCoins(coins);
  }
  void frame() { engine.runFrame(1.0f / 60.0f); }
  float tank() { return menu->selectedCar()->FuelFloat; }
  std::string label() { return menu->menuGUI.ProcnetsText->getComponent<engine::Text>()->text; }
  float bar() { return menu->menuGUI.OilRect->getComponent<engine::UiRect>()->size.x; }
};

TEST_F(FuelStation, ACarThatNeverRacedShowsAFullTank) {
  start(100);
  EXPECT_FLOAT_EQ(tank(), 100);
  EXPECT_EQ(label(), "MAX");
  EXPECT_FLOAT_EQ(bar(), 680);
}

TEST_F(FuelStation, TheGaugeShowsWholeLitres) {
  store.setFloat("CarOil0", 42.6f);
  start(100);
  EXPECT_EQ(label(), "43L/100L");
  // The bar is 680 wide at 100 litres, so 42.6 litres give 42.6 x 6.8 = 289.68; the label rounds,
  // the bar does not.
  EXPECT_NEAR(bar(), 289.68f, 1e-3f);
}

TEST_F(FuelStation, RefuellingStepsOncePerFrameStoresAtOnceAndPassesAFullTank) {
  store.setFloat("CarOil0", 99.96f);
  start(100);
  fuel->FilldOn();
  EXPECT_TRUE(fuel->OilSource->isPlaying());
  frame();
  // One step adds 0.08 litres for one coin, and the tank is tested before the step: 99.96 is below
  // 100, so it goes on to 100.04 without a clamp.
  EXPECT_NEAR(tank(), 100.04f, 1e-4f);
  EXPECT_NEAR(store.getFloat("CarOil0"), 100.04f, 1e-4f);
  EXPECT_EQ(menu->wallet.coins(), 99);
  EXPECT_EQ(menu->CoinsText->getComponent<engine::Text>()->text, "$99");
  EXPECT_EQ(label(), "MAX");
  frame();
  EXPECT_EQ(menu->wallet.coins(), 99);  // full: no more steps
  EXPECT_FALSE(fuel->OilSource->isPlaying());
}

TEST_F(FuelStation, TheLastCoinBuysTheLastStep) {
  store.setFloat("CarOil0", 10);
  start(1);
  fuel->FilldOn();
  frame();
  // The first frame spent the only coin; this one has none to spend and must leave 10.08 litres
  // and a balance of 0.
  frame();
  EXPECT_NEAR(tank(), 10.08f, 1e-4f);
  EXPECT_EQ(menu->wallet.coins(), 0);
}

TEST_F(FuelStation, AStepCostingMoreThanTheCoinsLeftIsRefused) {
  store.setFloat("CarOil0", 10);
  start(3);
  // A step is all or nothing: 3 coins against a price of 5 buy no part of it.
  fuel->FuelCena = 5;
  fuel->FilldOn();
  frame();
  EXPECT_FLOAT_EQ(tank(), 10);
  EXPECT_EQ(menu->wallet.coins(), 3);
}

TEST_F(FuelStation, ReleasingTheButtonStopsRefuelling) {
  store.setFloat("CarOil0", 10);
  start(100);
  // The button goes through the registered names, so a renamed operation fails here too.
  engine.scene()->registry().operation("Fuel.FilldOn")->operator()({});
  frame();
  engine.scene()->registry().operation("Fuel.FilldOff")->operator()({});
  frame();
  EXPECT_NEAR(tank(), 10.08f, 1e-4f);
  EXPECT_EQ(menu->wallet.coins(), 99);
}

}  // namespace
}  // namespace cs::test
