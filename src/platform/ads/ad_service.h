#pragma once
// The advertising service: rewarded and plain video placements, shown on request and ending
// failed, skipped or finished. Results reach their callbacks in the engine's step 5 (deliver()),
// never inside show(), and never after they were cancelled.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace cs::ads {

enum class AdResult { Failed, Skipped, Finished };
using AdCallback = std::function<void(AdResult)>;

const char* toString(AdResult r);

class AdService : public engine::FrameService {
 public:
  virtual void initialize(std::string gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  // The placement used when a button passes an empty one.
  virtual std::string defaultPlacement() const { return "video"; }
  virtual bool isReady(std::string_view placement) const = 0;
  // Shows the advert, or reports Failed when it cannot. `owner` tags the request for
  // cancelOwner(), so a result never reaches a component that has gone.
  virtual void show(std::string_view placement, AdCallback callback,
                    const void* owner = nullptr) = 0;
  virtual void cancelOwner(const void* owner) = 0;
  virtual void cancelAll() = 0;
};

// Results waiting for the next deliver(), shared by the services.
class AdResultQueue {
 public:
  void push(AdCallback callback, AdResult result, const void* owner);
  void deliver();
  void cancelOwner(const void* owner);
  void cancelAll();
  std::size_t size() const { return queue_.size(); }

 private:
  struct Entry {
    AdCallback callback;
    AdResult result;
    const void* owner;
  };
  std::vector<Entry> queue_;
  std::vector<Entry>* delivering_ = nullptr;
};

}  // namespace cs::ads
