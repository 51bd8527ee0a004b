// The garage room's floors, walls and floor colour.

#include "platform/store/color_entry.h"
#include "tuning/garage_customize.h"
#include "tuning_fixture.h"

namespace cs::test {
namespace {

// Builds a garage room with four floors and four walls, then drives it as its page would: a pick
// previews a texture, a purchase pays and stores it, and leaving goes back to what is fitted.
// Restarting loads the scene again over the same store, so whatever survives a restart must have
// been stored. Textures are numbered 40 + index for floors and 50 + index for walls, which lets a
// test tell from the material which piece is showing.
class GarageDecoration : public TuningTest {
 protected:
  Garage_Customize& startRoom() {
    // start() keeps this setup for the garage, so the room must be complete here, materials and
    // price texts included, before its own start code uses them.
    start([](Menu& m) {
      SceneObject& o = m.scene().create("Garage_Customize");
      auto& d = o.addComponent<Garage_Customize>();
      d.MenuScript = &m;
      d.FloorMaterial = engine::makeMaterial("floor");
      d.WallMaterial = engine::makeMaterial("wall");
      for (int k = 0; k < 4; ++k) {
        // Prices grow with the index, so piece 0 costs 0. Nothing is marked bought here: the
        // ownership of piece 0 seen later comes from the room itself.
        d._Floors.push_back({engine::TextureHandle{uint32_t(40 + k)}, k * 500, false});
        d._Walls.push_back({engine::TextureHandle{uint32_t(50 + k)}, k * 600, false});
      }
      for (SceneObject** t : {&d.Floor_Text, &d.Wall_Text}) {
        *t = &m.scene().create("price");
        (*t)->addComponent<engine::Text>();
      }
    });
    return room();
  }
  // Looks the room up in the current scene. After a restart the references taken earlier belong to
  // the replaced scene, so tests must use the one returned here.
  Garage_Customize& room() {
    return *g.engine.scene()->componentsOfType<Garage_Customize>().front();
  }
  Garage_Customize& restartRoom() {
    restart();
    return room();
  }
};

TEST_F(GarageDecoration, AFreshGarageShowsTheStockFloorAndWallOnGrey) {
  Garage_Customize& d = startRoom();
  EXPECT_EQ(d.CurrentFloor, 0);
  EXPECT_EQ(d.CurrentWall, 0);
  EXPECT_TRUE(d._Floors[0].BOUGHT);
  EXPECT_TRUE(d._Walls[0].BOUGHT);
  EXPECT_FALSE(d._Floors[1].BOUGHT);
  EXPECT_EQ(d.FloorMaterial->mainTexture().id, 40u);
  EXPECT_EQ(d.WallMaterial->mainTexture().id, 50u);
  EXPECT_EQ(d.FloorMaterial->color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(GarageDecoration, ABoughtFloorIsFittedAndStaysOwnedAfterAGarageStart) {
  Garage_Customize& d = startRoom();
  // Pays for both floors: 1500 - 500 leaves 1000, and floor 2 at 2 * 500 takes the rest.
  menu->wallet.setCoins(1500);
  d.SetFloor(1);
  EXPECT_EQ(g.text(d.Floor_Text), "$500");
  d.BuyNewFloor();
  EXPECT_EQ(menu->wallet.coins(), 1000);
  EXPECT_EQ(g.text(menu->CoinsText), "$1000");
  EXPECT_EQ(g.store.getInt("1GarageTun"), 1);
  EXPECT_EQ(g.text(d.Floor_Text), "$0");
  d.SetFloor(2);
  d.BuyNewFloor();  // now floor 2 is fitted
  EXPECT_EQ(menu->wallet.coins(), 0);
  d.SetFloor(1);  // owned: picking it fits it again
  EXPECT_EQ(g.store.getInt("1GarageTun"), 1);
  d.SetFloor(2);
  EXPECT_EQ(g.store.getInt("1GarageTun"), 2);

  Garage_Customize& again = restartRoom();
  EXPECT_EQ(again.CurrentFloor, 2);
  EXPECT_TRUE(again._Floors[1].BOUGHT);
  // An owned floor is loaded with price 0, which is why picking it shows "$0" below.
  EXPECT_EQ(again._Floors[1].Price, 0);
  again.SetFloor(1);
  EXPECT_EQ(g.text(again.Floor_Text), "$0");
  EXPECT_EQ(g.store.getInt("1GarageTun"), 1);
}

TEST_F(GarageDecoration, TooFewCoinsIsSilentAndLeavingShowsTheFittedWall) {
  Garage_Customize& d = startRoom();
  // One coin below the 600 of wall 1, so the preview shows but the purchase is refused.
  menu->wallet.setCoins(599);
  d.SetWall(1);
  EXPECT_EQ(d.WallMaterial->mainTexture().id, 51u);
  d.BuyNewWall();
  EXPECT_EQ(menu->wallet.coins(), 599);
  EXPECT_FALSE(donate());
  EXPECT_FALSE(g.store.hasKey("3GarageTun"));
  d.BackWall();
  EXPECT_EQ(d.CurrentWall, 0);
  EXPECT_EQ(d.WallMaterial->mainTexture().id, 50u);
  menu->wallet.setCoins(600);
  d.SetWall(1);
  d.BuyNewWall();
  EXPECT_EQ(g.store.getInt("1BoughtWall"), 1);
  EXPECT_TRUE(d._Walls[1].BOUGHT);
}

TEST_F(GarageDecoration, PicksOutsideTheListsAreIgnored) {
  Garage_Customize& d = startRoom();
  // Valid picks are 0 to 3; this tries one past the end, and the wall one before the start.
  d.SetFloor(4);
  d.SetWall(-1);
  EXPECT_EQ(d.CurrentFloor, 0);
  EXPECT_EQ(d.CurrentWall, 0);
  EXPECT_EQ(d.FloorMaterial->mainTexture().id, 40u);
  g.store.setInt("3GarageTun", 9);  // a stored wall the catalog no longer has
  EXPECT_EQ(restartRoom().CurrentWall, 0);
}

TEST_F(GarageDecoration, TheFloorColourIsFreeAndSurvivesAGarageStart) {
  Garage_Customize& d = startRoom();
  SceneObject& blue = swatch({0.2f, 0.35f, 0.6f, 1});
  d.SetColor(&blue);
  // The same text the paint shop tests expect for this colour, so both pages share one stored
  // form.
  EXPECT_EQ(g.store.getString("2GarageTun"), "AM3MTD4zM7M+mpkZPwAAgD8=");
  EXPECT_EQ(menu->wallet.coins(), 6000);
  EXPECT_EQ(restartRoom().FloorMaterial->color(), Color(0.2f, 0.35f, 0.6f, 1));
}

}  // namespace
}  // namespace cs::test
