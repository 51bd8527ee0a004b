// The garage scene as the game builds it from the shipped catalog: references, models, buttons
// and the screens' flow.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/core/log.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"
#include "profile/menu.h"
#include "scenes/content/catalog_content.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {
namespace {

// Starts the whole game on an in-memory store for each test and checks the garage through its menu
// component and through scene objects looked up by name. The tests act as a player would: a press
// clicks a named button and runs one frame, then texts, visibility and stored keys are read back.
// Game, store and menu pointer are rebuilt for each test, so a purchase or a stored key in one
// test cannot reach the next. The later preview test works on snapshots instead, comparing the
// look of the stage and the store's contents before and after a visit to a page.
class GarageScene : public ::testing::Test {
 protected:
  // The order matters: there is a scene to search only once the game has started, and one frame
  // runs before the menu is fetched from it. A failed start ends the test here, and at(0) throws
  // if the scene has no Menu.
  void SetUp() override {
    log::setStderr(false);
    ASSERT_TRUE(game.start());
    game.engine().runFrame(1.0f / 60);
    menu = game.engine().scene()->componentsOfType<Menu>().at(0);
  }
  // The log switch is not part of the fixture and would outlast it, so it is put back for whatever
  // runs next in the process.
  void TearDown() override { log::setStderr(true); }

  // Asks the engine for its current scene on each call, so lookups follow a level load. The menu
  // pointer does not: it stays the one taken in SetUp.
  engine::Registry& reg() { return game.engine().scene()->registry(); }
  engine::SceneObject& object(const std::string& name) {
    engine::SceneObject* o = reg().object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The frame after the click lets work left for the next update happen before the test reads
  // anything. A failed ASSERT here returns from this helper only; the calling test carries on.
  void press(const std::string& name) {
    auto* b = object(name).getComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->click()) << name << " could not be pressed";
    game.engine().runFrame(1.0f / 60);
  }
  // Needs the Text widget on the named object itself. A button's caption sits on a child, so it
  // has to be read another way, as the part pages test does.
  std::string text(const std::string& name) {
    return object(name).getComponent<engine::Text>()->text;
  }
  // Takes the parents into account: an object switched on inside a closed panel counts as not
  // shown.
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }

  // Must stay declared before the game, which is constructed with it: members are built in this
  // order and destroyed in reverse.
  store::MemoryStore store;
  app::Game game{store, gameScenes()};
  // Not owned; it points into the scene that was current at the end of SetUp.
  Menu* menu = nullptr;
};

