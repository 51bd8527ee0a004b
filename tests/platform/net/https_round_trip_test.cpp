// Real HTTPS on loopback: the game's client against the account server and a few bad peers.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "account_db.h"
#include "account_service.h"
#include "dev_cert.h"
#include "https_server.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/url.h"
#include "test_peers.h"

namespace cs::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The result of one request together with the cost of waiting for it. A slow poll would show up in
// the game as a frozen frame, so it is measured and not only the reply.
struct Outcome {
  Response response;
  double maxPollMs = 0;  // the longest single poll() while waiting
};

// Starts a request and polls as a frame loop would until its callback ran.
Outcome await(HttpClient& client, const std::function<RequestId(Callback)>& start) {
  Outcome out;
  bool done = false;
  start([&](const Response& r) {
    // Copied, because the response is read after the callback has returned.
    out.response = r;
    done = true;
  });
  // The deadline turns a lost callback into a failed test instead of a hang.
  auto deadline = Clock::now() + 20s;
  while (!done && Clock::now() < deadline) {
    auto t0 = Clock::now();
    client.poll();
    // Only the poll is timed; the sleep below is left out of the measurement.
    out.maxPollMs = std::max(out.maxPollMs,
                             std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(done) << "no reply within 20 s";
  return out;
}

// Runs two HTTPS servers for the whole suite: the real account server and a second one, odd_, with
// replies that the client must handle with care. Each test makes its own client, but the account
// data is shared, so names registered in one test exist in the others.
class HttpsRoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = (std::filesystem::temp_directory_path() / ("cs-net-e2e-" + std::to_string(::getpid())))
               .string();
    std::string error;
    ASSERT_TRUE(server::makeSelfSignedCert(dir_ + "/good", good_, error)) << error;
    ASSERT_TRUE(server::makeSelfSignedCert(dir_ + "/other", otherName_, error, "DNS:other.example"))
        << error;

    // Each layer is built from the one before it: database, service, server. The teardown resets
    // them in the opposite order. The database lives in memory and leaves no file behind.
    db_ = std::make_unique<server::AccountDb>(":memory:");
    // Minimal hash cost keeps the many logins in these tests quick.
    accounts_ = std::make_unique<server::AccountService>(
        *db_, server::AccountOptions{false, server::HashCost::minimal()});
    server::ServerConfig config;
    config.certFile = good_.cert;
    config.keyFile = good_.key;
    // DateAndVersion reads this number back as the text "2".
    config.versionStatus = 2;
    server_ = std::make_unique<server::HttpsServer>(config, *accounts_);
    ASSERT_TRUE(server_->start(error)) << error;

    odd_ = std::make_unique<httplib::SSLServer>(good_.cert.c_str(), good_.key.c_str());
    odd_->set_tcp_nodelay(true);
    odd_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // Two MiB, twice the client's limit of 1048576 bytes, sent with its length announced in the
      // header.
      res.set_content(std::string(2 << 20, 'x'), "text/plain");
    });
    odd_->Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // A chunked reply announces no total length, so the client can notice the excess only by
      // counting what arrives. The blocks of 64 KiB end with the 48th, where offset plus block
      // reaches 3 MiB.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        std::string block(64 * 1024, 'y');
        sink.write(block.data(), block.size());
        if (offset + block.size() >= (3u << 20)) sink.done();
        return true;
      });
    });
    odd_->Get("/junk", [](const httplib::Request&, httplib::Response& res) {
      // The length is given because the first byte is zero; built from the bare literal, the
      // string would be empty.
      res.set_content(std::string("\x00\x01\xfe{{\"", 6), "application/octet-stream");
    });
    odd_->Get("/to-plain-http", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:9/date.php");
    });
    odd_->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Long enough for a request to be cancelled while its reply is still outstanding.
      std::this_thread::sleep_for(300ms);
      res.set_content("late", "text/plain");
    });
    odd_->Get("/missing-page", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    odd_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Sends the body back as received, so a test can see the exact encoding that went over the
      // wire.
      res.set_content(req.body, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here and no fixed port can
    // collide with another process.
    oddPort_ = odd_->bind_to_any_port("127.0.0.1");
    oddThread_ = std::thread([] { odd_->listen_after_bind(); });
    while (!odd_->is_running()) std::this_thread::sleep_for(1ms);
  }

  static void TearDownTestSuite() {
    // Stopping makes the listen call return, without which the join would wait for good. The
    // server object may go only after its thread has ended.
    odd_->stop();
    oddThread_.join();
    odd_.reset();
    server_.reset();
    accounts_.reset();
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A self-signed certificate is its own issuer, so naming it as the CA file is enough to trust
  // both suite servers.
  static CurlOptions trusting() {
    CurlOptions o;
    o.caFile = good_.cert;
    return o;
  }
  static std::string account(const std::string& path) { return joinUrl(server_->url(), path); }
  static std::string odd(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(oddPort_) + path;
  }
  Response post(CurlHttpClient& c, const std::string& path, const FormFields& fields) {
    return await(c, [&](Callback cb) { return c.postForm(account(path), fields, cb); }).response;
  }
  Outcome fetch(CurlHttpClient& c, const std::string& url) {
    return await(c, [&](Callback cb) { return c.get(url, cb); });
  }

  // Static because the test framework makes a new fixture object for each test, while the servers
  // have to outlive them all.
  static inline std::string dir_;
  static inline server::CertFiles good_, otherName_;
  static inline std::unique_ptr<server::AccountDb> db_;
  static inline std::unique_ptr<server::AccountService> accounts_;
  static inline std::unique_ptr<server::HttpsServer> server_;
  static inline std::unique_ptr<httplib::SSLServer> odd_;
  static inline std::thread oddThread_;
  static inline int oddPort_ = 0;
};

TEST_F(HttpsRoundTrip, AccountLifeFromRegistrationToBan) {
  CurlHttpClient c(trusting());
  const std::string profile = R"({"Coins":500,"PlayerLevel":1,"Exp":0,"Bitcoins":0})";
  // The password holds the characters that have a meaning in a form body, and the name is not
  // ASCII, so an encoding error would break the login.
  FormFields reg = {{"Name", "Дрифт"}, {"Pass", "a&b=c d%"}, {"Json", profile}, {"Mail", "d@x.y"}};
  FormFields creds = {{"Name", "Дрифт"}, {"Pass", "a&b=c d%"}};

  Response r = post(c, "/account/register.php", reg);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "101");
  // The name is taken from registration on, even though the account is not confirmed yet.
  EXPECT_EQ(post(c, "/account/register.php", reg).body, "This name is already taken");
  EXPECT_EQ(post(c, "/account/login.php", creds).body, "Please confirm your e-mail first");

  // Confirms through the service object directly, in place of the e-mail step.
  accounts_->confirm("Дрифт");
  EXPECT_EQ(post(c, "/account/login.php", creds).body, "1");
  // Differs from the right password only by the missing percent sign, which shows that this
  // character reaches the server and counts.
  EXPECT_EQ(post(c, "/account/login.php", {{"Name", "Дрифт"}, {"Pass", "a&b=c d"}}).body,
            "Wrong name or password");

  r = post(c, "/account/LoadData.php", creds);
  auto info = nlohmann::json::parse(r.body);
  EXPECT_GT(info["id"].get<int>(), 0);
  EXPECT_EQ(info["name"], "Дрифт");
  // The field is present but empty: the password is not sent back to the client.
  EXPECT_EQ(info["password"], "");
  EXPECT_EQ(info["json"], profile);

  const std::string richer = R"({"Coins":1500,"PlayerLevel":2,"Exp":10,"Bitcoins":1})";
  FormFields save = creds;
  // A save carries the name and password along with the data, like the other account calls here.
  save.emplace_back("Json", richer);
  EXPECT_EQ(post(c, "/account/UserInfo.php", save).body, "Saved");
  EXPECT_EQ(nlohmann::json::parse(post(c, "/account/LoadData.php", creds).body)["json"], richer);

  accounts_->ban("Дрифт");
  // The credentials are the same that gave "1" before; only the ban changes the answer.
  EXPECT_EQ(post(c, "/account/login.php", creds).body, "0");
}

