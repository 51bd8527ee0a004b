/*
 * Accepts TLS connections, reads HTTP requests from them and sends back short text or JSON
 * replies. start() builds an Impl and runs its event loop on the I/O threads; accept() tests a
 * socket against the connection limits and hands it to a Session. A Session cycles through
 * readNext(), onFirstBytes(), onHeader(), handle() and respond(), kept alive by the pointer its
 * pending callback holds. Requests for the account service or the leaderboard go through
 * dispatch() to the worker pool, and the result is posted back to the connection's own executor.
 * stop() ends the event loop first, then waits for the workers, then frees the Impl.
 */
#include "https_server.h"

#include <openssl/ssl.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "account_service.h"
#include "leaderboard.h"
#include "log_field.h"
#include "platform/core/log.h"
#include "secret.h"  // wipe(), and sodium_memzero
#include "time_service.h"

namespace cs::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kJson = "application/json";

// Returns -1 for anything but a hex digit, which urlDecode() uses to recognise a broken escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string urlDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      // Both digits must lie inside the view. "%41" gives 4 * 16 + 1 = 65, "A"; a broken or
      // cut-off escape such as "%4" or "%zz" is copied through unchanged.
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
               hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// application/x-www-form-urlencoded, as the game and browsers send it.
Form parseForm(std::string_view body) {
  Form f;
  while (!body.empty()) {
    size_t amp = body.find('&');
    // For the last pair amp is npos, and substr() then takes the rest of the body. The same holds
    // for a pair without '=': its whole text is the name and its value is empty.
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string name = urlDecode(pair.substr(0, eq));
    std::string value =
        eq == std::string_view::npos ? std::string() : urlDecode(pair.substr(eq + 1));
    f.emplace(std::move(name), std::move(value));
  }
  return f;
}

// The decoded values are copies of their own, so wiping the request body does not reach them.
// Field names are left as they are.
void wipeForm(Form& f) {
  for (auto& [name, value] : f) wipe(value);
}

std::shared_ptr<ssl::context> makeContext(const ServerConfig& config, std::string& error) {
  auto ctx = std::make_shared<ssl::context>(ssl::context::tls_server);
  ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                   ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                   ssl::context::single_dh_use);
  SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
  boost::system::error_code ec;
  ctx->use_certificate_chain_file(config.certFile, ec);
  if (!ec) ctx->use_private_key_file(config.keyFile, ssl::context::pem, ec);
  // A certificate and key can each load and still not belong together, for example when just one
  // of the two files was replaced; the check turns that into a start or reload error instead of
  // failed handshakes.
  if (ec || SSL_CTX_check_private_key(ctx->native_handle()) != 1) {
    error = "cannot load the certificate " + config.certFile + " and key " + config.keyFile;
    return nullptr;
  }
  return ctx;
}

// The read buffer holds passwords as they arrived: its memory is wiped when it is given back
// (after each request, below).
template <typename T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    // Covers the full allocation, not just the bytes in use, and also runs when the buffer grows
    // and gives back its smaller block.
    sodium_memzero(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  template <typename U>
  bool operator==(const WipingAllocator<U>&) const {
    // The allocator has no state, so memory taken through one instance may be given back through
    // another.
    return true;
  }
};
using ReadBuffer = beast::basic_flat_buffer<WipingAllocator<char>>;

constexpr std::string_view kSubmitPath = "/leaderboard/submit.php";
constexpr std::string_view kBoardPath = "/leaderboard/board.php";

using FormHandler = std::string (AccountService::*)(const Form&, const std::string&);

// One POST path, the member function that answers it and the content type of its reply. handle()
// compares paths exactly, case included.
struct Route {
  const char* path;
  FormHandler handler;
  const char* type;
};

constexpr Route kAccountRoutes[] = {
    {"/account/register.php", &AccountService::registerAccount, kText},
    {"/account/login.php", &AccountService::login, kText},
    {"/account/LoadData.php", &AccountService::loadData, kJson},
    {"/account/UserInfo.php", &AccountService::saveProfile, kText},
};

}  // namespace

// State shared by the accept loop, the sessions and the workers. Sessions and worker jobs refer to
// it without owning it, so it must outlive them; stop() sees to that.
struct HttpsServer::Impl {
  ServerConfig config;
  AccountService& accounts;
  Leaderboard* leaderboard = nullptr;

