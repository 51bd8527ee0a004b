#pragma once
// A scripted HTTP client for tests: replies are queued per path, every request is recorded, and
// replies are delivered by the next poll() (or held until released).

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/net/delivery_queue.h"
#include "platform/net/http_client.h"

namespace cs::net {

class FakeHttpClient final : public HttpClient {
 public:
  struct Request {
    RequestId id = 0;
    bool post = false;
    std::string url;
    std::string path;
    FormFields fields;
  };

  // Queues one reply for the next request to `path` ("/account/login.php").
  void replyOnce(const std::string& path, std::string body, long status = 200);
  void failOnce(const std::string& path, std::string error);
  void scriptOnce(const std::string& path, Response response);
  // The reply for every request to `path` once its queue is empty.
  void replyAlways(const std::string& path, std::string body, long status = 200);
  void failAlways(const std::string& path, std::string error);
  // With no script for a path, a request fails with "no scripted reply for PATH".

  // While held, requests stay in flight; release() lets the next poll() deliver them.
  void hold(bool on) { held_ = on; }
  void release();

  RequestId postForm(std::string_view url, const FormFields& fields, Callback callback,
                     const void* owner = nullptr) override;
  RequestId get(std::string_view url, Callback callback, const void* owner = nullptr) override;
  void cancel(RequestId id) override;
  void cancelOwner(const void* owner) override;
  void cancelAll() override;
  void poll() override;
  std::size_t pending() const override { return inFlight_.size() + done_.size(); }

  const std::vector<Request>& requests() const { return requests_; }
  // The last request to `path`, if any.
  const Request* lastRequest(std::string_view path) const;
  // The value of field `name` in a request, if it was sent.
  static std::optional<std::string> field(const Request& r, std::string_view name);
  void clearRequests() { requests_.clear(); }

 private:
  struct InFlight {
    RequestId id;
    const void* owner;
    Callback callback;
    Response response;
  };
  RequestId start(std::string_view url, bool post, FormFields fields, Callback callback,
                  const void* owner);
  Response nextReply(const std::string& path);

  std::map<std::string, std::deque<Response>> once_;
  std::map<std::string, Response> always_;
  std::vector<Request> requests_;
  std::vector<InFlight> inFlight_;
  DeliveryQueue done_;
  RequestId nextId_ = 1;
  bool held_ = false;
};

}  // namespace cs::net