TEST_F(GarageScene, EveryScreenReferenceIsFilled) {
  const MenuGUI& g = menu->menuGUI;
  const Customization_GUI& c = g.CustomizationMenu;
  // The position in this list is the number a failure prints, counted from 0: "reference 3" is
  // g.SpoilerName. Inserting an entry shifts the numbers after it.
  SceneObject* const refs[] = {g.VehicleName,
                               g.PlayerCarName,
                               g.WheelName,
                               g.SpoilerName,
                               g.SteerName,
                               g.BrakeName,
                               g.SuspName,
                               g.WheelPrice,
                               g.SpoilerPrice,
                               g.SteerPrice,
                               g.LightsPrice,
                               g.DatPrice,
                               g.SuspPrice,
                               g.RbumpPrice,
                               g.VehiclePrice,
                               g.SellPrice,
                               g.rpm,
                               g.weight,
                               g.speed,
                               g.torque,
                               g.BrakePrice,
                               g.VinylPrice,
                               g.RfPrice,
                               g.FreeSlots,
                               g.CarBrend,
                               g.customizeVehicle,
                               g.buyNewVehicle,
                               g.OilBtn,
                               g.SELLbtn,
                               g.Loading_Panel,
                               g.NotConectedPanel,
                               g.Offline_Panel,
                               g.BeginerICON,
                               g.OldICON,
                               g.MasterICON,
                               g.FristGamePanel,
                               g.LevelSelctPanel,
                               g.DonatePanel,
                               g.Slot,
                               g.OilRect,
                               g.ProcnetsText,
                               g.frontCamber,
                               g.rearCamber,
                               g.SmoothnessSlider,
                               g.MetallicSlider,
                               g.RearFlange,
                               g.FrontFlange,
                               c.WheelBuyButton,
                               c.WheelSelectButton,
                               c.SpoilerBuyButton,
                               c.SpoilerSelectButton,
                               c.SteerBuyButton,
                               c.SteerSelectButton,
                               c.BrakeBuyButton,
                               c.BrakeSelectButton,
                               c.SuspBuyButton,
                               c.SuspSelectButton,
                               c.DatchikBuyButton,
                               c.DatchikSelectButton,
                               c.HLbuy,
                               c.HLset,
                               c.RFbuy,
                               c.RFset,
                               c.RbumpSet,
                               c.RbumpBuy,
                               c.Hdicon,
                               menu->PlayerLevelText[0],
                               menu->PlayerLevelText[1],
                               menu->CoinsText,
                               menu->ExpText,
                               menu->BitcoinsText,
                               menu->LevelRect,
                               menu->OneStat,
                               menu->TwoStat,
                               menu->ThreeStat};
  // EXPECT and not ASSERT, so a single run reports all the unfilled references.
  for (size_t i = 0; i < std::size(refs); ++i) EXPECT_NE(refs[i], nullptr) << "reference " << i;
  EXPECT_TRUE(c.HD1.valid() && c.HD2.valid());
  EXPECT_TRUE(menu->Brake_Material && menu->WindowMaterial && menu->Burnout_Material);
  // Texts carry text widgets, sliders sliders: what the garage logic writes through.
  for (SceneObject* t :
       {g.VehicleName, g.FreeSlots, g.SellPrice, g.ProcnetsText, menu->CoinsText}) {
    EXPECT_NE(t->getComponent<engine::Text>(), nullptr) << t->name();
  }
  for (SceneObject* s : {g.frontCamber, g.rearCamber, g.SmoothnessSlider, g.MetallicSlider,
                         g.RearFlange, g.FrontFlange}) {
    EXPECT_NE(s->getComponent<engine::Slider>(), nullptr) << s->name();
  }
  EXPECT_NE(g.CarBrend->getComponent<engine::RawImage>(), nullptr);
}

TEST_F(GarageScene, EveryButtonIsBound) {
  // A button without bindings can be clicked but has nothing to run.
  for (engine::Button* b : game.engine().scene()->componentsOfType<engine::Button>()) {
    EXPECT_FALSE(b->bindings().empty()) << b->object().name();
  }
  // And reachable by name: every button the automation mode cannot name is a fault.
  std::set<const engine::SceneObject*> named;
  // Collects the objects the names lead to, not the names, so a button may be registered under a
  // name other than its object's own, or under several.
  for (const std::string& n : reg().objectNames()) named.insert(reg().object(n));
  for (engine::Button* b : game.engine().scene()->componentsOfType<engine::Button>()) {
    EXPECT_TRUE(named.count(&b->object())) << b->object().name() << " has no automation name";
  }
}

