#include "platform/core/idle_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace cs::idle_memory {

namespace {

#if defined(__linux__)
struct Range {
  unsigned long start = 0;
  unsigned long end = 0;
};

// The read-only file mappings none of whose pages has been copied: dropping their pages loses
// nothing, as every one of them reads back from the file.
std::vector<Range> cleanReadOnlyFileMappings() {
  std::vector<Range> out;
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return out;
  char line[512];
  Range current;
  bool candidate = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long start = 0, end = 0, offset = 0, inode = 0;
    char perms[8] = {};
    char device[32] = {};
    if (std::sscanf(line, "%lx-%lx %7s %lx %31s %lu", &start, &end, perms, &offset, device,
                    &inode) == 6) {
      current = {start, end};
      // No 'w': nothing in this process can write to it without changing its protection first.
      candidate = inode != 0 && perms[0] == 'r' && perms[1] != 'w';
      continue;
    }
    // "Anonymous" counts the mapping's privately copied pages; it comes after the header.
    if (candidate && std::strncmp(line, "Anonymous:", 10) == 0) {
      if (std::strtol(line + 10, nullptr, 10) == 0) out.push_back(current);
      candidate = false;
    }
  }
  std::fclose(f);
  return out;
}
#endif

long statusField(const char* text, const char* key) {
  const char* at = std::strstr(text, key);
  return at ? std::strtol(at + std::strlen(key), nullptr, 10) : 0;
}

}  // namespace

Resident resident() {
  Resident r;
#if defined(__linux__)
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return r;
  std::vector<char> text(8192);
  const size_t n = std::fread(text.data(), 1, text.size() - 1, f);
  std::fclose(f);
  text[n] = '\0';
  r.anonKiB = statusField(text.data(), "RssAnon:");
  r.fileKiB = statusField(text.data(), "RssFile:");
  r.peakKiB = statusField(text.data(), "VmHWM:");
#endif
  return r;
}

void release() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
#if defined(__linux__)
  for (const Range& m : cleanReadOnlyFileMappings()) {
    madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED);
  }
#endif
}

}  // namespace cs::idle_memory
