/*
 * Tests two ad services that take a callback in show() and report later: a scripted one that hands
 * results over when deliver() is called, and one that builds an advert panel in the engine's scene
 * and reports while frames run. Results are gathered in a vector, so both their timing and their
 * order can be checked. For the second service the order is initialise, show, then run frames;
 * time passes there only through runSeconds().
 */
#include <gtest/gtest.h>

#include "platform/ads/fake_ad_service.h"
#include "platform/ads/house_ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"

namespace cs::ads {
namespace {

TEST(FakeAdService, ScriptedResultsArriveOnDeliverAndOnlyWhenReady) {
  FakeAdService ads;
  std::vector<AdResult> got;
  auto record = [&](AdResult r) { got.push_back(r); };
  ads.show("rewardedVideo", record);  // not initialised
  ads.initialize("house", false);
  ads.setReady("video", false);
  ads.queueResult(AdResult::Skipped);
  EXPECT_TRUE(ads.isReady("rewardedVideo"));
  EXPECT_FALSE(ads.isReady("video"));
  ads.show("video", record);
  ads.show("rewardedVideo", record);
  ads.show("rewardedVideo", record);
  EXPECT_TRUE(got.empty()) << "never inside show()";
  ads.deliver();
  // Results come in the order of the show() calls. The call before initialize() and the one for
  // the unready "video" both fail and leave the script alone, so the queued Skipped goes to the
  // first ready show; the next one finds the script empty and gets Finished.
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed, AdResult::Skipped,
                                        AdResult::Finished}));
  EXPECT_EQ(ads.initializations(), (std::vector<std::pair<std::string, bool>>{{"house", false}}));

  int owner = 0;
  ads.show("rewardedVideo", record, &owner);
  ads.cancelOwner(&owner);
  ads.deliver();
  EXPECT_EQ(got.size(), 4u);
}

class HouseAds : public ::testing::Test {
 protected:
  // With {5, 2} the advert runs for five seconds and its skip button comes after two.
  HouseAds() : engine(store), ads(engine, {5, 2}) {
    engine.setSceneBuilder([](int, engine::Scene&) { return true; });
    engine.loadSceneNow(0);
    engine.addFrameService(&ads);
  }
  // Members are destroyed in reverse order, ads before engine, so the service has to leave the
  // engine's list here while both still exist.
  ~HouseAds() override { engine.removeFrameService(&ads); }

  // Steps in tenths of a second; the added half rounds to nearest, so a product just under a whole
  // number loses no frame.
  void runSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) engine.runFrame(0.1f);
  }
  engine::SceneObject* named(const char* n) { return engine.scene()->registry().object(n); }

  store::MemoryStore store;
  engine::Engine engine;
  HouseAdService ads;
  std::vector<AdResult> got;
  AdCallback record = [this](AdResult r) { got.push_back(r); };
};

TEST_F(HouseAds, CountsDownInRealTimeAndFinishes) {
  EXPECT_FALSE(ads.isReady("rewardedVideo")) << "not before initialise";
  ads.initialize("house", false);
  ASSERT_TRUE(ads.isReady("rewardedVideo"));
  engine.time().timeScale = 0;  // a paused race does not stop the advert
  ads.show("rewardedVideo", record);
  ASSERT_NE(named("HouseAd.Panel"), nullptr);
  EXPECT_FALSE(ads.isReady("rewardedVideo")) << "one advert at a time";

  runSeconds(1);
  auto* count = named("HouseAd.Countdown")->getComponent<engine::Text>();
  EXPECT_EQ(count->text, "Reward in 4");
  EXPECT_FALSE(named("HouseAd.SkipButton")->activeInHierarchy());
  // This makes 4.5 seconds, short of the five; the 0.6 that follows takes it to 5.1.
  runSeconds(3.5f);
  EXPECT_TRUE(got.empty());
  runSeconds(0.6f);
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Finished}));
  EXPECT_EQ(engine.scene()->find("HouseAd"), nullptr) << "the panel is gone";
  EXPECT_TRUE(ads.isReady("rewardedVideo"));
}

TEST_F(HouseAds, SkipAppearsAfterAFewSecondsAndSkips) {
  ads.initialize("house", false);
  ads.show("video", record);
  runSeconds(2.1f);
  engine::SceneObject* skip = named("HouseAd.SkipButton");
  ASSERT_TRUE(skip->activeInHierarchy());
  EXPECT_TRUE(skip->getComponent<engine::Button>()->click());
  EXPECT_TRUE(got.empty()) << "results wait for the frame's delivery step";
  runSeconds(0.1f);
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Skipped}));
  runSeconds(5);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(HouseAds, FailsWhenItCannotShowAndStaysSilentForAGoneOwner) {
  ads.show("video", record);  // not initialised
  ads.initialize("house", false);
  ads.show("video", record);
  ads.show("video", record);  // one is already on screen
  runSeconds(0.1f);
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));

  // The scene (and the advert's owner with it) goes while the advert shows.
  engine.loadSceneNow(1);
  runSeconds(6);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_TRUE(ads.isReady("video"));

  int owner = 0;
  ads.show("video", record, &owner);
  runSeconds(1);
  ads.cancelOwner(&owner);
  EXPECT_FALSE(ads.showing());
  runSeconds(6);
  EXPECT_EQ(got.size(), 2u);
}

}  // namespace
}  // namespace cs::ads
