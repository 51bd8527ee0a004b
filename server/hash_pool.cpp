/*
 * Runs password work on a fixed set of threads while each caller waits, and holds expiring tags
 * that let a repeated check be skipped. verify() and hash() hand a lambda to run(), which queues a
 * pointer to it and blocks until a work() loop has executed it. One mutex guards the queue, the
 * stop flag and the counter; the cache has a mutex of its own and keeps one tag per id.
 */
#include "hash_pool.h"

#include <sodium.h>

#include <future>

namespace cs::server {

HashPool::HashPool(int threads, int maxQueued) : maxQueued_(maxQueued) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

HashPool::~HashPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, or a worker that has just tested the predicate could fall asleep after
    // the notify and never wake.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void HashPool::work() {
  for (;;) {
    std::function<void()>* job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Empty here means stopping: jobs already queued are run first, so their callers in run()
      // are released.
      if (queue_.empty()) return;
      job = queue_.front();
      queue_.pop_front();
      ++checks_;
    }
    (*job)();
  }
}

void HashPool::run(const std::function<void()>& job) {
  std::promise<void> done;
  std::function<void()> wrapped = [&] {
    job();
    done.set_value();
  };
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || static_cast<int>(queue_.size()) >= maxQueued_) throw ServerBusy();
    // Queueing the address of a local works because run() does not return before the job is done.
    queue_.push_back(&wrapped);
  }
  wake_.notify_one();
  done.get_future().wait();
}

bool HashPool::verify(const std::string& hash, const std::string& password) {
  bool ok = false;
  run([&] { ok = verifyPassword(hash, password); });
  return ok;
}

std::optional<std::string> HashPool::hash(const std::string& password, HashCost cost) {
  std::optional<std::string> out;
  run([&] { out = hashPassword(password, cost); });
  return out;
}

uint64_t HashPool::checksRun() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

VerifiedCache::VerifiedCache(int64_t ttlSeconds, std::size_t maxEntries)
    : ttl_(ttlSeconds), max_(maxEntries) {
  randombytes_buf(key_, sizeof key_);
}

std::string VerifiedCache::tag(int32_t id, const std::string& passHash,
                               const std::string& password) const {
  crypto_generichash_state st;
  crypto_generichash_init(&st, key_, sizeof key_, 32);
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(&id), sizeof id);
  // The extra byte is the terminating NUL, which keeps "ab" with "c" apart from "a" with "bc".
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(passHash.data()),
                            passHash.size() + 1);
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(password.data()),
                            password.size());
  std::string out(32, '\0');
  crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(out.data()), out.size());
  return out;
}

bool VerifiedCache::contains(int32_t id, const std::string& passHash, const std::string& password,
                             int64_t now) {
  std::string t = tag(id, passHash, password);
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  // With a ttl of 600, an entry added at 1000 still counts at 1599 and is dropped at 1600.
  if (it->second.expires <= now) {
    entries_.erase(it);
    return false;
  }
  return sodium_memcmp(it->second.tag.data(), t.data(), t.size()) == 0;
}

void VerifiedCache::add(int32_t id, const std::string& passHash, const std::string& password,
                        int64_t now) {
  std::string t = tag(id, passHash, password);
  std::lock_guard lock(mutex_);
  if (entries_.size() >= max_) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      it = it->second.expires <= now ? entries_.erase(it) : std::next(it);
    }
    // When dropping the expired entries made no room, the whole map goes; the price is a full
    // check for each id again.
    if (entries_.size() >= max_) entries_.clear();
  }
  entries_[id] = {std::move(t), now + ttl_};
}

}  // namespace cs::server