TEST_F(GarageScene, EveryCarIsAModelWithItsOptionsWheelPlacesAndCalipers) {
  const content::CatalogContent& content = content::gameCatalog();
  // Cars are paired with catalog rows by index below, so both lists must have the same length and
  // order; a mismatch in length stops the test before any indexing.
  ASSERT_EQ(menu->vehicleSetting.size(), content.cars.size());
  for (size_t i = 0; i < content.cars.size(); ++i) {
    const VehicleSetting& v = menu->vehicleSetting[i];
    const content::CarContent& c = content.cars[i];
    // Adds the car's name to each failure inside this turn of the loop.
    SCOPED_TRACE(v.name);
    EXPECT_EQ(v.price, c.price);
    EXPECT_EQ(v.CarID, c.CarID);
    for (SceneObject* o :
         {v.vehicle, v.BodyOBJ, v.Interior, v.BodyTransform, v.FLtarget, v.FRtarget, v.RLtarget,
          v.RRtarget, v.FLbrake, v.FRbrake, v.RLbrake, v.RRbrake}) {
      // Fatal because the body and a brake holder from this list are dereferenced further down.
      ASSERT_NE(o, nullptr);
    }
    EXPECT_TRUE(v.BrendImage.valid());
    ASSERT_TRUE(v.Car_Material);
    std::vector<engine::MeshRenderer*> drawn;
    // The true includes switched-off objects, so the count does not depend on which options are
    // showing.
    v.BodyOBJ->getComponentsInChildren(drawn, true);
    EXPECT_GT(drawn.size(), 5u) << "a body of a few parts";
    EXPECT_EQ(v.Spoiler.size(), c.Spoiler.size());
    EXPECT_EQ(v._HeadLights.size(), c._HeadLights.size());
    EXPECT_EQ(v.Vinils_Sets.size(), c.Vinils_Sets.size());
    for (const auto& o : v.Spoiler) EXPECT_NE(o._Spoiler, nullptr);
    for (const auto& o : v.SteerWheels) EXPECT_NE(o._SteerWheel, nullptr);
    for (const auto& o : v.Susp_Sets) EXPECT_NE(o.SuspSet, nullptr);
    for (const auto& o : v._Datchiks) EXPECT_NE(o.Datchik_Object, nullptr);
    for (const auto& o : v._HeadLights) EXPECT_NE(o.Headlight_Object, nullptr);
    for (const auto& o : v._RearBumpers) EXPECT_NE(o.Obj, nullptr);
    for (const auto& o : v._Roof) EXPECT_NE(o.Roof_Object, nullptr);
    for (const auto& o : v.Brake_Sets) EXPECT_TRUE(o._Brake_Texture.valid());
    for (const auto& o : v.Vinils_Sets) EXPECT_TRUE(o.Vinil_Texture.valid());
    // The interior's parts and the steering wheels mirror together for right-hand drive.
    EXPECT_TRUE(v.SteerWheels[0]._SteerWheel->transform().object().parent() != nullptr);
    // Calipers carry the shared brake material.
    auto* caliper = v.FLbrake->getComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(caliper, nullptr);
    // Compares the material object itself, not its looks: a copy with the same texture would fail,
    // because a change made to Brake_Material would no longer reach the caliper.
    EXPECT_EQ(caliper->material(), menu->Brake_Material);
  }
  // Lower bounds, so adding wheel sets to the catalog does not break the test.
  ASSERT_GE(menu->Wheel_Sets.size(), 6u);
  ASSERT_GE(menu->Wheel_Sets1.size(), 6u);
  for (const WheelSetsFront& w : menu->Wheel_Sets) {
    EXPECT_TRUE(w.FrontWheelSet && w.FRwheel && w.FLwheel) << w.name;
    EXPECT_GT(w.BrakePos, 0);
  }
}

TEST_F(GarageScene, TheSelectedCarStandsOnItsWheelsInTheStockLook) {
  // The garage hands out the player's own cars by slot; slot 0 is the one a new player starts
  // with.
  const VehicleSetting& car = *menu->garage().cars().at(0);
  EXPECT_TRUE(car.vehicle->activeInHierarchy());
  // activeSelf reads the option's own switch, so this checks which spoiler is chosen whatever the
  // state of its parents.
  EXPECT_TRUE(car.Spoiler[0]._Spoiler->activeSelf());
  EXPECT_FALSE(car.Spoiler[1]._Spoiler->activeSelf());
  EXPECT_TRUE(menu->Wheel_Sets[0].FrontWheelSet->activeInHierarchy());
  EXPECT_FALSE(menu->Wheel_Sets[1].FrontWheelSet->activeInHierarchy());
  // The fitted wheels stand at the car's wheel places, their sides at the flange.
  Vec3 fl = menu->Wheel_Sets[0].FLwheel->transform().position();
  // Only the height is compared with the wheel place; the sideways offset is checked separately
  // through the flange.
  Vec3 target = car.FLtarget->transform().position();
  EXPECT_NEAR(fl.y, target.y, 1e-4);
  // Left wheels lie at negative x and right wheels at positive x within their set, each moved out
  // by the car's smallest flange.
  EXPECT_NEAR(menu->Wheel_Sets[0].FLwheel->transform().localPosition().x, -car.MinFlange, 1e-5);
  EXPECT_NEAR(menu->Wheel_Sets[0].FRwheel->transform().localPosition().x, car.MinFlange, 1e-5);
  // Expects a world height of 0.39. Both terms are written here and not read from the catalog, so
  // a change to the stage or the stock wheel that moves the wheel centre must be repeated here.
  EXPECT_NEAR(fl.y, 0.33f + 0.06f, 1e-3) << "wheels touch the turntable";
}

