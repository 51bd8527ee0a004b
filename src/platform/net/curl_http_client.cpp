#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "platform/core/log.h"
#include "platform/net/url.h"

namespace cs::net {

namespace {

// Form bodies carry passwords: copies are overwritten before they are freed. The optimiser may
// not drop these writes because the pointer is volatile.
void wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

void wipe(char* p, size_t n) {
  volatile char* v = p;
  for (size_t i = 0; i < n; ++i) v[i] = 0;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long toMs(double seconds) {
  return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

struct CurlHttpClient::Transfer {
  RequestId id = 0;
  const void* owner = nullptr;
  Callback callback;
  CURL* easy = nullptr;
  std::string requestBody;  // kept alive for CURLOPT_POSTFIELDS, wiped when done
  std::string reply;
  std::size_t maxReply = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  size_t n = size * count;
  if (t->reply.size() + n > t->maxReply) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with a write error
  }
  t->reply.append(data, n);
  return n;
}

}  // namespace

std::string encodeForm(const FormFields& fields) {
  // Room for the worst case up front: a growing string would free copies it cannot wipe.
  std::size_t bound = 0;
  for (const auto& [name, value] : fields) bound += 3 * (name.size() + value.size()) + 2;
  std::string out;
  out.reserve(bound);
  auto append = [&out](const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return;
    out += escaped;
    wipe(escaped, std::strlen(escaped));
    curl_free(escaped);
  };
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    append(name);
    out += '=';
    append(value);
  }
  return out;
}

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {
  globalInit();
  multi_ = curl_multi_init();
  if (!multi_) log::error("HTTP client: curl_multi_init failed, every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
  done_.cancelAll();
  while (!transfers_.empty()) drop(*transfers_.begin()->second);
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId CurlHttpClient::postForm(std::string_view url, const FormFields& fields,
                                   Callback callback, const void* owner) {
  return start(url, encodeForm(fields), true, std::move(callback), owner);
}

RequestId CurlHttpClient::get(std::string_view url, Callback callback, const void* owner) {
  return start(url, {}, false, std::move(callback), owner);
}

RequestId CurlHttpClient::start(std::string_view url, std::string body, bool post,
                                Callback callback, const void* owner) {
  RequestId id = nextId_++;
  auto refuse = [&](std::string why) {
    wipe(body);
    Response r;
    r.error = std::move(why);
    done_.push(id, owner, std::move(callback), std::move(r));
    return id;
  };
  if (url.empty()) return refuse("offline: no server address is set");
  if (!isHttpsUrl(url)) return refuse("refused: only https addresses are allowed");
  if (!multi_) return refuse("HTTP client is not available");

  CURL* easy = curl_easy_init();
  if (!easy) return refuse("HTTP client could not start a request");

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->owner = owner;
  t->callback = std::move(callback);
  t->easy = easy;
  t->requestBody = std::move(body);
  t->maxReply = options_.maxReplyBytes;

  std::string urlText(url);
  curl_easy_setopt(easy, CURLOPT_URL, urlText.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMs(options_.connectTimeoutS));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMs(options_.totalTimeoutS));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(options_.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Countersteer/" COUNTERSTEER_VERSION);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  if (post) {
    // The body stays alive in the transfer, so curl need not copy it (a copy we could not wipe).
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(t->requestBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->requestBody.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    callback = std::move(t->callback);
    wipe(t->requestBody);
    curl_easy_cleanup(easy);
    return refuse("HTTP client could not queue a request");
  }
  transfers_.emplace(easy, std::move(t));
  return id;
}

void CurlHttpClient::drop(Transfer& t) {
  CURL* easy = t.easy;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  curl_easy_cleanup(easy);
  wipe(t.requestBody);
  transfers_.erase(easy);
}

void CurlHttpClient::finish(void* easyHandle, int codeValue) {
  auto it = transfers_.find(easyHandle);
  if (it == transfers_.end()) return;
  Transfer& t = *it->second;
  auto code = static_cast<CURLcode>(codeValue);
  Response r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "reply larger than " + std::to_string(options_.maxReplyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP " + std::to_string(r.status);
    r.body = std::move(t.reply);
  } else {
    r.ok = true;
    r.body = std::move(t.reply);
  }
  done_.push(t.id, t.owner, std::move(t.callback), std::move(r));
  drop(t);
}

void CurlHttpClient::poll() {
  if (multi_ && !transfers_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
    }
  }
  done_.deliver();
}

void CurlHttpClient::cancel(RequestId id) {
  for (auto& [easy, t] : transfers_) {
    if (t->id == id) {
      drop(*t);
      break;
    }
  }
  done_.cancel(id);
}

void CurlHttpClient::cancelOwner(const void* owner) {
  if (!owner) return;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = *(it++)->second;
    if (t.owner == owner) drop(t);
  }
  done_.cancelOwner(owner);
}

void CurlHttpClient::cancelAll() {
  while (!transfers_.empty()) drop(*transfers_.begin()->second);
  done_.cancelAll();
}

std::size_t CurlHttpClient::pending() const {
  return transfers_.size() + done_.size();
}

}  // namespace cs::net
