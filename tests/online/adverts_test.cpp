// The advert flows: the stand-alone button, and the race's double reward and leaving advert.

#include <limits>

#include <gtest/gtest.h>

#include "online/race_adverts.h"
#include "online/rewarded_ads_button.h"
#include "platform/ads/fake_ad_service.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"

namespace cs {
namespace {

using ads::AdResult;

// What the race's controller hands the flow: its reward fields, results label and next scene.
class TestRace : public engine::Component {
 public:
  // The advert flow gets the addresses of these fields, not copies, so a test can change CoinsPlus
  // or SceneNum after the scene is built and the flow still works on the current value.
  int CoinsPlus = 0;
  int CoinsMultiply = 1;
  engine::Text* CoinsText = nullptr;
  int SceneNum = 0;
  int runsStored = 0;
  int coinsWhenStored = 0;
  RaceAdverts adverts;

  void onCreate() override {
    // CoinsText is passed as the address of the pointer because the scene builder fills it in only
    // after the component has been added.
    adverts.initialize(scene().engine(), "race-game",
                       {&CoinsPlus, &CoinsMultiply, &CoinsText, &SceneNum, [this] {
                          ++runsStored;
                          // Keeps the reward as it stood at the moment of storing, so a test can
                          // tell a run stored with 125 coins from one stored after doubling.
                          coinsWhenStored = CoinsPlus;
                        }});
  }
};

// The engine keeps references to the advert service and the store, so both are declared before it
// and are destroyed after it.
struct AdScene {
  ads::FakeAdService adverts;
  store::MemoryStore store;
  engine::Engine engine{store};
  std::vector<int> built;