TEST_F(GarageScene, MainViewShowsTheProfile) {
  // Nothing is stored yet, so these are a new player's defaults. Other tests count on them, such
  // as the $6000 and the single bitcoin in the refusal messages.
  EXPECT_EQ(text("Menu.CoinsText"), "$6000");
  EXPECT_EQ(text("Menu.BitcoinsText"), "1");
  EXPECT_EQ(text("Menu.ExpText"), "0/150exp");
  EXPECT_EQ(text("Menu.menuGUI.FreeSlots"), "1/4");
  EXPECT_EQ(text("Menu.menuGUI.PlayerCarName"), menu->vehicleSetting[0].name + "(1/4)");
  EXPECT_TRUE(shown("Menu.menuGUI.BeginerICON"));
  // With one car there is nothing to sell; the shop test sees this button appear once a second car
  // is owned.
  EXPECT_FALSE(shown("Menu.menuGUI.SELLbtn"));
}

TEST_F(GarageScene, ShopBrowsesBuysAndRefuses) {
  press("garage.shop");
  EXPECT_TRUE(shown("shop.buy"));
  EXPECT_FALSE(shown("garage.race"));
  // The balance shows, and the starter car on show is marked as one the player has.
  EXPECT_EQ(text("shop.balance"), "BALANCE $6000");
  // Reads "OWNED ×1". The number counts the player's cars of the model on show, so it becomes 2
  // after the same model is bought again.
  EXPECT_EQ(text("shop.owned"),
            "OWNED \u00D7"
            "1");
  press("shop.next");
  EXPECT_EQ(text("Menu.menuGUI.VehicleName"), menu->vehicleSetting[1].name);
  // The expected price comes from the menu's own data, so a change of price in the catalog needs
  // no edit here.
  EXPECT_EQ(text("Menu.menuGUI.VehiclePrice"), "$" + std::to_string(menu->vehicleSetting[1].price));
  EXPECT_TRUE(menu->vehicleSetting[1].vehicle->activeInHierarchy());
  press("shop.buy");  // 6000 coins for the second car: too few
  EXPECT_TRUE(shown("Menu.menuGUI.DonatePanel"));
  EXPECT_EQ(text("donate.text"), "This costs $" + std::to_string(menu->vehicleSetting[1].price) +
                                     " and you have $6000.\nWin races to earn more.");
  press("donate.ok");
  EXPECT_FALSE(shown("Menu.menuGUI.DonatePanel"));
  press("shop.prev");
  EXPECT_EQ(text("shop.owned"),
            "OWNED \u00D7"
            "1");
  // The first car costs exactly what the player has: more than half, so the shop asks first,
  // and cancelling buys nothing.
  press("shop.buy");
  EXPECT_TRUE(shown("shop.confirm"));
  // The second argument stands in when the key has not been written, which counts as the one
  // starter car. After the purchase the key is read without it, so by then it must have been
  // stored.
  EXPECT_EQ(store.getInt("PlayerCars", 1), 1);
  press("shop.confirm.cancel");
  EXPECT_FALSE(shown("shop.confirm"));
  EXPECT_EQ(text("Menu.CoinsText"), "$6000");
  press("shop.buy");
  press("shop.confirm.buy");
  // 6000 - 6000 = 0: the purchase takes the whole balance, and only after the confirmation.
  EXPECT_EQ(text("Menu.CoinsText"), "$0");
  EXPECT_EQ(text("shop.balance"), "BALANCE $0");
  EXPECT_EQ(text("shop.owned"),
            "OWNED \u00D7"
            "2");
  EXPECT_EQ(store.getInt("PlayerCars"), 2);
  // It says so, and the way to the new car leads to the garage with it selected.
  EXPECT_TRUE(shown("shop.bought"));
  // The player's text counts slots from 1 while the code counts from 0, so "garage slot 2" is
  // currentSlot() 1 and CurrentCar 1.
  EXPECT_NE(text("shop.bought.text").find("garage slot 2"), std::string::npos);
  press("shop.bought.go");
  EXPECT_TRUE(shown("garage.race"));
  EXPECT_EQ(menu->garage().currentSlot(), 1);
  EXPECT_EQ(store.getInt("CurrentCar"), 1);
  EXPECT_TRUE(shown("Menu.menuGUI.SELLbtn"));
  // The second car is the last one owned, so going on from slot 1 reaches the empty slot 2, which
  // opens the Slot panel in place of a car.
  press("garage.nextCar");
  EXPECT_TRUE(shown("Menu.menuGUI.Slot"));
  press("slot.back");
  EXPECT_FALSE(shown("Menu.menuGUI.Slot"));
}

