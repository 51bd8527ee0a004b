// Any stored text read as a colour: no crash, no read out of bounds, and a decoded colour
// survives writing and reading again bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/color_entry.h"
#include "platform/store/memory_store.h"

namespace {

bool sameBits(const cs::Color& a, const cs::Color& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (cs::log::setStderr(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto color = cs::store::decodeColor(text);
  cs::store::MemoryStore store;
  store.setString("_Color0", text);
  cs::Color read = cs::store::getColor(store, "_Color0", cs::Color::white());
  if (color) {
    if (!sameBits(read, *color)) __builtin_trap();
    auto again = cs::store::decodeColor(cs::store::encodeColor(*color));
    if (!again || !sameBits(*again, *color)) __builtin_trap();
  } else if (!sameBits(read, cs::Color::clear())) {
    __builtin_trap();
  }
  return 0;
}
