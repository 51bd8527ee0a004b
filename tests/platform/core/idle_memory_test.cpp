// Giving idle memory back: heap freed between blocks still in use leaves the resident set, which
// the allocator's own trimming (only ever at the heap's top) does not do.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/idle_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CS_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CS_TEST_ASAN 1
#endif

namespace cs::idle_memory {
namespace {

TEST(IdleMemory, ResidentReadsTheProcesssOwnFigures) {
  const Resident r = resident();
#if defined(__linux__)
  EXPECT_GT(r.anonKiB, 0);
  EXPECT_GT(r.fileKiB, 0);
  EXPECT_GE(r.peakKiB, r.anonKiB + r.fileKiB);
#else
  EXPECT_EQ(r.peakKiB, 0);
#endif
}

#if defined(__GLIBC__) && !defined(CS_TEST_ASAN)
// A loading's leftovers: many small blocks, each below the size the allocator maps on its own,
// freed while one block allocated after them stays, so the freed space is not the heap's top.
TEST(IdleMemory, FreedHeapBelowABlockStillInUseGoesBack) {
  constexpr size_t kBlock = 4096;
  constexpr size_t kBlocks = 12 * 1024;  // 48 MiB
  std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
  for (auto& b : blocks) {
    b.reset(new char[kBlock]);
    std::memset(b.get(), 1, kBlock);
  }
  auto pin = std::make_unique<char[]>(kBlock);
  const long full = resident().anonKiB;
  blocks.clear();
  const long freed = resident().anonKiB;
  ASSERT_GT(freed, full - 16 * 1024) << "the allocator kept the freed blocks' pages itself";

  release();
  const long released = resident().anonKiB;
  EXPECT_LT(released, freed - 32 * 1024) << "KiB: with blocks " << full << ", freed " << freed;
  pin[0] = 2;
  EXPECT_EQ(pin[0], 2);
}
#endif

}  // namespace
}  // namespace cs::idle_memory
