#include "app/quit_signal.h"

#include <csignal>

namespace cs::app {

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int sig) {
  signalled = sig;
}
}  // namespace

void installQuitSignals() {
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocked read of the script returns, so the loop gets to see the flag.
  sa.sa_flags = 0;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool quitSignalled() {
  return signalled != 0;
}

int quitSignalNumber() {
  return static_cast<int>(signalled);
}

void resetQuitSignal() {
  signalled = 0;
}

}  // namespace cs::app
