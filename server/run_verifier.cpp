#include "run_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace cs::server {
namespace {

// write may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// "key=value" lines of the program's report.
std::string valueOf(const std::string& report, const std::string& key) {
  std::istringstream in(report);
  std::string line;
  // The key must start the line, and the first match wins. A missing key and an empty value both
  // give an empty string.
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The child's environment: the server's, and unless the server sets its own allocator tuning,
// heap in huge pages where the system gives them on request. A verification touches some
// 40 MB once; in 4 KiB pages that was 7,000 page faults, an eighth of its time.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  bool tuned = false;
  for (char** e = environ; e && *e; ++e) {
    env.emplace_back(*e);
    tuned = tuned || env.back().rfind("GLIBC_TUNABLES=", 0) == 0;
  }
  if (!tuned) env.emplace_back("GLIBC_TUNABLES=glibc.malloc.hugetlb=1");
  return env;
}

}  // namespace

Verdict RunVerifier::verify(std::span<const uint8_t> run) {
  if (!enabled()) return {Verdict::Kind::Failed, 0, "no verifier program is set"};
  char path[] = "/tmp/countersteer-run-XXXXXX";
  // mkstemp fills in the X's with a unique name and creates the file, so parallel submissions
  // never share one.
  int fd = ::mkstemp(path);
  if (fd < 0) return {Verdict::Kind::Failed, 0, std::string("mkstemp: ") + std::strerror(errno)};
  const bool written = writeAll(fd, run.data(), run.size());
  ::close(fd);
  Verdict v{Verdict::Kind::Failed, 0, "the run could not be written"};
  if (written) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return running_ < config_.maxConcurrent; });
    ++running_;
    // The lock is released during the replay; holding it would let only one run at a time,
    // whatever maxConcurrent says.
    lock.unlock();
    v = runProgram(path);
    lock.lock();
    --running_;
    turn_.notify_one();
  }
  ::unlink(path);
  return v;
}

Verdict RunVerifier::runProgram(const std::string& file) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {Verdict::Kind::Failed, 0, "pipe failed"};
  const std::string program = config_.program;
  // Made before the fork: the child may only make async-signal-safe calls.
  const std::vector<std::string> env = childEnvironment();
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {Verdict::Kind::Failed, 0, "fork failed"};
  }
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    ::dup2(out[1], STDOUT_FILENO);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, STDIN_FILENO);
      ::dup2(devnull, STDERR_FILENO);
    }
    if (config_.memoryBytes > 0) {
      rlimit mem{config_.memoryBytes, config_.memoryBytes};
      ::setrlimit(RLIMIT_AS, &mem);
    }
    rlimit cpu{static_cast<rlim_t>(config_.cpuSeconds), static_cast<rlim_t>(config_.cpuSeconds)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    rlimit files{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &files);  // it reads the run and writes nothing
    const char* argv[] = {program.c_str(), "--verify-run", file.c_str(), nullptr};
    ::execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string report;
  const auto deadline = std::chrono::steady_clock::now() + config_.timeout;
  bool timedOut = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char buf[512];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (report.size() < 4096) report.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) return {Verdict::Kind::Failed, 0, "the replay took too long"};
  if (!WIFEXITED(status)) return {Verdict::Kind::Failed, 0, "the replay was stopped by a signal"};
  const int code = WEXITSTATUS(status);
  if (code == 2) return {Verdict::Kind::Unreadable, 0, "the run is malformed"};
  const std::string verdict = valueOf(report, "run");
  char* end = nullptr;
  const std::string scoreText = valueOf(report, "score");
  long score = std::strtol(scoreText.c_str(), &end, 10);
  const bool haveScore = !scoreText.empty() && end && *end == '\0';
  if (code == 0 && verdict == "reproduced" && haveScore) {
    Verdict v{Verdict::Kind::Reproduced, static_cast<int32_t>(score), {}};
    auto number = [&report](const char* key) { return std::atoi(valueOf(report, key).c_str()); };
    v.level = number("level");
    v.map = number("map");
    v.mode = number("mode");
    v.carId = number("car");
    return v;
  }
  if (code == 1 && verdict == "differs")
    return {Verdict::Kind::Differs, haveScore ? static_cast<int32_t>(score) : 0,
            valueOf(report, "reason")};
  return {Verdict::Kind::Failed, 0, "the replay ended with status " + std::to_string(code)};
}

}  // namespace cs::server