TEST_F(GarageScene, RaceStartLoadsTheLevelAndComesBack) {
  press("garage.race");
  EXPECT_TRUE(shown("Menu.menuGUI.LevelSelctPanel"));
  press("level.2");
  press("level.start");
  // Level numbers are one below scene numbers here: choosing level 2 stores 2 and loads scene 3.
  // Scene 0 is the garage.
  EXPECT_EQ(game.engine().scene()->number(), 3);
  EXPECT_EQ(store.getInt("CurrentLevelNum"), 2);
  // Looked up only after the level has loaded, because the registry belongs to the current scene.
  // It is called directly and not through press, so the test has to run the frame itself before
  // checking the scene.
  const engine::Operation* toMenu = reg().operation("LevelManager.ToMenu");
  ASSERT_NE(toMenu, nullptr);
  (*toMenu)(engine::Args{});
  game.engine().runFrame(1.0f / 60);
  EXPECT_EQ(game.engine().scene()->number(), 0);
}

TEST_F(GarageScene, AnEmptyTankOpensTheFuelPanel) {
  store.setFloat("CarOil0", 0);
  // The tank is emptied in the store behind the garage's back, so the menu has to load again
  // before the race is tried.
  menu->TuningLoad();
  press("garage.race");
  press("level.start");
  // The start is refused: the scene stays the garage, and the fuel panel takes the place of the
  // level panel.
  EXPECT_EQ(game.engine().scene()->number(), 0);
  EXPECT_TRUE(shown("fuel.panel"));
  EXPECT_FALSE(shown("Menu.menuGUI.LevelSelctPanel"));
  press("fuel.close");
  EXPECT_FALSE(shown("fuel.panel"));
}

TEST_F(GarageScene, CustomizationPagesOpenOneAtATime) {
  press("Menu.menuGUI.customizeVehicle");
  // Wheels is the page that opens first, without a tab being pressed.
  EXPECT_TRUE(shown("tuning.page.wheels"));
  press("tuning.tab.spoiler");
  EXPECT_TRUE(shown("tuning.page.spoiler"));
  EXPECT_FALSE(shown("tuning.page.wheels"));
  press("tuning.back");
  EXPECT_FALSE(shown("tuning.page.spoiler"));
  // This back button leaves customization altogether and returns to the garage view, not to the
  // page shown before.
  EXPECT_TRUE(shown("garage.race"));
}

// What a player could tell apart on the garage stage: every object under it shown or not (parts,
// wheel sets, calipers), the paint, glass, brake and smoke materials and the smoke preview.
std::string stageLook(engine::Scene& scene, const Menu& m) {
  std::ostringstream o;
  // A std::function because the lambda calls itself. Each object is written as its name and + or -
  // for its own switch, and children are visited even under a hidden parent, so a change inside a
  // hidden group still alters the text.
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& s) {
    o << s.name() << (s.activeSelf() ? '+' : '-');
    for (const SceneObject* c : s.children()) walk(*c);
  };
  walk(*scene.find("Stage"));
  // Numbers are written with the stream's default six significant digits; a smaller difference in
  // colour does not show.
  auto colour = [&o](Color c) { o << '|' << c.r << ',' << c.g << ',' << c.b << ',' << c.a; };
  // Covers the cars that are not on show as well, so a preview that altered the wrong car is
  // noticed.
  for (const VehicleSetting& car : m.vehicleSetting) {
    colour(car.Car_Material->color());
    // Textures are compared by id: putting the look back means returning to the same texture, not
    // to an equal copy.
    o << '|' << car.Car_Material->mainTexture().id;
  }
  colour(m.WindowMaterial->color());
  colour(m.WindowMaterial->getColor("_ReflectColor"));
  colour(m.Burnout_Material->getColor("_TintColor"));
  o << '|' << m.Brake_Material->mainTexture().id;
  o << '|' << scene.find("BurnoutSmoke")->activeSelf();
  return o.str();
}

