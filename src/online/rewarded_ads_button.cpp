/*
 * Connects a scene component to the advert service: it initialises the service on creation, shows
 * an advert on request and logs the result.
 */
#include "online/rewarded_ads_button.h"

#include "online/ad_flow.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace cs {

ads::AdService* RewardedAdsButton::service() const {
  return scene().engine().service<ads::AdService>();
}

void RewardedAdsButton::onCreate() {
  // An identifier already set on the component wins over the build's.
  if (gameID.empty()) gameID = online::advertGameId(scene().engine());
  if (ads::AdService* s = service()) s->initialize(gameID, false);
}

void RewardedAdsButton::onDestroy() {
  // The callback passed in ShowAd captures this, so pending results are cancelled before the
  // component goes away.
  if (ads::AdService* s = service()) s->cancelOwner(this);
}

void RewardedAdsButton::ShowAd(const std::string& zone) {
  online::showAdIfReady(
      service(), zone, [this](ads::AdResult r) { AdCallbackhandler(r); }, this);
}

void RewardedAdsButton::AdCallbackhandler(ads::AdResult result) {
  switch (result) {
    case ads::AdResult::Failed:
      log::info("I swear this has never happened to me before");
      break;
    case ads::AdResult::Skipped:
      log::info("Ad skipped. Son, I am dissapointed in you");
      break;
    case ads::AdResult::Finished:
      log::info("Ad Finished. Rewarding player...");
      break;
  }
}

}  // namespace cs
