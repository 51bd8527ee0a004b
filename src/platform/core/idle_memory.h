#pragma once
// Handing back memory the process holds but a running scene does not use: the allocator's free
// pages, and the resident pages of the program's and its libraries' read-only mappings. Most of
// the latter are the software renderer's shader compiler and the libraries' symbol and relocation
// tables, read while the driver starts and a scene loads, and not again until the next one.
// Called once a scene has loaded.

namespace cs::idle_memory {

// Resident memory in KiB, from the system's accounting; zeros where it is not known.
struct Resident {
  long anonKiB = 0;
  long fileKiB = 0;
  long peakKiB = 0;  // the most the process has held at once
};

Resident resident();

// Returns free heap pages to the system and unmaps the resident pages of the program's and its
// shared libraries' read-only mappings that hold no private copy; the kernel maps such a page
// again from its page cache when it is next read. Writable mappings, read-only ones with copied
// pages (relocated data) and other files' mappings are left alone. A no-op where the system
// offers neither.
void release();

}  // namespace cs::idle_memory
