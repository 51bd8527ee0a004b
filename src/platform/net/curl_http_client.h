#pragma once
// The HTTP client on libcurl's multi interface, run by a thread of its own: connecting, the TLS
// handshake and loading the certificate store never hold up a frame. poll() (the frame's step 5)
// only hands what finished to the callbacks, on the main thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/delivery_queue.h"
#include "platform/net/http_client.h"

namespace cs::net {

struct CurlOptions {
  std::string caFile;  // empty: the system's certificate store
  double connectTimeoutS = 5;
  double totalTimeoutS = 15;
  std::size_t maxReplyBytes = 1 << 20;  // a larger reply is an error
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId postForm(std::string_view url, const FormFields& fields, Callback callback,
                     const void* owner = nullptr) override;
  RequestId get(std::string_view url, Callback callback, const void* owner = nullptr) override;
  void cancel(RequestId id) override;
  void cancelOwner(const void* owner) override;
  void cancelAll() override;
  void poll() override;
  std::size_t pending() const override;

  const CurlOptions& options() const { return options_; }

  struct Transfer;  // one request in flight (internal)

 private:
  struct Waiting {
    const void* owner;
    Callback callback;
  };
  RequestId start(std::string_view url, std::string body, bool post, Callback callback,
                  const void* owner);
  void refuse(RequestId id, const void* owner, Callback callback, std::string why);
  void cancelIds(const std::vector<RequestId>& ids);
  // The transfer thread and what it does.
  void run();
  void finish(void* easy, int code);
  void drop(Transfer& t);

  CurlOptions options_;
  std::string caProblem_;  // set when the CA file cannot be used: every request fails with it
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  RequestId nextId_ = 1;
  // Main thread: the callbacks of requests handed to the thread, and what is ready to deliver.
  std::unordered_map<RequestId, Waiting> waiting_;
  DeliveryQueue done_;

  // Shared with the transfer thread, under mutex_.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<RequestId> cancelled_;
  std::vector<std::pair<RequestId, Response>> finished_;
  bool stopping_ = false;

  // The transfer thread's own.
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL*
  std::thread thread_;
};

// Form body: name=value pairs joined by '&', each percent-encoded byte by byte (UTF-8 stays
// UTF-8, every byte outside the unreserved set becomes %XX).
std::string encodeForm(const FormFields& fields);

}  // namespace cs::net
