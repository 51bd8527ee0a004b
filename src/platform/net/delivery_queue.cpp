/*
 * Runs finished callbacks in batches: deliver() swaps the queue into a local batch and exposes its
 * address, so a cancel from a running callback reaches both the batch and newer entries.
 */
#include "platform/net/delivery_queue.h"

namespace cs::net {

void DeliveryQueue::push(RequestId id, const void* owner, Callback callback, Response response) {
  queue_.push_back(Entry{id, owner, std::move(callback), std::move(response)});
}

void DeliveryQueue::deliver() {
  // A nested call from a callback returns at once.
  if (queue_.empty() || delivering_) return;
  std::vector<Entry> batch;
  batch.swap(queue_);
  delivering_ = &batch;
  for (Entry& e : batch) {
    if (e.cancelled || !e.callback) continue;
    e.cancelled = true;  // delivered: a cancel from inside the callback is a no-op
    Callback cb = std::move(e.callback);
    cb(e.response);
  }
  delivering_ = nullptr;
}

template <typename Pred>
void DeliveryQueue::cancelWhere(Pred pred) {
  for (Entry& e : queue_) {
    if (pred(e)) e.cancelled = true;
  }
  if (delivering_) {
    // Entries here are flagged, not erased, because deliver() is iterating over this vector.
    for (Entry& e : *delivering_) {
      if (pred(e)) e.cancelled = true;
    }
  }
  std::erase_if(queue_, [](const Entry& e) { return e.cancelled; });
}

void DeliveryQueue::cancel(RequestId id) {
  cancelWhere([id](const Entry& e) { return e.id == id; });
}

void DeliveryQueue::cancelOwner(const void* owner) {
  if (!owner) return;
  cancelWhere([owner](const Entry& e) { return e.owner == owner; });
}

void DeliveryQueue::cancelAll() {
  cancelWhere([](const Entry&) { return true; });
}

std::size_t DeliveryQueue::size() const {
  std::size_t n = queue_.size();
  if (delivering_) {
    // Delivered entries carry the flag too: while the first of three callbacks runs, two count.
    for (const Entry& e : *delivering_) {
      if (!e.cancelled) ++n;
    }
  }
  return n;
}

}  // namespace cs::net