TEST_F(HttpsRoundTrip, DateAndVersion) {
  CurlHttpClient c(trusting());
  Response date = fetch(c, joinUrl(server_->url(), "/date.php")).response;
  ASSERT_TRUE(date.ok) << date.error;
  // The match has to cover the whole body, so stray text or a line break around the date fails
  // too.
  EXPECT_TRUE(std::regex_match(date.body, std::regex(R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d)")))
      << date.body;
  EXPECT_EQ(fetch(c, joinUrl(server_->url(), "/version.php")).response.body, "2");
}

TEST_F(HttpsRoundTrip, FormBodyArrivesPercentEncodedAndDecodesBack) {
  CurlHttpClient c(trusting());
  Outcome o = await(c, [&](Callback cb) {
    return c.postForm(odd("/echo"), {{"Name", "Ёж"}, {"Pass", "x+y&z"}}, cb);
  });
  // The two letters take two bytes each and give four escapes, while plus and ampersand become %2B
  // and %26. Left bare, the ampersand would split the password into two fields.
  EXPECT_EQ(o.response.body, "Name=%D0%81%D0%B6&Pass=x%2By%26z");
}

// Every failure arrives as an error through the callback, and no poll waits for the network.
TEST_F(HttpsRoundTrip, FailuresAreErrorsAndNeverFreezeAFrame) {
  testing::TcpPeer garbage(testing::TcpPeer::Mode::Garbage);
  testing::TcpPeer silent(testing::TcpPeer::Mode::Silent);
  // A trusted certificate that names another host.
  httplib::SSLServer misnamed(otherName_.cert.c_str(), otherName_.key.c_str());
  misnamed.Get("/date.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("2024-01-01-00-00-00", "text/plain");
  });
  int misnamedPort = misnamed.bind_to_any_port("127.0.0.1");
  std::thread misnamedThread([&] { misnamed.listen_after_bind(); });
  while (!misnamed.is_running()) std::this_thread::sleep_for(1ms);
  struct Case {
    const char* what;
    std::string url;
    CurlOptions options;
    const char* errorHas;      // empty: any error
    double pollBoundMs = 100;  // far below the 800 ms a waiting poll would take
  };
  CurlOptions systemCa;  // the system's store does not know the self-signed certificate
  CurlOptions wrongName = trusting();
  // Trusts the misnamed server's own certificate, so the host name is the only thing left to
  // object to.
  wrongName.caFile = otherName_.cert;
  CurlOptions quick = trusting();
  // Short limits let the silent peer fail in under a second.
  quick.connectTimeoutS = 0.5;
  quick.totalTimeoutS = 0.8;
  const std::string local = "https://127.0.0.1:";
  // Error texts are matched in part: "imeout" fits both "Timeout" and "timeout". Where the poll
  // bound is left out, the default of 100 ms applies.
  const Case cases[] = {
      {"server down", local + std::to_string(testing::closedPort()) + "/date.php", trusting(), ""},
      // Reading the system's whole certificate store happens on the transfer thread.
      {"certificate not trusted", joinUrl(server_->url(), "/date.php"), systemCa, "certificate",
       30},
      {"certificate for another host", local + std::to_string(misnamedPort) + "/date.php",
       wrongName, "host name"},
      {"not TLS at all", local + std::to_string(garbage.port()) + "/date.php", trusting(), ""},
      {"peer never answers", local + std::to_string(silent.port()) + "/date.php", quick, "imeout"},
      {"reply too large", odd("/big"), trusting(), "larger than 1048576"},
      {"chunked reply too large", odd("/big-chunked"), trusting(), "larger than 1048576"},
      {"redirect to plain http", odd("/to-plain-http"), trusting(), "\"http\""},
      {"plain http address", "http://127.0.0.1:9/date.php", trusting(), "only https"},
      {"no server set", "", trusting(), "offline"},
      {"error status", odd("/missing-page"), trusting(), "HTTP 404"},
  };
  // The checks in this loop are EXPECT, not ASSERT, so a failed case still reaches the stop and
  // join below. Leaving with the thread still joinable would terminate the whole test program.
  for (const Case& c : cases) {
    CurlHttpClient client(c.options);
    Outcome o = fetch(client, c.url);
    EXPECT_FALSE(o.response.ok) << c.what;
    EXPECT_FALSE(o.response.error.empty()) << c.what;
    EXPECT_NE(o.response.error.find(c.errorHas), std::string::npos)
        << c.what << ": " << o.response.error;
    EXPECT_LT(o.maxPollMs, c.pollBoundMs) << c.what << ": a poll waited";
  }
  misnamed.stop();
  misnamedThread.join();
}

// A CA file that is a FIFO would block whoever opens it, for good.
TEST_F(HttpsRoundTrip, ACaFileThatIsNoRegularFileFailsEveryRequestAtOnce) {
  std::string fifo = dir_ + "/ca.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Covers a FIFO, a directory and a path that does not exist. The error has to name the CA file,
  // so a bad setting can be told from a network failure.
  for (const std::string& ca : {fifo, dir_, dir_ + "/missing.pem"}) {
    CurlOptions options;
    options.caFile = ca;
    CurlHttpClient client(options);
    Outcome o = fetch(client, joinUrl(server_->url(), "/date.php"));
    EXPECT_FALSE(o.response.ok) << ca;
    EXPECT_NE(o.response.error.find("CA file"), std::string::npos) << o.response.error;
  }
}

TEST_F(HttpsRoundTrip, ABinaryBodyIsDeliveredAsItCame) {
  CurlHttpClient c(trusting());
  Response r = fetch(c, odd("/junk")).response;
  ASSERT_TRUE(r.ok) << r.error;
  // Uses the same explicit length as the server, so the comparison covers the zero byte and all
  // that follows it.
  EXPECT_EQ(r.body, std::string("\x00\x01\xfe{{\"", 6));
}

TEST_F(HttpsRoundTrip, ConcurrentRequestsAllArriveAndCancelledOnesStaySilent) {
  CurlHttpClient c(trusting());
  int arrived = 0, cancelled = 0;
  for (int i = 0; i < 3; ++i) {
    // Counts a reply only if it succeeded with the right body, so an error cannot pass for an
    // arrival.
    c.get(odd("/slow"), [&](const Response& r) { arrived += r.ok && r.body == "late"; });
  }
  {
    RequestGroup group(c);
    group.get(odd("/slow"), [&](const Response&) { ++cancelled; });
    // Polls once before the group goes away, so the cancel comes after the client has had a turn
    // with the request.
    c.poll();
  }
  RequestId byId = c.get(odd("/slow"), [&](const Response&) { ++cancelled; });
  c.poll();
  c.cancel(byId);
  auto deadline = Clock::now() + 10s;
  while (arrived < 3 && Clock::now() < deadline) {
    c.poll();
    std::this_thread::sleep_for(1ms);
  }
  // The slow handler takes 300 ms, so after 400 ms more a reply to a cancelled request would have
  // come in, and the poll below would deliver it.
  std::this_thread::sleep_for(400ms);
  c.poll();
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(cancelled, 0);
  // Cancelled requests must leave the count as well, not only the three that arrived.
  EXPECT_EQ(c.pending(), 0u);
}

}  // namespace
}  // namespace cs::net
