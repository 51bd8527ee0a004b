// The account server under load on loopback: 50 keep-alive clients send a mix of logins,
// profile downloads and uploads and date requests for 30 s; requests per second, latency
// percentiles and the server's peak memory. Then one instance, or three sharing PostgreSQL
// (COUNTERSTEER_BENCH_PG=postgresql://…, set by scripts/bench-server), and the delay a normal
// request sees while 50 slow clients drip their headers.
//
// COUNTERSTEER_BENCH_SERVER picks another server binary (to measure an older build), with
// COUNTERSTEER_BENCH_SERVER_ARGS replacing the options this build's limits need;
// COUNTERSTEER_BENCH_SECONDS and COUNTERSTEER_BENCH_CLIENTS change the run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "dev_cert.h"
#include "platform/core/log.h"
#include "tls_drip.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A variable that is set but empty counts as set, so an empty COUNTERSTEER_BENCH_SERVER_ARGS
// starts the server without the default limit options.
std::string env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : fallback;
}

// One countersteer-server child process.
class Instance {
 public:
  // Forks and execs the server, then reads its stdout through the pipe until the first full line,
  // which must announce the listening port. It returns false when the output ends early, 30 s pass
  // or the line has another form. The child's pid is kept even then, so the destructor still stops
  // and reaps it.
  bool start(const std::vector<std::string>& args, const std::string& logFile) {
    int out[2];
    if (::pipe(out) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      // Stdout is taken by the pipe that carries the port, so only stderr goes to the log.
      int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (log >= 0) ::dup2(log, 2);
      int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      // The pointers borrow the strings in args, which stay alive until execv replaces the
      // process. The list must end in a null pointer, and args[0] must be a path because execv
      // does not search PATH.
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    auto deadline = Clock::now() + std::chrono::seconds(30);
    // The line may arrive in pieces, so they are collected until a newline shows up. Each poll
    // waits at most a second, which keeps the deadline checked while the server is silent.
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) continue;
      char c[256];
      ssize_t n = ::read(out[0], c, sizeof c);
      // Zero means the child's end of the pipe is closed, as when exec failed and the child exited
      // with 127. Whatever was read so far is judged below.
      if (n <= 0) break;
      line.append(c, size_t(n));
    }
    ::close(out[0]);
    size_t colon = line.rfind(':', line.find('\n'));
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return false;
    port_ = std::atoi(line.c_str() + colon + 1);
    return port_ > 0;
  }
  ~Instance() {
    // The guard matters: kill with a pid of -1 would signal every process this user may signal.
    // Waiting after SIGTERM means the server is gone when the destructor returns, so its files can
    // be deleted.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  // Resident memory now, in MiB.
  double rssMiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    // Walks the status file word by word; the number after "VmRSS:" is in kB, so 51200 becomes 50
    // MiB.
    while (in >> key) {
      if (key == "VmRSS:") {
        double kb = 0;
        in >> kb;
        return kb / 1024.0;
      }
    }
    // Reached when the process or the entry is gone. Zero leaves a running maximum as it was.
    return 0;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Owns the scratch directory, the certificate and the running servers. The constructor stops at
// the first failure and sets error, so callers must find error empty before they use instances.
struct Cluster {
  fs::path dir;
  cs::server::CertFiles cert;
  std::vector<std::unique_ptr<Instance>> instances;
  std::string error;

  Cluster(int count, const std::string& db) {
    dir = fs::temp_directory_path() / ("cs-bench-load-" + std::to_string(::getpid()));
    // The name depends only on the process id, so successive clusters in one program reuse the
    // directory and two must not be alive together.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!cs::server::makeSelfSignedCert((dir / "cert").string(), cert, error)) return;
    std::string bin = env("COUNTERSTEER_BENCH_SERVER", COUNTERSTEER_SERVER_BIN);
    std::string extra = env("COUNTERSTEER_BENCH_SERVER_ARGS",
                            "--max-auth-per-minute 1000000 --max-registrations-per-minute 1000000 "
                            "--max-connections-per-address 1000");
    // All instances get the same database and certificate. Port 0 lets the system choose a free
    // port for each, which Instance::start reads back from the output.
    for (int i = 0; i < count; ++i) {
      std::vector<std::string> args = {bin,    "--cert", cert.cert, "--key", cert.key,
                                       "--db", db,       "--port",  "0",     "--auto-confirm"};
      // Options are split at whitespace with no quoting, so a single option value cannot contain a
      // space.
      std::istringstream words(extra);
      for (std::string w; words >> w;) args.push_back(w);
      auto inst = std::make_unique<Instance>();
      if (!inst->start(args, (dir / ("server" + std::to_string(i) + ".log")).string())) {
        error = "the server did not start; see " + (dir / "server0.log").string();
        return;
      }
      instances.push_back(std::move(inst));
    }
  }
  ~Cluster() {
    // The servers must have exited before their directory is removed. After a failure the
    // directory stays, because the error message points to a log in it.
    instances.clear();
    if (error.empty()) fs::remove_all(dir);
  }
};

// Certificate verification is off because the cluster's certificate is self-signed. The long read
// timeout lets a slow answer count as latency instead of a failure.
std::unique_ptr<httplib::SSLClient> client(int port) {
  auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
  c->enable_server_certificate_verification(false);
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);  // as the game's client does
  c->set_connection_timeout(10, 0);
  c->set_read_timeout(120, 0);
  c->set_write_timeout(30, 0);
  return c;
}

double percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Each client thread registers its own account and then sends random requests until stop is set,
// while this thread samples memory. The threads share only the atomic counters and, under the
// merge lock, the latency list.
void mixedLoad(benchmark::State& state, int instances, const std::string& db) {
  cs::log::setStderr(false);
  Cluster cluster(instances, db);
  if (!cluster.error.empty()) {
    state.SkipWithError(cluster.error.c_str());
    return;
  }
  const int clients = std::atoi(env("COUNTERSTEER_BENCH_CLIENTS", "50").c_str());
  const double seconds = std::atof(env("COUNTERSTEER_BENCH_SECONDS", "30").c_str());
  const std::string profile = R"({"Coins":500,"PlayerLevel":1,"Exp":0,"Bitcoins":0})";
  // The random four-letter prefix makes it unlikely that account names clash with those an earlier
  // run left in the same database.
  std::mt19937 rng(static_cast<unsigned>(::getpid()));
  std::string tag;
  for (int i = 0; i < 4; ++i) tag += static_cast<char>('a' + rng() % 26);

  std::mutex merge;
  std::vector<double> latencies;
  std::atomic<long> done{0}, failed{0}, busy{0};
  double peakMiB = 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    auto t0 = Clock::now();
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        // Clients are dealt out in turn: 50 over three instances gives 17, 17 and 16.
        int port = cluster.instances[size_t(i) % cluster.instances.size()]->port();
        auto c = client(port);
        const std::string name = tag + std::to_string(i);
        const std::string pass = "pw" + std::to_string(100000 + i);
        httplib::Params creds{{"Name", name}, {"Pass", pass}};
        auto reg = creds;
        reg.emplace("Json", profile);
        reg.emplace("Mail", name + "@bench.test");
        // The account has to exist before the loop, as the login, download and upload requests use
        // its credentials. This request is not among the recorded latencies.
        c->Post("/account/register.php", reg);
        auto save = creds;
        save.emplace("Json", profile);
        std::vector<double> mine;
        // Seeded with the client's number, so a client draws the same sequence of requests in
        // every run.
        std::mt19937 pick(static_cast<unsigned>(i));
        while (!stop) {
          auto s = Clock::now();
          unsigned op = pick() % 4;
          httplib::Result r = op == 0   ? c->Post("/account/login.php", creds)
                              : op == 1 ? c->Post("/account/LoadData.php", creds)
                              : op == 2 ? c->Post("/account/UserInfo.php", save)
                                        : c->Get("/date.php");
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
          // An empty result is a transport error. A 503 is the server saying it is busy and is
          // counted apart from failures; both kinds still count in done and in the latencies.
          if (!r || (r->status != 200 && r->status != 503)) ++failed;
          if (r && r->status == 503) ++busy;
          ++done;
        }
        // Each thread collects its own latencies and merges them once at the end, so the lock
        // never delays a request.
        std::lock_guard lock(merge);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
      });
    }
    while (Clock::now() - t0 < std::chrono::duration<double>(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // This is the highest figure of any single instance, not the sum over the cluster.
      for (auto& inst : cluster.instances) peakMiB = std::max(peakMiB, inst->rssMiB());
    }
    // A thread notices stop only after its current request, so the elapsed time is taken after the
    // joins and covers those last requests too.
    stop = true;
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(elapsed);
    state.counters["req_per_s"] = static_cast<double>(done) / elapsed;
  }
  state.counters["p50_ms"] = percentile(latencies, 0.50);
  state.counters["p99_ms"] = percentile(latencies, 0.99);
  state.counters["max_ms"] = percentile(latencies, 1.0);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["busy_503"] = static_cast<double>(busy);
  state.counters["peak_rss_MiB"] = peakMiB;
}