  // Declared before the event loop: connections still queued in it are destroyed with it and
  // give their address slot back here.
  std::mutex addressMutex;
  // Open connections by address key. A key is present only while its count is above zero, so the
  // map cannot outgrow the number of connections.
  std::unordered_map<std::string, int> perAddress;
  int connections = 0;

  std::mutex contextMutex;
  std::shared_ptr<ssl::context> context;

  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer acceptPause{io};
  asio::thread_pool workers;
  // Counts requests from dispatch() until their work has returned, so those running on a worker
  // are included along with those waiting.
  std::atomic<int> pending{0};
  std::vector<std::thread> threads;

  // The pool size is read from the config member, not from the moved-from parameter; that works
  // because config is declared before workers.
  Impl(ServerConfig c, AccountService& a)
      : config(std::move(c)), accounts(a), workers(static_cast<size_t>(config.workerThreads)) {}

  // Hands out a shared copy, so a reload can replace the context while older connections go on
  // using theirs.
  std::shared_ptr<ssl::context> currentContext() {
    std::lock_guard lock(contextMutex);
    return context;
  }

  bool admit(const std::string& address) {
    std::lock_guard lock(addressMutex);
    // Creates the entry at zero for a new address, which is why a refusal below removes it again.
    // With a limit of 16 per address, the seventeenth connection is refused.
    int& n = perAddress[address];
    if (n >= config.maxConnectionsPerAddress || connections >= config.maxConnections) {
      if (n == 0) perAddress.erase(address);
      return false;
    }
    ++n;
    ++connections;
    return true;
  }
  // Must run exactly once for each successful admit(); the Session destructor does it.
  void release(const std::string& address) {
    std::lock_guard lock(addressMutex);
    auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    --connections;
  }

  void accept();
};

