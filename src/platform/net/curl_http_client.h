#pragma once
// The HTTP client on libcurl's multi interface: transfers advance inside poll(), which never
// waits, so a frame pays only for the bytes that are ready.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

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
  RequestId start(std::string_view url, std::string body, bool post, Callback callback,
                  const void* owner);
  void finish(void* easy, int code);
  void drop(Transfer& t);

  CurlOptions options_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  RequestId nextId_ = 1;
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL*
  DeliveryQueue done_;
};

// Form body: name=value pairs joined by '&', each percent-encoded byte by byte (UTF-8 stays
// UTF-8, every byte outside the unreserved set becomes %XX).
std::string encodeForm(const FormFields& fields);

}  // namespace cs::net