void BM_MixedLoadOneInstance(benchmark::State& state) {
  auto dir = fs::temp_directory_path() / ("cs-bench-db-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The Cluster inside mixedLoad has stopped its server by the time this returns, so the database
  // directory can then be deleted.
  mixedLoad(state, 1, (dir / "accounts.db").string());
  fs::remove_all(dir);
}
// One iteration already lasts the whole configured run, so the library must not repeat it to reach
// its own minimum time.
BENCHMARK(BM_MixedLoadOneInstance)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_MixedLoadThreeInstancesPostgres(benchmark::State& state) {
  std::string pg = env("COUNTERSTEER_BENCH_PG", "");
  if (pg.empty()) {
    state.SkipWithError("COUNTERSTEER_BENCH_PG is not set (scripts/bench-server sets it)");
    return;
  }
  mixedLoad(state, 3, pg);
}
BENCHMARK(BM_MixedLoadThreeInstancesPostgres)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// How long /date.php takes while 50 connections hold a header open, each adding a line a second.
void BM_DateWhileFiftyClientsDrip(benchmark::State& state) {
  cs::log::setStderr(false);
  ::signal(SIGPIPE, SIG_IGN);  // a server closing a slow connection must not end the run
  auto dir = fs::temp_directory_path() / ("cs-bench-drip-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Cluster cluster(1, (dir / "accounts.db").string());
  if (!cluster.error.empty()) {
    state.SkipWithError(cluster.error.c_str());
    return;
  }
  int port = cluster.instances[0]->port();
  std::vector<std::unique_ptr<cs::bench::TlsDrip>> drips;
  // All the slow connections are opened, with their headers started, before the first timed
  // request.
  for (int i = 0; i < 50; ++i) {
    drips.push_back(std::make_unique<cs::bench::TlsDrip>(port));
    drips.back()->begin();
  }
  std::vector<double> ms;
  int failed = 0;
  for (auto _ : state) {
    // Rounds start on a fixed one-second schedule. A slow request uses up part of its own second
    // instead of pushing back the later rounds, unless it takes longer than that.
    auto next = Clock::now();
    for (int round = 0; round < 8; ++round) {
      for (auto& d : drips) d->drip();
      // A new client each round makes the figure include the TCP connect and TLS handshake, which
      // an established keep-alive connection would hide.
      auto c = client(port);
      c->set_keep_alive(false);
      c->set_read_timeout(20, 0);
      auto s = Clock::now();
      auto r = c->Get("/date.php");
      double took = std::chrono::duration<double, std::milli>(Clock::now() - s).count();
      ms.push_back(took);
      if (!r || r->status != 200) ++failed;
      state.SetIterationTime(took / 1000.0);
      next += std::chrono::seconds(1);
      std::this_thread::sleep_until(next);
    }
  }
  state.counters["p50_ms"] = percentile(ms, 0.5);
  state.counters["max_ms"] = percentile(ms, 1.0);
  state.counters["failed"] = failed;
  fs::remove_all(dir);
}
BENCHMARK(BM_DateWhileFiftyClientsDrip)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