// Where two looks part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  // Walks to the first unequal character or to the end of the shorter string.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Both ends must be reached for the strings to be equal: "ab" against "abc" stops at 2, the end
  // of the first only, and counts as a difference.
  if (i == a.size() && i == b.size()) return "";
  // Shows up to 60 characters before the difference and 30 from it on: a difference at 100 gives
  // characters 40 to 129. The test for i < 60 keeps the unsigned subtraction from wrapping round,
  // and since the start never exceeds i, substr stays in range for both strings.
  size_t from = i < 60 ? 0 : i - 60;
  return "..." + a.substr(from, 90) + "\n   vs ..." + b.substr(from, 90);
}

std::string storeDump(const store::PreferenceStore& s) {
  std::ostringstream o;
  // Writes all three value fields in the order the store lists its entries. A key merely added
  // counts as a change, and so does a different order.
  for (const store::Entry& e : s.entries())
    o << e.key << '=' << e.intValue << '/' << e.floatValue << '/' << e.stringValue << '\n';
  return o.str();
}

// Each page that previews (parts, wheels, brakes, paint, tint, vinyl, smoke), left without
// buying by each way out, puts the car back: the same stored keys and the same look.
TEST_F(GarageScene, LeavingAPreviewingPageWithoutBuyingPutsTheCarBack) {
  struct Case {
    // Also the middle part of control names: "roof" gives tuning.tab.roof and tuning.roof.back.
    const char* page;
    std::vector<const char*> preview;  // presses that change the look
  };
  const Case cases[] = {
      {"wheels", {"tuning.wheels.next", "tuning.wheels.REAR", "tuning.wheels.next"}},
      {"spoiler", {"tuning.spoiler.next"}},
      {"lights", {"tuning.lights.next"}},
      {"steer", {"tuning.steer.next"}},
      {"suspension", {"tuning.suspension.next"}},
      {"sensor", {"tuning.sensor.next"}},
      {"roof", {"tuning.roof.next"}},
      {"bumper", {"tuning.bumper.next"}},
      {"brakes", {"tuning.brakes.2"}},
      {"paint", {"paint.swatch.3", "tint.swatch.2", "vinyl.2"}},
      {"smoke", {"smoke.swatch.4"}},
  };
  // The look in the garage, as the car is applied; every exit must come back to it.
  const std::string keys = storeDump(store);
  // Taken once, before any page is opened, and compared with after each exit. Something left
  // behind by one case therefore makes the later ones fail too, so look at the first failure.
  const std::string look = stageLook(*game.engine().scene(), *menu);
  // Three ways out: to another tab, by the page's own back button, and out of customization
  // altogether.
  const char* exits[] = {"tuning.tab.engine", "tuning.%s.back", "tuning.back"};
  for (const Case& c : cases) {
    for (const char* exit : exits) {
      std::string way = exit;
      // A plain replacement of the two characters of %s, not printf formatting; exits without the
      // marker are pressed as they stand.
      if (auto at = way.find("%s"); at != std::string::npos) way.replace(at, 2, c.page);
      SCOPED_TRACE(std::string(c.page) + " left by " + way);
      // Some exits leave customization open and others close it, so it is entered again only when
      // its back button is not showing.
      if (!shown("tuning.back")) press("Menu.menuGUI.customizeVehicle");
      press(std::string("tuning.tab.") + c.page);
      for (const char* p : c.preview) press(p);
      // Without a visible change first, finding the old look after leaving would prove nothing.
      ASSERT_NE(stageLook(*game.engine().scene(), *menu), look) << "the preview shows nothing";
      press(way);
      EXPECT_EQ(firstDifference(storeDump(store), keys), "");
      EXPECT_EQ(firstDifference(stageLook(*game.engine().scene(), *menu), look), "");
    }
  }
}

