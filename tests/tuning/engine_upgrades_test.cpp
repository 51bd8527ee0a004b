// The three engine upgrades: price, five levels, stored values and stat bars.

#include "tuning/tuning_shop.h"
#include "tuning_fixture.h"

namespace cs::test {
namespace {

// Runs one purchase scenario over a table of the three engine upgrades, whose member pointers name
// the shop call, the level and value it changes and the bar it widens. Results are read back from
// the car, the bar and the store. A second scenario stores levels before the garage starts, so it
// covers loading as well as the five-level cap.
struct UpgradeCase {
  const char* name;
  void (TuningShop::*op)();
  int price;
  float VehicleSetting::*level;
  float VehicleSetting::*value;
  float step;
  SceneObject* Menu::*bar;
  const char* levelKey;
  const char* valueKey;
};

const UpgradeCase kUpgrades[] = {
    {"rpm", &TuningShop::Engine_Upgrade_Rpm, 2000, &VehicleSetting::RPMlevel, &VehicleSetting::rpm,
     500, &Menu::OneStat, "_RPMlevel0", "_RPM0"},
    {"torque", &TuningShop::Engine_Upgrade_Torque, 3500, &VehicleSetting::TorqueLevel,
     &VehicleSetting::enginetorque, 300, &Menu::TwoStat, "_torquelevel0", "_enginetorque0"},
    {"gearbox", &TuningShop::Engine_Upgrade_Manual, 5000, &VehicleSetting::ManualLevel,
     &VehicleSetting::manualthreesold, -0.07f, &Menu::ThreeStat, "_ManualLevel0",
     "_manualthreesold0"}};

class EngineUpgrades : public TuningTest {};

TEST_F(EngineUpgrades, FourPaidStepsFromLevelOneThenNothing) {
  for (const UpgradeCase& u : kUpgrades) {
    SCOPED_TRACE(u.name);
    // The rows share one store, so it is emptied before each start to begin again at level 1.
    g.store.deleteAll();
    Menu& m = start();
    VehicleSetting& v = g.car(0);
    const float start = v.*u.value;
    // One coin short, 1999 for rpm: neither coins nor level may move.
    m.wallet.setCoins(u.price - 1);
    (tuningShopOf(m).*u.op)();
    EXPECT_EQ(m.wallet.coins(), u.price - 1);
    EXPECT_EQ(v.*u.level, 1);
    EXPECT_FALSE(donate());  // refused silently

    // Exactly four steps' worth, 8000 for rpm, which also lifts rpm by 4 * 500 = 2000.
    m.wallet.setCoins(4 * u.price);
    for (int i = 0; i < 4; ++i) (tuningShopOf(m).*u.op)();
    EXPECT_EQ(m.wallet.coins(), 0);
    EXPECT_EQ(v.*u.level, 5);
    EXPECT_NEAR(v.*u.value, start + 4 * u.step, 1e-3f);
    EXPECT_EQ(g.rectSize(m.*u.bar), Vec2(375, 100));
    EXPECT_FLOAT_EQ(g.store.getFloat(u.levelKey), 5);
    EXPECT_NEAR(g.store.getFloat(u.valueKey), start + 4 * u.step, 1e-3f);
    EXPECT_EQ(g.text(m.CoinsText), "$0");

    // With coins to spare, only the full level can refuse this step.
    m.wallet.setCoins(100000);
    (tuningShopOf(m).*u.op)();
    EXPECT_EQ(m.wallet.coins(), 100000);
    EXPECT_EQ(v.*u.level, 5);
  }
}

TEST_F(EngineUpgrades, AStoredFullLevelBlocksOnlyThatCar) {
  g.own({0, 1});
  g.store.setFloat("_torquelevel0", 5);
  g.store.setFloat("_torquelevel1", 3);
  Menu& m = start();
  m.wallet.setCoins(100000);
  tuningShopOf(m).Engine_Upgrade_Torque();
  EXPECT_EQ(m.wallet.coins(), 100000);
  m.NextPlayerCar(1);
  // A level is 75 wide: 3 gives 225, and the paid step to 4 gives 300.
  EXPECT_EQ(g.rectSize(m.TwoStat), Vec2(225, 100));
  tuningShopOf(m).Engine_Upgrade_Torque();
  EXPECT_EQ(m.wallet.coins(), 100000 - 3500);
  EXPECT_EQ(g.rectSize(m.TwoStat), Vec2(300, 100));
}

}  // namespace
}  // namespace cs::test
