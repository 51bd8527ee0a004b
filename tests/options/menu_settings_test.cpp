// The race setup panel: stepping difficulty and time within their bounds, the exchange, what a
// garage start keeps and clears, the avatar, the advert and the developer tools.

#include <climits>

#include "online/ad_flow.h"
#include "options_fixture.h"
#include "platform/ads/fake_ad_service.h"
#include "scenes/race/track_layout.h"

namespace cs::test {
namespace {

using MenuSettingsTest = OptionsTest;

// One press of plus or minus from a given difficulty, where 0 is easy, 1 is medium and 2 is hard.
struct DifficultyStep {
  int from;
  bool plus;
  int to;
  const char* label;  // empty: no step, the label and the store are left alone
};

TEST_F(MenuSettingsTest, DifficultyStepsStopAtEasyAndHard) {
  const DifficultyStep steps[] = {
      {0, false, 0, ""},    {2, true, 2, ""},        {0, true, 1, "MEDIUM"},
      {1, true, 2, "HARD"}, {2, false, 1, "MEDIUM"}, {1, false, 0, "EASY"},
  };
  start();
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.from) + (s.plus ? " plus" : " minus"));
    panel().Difficult = s.from;
    // The key is removed and the label set to a marker before each step, so a refused step can be
    // told from one that writes the old value again. From 2, plus must leave the key missing and
    // the label at "before".
    g.store.deleteKey("Difficult");
    panel().DifficultText->getComponent<engine::Text>()->text = "before";
    call(s.plus ? "Menu_Settings.PlusDifficult" : "Menu_Settings.MinusDifficult");
    EXPECT_EQ(panel().Difficult, s.to);
    // An empty label starts with the terminating zero, so this is false for the steps that are
    // refused.
    if (*s.label) {
      EXPECT_EQ(g.store.getInt("Difficult", -1), s.to);
      EXPECT_EQ(text("Menu_Settings.DifficultText"), s.label);
    } else {
      EXPECT_FALSE(g.store.hasKey("Difficult"));
      EXPECT_EQ(text("Menu_Settings.DifficultText"), "before");
    }
  }
}

// One press on the time limit, in seconds as the panel holds it; equal from and to values mean
// that the press is refused.
struct TimeStep {
  float from;
  bool plus;
  float to;
};

// The last two rows start outside the range: plus leaves 10 alone and minus leaves 130 alone, so
// neither press pulls a stray value back into it.
TEST_F(MenuSettingsTest, TimeLimitStepsByTwentyBetweenTwentyAndOneTwenty) {
  const TimeStep steps[] = {
      {120, true, 120}, {20, false, 20},   {100, true, 120}, {40, false, 20},
      {20, true, 40},   {120, false, 100}, {10, true, 10},   {130, false, 130},
  };
  start();
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.from) + (s.plus ? " plus" : " minus"));
    panel().TimeFloat = s.from;
    // No valid limit is negative, so a -1 that is still there afterwards proves that a refused
    // press stored nothing.
    g.store.setFloat("TimeSave", -1);
    call(s.plus ? "Menu_Settings.PlusTime" : "Menu_Settings.MinusTime");
    EXPECT_EQ(panel().TimeFloat, s.to);
    EXPECT_EQ(g.store.getFloat("TimeSave"), s.from == s.to ? -1.0f : s.to);
  }
}

TEST_F(MenuSettingsTest, TimeLimitFromSixtyReachesTwentyToOneTwenty) {
  start();
  std::vector<std::string> seen;
  // From the default of 60 the presses give 80, 100 and 120, and the fourth is refused. The seven
  // minus presses below then give 100, 80, 60, 40 and 20, and the last two are refused.
  for (int i = 0; i < 4; ++i) call("Menu_Settings.PlusTime");
  seen.push_back(text("Menu_Settings.TimeText"));
  for (int i = 0; i < 7; ++i) {
    call("Menu_Settings.MinusTime");
    seen.push_back(text("Menu_Settings.TimeText"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"120", "100", "80", "60", "40", "20", "20", "20"}));
}