// A purchase that cannot be made says why, in words the player can act on.
TEST_F(GarageScene, ARefusalSaysWhy) {
  press("Menu.menuGUI.customizeVehicle");
  press("tuning.tab.steer");
  press("tuning.steer.convert");  // 5 bitcoins; a new player holds one
  EXPECT_TRUE(shown("Menu.menuGUI.DonatePanel"));
  EXPECT_EQ(text("donate.text"), "This costs 5 bitcoins and you have 1.\nEach level up pays one.");
  press("donate.ok");
  // Set after the bitcoin refusal and below the roof's $1500; with the starting $6000 the player
  // could afford it and there would be no refusal to read.
  menu->wallet.setCoins(200);
  press("tuning.tab.roof");
  press("tuning.roof.next");
  press("tuning.roof.buy");
  EXPECT_EQ(text("donate.text"), "This costs $1500 and you have $200.\nWin races to earn more.");
}

// The pages say what the shown option is to the player: FITTED, FIT (owned) or BUY $price.
TEST_F(GarageScene, PartPagesTellFittedOwnedAndForSaleApart) {
  // Enough for the $1500 roof, so buying goes through without a refusal.
  menu->wallet.setCoins(100000);
  press("Menu.menuGUI.customizeVehicle");
  press("tuning.tab.roof");
  // The caption is on the button's child named Label, which the fixture's text() does not look at.
  auto label = [&](const std::string& b) {
    return object(b).find("Label")->getComponent<engine::Text>()->text;
  };
  EXPECT_EQ(text("tuning.roof.name"), "Plain");
  // Of the three controls fitted, buy and fit, just one shows for the option on view; the checks
  // below follow the change from one to another.
  EXPECT_TRUE(shown("tuning.roof.fitted"));
  EXPECT_FALSE(shown("tuning.roof.buy"));
  EXPECT_FALSE(shown("tuning.roof.fit"));

  press("tuning.roof.next");
  EXPECT_EQ(text("tuning.roof.name"), "Roof Scoop");
  EXPECT_FALSE(shown("tuning.roof.fitted"));
  EXPECT_TRUE(shown("tuning.roof.buy"));
  EXPECT_EQ(label("tuning.roof.buy"), "BUY $1500");

  press("tuning.roof.buy");
  // Buying also fits the part at once, with no separate press of FIT.
  EXPECT_TRUE(shown("tuning.roof.fitted"));
  EXPECT_FALSE(shown("tuning.roof.buy"));
  press("tuning.roof.prev");  // the stock roof: owned, not fitted
  EXPECT_TRUE(shown("tuning.roof.fit"));
  EXPECT_EQ(label("tuning.roof.fit"), "FIT");
  EXPECT_FALSE(shown("tuning.roof.fitted"));

  // The fitted stock wheel is not for sale.
  press("tuning.tab.wheels");
  EXPECT_EQ(text("Menu.menuGUI.WheelName"), "Stock Steel");
  EXPECT_TRUE(shown("tuning.wheels.fitted"));
  EXPECT_FALSE(shown("tuning.wheels.buy"));

  // The picked swatch of a row is outlined, and only it.
  press("tuning.tab.paint");
  press("paint.swatch.3");
  // A second pick in the same row, so the outline has to move and not just appear.
  press("paint.swatch.5");
  auto outlined = [&](const std::string& n) {
    return object(n).getComponent<engine::ClickArea>()->outlined;
  };
  EXPECT_TRUE(outlined("paint.swatch.5"));
  EXPECT_FALSE(outlined("paint.swatch.3"));
  // Picking a paint leaves the tint row without an outline: the rows are marked separately.
  EXPECT_FALSE(outlined("tint.swatch.0"));

  // The brake finishes: the fitted one is ringed when the page opens, then the one picked.
  auto ringed = [&](const std::string& n) {
    return object(n).getComponent<engine::Button>()->outlined;
  };
  press("tuning.tab.brakes");
  EXPECT_TRUE(ringed("tuning.brakes.0"));
  // The ring follows the pick although nothing has been bought, so after this press it marks the
  // previewed finish and not the fitted one.
  press("tuning.brakes.2");
  EXPECT_TRUE(ringed("tuning.brakes.2"));
  EXPECT_FALSE(ringed("tuning.brakes.0"));
}

}  // namespace
}  // namespace cs::scenes
