#pragma once
// Pictures of the window: the default framebuffer read back and written as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace cs::frontend {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

// Reads the current framebuffer's colour (after the frame is drawn, before the swap).
Picture readFramebuffer(int width, int height);
// False with the reason when the file cannot be written.
bool writePng(const Picture& p, const std::string& file, std::string* error);
// Reads a PNG (for comparing against reference pictures); false when unreadable.
bool readPng(const std::string& file, Picture& out);

}  // namespace cs::frontend