TEST_F(MenuSettingsTest, StoredTimeLimitIsShownAndWrittenBackOnStart) {
  start();
  // With nothing stored, the start falls back to 60 and also writes it, so a later reader of
  // TimeSave finds a value.
  EXPECT_EQ(text("Menu_Settings.TimeText"), "60");
  EXPECT_EQ(g.store.getFloat("TimeSave"), 60.0f);

  g.store.setFloat("TimeSave", 80);
  start();
  EXPECT_EQ(panel().TimeFloat, 80.0f);
  EXPECT_EQ(text("Menu_Settings.TimeText"), "80");
}

// One exchange: the price is the number of bitcoins offered, and each one is worth 5000 coins.
struct Exchange {
  int bitcoins;
  int coins;
  int price;
  int bitcoinsAfter;
  int coinsAfter;
};

// In the first row 3 bitcoins at 5000 coins each turn 1000 coins into 16000. In the last, 5000
// more than INT_MAX - 10 would overflow, so the bitcoin is spent and the balance stops at INT_MAX.
TEST_F(MenuSettingsTest, ExchangeTurnsBitcoinsIntoFiveThousandCoinsEach) {
  const Exchange cases[] = {
      {3, 1000, 3, 0, 16000},            // exactly enough
      {2, 1000, 3, 2, 1000},             // too few: nothing
      {5, 1000, 0, 5, 1000},             // nothing to exchange
      {5, 1000, -2, 5, 1000},            // a negative price never gives bitcoins
      {1, INT_MAX - 10, 1, 0, INT_MAX},  // the balance tops out instead of wrapping
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitcoins) + " bitcoins, price " + std::to_string(c.price));
    menu().wallet.setBitcoins(c.bitcoins);
    menu().wallet.setCoins(c.coins);
    // The wallet was set directly, so the labels are refreshed first; otherwise the text
    // remembered below would belong to the previous row.
    menu().showCoins();
    std::string coinLabel = text("Menu.CoinsText");
    call("Menu_Settings.BuyCoinsForBitcoins", {double(c.price)});
    EXPECT_EQ(menu().wallet.bitcoins(), c.bitcoinsAfter);
    EXPECT_EQ(menu().wallet.coins(), c.coinsAfter);
    // A changed bitcoin balance marks the rows where the exchange goes through, and only there are
    // the labels expected to change.
    if (c.bitcoinsAfter != c.bitcoins) {
      EXPECT_EQ(text("Menu.CoinsText"), "$" + std::to_string(c.coinsAfter));
      EXPECT_EQ(text("Menu.BitcoinsText"), std::to_string(c.bitcoinsAfter));
    } else {
      EXPECT_EQ(text("Menu.CoinsText"), coinLabel);
    }
  }
}

TEST_F(MenuSettingsTest, GarageStartClearsDifficultyAndLevelTimeAndKeepsTheRest) {
  // Everything is stored before start(), as if left over from an earlier race. Difficulty and sky
  // are chosen anew for each visit to the garage, while the mode, course, avatar and time limit
  // carry over.
  g.store.setInt("Difficult", 2);
  g.store.setInt("Sky", 1);
  g.store.setInt("LvlType", 2);
  g.store.setInt("MapNum", 3);
  g.store.setInt("Avatar", 1);
  g.store.setFloat("TimeSave", 100);
  start();
  for (const char* gone : {"Difficult", "Sky"}) EXPECT_FALSE(g.store.hasKey(gone)) << gone;
  EXPECT_EQ(g.store.getInt("LvlType"), 2);
  EXPECT_EQ(g.store.getInt("MapNum"), 3);
  EXPECT_EQ(g.store.getInt("Avatar"), 1);
  EXPECT_EQ(g.store.getFloat("TimeSave"), 100.0f);
  // The panel falls back to easy, in step with the key that was removed.
  EXPECT_EQ(panel().Difficult, 0);
  // The panel opens on what is stored.
  // The first level's fourth course.
  EXPECT_EQ(text("Menu_Settings.MapName"), "CRANE HAIRPINS");
}

