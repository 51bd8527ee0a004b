// The garage's advert buttons as a player meets them: the main view's paying advert shown by the
// house-ad service (watched to the end, skipped, failed), and the options screen's plain advert.

#include "options_fixture.h"
#include "platform/ads/fake_ad_service.h"
#include "platform/ads/house_ad_service.h"
#include "platform/core/log.h"

namespace cs::test {
namespace {

// The options test garage with an advertising service offered through the engine.
template <typename Service>
class GarageAdvertTest : public OptionsTest {
 public:
  // makeService reads g while this object is still under construction. That works because g
  // belongs to the base class, which is complete by then.
  Service ads = makeService();

  // Both registrations come before start, since the garage looks for the service when it starts.
  // One makes the service available to the garage, the other lets it advance with the frames.
  GarageAdvertTest() {
    g.engine.setService<ads::AdService>(&ads);
    g.engine.addFrameService(&ads);
  }
  // The engine holds plain pointers to ads, and ads is destroyed before the base class with its
  // engine. Both pointers must be withdrawn here.
  ~GarageAdvertTest() override {
    g.engine.removeFrameService(&ads);
    g.engine.setService<ads::AdService>(nullptr);
  }
  // Counts 60 frames to the second and rounds to the nearest frame: 1.5 seconds give int(90.5) =
  // 90 frames.
  void runSeconds(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) g.frame();
  }

 private:
  Service makeService() {
    // The two services are constructed differently. Only the matching branch is compiled, so the
    // other need not be valid for this Service.
    if constexpr (std::is_same_v<Service, ads::HouseAdService>) {
      return Service(g.engine);
    } else {
      return Service();
    }
  }
};

using HouseAdvertTest = GarageAdvertTest<ads::HouseAdService>;
using ScriptedAdvertTest = GarageAdvertTest<ads::FakeAdService>;

TEST_F(HouseAdvertTest, AWatchedAdvertPaysAThousandCoinsIntoTheRunningProfile) {
  start();
  ASSERT_TRUE(ads.isInitialized()) << "the garage readies the adverts on its own";
  const int coins = menu().wallet.coins();
  const std::string stored = g.store.getString("SVbytes");

  ASSERT_TRUE(press("garage.advert"));
  ASSERT_TRUE(ads.showing());
  EXPECT_TRUE(visible("HouseAd.Panel"));
  EXPECT_FALSE(visible("HouseAd.SkipButton"));
  runSeconds(1.5f);
  EXPECT_EQ(text("HouseAd.Countdown"), "Reward in 4");
  press("garage.advert");  // one advert at a time: this press shows and pays nothing
  // The advert is over within 1.5 + 4 = 5.5 seconds. The balance below is up by 1000 and not 2000,
  // which shows that the second press did not count.
  runSeconds(4);

  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(menu().wallet.coins(), coins + 1000);
  EXPECT_EQ(text("Menu.CoinsText"), "$" + std::to_string(coins + 1000));
  // The reward is in the stored record from the frame it was paid, not only after a save.
  EXPECT_NE(g.store.getString("SVbytes"), stored);
  EXPECT_EQ(g.storedSave().Coins, coins + 1000);

  ASSERT_TRUE(press("garage.advert"));
  runSeconds(6);
  EXPECT_EQ(menu().wallet.coins(), coins + 2000) << "each watched advert pays again";
}

TEST_F(HouseAdvertTest, ASkippedAdvertPaysNothing) {
  start();
  const int coins = menu().wallet.coins();
  ASSERT_TRUE(press("garage.advert"));
  // The skip button is hidden when the advert opens, so the test waits until it can be pressed.
  runSeconds(2.5f);
  ASSERT_TRUE(press("HouseAd.SkipButton"));
  g.frame();
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(reg().object("HouseAd.Panel"), nullptr) << "the panel is gone";
  // Runs past the time at which a watched advert would have paid, so a late reward would show up.
  runSeconds(4);
  EXPECT_EQ(menu().wallet.coins(), coins);
  EXPECT_EQ(text("Menu.CoinsText"), "$" + std::to_string(coins));
}

TEST_F(ScriptedAdvertTest, TheMainViewButtonPaysOnlyAFinishedRewardAdvert) {
  // Inside this test the name hides the reward Case class.
  struct Case {
    ads::AdResult result;
    int paid;
  };
  const Case cases[] = {
      {ads::AdResult::Failed, 0}, {ads::AdResult::Skipped, 0}, {ads::AdResult::Finished, 1000}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(ads::toString(c.result));
    const int coins = menu().wallet.coins();
    // The result is queued before the press; the frame after the press delivers it.
    ads.queueResult(c.result);
    ASSERT_TRUE(press("garage.advert"));
    g.frame();
    EXPECT_EQ(ads.shown().back(), "rewardedVideo");
    EXPECT_EQ(menu().wallet.coins(), coins + c.paid);
  }
  ads.setReady("rewardedVideo", false);
  // Earlier adverts are already in the list, so the test compares its size before and after the
  // press.
  const size_t shown = ads.shown().size();
  press("garage.advert");
  g.frame();
  EXPECT_EQ(ads.shown().size(), shown) << "nothing ready: nothing happens";
}

TEST_F(ScriptedAdvertTest, TheOptionsScreensPlainAdvertOnlyLogs) {
  start();
  const int coins = menu().wallet.coins();
  log::Capture logs;
  ASSERT_TRUE(press("options.open"));
  ads.queueResult(ads::AdResult::Finished);
  ASSERT_TRUE(press("options.supportAdvert"));
  g.frame();
  // Comparing the whole list proves that exactly one advert was shown, under the plain placement
  // and not the rewarded one.
  EXPECT_EQ(ads.shown(), std::vector<std::string>{"video"});
  EXPECT_TRUE(logs.contains("Ad Finished. Rewarding player..."));
  EXPECT_EQ(menu().wallet.coins(), coins);
  ads.queueResult(ads::AdResult::Skipped);
  call("RewardedAdsButton.ShowAd", {std::string()});
  g.frame();
  EXPECT_EQ(ads.shown().back(), ads.defaultPlacement());
  EXPECT_TRUE(logs.contains("Ad skipped. Son, I am dissapointed in you"));
}

}  // namespace
}  // namespace cs::test