namespace {

// One client connection. Each asynchronous step holds a shared pointer to the session, so a
// callback that returns without starting another step lets the last reference go: the destructor
// then closes the socket and gives back the address slot.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<ssl::context> ctx, std::string address,
          HttpsServer::Impl& server)
      : context_(std::move(ctx)),
        stream_(std::move(socket), *context_),
        address_(std::move(address)),
        server_(server) {}
  ~Session() { server_.release(address_); }

  // Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
  // session.
  void start() {
    beast::get_lowest_layer(stream_).expires_after(server_.config.handshakeTimeout);
    stream_.async_handshake(ssl::stream_base::server,
                            [self = shared_from_this()](beast::error_code ec) {
                              if (!ec) self->readNext();
                            });
  }

 private:
  void readNext() {
    // A parser serves a single message, so each request gets a new one. buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    // A run submission may be larger than any account request; every other path is held to
    // its own limit once its header is in.
    parser_->body_limit(server_.leaderboard ? kMaxRunRequestBytes : kMaxRequestBytes);
    // Waiting for a request: the idle time. Once its first bytes are in, the whole request
    // must arrive within the deadline however slowly it trickles.
    beast::get_lowest_layer(stream_).expires_after(server_.config.idleTimeout);
    http::async_read_some(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onFirstBytes(ec); });
  }

  void onFirstBytes(beast::error_code ec) {
    if (ec) return onReadError(ec);
    // A short request can arrive whole in the first read, leaving nothing more to wait for.
    if (parser_->is_done()) return handle();
    beast::get_lowest_layer(stream_).expires_after(server_.config.requestDeadline);
    if (parser_->is_header_done()) return onHeader();
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code e, size_t) {
                              if (e) return self->onReadError(e);
                              self->onHeader();
                            });
  }

  // The rest of the body, within the deadline the first bytes started.
  void onHeader() {
    // A request without a body, such as a plain GET, is complete with its header.
    if (parser_->is_done()) return handle();
    auto& req = parser_->get();
    std::string_view target(req.target().data(), req.target().size());
    if (target.substr(0, target.find('?')) != kSubmitPath) {
      auto length = parser_->content_length();
      // A declared length over the limit is refused before the body is read: with 16384 allowed, a
      // Content-Length of 20000 gets its 413 here. A chunked body declares no length and runs into
      // the lowered limit while it is being read.
      if (length && *length > kMaxRequestBytes) return onReadError(http::error::body_limit);
      parser_->body_limit(kMaxRequestBytes);
    }
    // Wrapped in a lambda because the read starts either at once or after the interim reply has
    // been written.
    auto readBody = [self = shared_from_this()] {
      http::async_read(self->stream_, self->buffer_, *self->parser_,
                       [self](beast::error_code e, size_t) {
                         if (e) return self->onReadError(e);
                         self->handle();
                       });
    };
    // A client that asks first (curl does for larger posts) is told to send the body at once.
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
      auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      // The callback holds cont because the write uses the message until it completes; readBody in
      // turn holds the session.
      http::async_write(stream_, *cont, [cont, readBody](beast::error_code e, size_t) {
        if (!e) readBody();
      });
      return;
    }
    readBody();
  }

  void onReadError(beast::error_code ec) {
    // Too large: say so, then close. Anything else (time-out, end of stream, bad HTTP): close.
    if (ec == http::error::body_limit) {
      // The connection cannot be kept: the unread rest of the body would be parsed as the next
      // request.
      respond(413, "Payload Too Large", kText, false, false);
    } else if (ec == http::error::header_limit) {
      respond(431, "Request Header Fields Too Large", kText, false, false);
    }
  }

  // Chooses the reply by method and exact path, without the query. The string views point into the
  // parser's request, so whatever a worker needs later must be copied out of them first.
  void handle() {
    auto& req = parser_->get();
    std::string_view target(req.target().data(), req.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    std::string_view query =
        path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view();
    const bool keep = req.keep_alive();
    // This reply and the version reply are built right on the I/O thread, so a full worker queue
    // does not delay them.
    if (req.method() == http::verb::get && path == "/date.php") {
      return respond(200, dateReply(server_.config.clock()), kText, true, keep);
    }
    if (req.method() == http::verb::get && path == "/version.php") {
      return respond(200, std::to_string(server_.config.versionStatus), kText, false, keep);
    }
    if (req.method() == http::verb::get && path == "/account/confirm.php") {
      Form q = parseForm(query);
      // A missing token is passed on as an empty string, leaving the answer to confirmLink().
      std::string token = q.count("token") ? q.find("token")->second : std::string();
      return dispatch(
          [token](AccountService& a, const std::string&) { return a.confirmLink(token); }, kText,
          false, keep);
    }
    if (req.method() == http::verb::post && server_.leaderboard &&
        (path == kSubmitPath || path == kBoardPath)) {
      Form form;
      // With another content type the form stays empty, and the handler sees every field as
      // missing.
      if (req[http::field::content_type].starts_with("application/x-www-form-urlencoded")) {
        form = parseForm(std::string_view(req.body().data(), req.body().size()));
      }
      wipe(req.body());
      // A std::function must be copyable; sharing the form means its copies refer to one set of
      // values, which one wipe clears.
      auto shared = std::make_shared<Form>(std::move(form));
      Leaderboard* board = server_.leaderboard;
      const bool submit = path == kSubmitPath;
      return dispatch(
          [shared, board, submit](AccountService&, const std::string& address) {
            std::string body =
                submit ? board->submit(*shared, address) : board->board(*shared, address);
            wipeForm(*shared);
            return body;
          },
          submit ? kText : kJson, true, keep);
    }
    if (req.method() == http::verb::post) {
      for (const Route& r : kAccountRoutes) {
        if (path != r.path) continue;
        auto type = req[http::field::content_type];
        Form form;
        if (type.starts_with("application/x-www-form-urlencoded")) {
          form = parseForm(std::string_view(req.body().data(), req.body().size()));
        }
        wipe(req.body());
        // With no bytes of a following request left, shrinking frees the block, and freeing is
        // what wipes it. The next read allocates anew.
        if (buffer_.size() == 0) buffer_.shrink_to_fit();
        auto shared = std::make_shared<Form>(std::move(form));
        FormHandler h = r.handler;
        return dispatch(
            [shared, h](AccountService& a, const std::string& address) {
              std::string body = (a.*h)(*shared, address);
              wipeForm(*shared);
              return body;
            },
            r.type, true, keep);
      }
    }
    respond(404, "Not Found", kText, false, keep);
  }

  // Runs `work` on a worker thread and replies with what it returns.
  void dispatch(std::function<std::string(AccountService&, const std::string&)> work,
                const char* type, bool noStore, bool keep) {
    // fetch_add() returns the count before the addition: with a limit of 256, requests that see 0
    // to 255 go on, and one that sees 256 takes its addition back. Testing first and adding
    // afterwards would let two threads take the last place together.
    if (server_.pending.fetch_add(1) >= server_.config.maxPendingRequests) {
      server_.pending.fetch_sub(1);
      return busy(keep);
    }
    asio::post(server_.workers,
               [self = shared_from_this(), work = std::move(work), type, noStore, keep] {
                 std::optional<std::string> body;
                 // ServerBusy leaves body empty, which becomes a 503 below. It derives from
                 // std::exception, so its handler has to come first. Other failures are logged and
                 // answered with the server error text under status 200.
                 try {
                   body = work(self->server_.accounts, self->address_);
                 } catch (const ServerBusy&) {
                 } catch (const std::exception& e) {
                   log::error("request failed: ", e.what());
                   body = reply::kServerError;
                 }
                 self->server_.pending.fetch_sub(1);
                 // The stream, the response and the parser belong to the connection's executor, so
                 // the worker hands the result over instead of writing it itself.
                 asio::post(self->stream_.get_executor(),
                            [self, body = std::move(body), type, noStore, keep]() mutable {
                              if (!body) return self->busy(keep);
                              self->respond(200, std::move(*body), type, noStore, keep);
                            });
               });
  }

  void busy(bool keep) {
    respond(503, "The server is busy, please try again later", kText, true, keep,
            kRetryAfterSeconds);
  }

  void respond(unsigned status, std::string body, const char* type, bool noStore, bool keep,
               int retryAfter = 0) {
    // The response is a member because the write refers to it until it completes. Clearing it
    // keeps headers such as Retry-After from carrying over to the next reply.
    res_ = {};
    res_.result(status);
    // After a failed read the version may not have been parsed; anything but 10 is answered as
    // HTTP/1.1.
    unsigned version = parser_ ? parser_->get().version() : 11;
    res_.version(version == 10 ? 10 : 11);
    res_.set(http::field::content_type, type);
    if (noStore) res_.set(http::field::cache_control, "no-store");
    if (retryAfter > 0) res_.set(http::field::retry_after, std::to_string(retryAfter));
    res_.body() = std::move(body);
    // Counts only replies that would keep the connection. With a limit of 100, the hundredth makes
    // 100 < 100 false and closes it.
    keep = keep && ++served_ < server_.config.maxRequestsPerConnection;
    // Follows version(), since the Connection header it writes depends on the version.
    // prepare_payload() in turn needs the final body to set the length.
    res_.keep_alive(keep);
    res_.prepare_payload();
    beast::get_lowest_layer(stream_).expires_after(server_.config.writeTimeout);
    http::async_write(stream_, res_,
                      [self = shared_from_this(), keep](beast::error_code ec, size_t) {
                        if (ec) return;
                        // The next request is read only after this reply is out, so pipelined
                        // requests are answered one at a time and in order.
                        if (keep) return self->readNext();
                        self->close();
                      });
  }

  // Gives the TLS closing exchange one second; when the callback returns, the session and its
  // socket go.
  void close() {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(1));
    stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
  }

  std::shared_ptr<ssl::context> context_;  // kept while the connection lives
  // Declared after context_, since it is built from that context and must be destroyed before it.
  beast::ssl_stream<beast::tcp_stream> stream_;
  ReadBuffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> res_;
  std::string address_;
  HttpsServer::Impl& server_;
  int served_ = 0;
};

