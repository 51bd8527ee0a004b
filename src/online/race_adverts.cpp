/*
 * Carries an advert request from a zone name to its effect on the race. ShowAd turns the zone into
 * a placement, the placement picks the handler, and the handler changes the race through the
 * pointers given to initialize. Those pointers are followed when the result arrives, so the fields
 * behind them must still exist then. Before initialize there is no engine and so no service, and
 * ShowAd does nothing.
 */
#include "online/race_adverts.h"

#include "online/ad_flow.h"
#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "profile/wallet.h"

namespace cs {

RaceAdverts::~RaceAdverts() {
  // Handlers capture a bare this, so waiting requests are cancelled by owner before the object
  // goes.
  if (ads::AdService* s = service()) s->cancelOwner(this);
}

ads::AdService* RaceAdverts::service() const {
  return engine_ ? engine_->service<ads::AdService>() : nullptr;
}

void RaceAdverts::initialize(engine::Engine& engine, const std::string& gameID,
                             RaceAdvertTarget target) {
  engine_ = &engine;
  target_ = std::move(target);
  if (ads::AdService* s = service()) {
    s->initialize(gameID.empty() ? online::advertGameId(engine) : gameID, false);
  }
}

void RaceAdverts::ShowAd(const std::string& zone) {
  ads::AdService* s = service();
  if (!s) return;
  std::string placement = online::placementFor(*s, zone);
  ads::AdCallback handler;
  if (placement == "rewardedVideo") {
    handler = [this](ads::AdResult r) { AdCallbackhandler(r); };
  } else if (placement == "video") {
    handler = [this](ads::AdResult r) { AdCallbackhandler2(r); };
  }
  online::showAdIfReady(s, placement, std::move(handler), this);
}

void RaceAdverts::AdCallbackhandler(ads::AdResult result) {
  // A skipped or failed advert returns before doubled_ is set, so the doubling can still be
  // earned.
  if (result != ads::AdResult::Finished || !target_.CoinsPlus || !target_.CoinsMultiply) return;
  if (doubled_) {
    log::info("Race: the reward of these results was doubled already");
    return;
  }
  doubled_ = true;
  *target_.CoinsMultiply = 2;
  // A reward at the top of the range stays there rather than wrapping.
  *target_.CoinsPlus = saturatedSum(*target_.CoinsPlus, *target_.CoinsPlus);
  // The label is looked up only now and may be null; the reward is doubled either way. A reward of
  // 400 shows as "+$800".
  if (engine::Text* label = target_.CoinsText ? *target_.CoinsText : nullptr) {
    label->text = "+$" + std::to_string(*target_.CoinsPlus);
  }
}

void RaceAdverts::AdCallbackhandler2(ads::AdResult result) {
  if (result == ads::AdResult::Failed || !engine_ || !target_.SceneNum) return;
  // The run is kept exactly as leaving by RestartLevel keeps it, so the advert costs no reward.
  if (target_.storeRun) target_.storeRun();
  engine_->loadScene(*target_.SceneNum);
}

}  // namespace cs
