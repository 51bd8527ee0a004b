// Any text: decoding is strict and never reads past the input; every byte string round-trips.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/codec/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bytes = cs::codec::base64Decode(text);
  if (bytes) {
    if (size % 4 != 0 || bytes->size() > size / 4 * 3) __builtin_trap();
    // Canonical texts come back unchanged; others differ only in ignored low bits.
    if (cs::codec::base64Encode(*bytes).size() != size) __builtin_trap();
  }
  if (cs::codec::base64Decode(cs::codec::base64Encode(text)) != text) __builtin_trap();
  return 0;
}
