#pragma once
// Finished requests waiting for the main thread, shared by the real and the fake client.
// Cancelling works on queued results too, even from inside a callback that is being delivered.

#include <vector>

#include "platform/net/http_client.h"

namespace cs::net {

class DeliveryQueue {
 public:
  void push(RequestId id, const void* owner, Callback callback, Response response);
  // Runs the callbacks of everything queued before this call, in order. Results queued by those
  // callbacks wait for the next call.
  void deliver();

  void cancel(RequestId id);
  void cancelOwner(const void* owner);
  void cancelAll();
  std::size_t size() const;

 private:
  struct Entry {
    RequestId id;
    const void* owner;
    Callback callback;
    Response response;
    bool cancelled = false;
  };
  template <typename Pred>
  void cancelWhere(Pred pred);

  std::vector<Entry> queue_;
  std::vector<Entry>* delivering_ = nullptr;  // the batch being delivered, if any
};

}  // namespace cs::net
