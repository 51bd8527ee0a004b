#pragma once
// A scripted advertising service for tests: readiness per placement, a queue of results, and a
// record of every show.

#include <deque>
#include <map>
#include <set>

#include "platform/ads/ad_service.h"

namespace cs::ads {

class FakeAdService final : public AdService {
 public:
  void initialize(std::string gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  bool isReady(std::string_view placement) const override;
  void show(std::string_view placement, AdCallback callback, const void* owner = nullptr) override;
  void cancelOwner(const void* owner) override { results_.cancelOwner(owner); }
  void cancelAll() override { results_.cancelAll(); }
  void deliver() override { results_.deliver(); }

  // Script: which placements are ready (all, once initialised, unless set), and what the next
  // shows end with (Finished once the queue is empty).
  void setReady(const std::string& placement, bool ready) { ready_[placement] = ready; }
  void queueResult(AdResult r) { script_.push_back(r); }

  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<std::pair<std::string, bool>>& initializations() const { return inits_; }
  std::size_t pendingResults() const { return results_.size(); }

 private:
  bool initialized_ = false;
  std::map<std::string, bool, std::less<>> ready_;
  std::deque<AdResult> script_;
  std::vector<std::string> shown_;
  std::vector<std::pair<std::string, bool>> inits_;
  AdResultQueue results_;
};

}  // namespace cs::ads
