/*
 * Runs the HTTPS server on loopback with a certificate made for the test and talks to it over real
 * TLS connections. The first two tests build the server by hand; the others use LiveServer, where
 * SetUp makes the certificate and the test then calls start() to build the account service and the
 * server on top of it. start() has to come before client(), which asks the server for its port.
 * Ordinary requests go through httplib with certificate checking on, while TlsDrip holds
 * connections open, sends slowly or sends hand-written requests. Between them they test size
 * limits, deadlines, connection bounds, overload and certificate renewal.
 */
#include "https_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "account_db.h"
#include "account_service.h"
#include "dev_cert.h"
#include "tls_drip.h"

namespace cs::server {
namespace {

TEST(HttpsServer, BoundsRequestSizesAndServesOnlyItsPaths) {
  auto dir = std::filesystem::temp_directory_path() / ("cs-server-" + std::to_string(::getpid()));
  CertFiles cert;
  std::string error;
  ASSERT_TRUE(makeSelfSignedCert(dir.string(), cert, error)) << error;
  AccountDb db(":memory:");
  AccountService accounts(db, {true, HashCost::minimal()});
  ServerConfig config;
  config.certFile = cert.cert;
  config.keyFile = cert.key;
  HttpsServer server(config, accounts);
  ASSERT_TRUE(server.start(error)) << error;
  EXPECT_GT(server.port(), 0);

  httplib::SSLClient client("127.0.0.1", server.port());
  // The certificate is self-signed, so it acts as its own authority. With checking on, a request
  // succeeds only if the server presents this very certificate.
  client.set_ca_cert_path(cert.cert.c_str());
  client.enable_server_certificate_verification(true);

  // A form of 9 000 bytes is within the 16 KiB body limit; its profile is what is too large.
  std::string bigProfile = "{\"a\":\"" + std::string(9000, 'x') + "\"}";
  httplib::Params big{{"Name", "bob"}, {"Pass", "secret1"}, {"Json", bigProfile}, {"Mail", "b@x"}};
  auto r = client.Post("/account/register.php", big);
  ASSERT_TRUE(r);
  // A refusal by the account service is a normal 200 with the reason as its body; HTTP error codes
  // come from the server's own limits.
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "The profile is too large");
  // One byte over the limit, so the server answers 413 before the account service has a form to
  // judge.
  r = client.Post("/account/register.php", std::string(kMaxRequestBytes + 1, 'a'), "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);
  EXPECT_EQ(db.count(), 0);

  r = client.Post(
      "/account/register.php",
      httplib::Params{{"Name", "bob"}, {"Pass", "secret1"}, {"Json", "{}"}, {"Mail", "b@x"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "101");
  EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
  r = client.Get("/account/login.php");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404) << "account paths take posts only";
  r = client.Get("/account/../../etc/passwd");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);

  server.stop();
  // A failed connection gives an empty result, which converts to false.
  EXPECT_FALSE(client.Get("/date.php")) << "stopped means stopped";
  std::filesystem::remove_all(dir);
}

TEST(HttpsServer, RefusesToStartWithoutAUsableCertificate) {
  AccountDb db(":memory:");
  AccountService accounts(db, {true, HashCost::minimal()});
  ServerConfig config;
  config.certFile = "/nonexistent/cert.pem";
  config.keyFile = "/nonexistent/key.pem";
  HttpsServer server(config, accounts);
  std::string error;
  // A missing certificate is reported through the return value and `error`, not by an exception.
  EXPECT_FALSE(server.start(error));
  EXPECT_NE(error.find("certificate"), std::string::npos);
}

}  // namespace
}  // namespace cs::server

namespace cs::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A server on loopback with its own certificate; `tune` adjusts the config before start.
class LiveServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // certificate files.
    dir_ = std::filesystem::temp_directory_path() /
           ("cs-live-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string error;
    ASSERT_TRUE(makeSelfSignedCert((dir_ / "a").string(), cert_, error)) << error;
  }
  void TearDown() override {
    // The server goes first because it uses the account service, and both go before the files are
    // deleted.
    server_.reset();
    accounts_.reset();
    std::filesystem::remove_all(dir_);
  }
  void start(const std::function<void(ServerConfig&, AccountOptions&)>& tune = {}) {
    ServerConfig config;
    config.certFile = cert_.cert;
    config.keyFile = cert_.key;
    AccountOptions options{true, HashCost::minimal()};
    // Runs after the defaults are set and before anything is built, so a test can override either
    // structure.
    if (tune) tune(config, options);
    accounts_ = std::make_unique<AccountService>(db_, options);
    server_ = std::make_unique<HttpsServer>(config, *accounts_);
    std::string error;
    ASSERT_TRUE(server_->start(error)) << error;
  }
  std::unique_ptr<httplib::SSLClient> client(const std::string& ca = {}) {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server_->port());
    c->set_ca_cert_path((ca.empty() ? cert_.cert : ca).c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(10, 0);
    return c;
  }
  // Milliseconds of one /date.php on a new connection (handshake included).
  double dateMs() {
    // httplib connects on the first request, not on construction, so the time taken below includes
    // the handshake.
    auto c = client();
    auto t0 = Clock::now();
    auto r = c->Get("/date.php");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    EXPECT_TRUE(r && r->status == 200);
    return ms;
  }
  double medianDateMs() {
    std::vector<double> v;
    for (int i = 0; i < 5; ++i) v.push_back(dateMs());
    std::sort(v.begin(), v.end());
    // The middle of five sorted values, so one or two slow requests do not sway the result.
    return v[2];
  }

  std::filesystem::path dir_;
  CertFiles cert_;
  AccountDb db_{":memory:"};
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<HttpsServer> server_;
};

