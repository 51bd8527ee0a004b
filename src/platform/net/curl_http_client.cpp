/*
 * Requests are checked and built on the calling thread, then passed through a mutex-guarded list
 * to one worker thread that drives them with curl's multi interface. Results come back through a
 * second guarded list, and poll() pairs them by id with the callbacks, which the worker never
 * sees. Erasing an id from waiting_ is therefore enough to silence a request, whatever the worker
 * is doing with it. waiting_ and done_ have no lock, so starting, cancelling and polling must all
 * happen on one thread.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <sys/stat.h>

#include <algorithm>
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

// curl's global set-up has to come before other curl use; the flag lets several clients share one
// run of it.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond: 0.0126 s becomes 13. Zero, negative values and anything under
// half a millisecond give 0, which curl reads as its default connect timeout or as no total limit.
long toMs(double seconds) {
  return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

// curl keeps raw pointers to this object, its body and its error buffer. Holding it by unique_ptr
// keeps those addresses fixed while ownership moves from incoming_ to transfers_.
struct CurlHttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string url;
  std::string requestBody;  // kept alive for CURLOPT_POSTFIELDS, wiped when done
  std::string reply;
  std::size_t maxReply = 0;
  // Tells finish() that onWrite() stopped the transfer, since curl itself reports just a write
  // error.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  size_t n = size * count;
  // Tested before appending, so the stored reply never passes the limit: with 1048000 of 1048576
  // bytes held, a chunk of 576 fits and one of 577 aborts.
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
  // A byte grows to at most three characters (%XX), and the 2 covers '=' and '&'. The field a = "b
  // c" reserves 3 * (1 + 3) + 2 = 14 for the 7 characters of "a=b%20c".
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
  if (!options_.caFile.empty()) {
    // A FIFO or a device would block the transfer thread in open() for good.
    struct stat st {};
    if (stat(options_.caFile.c_str(), &st) != 0) {
      caProblem_ = "the CA file " + options_.caFile + " cannot be found";
    } else if (!S_ISREG(st.st_mode)) {
      caProblem_ = "the CA file " + options_.caFile + " is not a regular file";
    }
    if (!caProblem_.empty()) log::warn("HTTP client: ", caProblem_, "; requests will fail");
  }
  multi_ = curl_multi_init();
  if (!multi_) {
    log::error("HTTP client: curl_multi_init failed, every request will fail");
    return;
  }
  // Started last, because run() reads multi_ straight away.
  thread_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
  done_.cancelAll();
  waiting_.clear();
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Without the wake-up, join() could wait out the worker's poll timeout, up to a second when
    // idle.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
  }
  // The worker has ended, so no lock is needed. These transfers never joined the multi handle, and
  // run() has already dropped those that did, as curl requires before the multi handle is freed.
  for (auto& t : incoming_) {
    wipe(t->requestBody);
    curl_easy_cleanup(t->easy);
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId CurlHttpClient::postForm(std::string_view url, const FormFields& fields,
                                   Callback callback, const void* owner) {
  return start(url, encodeForm(fields), true, std::move(callback), owner);
}

RequestId CurlHttpClient::get(std::string_view url, Callback callback, const void* owner) {
  return start(url, {}, false, std::move(callback), owner);
}

// Goes straight to done_, so even an immediate refusal reaches its callback from a later poll(),
// after the caller has received the id.
void CurlHttpClient::refuse(RequestId id, const void* owner, Callback callback, std::string why) {
  Response r;
  r.error = std::move(why);
  done_.push(id, owner, std::move(callback), std::move(r));
}

RequestId CurlHttpClient::start(std::string_view url, std::string body, bool post,
                                Callback callback, const void* owner) {
  RequestId id = nextId_++;
  auto refused = [&](std::string why) {
    wipe(body);
    refuse(id, owner, std::move(callback), std::move(why));
    return id;
  };
  // The empty case comes first so that an unset server is reported as offline, not as a wrong
  // scheme.
  if (url.empty()) return refused("offline: no server address is set");
  if (!isHttpsUrl(url)) return refused("refused: only https addresses are allowed");
  if (!caProblem_.empty()) return refused(caProblem_);
  if (!multi_) return refused("HTTP client is not available");

  CURL* easy = curl_easy_init();
  if (!easy) return refused("HTTP client could not start a request");

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->easy = easy;
  t->url = std::string(url);
  // Moved before curl is given its address below, because moving a short string can change where
  // its bytes live.
  t->requestBody = std::move(body);
  t->maxReply = options_.maxReplyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
  // Keeps curl from using signals for timeouts; they act on the whole process and do not suit a
  // worker thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are held to https too, so a reply cannot send the request on over plain http.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMs(options_.connectTimeoutS));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMs(options_.totalTimeoutS));
  // Lets curl give up on an announced length above the limit; onWrite() applies the same limit to
  // the bytes that arrive.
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

  waiting_.emplace(id, Waiting{owner, std::move(callback)});
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(t));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

// --- the transfer thread --------------------------------------------------------------------

void CurlHttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> added;
    std::vector<RequestId> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Swapping keeps the lock short: the main thread never waits for it during network work.
      added.swap(incoming_);
      cancelled.swap(cancelled_);
    }
    // New transfers are added before cancels are handled, so a request started and cancelled
    // within one round is already in transfers_ when its id is looked up.
    for (auto& t : added) {
      CURL* easy = t->easy;
      if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        Response r;
        r.error = "HTTP client could not queue a request";
        RequestId id = t->id;
        wipe(t->requestBody);
        // Transfer does not free its curl handle itself, so this path must, before the failure is
        // reported like any other result.
        curl_easy_cleanup(easy);
        std::lock_guard lock(mutex_);
        finished_.emplace_back(id, std::move(r));
        continue;
      }
      transfers_.emplace(easy, std::move(t));
    }
    for (RequestId id : cancelled) {
      for (auto& [easy, t] : transfers_) {
        if (t->id == id) {
          drop(*t);
          // drop() has erased the element the loop stands on, so going on would use a dead
          // iterator. An id that already finished matches nothing.
          break;
        }
      }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
    }
    // Woken early by a new request, a cancel or the end.
    curl_multi_poll(multi, nullptr, 0, transfers_.empty() ? 1000 : 50, nullptr);
  }
  while (!transfers_.empty()) drop(*transfers_.begin()->second);
}

// The order matters: the handle leaves the multi before it is freed, and the body is wiped once
// curl can no longer read it. The erase destroys t, hence the local copy of the handle; callers
// must not touch t afterwards.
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
  // Comes before the general error test, which would otherwise report an oversized reply as a
  // write error.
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
  RequestId id = t.id;
  drop(t);
  std::lock_guard lock(mutex_);
  finished_.emplace_back(id, std::move(r));
}

// --- the main thread ------------------------------------------------------------------------

void CurlHttpClient::poll() {
  std::vector<std::pair<RequestId, Response>> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  for (auto& [id, response] : finished) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;  // cancelled while it ran
    // Results are all moved to done_ before a callback runs, so callbacks may start or cancel
    // requests without disturbing this loop, and the mutex is free when they do.
    done_.push(id, it->second.owner, std::move(it->second.callback), std::move(response));
    waiting_.erase(it);
  }
  done_.deliver();
}

void CurlHttpClient::cancelIds(const std::vector<RequestId>& ids) {
  if (ids.empty() || !multi_) return;
  {
    std::lock_guard lock(mutex_);
    cancelled_.insert(cancelled_.end(), ids.begin(), ids.end());
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::cancel(RequestId id) {
  // A request is either still in waiting_ or already in done_, so both are tried; the worker is
  // told just in the first case.
  if (waiting_.erase(id)) cancelIds({id});
  done_.cancel(id);
}

void CurlHttpClient::cancelOwner(const void* owner) {
  // Requests without an owner share the null tag, so null must not match them as a group.
  if (!owner) return;
  std::vector<RequestId> ids;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.owner == owner) {
      ids.push_back(it->first);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  cancelIds(ids);
  done_.cancelOwner(owner);
}

void CurlHttpClient::cancelAll() {
  std::vector<RequestId> ids;
  for (const auto& [id, w] : waiting_) ids.push_back(id);
  waiting_.clear();
  cancelIds(ids);
  done_.cancelAll();
}

std::size_t CurlHttpClient::pending() const {
  // poll() moves a request from one container to the other, so none is counted twice.
  return waiting_.size() + done_.size();
}

}  // namespace cs::net
