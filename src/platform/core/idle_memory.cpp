#include "platform/core/idle_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace cs::idle_memory {

namespace {

#if defined(__linux__)
struct Range {
  unsigned long start = 0;
  unsigned long end = 0;
};

// The program's or a shared library's file: mapped from start-up (or its loading) until the
// program ends or unloads it, which the game does not do while a scene runs, so no other mapping
// takes its place while the pages are dropped. A data file mapped for a while (a font cache, say)
// could be unmapped meanwhile and its range given to a new mapping whose pages the drop would
// lose.
bool programOrLibrary(const char* path, const std::string& program) {
  if (path[0] != '/') return false;
  if (program == path) return true;
  const char* so = std::strstr(path, ".so");
  return so && (so[3] == '\0' || so[3] == '.');
}

std::string programPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The read-only mappings of the program and its libraries none of whose pages has been copied:
// dropping their pages loses nothing, as every one of them reads back from the file.
std::vector<Range> cleanReadOnlyCodeMappings() {
  std::vector<Range> out;
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return out;
  const std::string program = programPath();
  char line[4096 + 128];
  Range current;
  bool candidate = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long start = 0, end = 0, offset = 0, inode = 0;
    char perms[8] = {};
    char device[32] = {};
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %7s %lx %31s %lu %n", &start, &end, perms, &offset, device,
                    &inode, &pathAt) == 6) {
      current = {start, end};
      char* path = line + pathAt;
      path[std::strcspn(path, "\n")] = '\0';
      // No 'w': nothing in this process can write to it without changing its protection first.
      candidate =
          inode != 0 && perms[0] == 'r' && perms[1] != 'w' && programOrLibrary(path, program);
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
  for (const Range& m : cleanReadOnlyCodeMappings()) {
    madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED);
  }
#endif
}

}  // namespace cs::idle_memory
