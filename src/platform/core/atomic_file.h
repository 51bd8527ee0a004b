#pragma once
// Small files that must never be left half written: a new content goes to a temporary file
// beside the target, is flushed to the disk, and replaces the target in one rename. A reader
// sees the old file or the new one, never a mix, whenever the process dies.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cs::files {

// Writes `bytes` to `path` atomically (mode 0600). False with the reason on any failure; the
// old file is then untouched.
bool writeAtomically(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);
// Reads a regular file of at most `maxBytes`. A missing file, another kind of file (a FIFO, a
// folder) or a larger one gives nullopt with the reason.
std::optional<std::vector<uint8_t>> readBounded(const std::string& path, size_t maxBytes,
                                                std::string* error = nullptr);
// Moves an unreadable file out of the way under a dated name beside it ("NAME.unreadable-
// YYYYMMDD-HHMMSS", a counter added when that exists) and returns the new path, or "" when
// the move failed.
std::string setAside(const std::string& path);

}  // namespace cs::files
