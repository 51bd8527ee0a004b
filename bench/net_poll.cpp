// One frame's poll of the HTTP client with three requests always in flight over HTTPS on
// loopback. Frames are spaced by 1 ms of sleep (outside the measurement), so each poll sees what
// a real frame would: handshakes, bytes arriving, replies completing and being delivered.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dev_cert.h"
#include "platform/core/log.h"
#include "platform/net/curl_http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_PollWithThreeInFlight(benchmark::State& state) {
  cs::log::setStderr(false);
  auto dir = std::filesystem::temp_directory_path() / ("cs-bench-net-" + std::to_string(getpid()));
  cs::server::CertFiles cert;
  std::string error;
  if (!cs::server::makeSelfSignedCert(dir.string(), cert, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  httplib::SSLServer peer(cert.cert.c_str(), cert.key.c_str());
  peer.set_tcp_nodelay(true);
  peer.set_keep_alive_max_count(100);  // as the account server keeps connections
  peer.Post("/account/login.php", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a server that takes its time
    res.set_content("1", "text/plain");
  });
  int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { peer.listen_after_bind(); });
  while (!peer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  cs::net::CurlOptions options;
  options.caFile = cert.cert;
  cs::net::CurlHttpClient client(options);
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/account/login.php";
  const cs::net::FormFields fields = {{"Name", "bob"}, {"Pass", "secret1"}};
  long replies = 0, failures = 0;
  std::function<void(const cs::net::Response&)> again;
  again = [&](const cs::net::Response& r) {
    (r.ok ? replies : failures) += 1;
    client.postForm(url, fields, again);  // keep three in flight
  };
  for (int i = 0; i < 3; ++i) client.postForm(url, fields, again);

  double worstUs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    client.poll();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    state.SetIterationTime(us / 1e6);
    worstUs = std::max(worstUs, us);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.counters["replies"] = static_cast<double>(replies);
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["worst_us"] = worstUs;

  client.cancelAll();
  peer.stop();
  serving.join();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PollWithThreeInFlight)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
