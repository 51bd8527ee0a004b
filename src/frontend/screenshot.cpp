/*
 * Copies the bound framebuffer into a Picture, and moves Pictures to and from PNG files as tightly
 * packed RGBA bytes.
 */
#include "frontend/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace cs::frontend {

Picture readFramebuffer(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  p.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, picture
    // row 0 comes from raw row 2.
    std::memcpy(&p.rgba[static_cast<size_t>(y) * row],
                &raw[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // The window has no transparency: every pixel is opaque in the picture.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

bool writePng(const Picture& p, const std::string& file, std::string* error) {
  if (p.width <= 0 || p.height <= 0) {
    if (error) *error = "empty picture";
    return false;
  }
  // Cleared so that a stale code from an earlier call is not quoted as the reason; if it stays 0,
  // the message names only the file.
  errno = 0;
  if (!stbi_write_png(file.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    if (error)
      *error = "cannot write " + file + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

bool readPng(const std::string& file, Picture& out) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; on failure `out` is left untouched.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace cs::frontend
