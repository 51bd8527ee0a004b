/*
 * Settles the result of each show at once from the script, then leaves the callback in a queue
 * that waits for deliver or a cancel.
 */
#include "platform/ads/fake_ad_service.h"

namespace cs::ads {

void FakeAdService::initialize(std::string gameId, bool testMode) {
  initialized_ = true;
  inits_.emplace_back(std::move(gameId), testMode);
}

bool FakeAdService::isReady(std::string_view placement) const {
  if (!initialized_) return false;
  auto it = ready_.find(placement);
  return it == ready_.end() || it->second;
}

void FakeAdService::show(std::string_view placement, AdCallback callback, const void* owner) {
  shown_.emplace_back(placement);
  AdResult r = AdResult::Failed;
  // A placement that is not ready fails without using up a scripted result.
  if (isReady(placement)) {
    r = script_.empty() ? AdResult::Finished : script_.front();
    if (!script_.empty()) script_.pop_front();
  }
  results_.push(std::move(callback), r, owner);
}

}  // namespace cs::ads
