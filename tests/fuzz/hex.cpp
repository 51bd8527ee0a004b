// Any text: decoding never misreads, and what decodes re-encodes to the same digits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/codec/hex.h"

// Decodes the input as hex and compares the re-encoded digits, then takes the same bytes the other
// way, through encode and decode. A broken rule traps, which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bytes = cs::codec::hexDecode(text);
  if (bytes) {
    if (bytes->size() * 2 != size) __builtin_trap();
    std::string again = cs::codec::hexEncode(*bytes);
    for (size_t i = 0; i < size; ++i) {
      char c = text[i];
      // The encoder writes upper-case digits, so the input "0a" must come back as "0A".
      char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
      if (again[i] != upper) __builtin_trap();
    }
  }
  // An empty result also compares unequal to text, so a failed decode traps here too.
  if (cs::codec::hexDecode(cs::codec::hexEncode(text)) != text) __builtin_trap();
  return 0;
}