TEST_F(LiveServer, SlowClientsNeitherDelayOthersNorOutliveTheDeadline) {
  ::signal(SIGPIPE, SIG_IGN);
  // All 50 slow clients share the loopback address, so the bound per address has to be raised or
  // most would be turned away. SIGPIPE is ignored because writing to a connection that the server
  // has closed would otherwise end the process.
  start([](ServerConfig& c, AccountOptions&) {
    c.maxConnectionsPerAddress = 100;
    c.requestDeadline = 1500ms;
    c.idleTimeout = 1500ms;
  });
  double quiet = medianDateMs();
  std::vector<std::unique_ptr<bench::TlsDrip>> drips;
  for (int i = 0; i < 50; ++i) {
    drips.push_back(std::make_unique<bench::TlsDrip>(server_->port()));
    ASSERT_TRUE(drips.back()->begin()) << i;
  }
  for (auto& d : drips) d->drip();
  double underAttack = medianDateMs();
  EXPECT_LT(underAttack - quiet, 100.0)
      << "quiet " << quiet << " ms, with 50 slow clients " << underAttack << " ms";
  // Each slow client keeps sending, a line every 200 ms, yet the request's deadline holds.
  auto until = Clock::now() + 3s;
  // Three seconds are twice the deadline. A server that restarted its timer at each line received
  // would still hold these connections afterwards.
  while (Clock::now() < until) {
    for (auto& d : drips) d->drip();
    std::this_thread::sleep_for(200ms);
  }
  int open = 0;
  // The first write after the peer closes can still succeed locally, so a connection counts as
  // open only if two writes in a row go through.
  for (auto& d : drips) open += d->drip() && d->drip();
  EXPECT_EQ(open, 0) << "connections still open past the whole-request deadline";
}

TEST_F(LiveServer, IdleConnectionsCloseAndEachAddressHasABound) {
  ::signal(SIGPIPE, SIG_IGN);
  start([](ServerConfig& c, AccountOptions&) {
    c.maxConnectionsPerAddress = 3;
    c.idleTimeout = 500ms;
  });
  std::vector<std::unique_ptr<bench::TlsDrip>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<bench::TlsDrip>(server_->port()));
    EXPECT_TRUE(held.back()->connected()) << i;
  }
  bench::TlsDrip fourth(server_->port());
  EXPECT_FALSE(fourth.connected()) << "a fourth connection from one address";
  held.clear();
  // Gives the server time to notice the three closed connections and free their places before the
  // next one arrives.
  std::this_thread::sleep_for(100ms);
  auto c = client();
  c->set_keep_alive(true);
  ASSERT_TRUE(c->Get("/version.php"));
  // A kept-alive connection that sends nothing more is closed by the server.
  bench::TlsDrip idle(server_->port());
  ASSERT_TRUE(idle.connected());
  // More than twice the idle timeout of 500 ms.
  std::this_thread::sleep_for(1200ms);
  EXPECT_FALSE(idle.begin() && idle.drip());
}

