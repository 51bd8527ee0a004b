// The operator renews the server's certificate: SIGHUP makes the running server serve the new one
// to the game, with no restart and no lost account.

#ifdef COUNTERSTEER_SERVER_BIN

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/curl_http_client.h"
#include "server_process.h"

namespace cs::test {
namespace {

using namespace std::chrono_literals;

// Runs a real server process, swaps its certificate files while it is up and checks over HTTPS
// which one it presents. Trust is the probe: fetch builds a new client around one CA file, so a
// request that relies on the renewed certificate succeeds only once the server presents it. The
// order matters: the fetch must fail first, or the later success would not show that the signal
// changed anything.
net::Response fetch(const std::string& ca, const std::string& url) {
  net::CurlOptions o;
  o.caFile = ca;
  net::CurlHttpClient client(o);
  net::Response out;
  bool done = false;
  client.get(url, [&](const net::Response& r) {
    out = r;
    done = true;
  });
  auto until = std::chrono::steady_clock::now() + 10s;
  while (!done && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  return out;
}

TEST(ServerReload, SighupServesTheRenewedCertificate) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("cs-reload-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(ServerProcess::makeCert((dir / "live").string(), error)) << error;
  ASSERT_TRUE(ServerProcess::makeCert((dir / "renewed").string(), error)) << error;
  ServerProcess server;
  ASSERT_TRUE(server.start((dir / "live").string(), {"--auto-confirm"},
                           (dir / "server.log").string(), error))
      << error;
  const std::string url = server.url() + "/version.php";
  const std::string renewedCa = (dir / "renewed" / "cert.pem").string();
  EXPECT_FALSE(fetch(renewedCa, url).ok) << "the renewed certificate is not served yet";

  // Certificate and key belong together, so both are replaced, in the directory the server was
  // started with.
  for (const char* f : {"cert.pem", "key.pem"}) {
    fs::copy_file(dir / "renewed" / f, dir / "live" / f, fs::copy_options::overwrite_existing);
  }
  server.signal(SIGHUP);
  net::Response r;
  // The signal is handled at some later moment, so the test retries up to 50 times, 100 ms apart,
  // and stops at the first success.
  for (int i = 0; i < 50 && !r.ok; ++i) {
    std::this_thread::sleep_for(100ms);
    r = fetch(renewedCa, url);
  }
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "1");
  EXPECT_EQ(server.command("confirm nobody"), "no account named nobody") << "still running";
  server.stop();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cs::test

#endif  // COUNTERSTEER_SERVER_BIN