TEST_F(MenuSettingsTest, BestScoresShowOnlyForTracksWithAScore) {
  g.store.setInt("0HighScore", 1234);
  // A stored score of 0 still counts as a score. What decides between the two texts is whether the
  // key exists, not its value, so track 2 shows "BEST SCORE: 0" while tracks 1 and 3 show "NO
  // SCORE".
  g.store.setInt("2HighScore", 0);
  start();
  EXPECT_EQ(text("Menu_Settings.HighScore[0]"), "BEST SCORE: 1234");
  EXPECT_EQ(text("Menu_Settings.HighScore[1]"), "NO SCORE");
  EXPECT_EQ(text("Menu_Settings.HighScore[2]"), "BEST SCORE: 0");
  EXPECT_EQ(text("Menu_Settings.HighScore[3]"), "NO SCORE");
}

TEST_F(MenuSettingsTest, ChosenAvatarIsFramedGreenAndStored) {
  // The frame's colour is what marks an avatar as chosen: green for the current one, white for one
  // that has been given up.
  auto frame = [this](int i) {
    return object("Menu_Settings.avatars[" + std::to_string(i) + "].AvatarIMGselect")
        ->getComponent<engine::RectPanel>()
        ->color;
  };
  auto picture = [this] {
    return object("Menu_Settings.AvatarIMG")->getComponent<engine::Image>()->texture;
  };
  g.store.setInt("Avatar", 2);
  start();
  EXPECT_EQ(panel().CurrentAvatar, 2);
  EXPECT_EQ(frame(2), Color(0, 1, 0, 1));
  EXPECT_EQ(picture(), panel().avatars[2].AvatarIMG);

  call("Menu_Settings.SetAvatar", {1.0});
  // The old frame has to be turned back to white, or two avatars would look chosen.
  EXPECT_EQ(frame(2), Color::white());
  EXPECT_EQ(frame(1), Color(0, 1, 0, 1));
  EXPECT_EQ(picture(), panel().avatars[1].AvatarIMG);
  EXPECT_EQ(g.store.getInt("Avatar"), 1);

  // No such avatar: nothing changes.
  call("Menu_Settings.SetAvatar", {7.0});
  EXPECT_EQ(panel().CurrentAvatar, 1);
  EXPECT_EQ(g.store.getInt("Avatar"), 1);

  // A stored number without an avatar falls back to the first one on start, unlike SetAvatar,
  // which ignores such a number and keeps the current choice.
  g.store.setInt("Avatar", 9);
  start();
  EXPECT_EQ(panel().CurrentAvatar, 0);
  EXPECT_EQ(frame(0), Color(0, 1, 0, 1));
}

// The map cards name the courses of the level chosen on level select, as the race does.
TEST_F(MenuSettingsTest, MapCardsNameTheChosenLevelsCourses) {
  start();
  // The setup panel is reached through level select, which the test shows directly instead of
  // walking there through the garage.
  g.menu().menuGUI.LevelSelctPanel->setActive(true);
  // Levels count from 0, so this is the third level, and the cards must match courseLayout(2, i).
  menu().SelectLevelNum(2);
  ASSERT_TRUE(press("setup.open"));
  for (int i = 0; i < 4; ++i) {
    SceneObject* card = object("setup.map." + std::to_string(i));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(GarageFixture::text(card->find("Label")), scenes::race::courseLayout(2, i).name);
  }
  ASSERT_TRUE(press("setup.map.1"));
  EXPECT_EQ(text("Menu_Settings.MapName"), scenes::race::courseLayout(2, 1).name);
}

// Back in the garage later, level select starts on the first level again, and so do the cards,
// whatever level was stored last time: they name what START drives.
TEST_F(MenuSettingsTest, MapCardsNameTheFirstLevelsCoursesUntilAnotherIsChosen) {
  // A leftover level number that would name the wrong courses if the cards followed the store
  // instead of the menu's current level.
  g.store.setInt("CurrentLevelNum", 2);
  start();
  g.menu().menuGUI.LevelSelctPanel->setActive(true);
  ASSERT_TRUE(press("setup.open"));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(GarageFixture::text(object("setup.map." + std::to_string(i))->find("Label")),
              scenes::race::courseLayout(0, i).name);
  EXPECT_EQ(menu().levelnumber, 0);
}

