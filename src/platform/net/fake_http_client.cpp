/*
 * Answers requests from scripts without a network. The reply is picked when a request starts, so
 * its script must be set beforehand. The request is recorded, then waits in inFlight_ until a
 * poll() finds the client not held and passes it to the delivery queue.
 */
#include "platform/net/fake_http_client.h"

#include <algorithm>

#include "platform/net/url.h"

namespace cs::net {

namespace {

Response reply(std::string body, long status) {
  Response r;
  r.status = status;
  r.ok = status >= 200 && status <= 299;
  if (!r.ok) r.error = "HTTP " + std::to_string(status);
  r.body = std::move(body);
  return r;
}

Response failure(std::string error) {
  Response r;
  r.error = std::move(error);
  return r;
}

}  // namespace

void FakeHttpClient::replyOnce(const std::string& path, std::string body, long status) {
  once_[path].push_back(reply(std::move(body), status));
}

void FakeHttpClient::failOnce(const std::string& path, std::string error) {
  once_[path].push_back(failure(std::move(error)));
}

void FakeHttpClient::scriptOnce(const std::string& path, Response response) {
  once_[path].push_back(std::move(response));
}

void FakeHttpClient::replyAlways(const std::string& path, std::string body, long status) {
  always_[path] = reply(std::move(body), status);
}

void FakeHttpClient::failAlways(const std::string& path, std::string error) {
  always_[path] = failure(std::move(error));
}

Response FakeHttpClient::nextReply(const std::string& path) {
  // One-off replies are used up first, in order. A drained queue stays in the map, hence the empty
  // test; the standing reply is copied so that it can serve again.
  if (auto it = once_.find(path); it != once_.end() && !it->second.empty()) {
    Response r = std::move(it->second.front());
    it->second.pop_front();
    return r;
  }
  if (auto it = always_.find(path); it != always_.end()) return it->second;
  return failure("no scripted reply for " + path);
}

RequestId FakeHttpClient::start(std::string_view url, bool post, FormFields fields,
                                Callback callback, const void* owner) {
  RequestId id = nextId_++;
  Request req{id, post, std::string(url), urlPath(url), std::move(fields)};
  // A refused address takes no scripted reply, so a one-off stays queued for the next valid
  // request, though the refused one is still recorded below.
  Response r = url.empty()        ? failure("offline: no server address is set")
               : !isHttpsUrl(url) ? failure("refused: only https addresses are allowed")
                                  : nextReply(req.path);
  requests_.push_back(std::move(req));
  inFlight_.push_back(InFlight{id, owner, std::move(callback), std::move(r)});
  return id;
}

RequestId FakeHttpClient::postForm(std::string_view url, const FormFields& fields,
                                   Callback callback, const void* owner) {
  return start(url, true, fields, std::move(callback), owner);
}

RequestId FakeHttpClient::get(std::string_view url, Callback callback, const void* owner) {
  return start(url, false, {}, std::move(callback), owner);
}

void FakeHttpClient::release() {
  held_ = false;
}

void FakeHttpClient::poll() {
  if (!held_) {
    for (InFlight& f : inFlight_) {
      done_.push(f.id, f.owner, std::move(f.callback), std::move(f.response));
    }
    // Cleared before delivery, so a request started by a callback lands in an empty list and waits
    // for the next poll().
    inFlight_.clear();
  }
  done_.deliver();
}

void FakeHttpClient::cancel(RequestId id) {
  // Covers requests not yet polled; done_ holds those a poll() has already moved on.
  std::erase_if(inFlight_, [id](const InFlight& f) { return f.id == id; });
  done_.cancel(id);
}

void FakeHttpClient::cancelOwner(const void* owner) {
  if (!owner) return;
  std::erase_if(inFlight_, [owner](const InFlight& f) { return f.owner == owner; });
  done_.cancelOwner(owner);
}

void FakeHttpClient::cancelAll() {
  inFlight_.clear();
  done_.cancelAll();
}

// Searches from the newest backwards. The pointer leads into requests_, so a later request or
// clearRequests() can invalidate it.
const FakeHttpClient::Request* FakeHttpClient::lastRequest(std::string_view path) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
    if (it->path == path) return &*it;
  }
  return nullptr;
}

// With duplicate names the first value wins; a field sent empty gives an empty string, not
// nullopt.
std::optional<std::string> FakeHttpClient::field(const Request& r, std::string_view name) {
  for (const auto& [n, v] : r.fields) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace cs::net
