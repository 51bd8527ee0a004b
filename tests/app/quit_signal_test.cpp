// The OS asks a running windowed game to stop (SIGTERM at logout, SIGINT from a terminal): it
// quits by its own quit path, which commits the save, instead of running on until it is killed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace cs::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int err = -1;  // the child's log
  std::string log;
  // Reads the log until `what` shows or the time is up.
  bool waitFor(const std::string& what, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (log.find(what) != std::string::npos) return true;
      pollfd p{err, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(err, buf, sizeof buf);
      if (n <= 0) break;
      log.append(buf, size_t(n));
    }
    return log.find(what) != std::string::npos;
  }
};

Child startWindowed(const std::string& dir) {
  int err[2];
  if (pipe(err) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    // Without a display the window opens off screen; the game runs the same.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("COUNTERSTEER_LOG", "info", 1);
    // In the sanitizer build: the GL driver keeps allocations the leak checker cannot name once
    // the driver is unloaded (the frontend tests turn it off for the same reason); the address
    // and undefined-behaviour checks stay on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    execl(COUNTERSTEER_BIN, COUNTERSTEER_BIN, "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  c.err = err[0];
  return c;
}

TEST(QuitSignal, AWindowedGameTakesItsQuitPathWhenAskedToStop) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const fs::path dir = fs::temp_directory_path() /
                         ("cs-quit-signal-" + std::to_string(getpid()) + "-" + std::to_string(sig));
    fs::remove_all(dir);
    Child c = startWindowed(dir.string());
    ASSERT_GT(c.pid, 0);
    if (!c.waitFor("Window ", std::chrono::seconds(60))) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
      close(c.err);
      if (c.log.find("cannot open a window") != std::string::npos ||
          c.log.find("without a window") != std::string::npos)
        GTEST_SKIP() << "no window can be opened here: " << c.log;
      FAIL() << "the window never opened: " << c.log;
    }
    kill(c.pid, sig);
    const bool quit = c.waitFor("Quitting", std::chrono::seconds(20));
    int status = 0;
    if (!quit) kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    c.waitFor("Stopped by signal", std::chrono::seconds(1));
    close(c.err);
    EXPECT_TRUE(quit) << c.log;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.log;
    EXPECT_NE(c.log.find("Stopped by signal " + std::to_string(sig)), std::string::npos) << c.log;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace cs::app
