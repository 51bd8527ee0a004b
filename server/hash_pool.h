#pragma once
// Argon2id runs only here: a few worker threads (each check takes 64 MiB, so their number bounds
// the server's memory) and a bounded queue. A flood of logins waits its turn in the queue, and
// past its bound is turned away at once, while the date and version paths never wait for it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "password_hash.h"

namespace cs::server {

// The queue is full: the reply is 503 with Retry-After.
struct ServerBusy : std::runtime_error {
  ServerBusy() : std::runtime_error("the password checks are busy") {}
};

class HashPool {
 public:
  HashPool(int threads, int maxQueued);
  ~HashPool();
  HashPool(const HashPool&) = delete;
  HashPool& operator=(const HashPool&) = delete;

  // Each blocks the caller until a worker has run it; throws ServerBusy when the queue is full.
  bool verify(const std::string& hash, const std::string& password);
  std::optional<std::string> hash(const std::string& password, HashCost cost);
  // Argon2id checks run so far (tests see whether a refusal cost one).
  uint64_t checksRun() const;

 private:
  void run(const std::function<void()>& job);
  void work();

  const int maxQueued_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>*> queue_;
  bool stopping_ = false;
  uint64_t checks_ = 0;
  std::vector<std::thread> threads_;
};

// Passwords recently proved right, so the game's login, download and uploads of one session pay
// for one Argon2id check, not one each. Holds keyed BLAKE2b tags under a key made at start and
// never stored: a tag is useless without the process's memory, and a changed hash misses.
class VerifiedCache {
 public:
  explicit VerifiedCache(int64_t ttlSeconds = 600, std::size_t maxEntries = 100000);
  bool contains(int32_t id, const std::string& passHash, const std::string& password, int64_t now);
  void add(int32_t id, const std::string& passHash, const std::string& password, int64_t now);

 private:
  std::string tag(int32_t id, const std::string& passHash, const std::string& password) const;
  struct Entry {
    std::string tag;
    int64_t expires;
  };
  const int64_t ttl_;
  const std::size_t max_;
  unsigned char key_[32];
  std::mutex mutex_;
  std::unordered_map<int32_t, Entry> entries_;
};

}  // namespace cs::server