// Offline, the board heads itself with the course and mode the race would drive and says how to
// go online; a stored map number out of range reads as the first course, as the race reads it.
TEST_F(MenuSettingsTest, TheOfflineBoardNamesTheCourseTheRaceWouldDrive) {
  struct Case {
    int map, mode;
    std::string title;
  };
  // Map 2 is in range and names its own course, while INT_MAX and -5 both read as course 0. Modes
  // 0 and 1 share the title TIME ATTACK.
  const Case cases[] = {{2, 2, scenes::race::courseTitle(1, 2) + "  KNOCKER"},
                        {INT_MAX, 1, scenes::race::courseTitle(1, 0) + "  TIME ATTACK"},
                        {-5, 0, scenes::race::courseTitle(1, 0) + "  TIME ATTACK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    start();
    g.menu().menuGUI.LevelSelctPanel->setActive(true);
    menu().SelectLevelNum(1);
    // Written after start(), so the board has to read the map and mode when it is opened rather
    // than rely on what the garage loaded.
    g.store.setInt("MapNum", c.map);
    g.store.setInt("LvlType", c.mode);
    ASSERT_TRUE(press("setup.open"));
    ASSERT_TRUE(press("setup.board"));
    EXPECT_EQ(text("board.course"), c.title);
    EXPECT_EQ(text("board.row.0"), "NO RUN KEPT HERE YET");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(text("board.status").rfind("OFFLINE: ", 0), 0u) << text("board.status");
  }
}

TEST_F(MenuSettingsTest, PanelButtonsStoreTheRaceChoices) {
  start();
  g.menu().menuGUI.LevelSelctPanel->setActive(true);
  ASSERT_TRUE(press("setup.open"));
  ASSERT_TRUE(press("setup.mode.1"));
  ASSERT_TRUE(press("setup.map.2"));
  ASSERT_TRUE(press("setup.sky.2"));
  // Difficulty begins at 0 after a start and the time limit at 60, so one plus and one minus must
  // store 1 and 40.
  ASSERT_TRUE(press("setup.difficulty.plus"));
  ASSERT_TRUE(press("setup.time.minus"));
  EXPECT_EQ(g.store.getInt("LvlType"), 1);
  EXPECT_EQ(g.store.getInt("MapNum"), 2);
  EXPECT_EQ(text("Menu_Settings.MapName"), "DOCKSIDE SWEEPERS");
  EXPECT_EQ(g.store.getInt("Sky"), 2);
  EXPECT_EQ(g.store.getInt("Difficult"), 1);
  EXPECT_EQ(g.store.getFloat("TimeSave"), 40.0f);
  EXPECT_EQ(text("Menu_Settings.versiontxt"), std::string("VER.") + COUNTERSTEER_VERSION);
}

TEST_F(MenuSettingsTest, ShowroomColourIsRandomWithinItsRanges) {
  uint32_t seed = 0;
  // The seed is captured by reference, so every start() in the loop uses the loop's current value;
  // a copy would repeat seed 0 twenty times.
  configureScreens = [&seed](scenes::garage::OptionsScreens& s) {
    s.menuSettings->random().seed(seed);
  };
  for (; seed < 20; ++seed) {
    start();
    Color c = showroom->color();
    for (float v : {c.r, c.g, c.b}) {
      EXPECT_GE(v, 0.0f);
      // Colour parts may go slightly above 1, so the upper bound is 1.1 and not the usual 1.
      EXPECT_LE(v, 1.1f);
    }
    EXPECT_EQ(c.a, 1.0f);
    // The default of -1 lies below the allowed range, so a material without this value fails the
    // check.
    float gloss = showroom->getFloat("_Glossiness", -1);
    EXPECT_GE(gloss, 0.4f);
    EXPECT_LE(gloss, 1.0f);
  }
}

TEST_F(MenuSettingsTest, FinishedAdvertPaysAThousandCoinsEachTime) {
  ads::FakeAdService ads;
  // The service has to be registered before start(), because the panel initializes adverts while
  // the garage is being built.
  g.engine.setService<ads::AdService>(&ads);
  g.engine.addFrameService(&ads);
  start();
  ASSERT_EQ(ads.initializations().size(), 1u);
  EXPECT_EQ(ads.initializations()[0].first, online::advertGameId(g.engine))
      << "the build's identifier, never an empty one";
  EXPECT_FALSE(ads.initializations()[0].first.empty());
  int coins = menu().wallet.coins();

  ads.setReady("rewardedVideo", false);
  call("Menu_Settings.ShowAd", {std::string("rewardedVideo")});
  g.frame();
  EXPECT_EQ(menu().wallet.coins(), coins);
  EXPECT_TRUE(ads.shown().empty());

  ads.setReady("rewardedVideo", true);
  // Each ShowAd followed by a frame uses up one queued result, in this order. Skipped and failed
  // pay nothing and the two finished ones pay 1000 each, which makes the 2000 expected below.
  ads.queueResult(ads::AdResult::Skipped);
  ads.queueResult(ads::AdResult::Failed);
  ads.queueResult(ads::AdResult::Finished);
  ads.queueResult(ads::AdResult::Finished);
  for (int i = 0; i < 4; ++i) {
    call("Menu_Settings.ShowAd", {std::string("rewardedVideo")});
    g.frame();
  }
  EXPECT_EQ(menu().wallet.coins(), coins + 2000);
  EXPECT_EQ(text("Menu.CoinsText"), "$" + std::to_string(coins + 2000));

  // An empty placement is the service's default.
  call("Menu_Settings.ShowAd", {std::string()});
  EXPECT_EQ(ads.shown().back(), ads.defaultPlacement());
  g.frame();
  // The service is a local variable and the engine belongs to the fixture, so it is taken out of
  // the engine before it goes out of scope. The frame before this lets the last advert finish
  // first.
  g.engine.removeFrameService(&ads);
  g.engine.setService<ads::AdService>(nullptr);
}

TEST_F(MenuSettingsTest, CoinToolsExistOnlyInDeveloperMode) {
  const char* ops[] = {"Menu_Settings.AddCoinsAdmin", "Menu_Settings.MinusCoinsAdmin",
                       "Menu_Settings.AddBitcoins", "Case.AddAdminCase"};
  const char* buttons[] = {"setup.admin.AddCoinsAdmin", "setup.admin.MinusCoinsAdmin",
                           "setup.admin.AddBitcoins", "cases.admin.0", "cases.admin.3"};
  start();
  // In a normal start the operations are not registered, so looking one up gives null instead of
  // an operation that refuses to run.
  for (const char* op : ops) EXPECT_EQ(reg().operation(op), nullptr) << op;
  for (const char* b : buttons) EXPECT_EQ(reg().object(b), nullptr) << b;
  // Not merely unnamed: the buttons are not built at all.
  for (const char* o : {"Admin.AddCoinsAdmin", "AdminCase0"}) {
    EXPECT_EQ(g.engine.scene()->find(o), nullptr) << o;
  }

  // The mode is read while the garage is built, so it takes a new start() for the tools to appear.
  g.engine.app().setDevMode(true);
  start();
  for (const char* op : ops) EXPECT_NE(reg().operation(op), nullptr) << op;
  for (const char* b : buttons) EXPECT_NE(reg().object(b), nullptr) << b;
  menu().wallet.setCoins(100);
  menu().wallet.setBitcoins(1);
  call("Menu_Settings.AddCoinsAdmin");
  call("Menu_Settings.MinusCoinsAdmin");  // adds too
  call("Menu_Settings.AddBitcoins");
  // From 100 coins the two coin tools together add 30000, and the bitcoin tool raises 1 to 11.
  EXPECT_EQ(menu().wallet.coins(), 30100);
  EXPECT_EQ(text("Menu.CoinsText"), "$30100");
  EXPECT_EQ(menu().wallet.bitcoins(), 11);
  EXPECT_EQ(text("Menu.BitcoinsText"), "11");
}

}  // namespace
}  // namespace cs::test
