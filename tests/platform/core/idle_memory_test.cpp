// Giving idle memory back: the pages of a library's read-only mapping leave the resident set and
// read back unchanged; a page this process changed is never dropped, whatever its protection
// now, and a data file's mapping (which could be unmapped and its range reused meanwhile) stays.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/idle_memory.h"

namespace cs::idle_memory {
namespace {

namespace fs = std::filesystem;

#if defined(__linux__)

constexpr size_t kPages = 32;

// The resident KiB of the mapping that starts at `start`, from /proc/self/smaps; -1 if none.
long residentKiBOf(const void* start) {
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return -1;
  char line[512];
  bool inside = false;
  long rss = -1;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) {
      inside = from == reinterpret_cast<unsigned long>(start);
      continue;
    }
    if (inside && std::strncmp(line, "Rss:", 4) == 0) {
      rss = std::strtol(line + 4, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return rss;
}

class IdleMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const std::string stem = "cs-idle-" + std::to_string(::getpid());
    library = fs::temp_directory_path() / ("lib" + stem + ".so.1");
    data = fs::temp_directory_path() / (stem + ".cache");
    for (const fs::path& p : {library, data}) {
      std::ofstream out(p, std::ios::binary);
      for (size_t i = 0; i < kPages * page; ++i) out.put(static_cast<char>(i * 7 % 251));
    }
    fd = ::open(library.c_str(), O_RDWR);
    dataFd = ::open(data.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(dataFd, 0);
  }
  void TearDown() override {
    for (auto [at, size] : maps) munmap(at, size);
    if (fd >= 0) ::close(fd);
    if (dataFd >= 0) ::close(dataFd);
    fs::remove(library);
    fs::remove(data);
  }
  unsigned char* map(int prot, int flags, int from = -1) {
    void* at = mmap(nullptr, kPages * page, prot, flags, from < 0 ? fd : from, 0);
    EXPECT_NE(at, MAP_FAILED);
    maps.emplace_back(at, kPages * page);
    return static_cast<unsigned char*>(at);
  }
  static unsigned char fileByte(size_t i) { return static_cast<unsigned char>(i * 7 % 251); }
  long touch(const unsigned char* m) const {
    long sum = 0;
    for (size_t i = 0; i < kPages * page; i += page) sum += m[i];
    return sum;
  }

  size_t page = 4096;
  fs::path library, data;
  int fd = -1, dataFd = -1;
  std::vector<std::pair<void*, size_t>> maps;
};

TEST_F(IdleMemory, ALibrarysReadOnlyMappingLeavesTheResidentSetAndReadsBackTheSame) {
  const unsigned char* m = map(PROT_READ, MAP_PRIVATE);
  const unsigned char* other = map(PROT_READ, MAP_PRIVATE, dataFd);
  const long sum = touch(m);
  EXPECT_EQ(touch(other), sum);
  const long mappedKiB = static_cast<long>(kPages * page / 1024);
  ASSERT_GE(residentKiBOf(m), mappedKiB);
  ASSERT_GE(residentKiBOf(other), mappedKiB);

  release();
  EXPECT_EQ(residentKiBOf(m), 0);
  EXPECT_GE(residentKiBOf(other), mappedKiB) << "a data file's mapping stays";
  EXPECT_EQ(touch(m), sum);
  for (size_t i = 0; i < kPages * page; ++i) ASSERT_EQ(m[i], fileByte(i)) << "byte " << i;

  const Resident r = resident();
  EXPECT_GT(r.anonKiB, 0);
  EXPECT_GT(r.fileKiB, 0);
  EXPECT_GE(r.peakKiB, r.anonKiB + r.fileKiB);
}

// A private copy of a page exists only in this process: dropping it would bring back the file's
// bytes. Relocated library data is exactly this: written, then made read-only.
TEST_F(IdleMemory, PagesThisProcessChangedKeepTheirChanges) {
  struct Case {
    const char* name;
    int flags;
    bool readOnlyAfterWriting;
  };
  const Case cases[] = {
      {"private, still writable", MAP_PRIVATE, false},
      {"private, then read-only", MAP_PRIVATE, true},
      {"shared, then read-only", MAP_SHARED, true},
  };
  std::vector<unsigned char*> written;
  for (const Case& c : cases) {
    unsigned char* m = map(PROT_READ | PROT_WRITE, c.flags);
    m[3 * page + 5] = 0xEE;  // one page of many: the rest of the mapping is the file's
    if (c.readOnlyAfterWriting) {
      ASSERT_EQ(mprotect(m, kPages * page, PROT_READ), 0);
    }
    written.push_back(m);
  }

  release();
  for (size_t k = 0; k < written.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(written[k][3 * page + 5], 0xEE);
    EXPECT_EQ(written[k][3 * page + 6], fileByte(3 * page + 6));
  }
}

#endif

}  // namespace
}  // namespace cs::idle_memory