// The key an address is bounded by: IPv6 clients by their /64.
std::string addressKey(const asio::ip::address& a) {
  // An IPv4 client seen through an IPv6 socket is counted under its plain IPv4 form, so both ways
  // of arriving share one count.
  if (a.is_v6() && !a.to_v6().is_v4_mapped()) {
    auto bytes = a.to_v6().to_bytes();
    // Keeps the first 8 bytes, which are the 64 bits of the prefix, so a client changing the rest
    // of its address stays under one key.
    for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return asio::ip::address_v6(bytes).to_string() + "/64";
  }
  return a.is_v6() ? asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string()
                   : a.to_string();
}

}  // namespace

void HttpsServer::Impl::accept() {
  // Each socket gets its own strand, so the handlers of one connection do not overlap even though
  // several threads run the loop.
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory: retrying at once would only spin. Connections that end
      // meanwhile free what the next accept needs.
      log::warn("accept failed: ", ec.message(), "; accepting again in 100 ms");
      acceptPause.expires_after(std::chrono::milliseconds(100));
      acceptPause.async_wait([this](beast::error_code e) {
        if (!e) accept();
      });
      return;
    }
    boost::system::error_code e;
    // Fails when the peer has already gone; the socket is then dropped and accepting goes on.
    tcp::endpoint remote = socket.remote_endpoint(e);
    if (!e) {
      std::string key = addressKey(remote.address());
      // Tested before the handshake, so a connection over the limit costs no TLS work.
      if (admit(key)) {
        socket.set_option(tcp::no_delay(true), e);
        // Takes the context in force now, which is how a reloaded certificate reaches new
        // connections.
        std::make_shared<Session>(std::move(socket), currentContext(), key, *this)->start();
      } else {
        socket.close(e);
      }
    }
    accept();
  });
}