  AdScene() {
    engine.addFrameService(&adverts);
    engine.setService<ads::AdService>(&adverts);
    // Runs for every scene number, so leaving the race for scene 0 builds a fresh TestRace with
    // 125 coins and zero counters. The numbers collect in built: {3} while the race is still on,
    // {3, 0} once it has been left.
    engine.setSceneBuilder([this](int n, engine::Scene& scene) {
      built.push_back(n);
      engine::SceneObject& label = scene.create("CoinsText");
      TestRace& race = scene.create("LevelManager").addComponent<TestRace>();
      race.CoinsText = &label.addComponent<engine::Text>();
      race.SceneNum = 0;
      race.CoinsPlus = 125;
      scene.create("AdButton").addComponent<RewardedAdsButton>();
      return true;
    });
    // Comes last because the scene's components look for the advert service and the builder as
    // they are created.
    engine.loadSceneNow(3);
  }
  // Looks the race up on each call, since a scene load replaces the object.
  TestRace& race() { return *engine.scene()->componentsOfType<TestRace>().front(); }
  RewardedAdsButton& button() {
    return *engine.scene()->componentsOfType<RewardedAdsButton>().front();
  }
  std::string label() {
    return engine.scene()->find("CoinsText")->getComponent<engine::Text>()->text;
  }
  // The fake service is a frame service, so a test queues a result, calls ShowAd, and then runs
  // one frame to let the result take effect.
  void frame() { engine.runFrame(1.0f / 60.0f); }
};

TEST(Adverts, StandAloneButtonOnlyLogs) {
  struct Case {
    AdResult result;
    const char* logged;
  };
  const Case cases[] = {
      {AdResult::Failed, "I swear this has never happened to me before"},
      {AdResult::Skipped, "Ad skipped. Son, I am dissapointed in you"},
      {AdResult::Finished, "Ad Finished. Rewarding player..."},
  };
  for (const Case& c : cases) {
    log::Capture logs;
    AdScene s;
    ASSERT_FALSE(s.adverts.initializations().empty());
    EXPECT_EQ(s.adverts.initializations().front().second, false) << "never test mode";
    s.adverts.queueResult(c.result);
    s.button().ShowAd("");
    s.frame();
    EXPECT_EQ(s.adverts.shown(), std::vector<std::string>{"video"}) << "the default placement";
    EXPECT_TRUE(logs.contains(c.logged));
    // Even a finished advert leaves the race's reward alone when it was started from the
    // stand-alone button.
    EXPECT_EQ(s.race().CoinsPlus, 125);
  }
}

TEST(Adverts, NothingHappensWhileNoAdvertIsReady) {
  AdScene s;
  s.adverts.setReady("rewardedVideo", false);
  s.adverts.setReady("video", false);
  s.race().adverts.ShowAd("rewardedVideo");
  s.race().adverts.ShowAd("video");
  s.button().ShowAd("rewardedVideo");
  s.frame();
  EXPECT_TRUE(s.adverts.shown().empty());
  EXPECT_EQ(s.race().CoinsPlus, 125);
  EXPECT_EQ(s.built, std::vector<int>{3});
}

TEST(Adverts, AWatchedRewardAdvertDoublesTheResultsOnce) {
  AdScene s;
  // Both results run on the same scene as the finished advert below, which also shows that an
  // unsuccessful attempt does not use up the one doubling.
  for (AdResult r : {AdResult::Failed, AdResult::Skipped}) {
    s.adverts.queueResult(r);
    s.race().adverts.ShowAd("rewardedVideo");
    s.frame();
    EXPECT_EQ(s.race().CoinsPlus, 125);
    EXPECT_EQ(s.race().CoinsMultiply, 1);
  }
  s.adverts.queueResult(AdResult::Finished);
  s.race().adverts.ShowAd("rewardedVideo");
  s.frame();
  // 125 coins doubled once; a second payment further down would show as 500.
  EXPECT_EQ(s.race().CoinsPlus, 250);
  EXPECT_EQ(s.race().CoinsMultiply, 2);
  EXPECT_EQ(s.label(), "+$250");
  // A second advert on the same results pays nothing more.
  s.adverts.queueResult(AdResult::Finished);
  s.race().adverts.ShowAd("rewardedVideo");
  s.frame();
  EXPECT_EQ(s.race().CoinsPlus, 250);
  EXPECT_EQ(s.race().CoinsMultiply, 2);
  EXPECT_EQ(s.race().runsStored, 0);
  EXPECT_EQ(s.built, std::vector<int>{3}) << "the reward advert never leaves the race";
}

TEST(Adverts, ADoubledRewardAtTheTopOfTheRangeStaysThere) {
  AdScene s;
  // The reward is 2147483646, and twice that does not fit an int, so the result is held at
  // 2147483647 instead of wrapping to a negative number.
  s.race().CoinsPlus = std::numeric_limits<int>::max() - 1;
  s.adverts.queueResult(AdResult::Finished);
  s.race().adverts.ShowAd("rewardedVideo");
  s.frame();
  EXPECT_EQ(s.race().CoinsPlus, std::numeric_limits<int>::max());
  EXPECT_EQ(s.label(), "+$2147483647");
}

TEST(Adverts, TheLeavingAdvertStoresTheRunBeforeTheNextSceneLoads) {
  struct Case {
    AdResult result;
    bool leaves;
  };
  // Only a failed advert keeps the player in the race; a skipped one leaves just as a finished one
  // does.
  for (Case c : {Case{AdResult::Failed, false}, Case{AdResult::Skipped, true},
                 Case{AdResult::Finished, true}}) {
    SCOPED_TRACE(ads::toString(c.result));
    AdScene s;
    s.race().SceneNum = 0;
    s.adverts.queueResult(c.result);
    s.race().adverts.ShowAd("video");
    // Taken before the frame, and read only in the branch where no scene was loaded, because a
    // load replaces the race it points to.
    TestRace* race = &s.race();
    s.frame();
    if (c.leaves) {
      EXPECT_EQ(s.built, (std::vector<int>{3, 0}));
    } else {
      EXPECT_EQ(s.built, std::vector<int>{3});
      EXPECT_EQ(race->runsStored, 0);
    }
  }
  AdScene s;  // the run is stored with its reward as it stands
  s.adverts.queueResult(AdResult::Finished);
  s.race().adverts.ShowAd("video");
  // The handler is called directly and no frame follows, so the load of scene 0 is still pending
  // and the old race can be read. After a frame, race() would find the new scene's object with
  // runsStored back at 0.
  s.race().adverts.AdCallbackhandler2(AdResult::Skipped);
  EXPECT_EQ(s.race().runsStored, 1);
  EXPECT_EQ(s.race().coinsWhenStored, 125);
  EXPECT_EQ(s.engine.pendingScene(), 0);
}

TEST(Adverts, OtherPlacementsGetNoRaceHandler) {
  AdScene s;
  s.adverts.queueResult(AdResult::Finished);
  // The advert is shown and finishes, yet neither the reward nor the scene changes, as the flow
  // reacts only to the two placements it knows.
  s.race().adverts.ShowAd("interstitial");
  s.frame();
  EXPECT_EQ(s.adverts.shown(), std::vector<std::string>{"interstitial"});
  EXPECT_EQ(s.race().CoinsPlus, 125);
  EXPECT_EQ(s.built, std::vector<int>{3});
}

}  // namespace
}  // namespace cs
