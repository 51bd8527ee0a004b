// What the account screens and the time check do when the network lets them down: the server
// is down, silent past the time-out, shows a certificate that does not verify, answers garbage
// or answers too much. Nothing in the store changes and no frame waits for the network.

#ifdef COUNTERSTEER_SERVER_BIN

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "device.h"
#include "platform/secure/saved_password.h"
#include "profile/save_record.h"
#include "server_process.h"
#include "test_peers.h"

namespace cs::test {
namespace {

// An HTTPS peer with a trusted certificate that answers every path with one reply.
class OddPeer {
 public:
  OddPeer(const std::string& cert, const std::string& key, std::string reply)
      : server_(cert.c_str(), key.c_str()), reply_(std::move(reply)) {
    server_.set_tcp_nodelay(true);
    auto answer = [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(reply_, "text/plain");
    };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~OddPeer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::SSLServer server_;
  std::string reply_;
  int port_ = 0;
  std::thread thread_;
};

class AccountFailures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ =
        (std::filesystem::temp_directory_path() / ("cs-online-bad-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(ServerProcess::makeCert(dir_ + "/cert", error)) << error;
    ASSERT_TRUE(ServerProcess::makeCert(dir_ + "/other", error)) << error;
    server_ = new ServerProcess;
    ASSERT_TRUE(server_->start(dir_ + "/cert", {"--auto-confirm"}, dir_ + "/server.log", error))
        << error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    std::filesystem::remove_all(dir_);
  }

  static std::string cert() { return dir_ + "/cert/cert.pem"; }

  // A device whose account is bound: the automatic login and the time check run at its start.
  static void bindOffline(Device& d) {
    std::filesystem::create_directories(d.dataDir());
    std::ofstream(d.dataDir() + "/settings.json")
        << R"({"connectTimeoutS": 1, "totalTimeoutS": 1.5})";
    d.start("", "", "");
    store::PreferenceStore& p = d.prefs();
    p.setInt("RegistYes", 1);
    p.setString("NickNameAcc", "drifter");
    p.setInt("AccId", 7);
    ASSERT_TRUE(secure::SavedPassword(p, d.game().online().sealer()).write("Gr1p&slip"));
    p.setString("LastSessionNet", "2024-01-01-00-00-00");
    d.stop();
  }

  static inline std::string dir_;
  static inline ServerProcess* server_ = nullptr;
};

TEST_F(AccountFailures, NothingChangesAndNoFrameWaits) {
  net::testing::TcpPeer silent(net::testing::TcpPeer::Mode::Silent);
  OddPeer garbage(dir_ + "/cert/cert.pem", dir_ + "/cert/key.pem",
                  std::string("\x00\xff<html>{\"id\":", 14));
  OddPeer huge(dir_ + "/cert/cert.pem", dir_ + "/cert/key.pem", std::string(2 << 20, '1'));
  struct Case {
    const char* what;
    std::string url;
    std::string caFile;
  };
  const Case cases[] = {
      {"server down", "https://127.0.0.1:" + std::to_string(net::testing::closedPort()), cert()},
      {"time-out", "https://127.0.0.1:" + std::to_string(silent.port()), cert()},
      {"certificate that does not verify", server_->url(), dir_ + "/other/cert.pem"},
      {"garbage reply", garbage.url(), cert()},
      {"oversized reply", huge.url(), cert()},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string device = dir_ + "/device" + std::to_string(n++);

    // A bound device starts: automatic login, time and version check.
    Device bound(device + "-bound");
    bindOffline(bound);
    bound.start(c.url, c.url, c.caFile);
    bound.frame();  // the garage's own first frame (its level-up reaches the record at once)
    std::string before = bound.dump();
    bound.resetFrameTimes();
    ASSERT_TRUE(bound.settle());
    EXPECT_EQ(bound.dump(), before);
    EXPECT_EQ(bound.field("DBmanager.IsLogIn"), "false");
    EXPECT_LT(bound.longestFrameMs(), 250);
    bound.stop();

    // A new player registers, then tries to log in.
    Device fresh(device + "-fresh");
    std::filesystem::create_directories(fresh.dataDir());
    std::ofstream(fresh.dataDir() + "/settings.json")
        << R"({"connectTimeoutS": 1, "totalTimeoutS": 1.5})";
    fresh.start(c.url, c.url, c.caFile);
    ASSERT_TRUE(fresh.settle());
    fresh.type("DBmanager.LoginText", "newbie");
    fresh.type("DBmanager.PasswordText", "secret12");
    fresh.type("DBmanager.MailText", "n@example.test");
    fresh.press("DBmanager.RegisterButton");
    before = fresh.dump();  // the registration's save-all has run
    fresh.resetFrameTimes();
    ASSERT_TRUE(fresh.settle());
    EXPECT_EQ(fresh.dump(), before);
    EXPECT_TRUE(fresh.visible("DBmanager.ErrorPrefabReg"));
    EXPECT_FALSE(fresh.visible("DBmanager.VerifyPanel"));
    EXPECT_NE(fresh.text("DBmanager.ErrorText"), "");
    EXPECT_LE(fresh.text("DBmanager.ErrorText").size(), 203u);

    fresh.press("DBmanager.ErrorPrefabReg.Close");
    fresh.press("DBmanager.ToLogInButton");
    fresh.type("DBmanager.LoginAccountText", "newbie");
    fresh.type("DBmanager.PasswordAccountText", "secret12");
    fresh.press("DBmanager.LoginButton");
    ASSERT_TRUE(fresh.settle());
    EXPECT_EQ(fresh.dump(), before);
    EXPECT_TRUE(fresh.visible("DBmanager.ErrorPrefabLog"));
    EXPECT_LT(fresh.longestFrameMs(), 250);
  }
}

}  // namespace
}  // namespace cs::test

#endif  // COUNTERSTEER_SERVER_BIN