HttpsServer::HttpsServer(ServerConfig config, AccountService& accounts)
    : config_(std::move(config)), accounts_(accounts) {}

HttpsServer::~HttpsServer() {
  stop();
}

std::string HttpsServer::url() const {
  return "https://" + config_.host + ":" + std::to_string(port_);
}

bool HttpsServer::start(std::string& error) {
  // A peer that hangs up mid-reply must not end the process.
  signal(SIGPIPE, SIG_IGN);
  // Each connection takes a descriptor: take what the system allows, and bound the connections
  // below it so that accept() never runs out.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    if (files.rlim_cur < files.rlim_max) {
      files.rlim_cur = std::min<rlim_t>(files.rlim_max, 65536);
      setrlimit(RLIMIT_NOFILE, &files);
      // Read back because setrlimit() may have refused the change, and the bound below must rest
      // on the limit in force.
      getrlimit(RLIMIT_NOFILE, &files);
    }
    // A limit of 1024 leaves 896, so a maxConnections of 2048 is cut to 896. A limit of 100 would
    // give -28, and the floor of 16 applies.
    auto usable = static_cast<long long>(files.rlim_cur) - 128;
    if (usable < config_.maxConnections)
      config_.maxConnections = static_cast<int>(std::max(16LL, usable));
  }
  // Built in a local, so a failure return below destroys it and leaves impl_ as it was. It copies
  // config_, so maxConnections has to be lowered before this.
  auto impl = std::make_unique<Impl>(config_, accounts_);
  impl->leaderboard = leaderboard_;
  impl->context = makeContext(config_, error);
  if (!impl->context) return false;
  boost::system::error_code ec;
  asio::ip::address address = asio::ip::make_address(config_.host, ec);
  if (ec) {
    // A host name ("localhost"): its first address.
    tcp::resolver resolver(impl->io);
    auto found = resolver.resolve(config_.host, "", ec);
    if (ec || found.empty()) {
      error = "cannot listen on " + config_.host + ": not an address or a known host name";
      return false;
    }
    address = found.begin()->endpoint().address();
  }
  tcp::endpoint at(address, static_cast<unsigned short>(config_.port));
  impl->acceptor.open(at.protocol(), ec);
  // Lets a restarted server bind its port while old connections on it are still timing out.
  if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor.bind(at, ec);
  if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port) + ": " +
            ec.message();
    return false;
  }
  // For port 0 the system has picked one; url() and port() report the real number.
  port_ = impl->acceptor.local_endpoint().port();
  // Must come before the threads start: run() returns at once when the loop has no work.
  impl->accept();
  for (int i = 0; i < std::max(1, config_.ioThreads); ++i) {
    impl->threads.emplace_back([io = &impl->io] { io->run(); });
  }
  impl_ = std::move(impl);
  accounts_.setPublicUrl(url());
  return true;
}

bool HttpsServer::reloadCertificate(std::string& error) {
  if (!impl_) {
    error = "the server is not running";
    return false;
  }
  // The new context is built in full before the lock is taken, so a failure changes nothing and
  // accepting waits only for the swap.
  auto ctx = makeContext(config_, error);
  if (!ctx) return false;
  std::lock_guard lock(impl_->contextMutex);
  impl_->context = std::move(ctx);
  return true;
}

// Does nothing when not running, so the destructor may follow an explicit call. It joins the I/O
// threads and workers and therefore must not be called from one of them.
void HttpsServer::stop() {
  if (!impl_) return;
  impl_->io.stop();
  for (auto& t : impl_->threads) t.join();
  boost::system::error_code ec;
  impl_->acceptor.close(ec);
  // Waits for queued jobs, which still use the Impl. Replies they post to the stopped loop are not
  // sent; destroying the loop drops them along with their sessions.
  impl_->workers.join();
  impl_.reset();
}

}  // namespace cs::server
