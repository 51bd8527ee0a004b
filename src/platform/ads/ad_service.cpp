/*
 * Holds advert results until deliver() passes them to their callbacks, and lets an owner withdraw
 * its own before then.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>

namespace cs::ads {

const char* toString(AdResult r) {
  switch (r) {
    case AdResult::Failed:
      return "failed";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Finished:
      return "finished";
  }
  return "?";
}

void AdResultQueue::push(AdCallback callback, AdResult result, const void* owner) {
  queue_.push_back(Entry{std::move(callback), result, owner});
}

void AdResultQueue::deliver() {
  if (queue_.empty() || delivering_) return;
  // The batch is swapped out so that a result pushed by a callback waits for the next delivery
  // instead of growing the vector being walked.
  std::vector<Entry> batch;
  batch.swap(queue_);
  delivering_ = &batch;
  for (Entry& e : batch) {
    if (!e.callback) continue;  // cancelled meanwhile
    AdCallback cb = std::move(e.callback);
    e.callback = nullptr;
    cb(e.result);
  }
  delivering_ = nullptr;
}

void AdResultQueue::cancelOwner(const void* owner) {
  if (!owner) return;
  auto drop = [owner](Entry& e) {
    if (e.owner == owner) e.callback = nullptr;
  };
  std::for_each(queue_.begin(), queue_.end(), drop);
  // Entries in a running batch are only emptied, since erasing them would break the loop in
  // deliver(), which skips empty ones.
  if (delivering_) std::for_each(delivering_->begin(), delivering_->end(), drop);
  std::erase_if(queue_, [](const Entry& e) { return !e.callback; });
}

void AdResultQueue::cancelAll() {
  queue_.clear();
  if (delivering_) {
    for (Entry& e : *delivering_) e.callback = nullptr;
  }
}

}  // namespace cs::ads