TEST_F(LiveServer, AFloodOfLoginsGets503WhileDateAndVersionAnswer) {
  start([](ServerConfig&, AccountOptions& o) {
    // A costly hash, one thread and a queue of two let twelve logins overflow it. The raised
    // address budget leaves the queue as the source of the refusals.
    o.hashCost = HashCost::interactive();
    o.hashThreads = 1;
    o.hashQueue = 2;
    o.limits.authPerMinute = 1000;
  });
  std::atomic<int> busy{0}, answered{0};
  std::string retryAfter;
  std::mutex m;
  std::vector<std::thread> flood;
  for (int i = 0; i < 12; ++i) {
    flood.emplace_back([&, i] {
      auto c = client();
      // None of these accounts exists, so the flood fills the queue only because an unknown name
      // costs a password check too.
      auto r = c->Post("/account/login.php",
                       httplib::Params{{"Name", "user" + std::to_string(i)}, {"Pass", "secret1"}});
      ASSERT_TRUE(r);
      if (r->status == 503) {
        ++busy;
        // Several threads may write the string, which needs the lock; the counters are atomic. The
        // main thread reads it only after the joins.
        std::lock_guard lock(m);
        retryAfter = r->get_header_value("Retry-After");
      } else {
        EXPECT_EQ(r->body, "Wrong name or password");
        ++answered;
      }
    });
  }
  std::this_thread::sleep_for(50ms);
  auto t0 = Clock::now();
  auto c = client();
  auto v = c->Get("/version.php");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->body, "1");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 1.0)
      << "the version reply waited for the password checks";
  for (auto& t : flood) t.join();
  EXPECT_GT(busy, 0);
  // One login being checked and two waiting are the least that must get a real answer.
  EXPECT_GE(answered, 3);
  EXPECT_EQ(retryAfter, std::to_string(kRetryAfterSeconds));
}

TEST_F(LiveServer, AClientThatAsksToSendItsBodyIsToldToAtOnce) {
  start();
  bench::TlsDrip raw(server_->port());
  const std::string body = "Name=bob&Pass=secret1";
  // Only the headers go out here. A server that waited for the body without replying would leave
  // both sides waiting.
  ASSERT_TRUE(
      raw.send("POST /account/login.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n"));
  EXPECT_EQ(raw.receive().rfind("HTTP/1.1 100 Continue\r\n", 0), 0u);
  ASSERT_TRUE(raw.send(body));
  std::string reply;
  // The reply may arrive in several pieces, so reading goes on until the text is seen, five times
  // at most.
  for (int i = 0; i < 5 && reply.find("password") == std::string::npos; ++i) reply += raw.receive();
  EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK", 0), 0u) << reply;
  EXPECT_NE(reply.find("Wrong name or password"), std::string::npos) << reply;
}

TEST_F(LiveServer, RangeHeadersAreIgnored) {
  start();
  auto c = client();
  c->Post("/account/register.php",
          httplib::Params{
              {"Name", "bob"}, {"Pass", "secret1"}, {"Json", "{\"Coins\":1}"}, {"Mail", "b@x"}});
  // 1001 overlapping ranges, each covering the whole body. Honouring them would multiply the
  // reply, so it must equal the one to the request without the header.
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 1000; ++i) ranges += ",0-";
  httplib::Headers h{{"Range", ranges}};
  auto plain =
      c->Post("/account/LoadData.php", httplib::Params{{"Name", "bob"}, {"Pass", "secret1"}});
  auto ranged =
      c->Post("/account/LoadData.php", h, httplib::Params{{"Name", "bob"}, {"Pass", "secret1"}});
  ASSERT_TRUE(plain && ranged);
  EXPECT_EQ(ranged->status, 200);
  EXPECT_EQ(ranged->body, plain->body);
  EXPECT_FALSE(ranged->has_header("Content-Range"));
  auto date = c->Get("/date.php", h);
  ASSERT_TRUE(date);
  EXPECT_EQ(date->status, 200);
  // The length of a date such as 2024-03-09-07-05-04, so the body came whole.
  EXPECT_EQ(date->body.size(), 19u);
}

TEST_F(LiveServer, ARenewedCertificateIsServedAfterAReload) {
  start();
  CertFiles renewed;
  std::string error;
  ASSERT_TRUE(makeSelfSignedCert((dir_ / "b").string(), renewed, error)) << error;
  // This client trusts only the renewed certificate, so its handshake fails while the server still
  // presents the old one.
  EXPECT_TRUE(client(renewed.cert)->Get("/version.php") == nullptr) << "not yet the new one";
  // The operator puts the renewed files where the old ones were.
  std::filesystem::copy_file(renewed.cert, cert_.cert,
                             std::filesystem::copy_options::overwrite_existing);
  // Certificate and key are both in place before the reload, since a new certificate does not
  // match the old key.
  std::filesystem::copy_file(renewed.key, cert_.key,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(server_->reloadCertificate(error)) << error;
  auto r = client(renewed.cert)->Get("/version.php");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "1");

  // A broken file is refused and the server goes on with what it has.
  { std::ofstream(cert_.cert) << "not a certificate"; }
  // The braces above close the stream, so the bad text is in the file before the reload reads it.
  EXPECT_FALSE(server_->reloadCertificate(error));
  EXPECT_TRUE(client(renewed.cert)->Get("/version.php"));
}

}  // namespace
}  // namespace cs::server
