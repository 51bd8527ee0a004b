// The paint shop: colour entries as stored, body colour, tint, sliders, vinyls and tyre smoke.

#include "platform/store/color_entry.h"
#include "tuning/tuning_shop.h"
#include "tuning_fixture.h"

namespace cs::test {
namespace {

class Paint : public TuningTest {};

struct EntryCase {
  Color color;
  const char* stored;
};

// Byte 0 the float-array code, then red, green, blue, alpha as little-endian floats.
const EntryCase kEntries[] = {{{1, 1, 1, 1}, "AAAAgD8AAIA/AACAPwAAgD8="},
                              {{1, 0, 0, 1}, "AAAAgD8AAAAAAAAAAAAAgD8="},
                              {{0.5f, 0.25f, 0.125f, 1}, "AAAAAD8AAIA+AAAAPgAAgD8="},
                              {{0.2f, 0.35f, 0.6f, 1}, "AM3MTD4zM7M+mpkZPwAAgD8="}};

TEST_F(Paint, EveryColourPurchaseStoresTheSameEntryBytes) {
  for (const EntryCase& e : kEntries) {
    SCOPED_TRACE(e.stored);
    g.store.deleteAll();
    Menu& m = start();
    m.wallet.setCoins(100000);
    SceneObject& s = swatch(e.color);
    tuningShopOf(m).CurrentTon(&s);
    tuningShopOf(m).BuyNewTon(nullptr);
    tuningShopOf(m).SetBurnout(&s);
    tuningShopOf(m).BuyNewBurnout();
    EXPECT_EQ(g.store.getString("_ReflectColor0"), e.stored);
    EXPECT_EQ(g.store.getString("_ColorBurnout0"), e.stored);
    if (e.color == Color::white()) continue;  // the car's bought colour already
    tuningShopOf(m).ActiveCurrentColor(&s);
    tuningShopOf(m).BuyNewColor(nullptr);
    EXPECT_EQ(g.store.getString("_Color0"), e.stored);
    EXPECT_EQ(store::getColor(g.store, "_Color0"), e.color);
  }
}

TEST_F(Paint, BodyColourCostsAThousandAndOnlyWhenItChanges) {
  Menu& m = start();
  m.wallet.setCoins(1000);
  SceneObject& red = swatch({1, 0, 0, 1});
  tuningShopOf(m).ActiveCurrentColor(&red);
  EXPECT_EQ(g.car(0).Car_Material->color(), Color(1, 0, 0, 1));
  tuningShopOf(m).BuyNewColor(nullptr);
  EXPECT_EQ(m.wallet.coins(), 0);
  m.wallet.setCoins(5000);
  tuningShopOf(m).ActiveCurrentColor(&red);
  tuningShopOf(m).BuyNewColor(nullptr);
  EXPECT_TRUE(donate());
  EXPECT_EQ(m.wallet.coins(), 5000);
  // A preview not bought goes when the page is left.
  tuningShopOf(m).ActiveCurrentColor(&swatch({0, 0, 1, 1}));
  tuningShopOf(m).BackColor();
  EXPECT_EQ(g.car(0).Car_Material->color(), Color(1, 0, 0, 1));
}

// Leaving without a bought tint puts the glass back as the car was applied (its own colour,
// only the reflection white), and buying that "tint" then changes nothing, so costs nothing.
TEST_F(Paint, LeavingTheTintPageWithoutATintPutsThePlainGlassBack) {
  Menu& m = start();
  const Color glass = m.WindowGlass;
  tuningShopOf(m).CurrentTon(&swatch({0.1f, 0.1f, 0.1f, 1}));
  tuningShopOf(m).BackTon();
  EXPECT_EQ(m.WindowMaterial->color(), glass);
  EXPECT_EQ(m.WindowMaterial->getColor("_ReflectColor"), Color::white());

  m.wallet.setCoins(5000);
  tuningShopOf(m).BuyNewTon(nullptr);
  EXPECT_EQ(m.wallet.coins(), 5000);
  EXPECT_FALSE(g.store.hasKey("_ReflectColor0"));
}

TEST_F(Paint, SlidersStoreSmoothnessAndMetallicAtOnce) {
  Menu& m = start();
  tuningShopOf(m).SetSmooth(&slider(0.4f, 0, 1));
  tuningShopOf(m).SetMetallic(&slider(0.7f, 0, 1));
  EXPECT_FLOAT_EQ(g.car(0).Car_Material->getFloat("_LightThreshold"), 0.4f);
  EXPECT_FLOAT_EQ(g.car(0).Car_Material->getFloat("_Metallic"), 0.7f);
  EXPECT_FLOAT_EQ(g.store.getFloat("Smoothn0"), 0.4f);
  EXPECT_FLOAT_EQ(g.store.getFloat("Met0"), 0.7f);
}

TEST_F(Paint, TheBareBodyIsFreeAndBoughtVinylsStayOwnedPerSlot) {
  g.own({0, 0});
  Menu& m = start();
  m.wallet.setCoins(0);
  tuningShopOf(m).SetVinyl(1);
  tuningShopOf(m).SetVinyl(0);  // the bare body, catalog price 5000
  EXPECT_EQ(g.text(m.menuGUI.VinylPrice), "$0");
  tuningShopOf(m).BuyNewVinyl(nullptr);
  EXPECT_EQ(m.wallet.coins(), 0);
  EXPECT_FALSE(donate());

  m.wallet.setCoins(5000);
  tuningShopOf(m).SetVinyl(1);
  EXPECT_EQ(g.car(0).Car_Material->mainTexture().id, 501u);
  tuningShopOf(m).BuyNewVinyl(nullptr);
  EXPECT_EQ(m.wallet.coins(), 0);
  tuningShopOf(m).SetVinyl(0);  // owned pieces are fitted by picking them
  EXPECT_EQ(g.store.getInt("6CurrentsTunInts0"), 0);
  tuningShopOf(m).SetVinyl(7);  // not in the list: ignored
  EXPECT_EQ(g.car(0).CurrentTunNum[kVinylSlot], 0);

  // After a garage start slot 0 still owns vinyl 1; slot 1 of the same car does not.
  restart();
  tuningShopOf(*menu).SetVinyl(1);
  EXPECT_EQ(g.store.getInt("6CurrentsTunInts0"), 1);
  menu->NextPlayerCar(1);
  tuningShopOf(*menu).SetVinyl(1);
  EXPECT_EQ(g.store.getInt("6CurrentsTunInts1"), 0);
  menu->wallet.setCoins(4999);
  tuningShopOf(*menu).BuyNewVinyl(nullptr);
  EXPECT_TRUE(donate());
}

TEST_F(Paint, TheSmokePageSpinsTheRearWheelsAndRestoresTheStoredSmoke) {
  Menu& m = start();
  SceneObject& smoke = g.engine.scene()->create("smoke");
  smoke.setActive(false);
  tuningShopOf(m).BurnoutMenu(&smoke);
  EXPECT_TRUE(shown(&smoke));
  g.frame();
  g.frame();
  EXPECT_FALSE(m.Wheel_Sets1[0].RRwheel->transform().rotation() == Quat::euler(0, -120, 0));
  tuningShopOf(m).SetBurnout(&swatch({0, 1, 0, 1}));
  EXPECT_EQ(m.Burnout_Material->getColor("_TintColor"), Color(0, 1, 0, 0.2f));
  tuningShopOf(m).CheckBuyOrNotBuyBurnout(&smoke);  // not bought: white again
  EXPECT_FALSE(shown(&smoke));
  EXPECT_FALSE(m.IsWheelRotation);
  EXPECT_EQ(m.Burnout_Material->getColor("_TintColor"), Color(1, 1, 1, 0.2f));
  EXPECT_LT(angleBetween(m.Wheel_Sets1[0].RRwheel->transform().rotation(), Quat::euler(0, -120, 0)),
            0.01f);

  m.wallet.setCoins(2000);
  tuningShopOf(m).SetBurnout(&swatch({1, 0, 0, 1}));
  tuningShopOf(m).BuyNewBurnout();
  EXPECT_EQ(m.wallet.coins(), 0);
  tuningShopOf(m).SetBurnout(&swatch({0, 0, 1, 1}));
  tuningShopOf(m).CheckBuyOrNotBuyBurnout(&smoke);
  EXPECT_EQ(m.Burnout_Material->getColor("_TintColor"), Color(1, 0, 0, 0.2f));
}

}  // namespace
}  // namespace cs::test
