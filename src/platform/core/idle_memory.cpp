/*
 * Reads the process's memory figures from the kernel's status text on Linux, and asks glibc to
 * give back freed heap; elsewhere the figures stay zero and releasing does nothing.
 */
#include "platform/core/idle_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cs::idle_memory {

namespace {

long statusField(const char* text, const char* key) {
  // strtol skips the blanks after the key and stops at the unit, so "VmHWM:   5120 kB" gives 5120.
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
  // Reads one byte less than the buffer holds, leaving room for the terminator strstr needs.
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
}

}  // namespace cs::idle_memory
