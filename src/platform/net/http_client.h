#pragma once
// The game's HTTP client: form posts and plain GETs over HTTPS, answered on the main thread.
// Requests run while frames go on; poll() (the engine's step 5) hands finished ones to their
// callbacks. A callback never runs inside postForm() or get(), and never after it was cancelled.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace cs::net {

struct Response {
  bool ok = false;    // a reply arrived with a 2xx status
  long status = 0;    // HTTP status, 0 when no reply arrived
  std::string body;   // the reply text (also kept for a non-2xx status)
  std::string error;  // readable reason when !ok
};

// Form fields in the order they are sent; values are UTF-8.
using FormFields = std::vector<std::pair<std::string, std::string>>;
using Callback = std::function<void(const Response&)>;
using RequestId = std::uint64_t;

class HttpClient : public engine::FrameService {
 public:
  // `owner` tags the request so cancelOwner() can drop it when the owner goes away.
  virtual RequestId postForm(std::string_view url, const FormFields& fields, Callback callback,
                             const void* owner = nullptr) = 0;
  virtual RequestId get(std::string_view url, Callback callback, const void* owner = nullptr) = 0;

  // Drops requests: their callbacks will not run.
  virtual void cancel(RequestId id) = 0;
  virtual void cancelOwner(const void* owner) = 0;
  virtual void cancelAll() = 0;

  // Advances transfers without waiting and delivers every finished one on this thread.
  virtual void poll() = 0;
  // Requests started and not yet delivered or cancelled.
  virtual std::size_t pending() const = 0;

  void deliver() override { poll(); }
};

// Requests tied to one owner's lifetime: a component keeps one as a member, and whatever it
// started is cancelled when the component goes, so no callback reaches a dead owner.
class RequestGroup {
 public:
  explicit RequestGroup(HttpClient& client) : client_(client) {}
  ~RequestGroup() { cancelAll(); }
  RequestGroup(const RequestGroup&) = delete;
  RequestGroup& operator=(const RequestGroup&) = delete;

  HttpClient& client() const { return client_; }
  RequestId postForm(std::string_view url, const FormFields& fields, Callback callback) {
    return client_.postForm(url, fields, std::move(callback), this);
  }
  RequestId get(std::string_view url, Callback callback) {
    return client_.get(url, std::move(callback), this);
  }
  void cancelAll() { client_.cancelOwner(this); }

 private:
  HttpClient& client_;
};

}  // namespace cs::net
