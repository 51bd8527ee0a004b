#pragma once
// Checks a submitted run by driving it again with the game's own headless simulation: the game
// program is started as `PROGRAM --verify-run FILE` on a private copy of the run, under a
// memory, processor-time and wall-clock bound, and its verdict is read back. Only a run it
// reproduces exactly counts.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

namespace cs::server {

struct VerifierConfig {
  std::string program;  // the game program; empty: runs cannot be verified
  std::chrono::milliseconds timeout{10000};
  uint64_t memoryBytes = 1ull << 30;  // address space; 0: unbounded (sanitizer builds)
  int cpuSeconds = 10;
  int maxConcurrent = 2;  // verifications at once; more wait for a turn
};

struct Verdict {
  enum class Kind { Reproduced, Differs, Unreadable, Failed } kind = Kind::Failed;
  int32_t score = 0;                            // what the replay scored (Reproduced, Differs)
  std::string detail;                           // why, for the log
  int level = 0, map = 0, mode = 0, carId = 0;  // the run's course, mode and car (Reproduced)
};

class RunVerifier {
 public:
  explicit RunVerifier(VerifierConfig config) : config_(std::move(config)) {}
  bool enabled() const { return !config_.program.empty(); }
  Verdict verify(std::span<const uint8_t> run);

 private:
  Verdict runProgram(const std::string& file);
  VerifierConfig config_;
  std::mutex mutex_;
  std::condition_variable turn_;
  int running_ = 0;
};

}  // namespace cs::server
