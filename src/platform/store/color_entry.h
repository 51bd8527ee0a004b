#pragma once
// Colours in the preference store: a string entry holding the Base64 text of 17 bytes, the type
// code 0 (an array of floats) and red, green, blue, alpha as little-endian 32-bit floats.
// Opaque white is "AAAAgD8AAIA/AACAPwAAgD8=".

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/store/preference_store.h"

namespace cs::store {

std::string encodeColor(Color c);
// The first four floats of an entry's text; nullopt when it is not Base64, the byte count is not
// 1 + 4n, the type code is not 0, or fewer than four floats follow. Further floats are ignored.
std::optional<Color> decodeColor(std::string_view text);

// Plain read: an absent key gives (0, 0, 0, 0); so does a malformed entry, with an error logged.
Color getColor(const PreferenceStore& store, std::string_view key);
// An absent key gives `def`; otherwise the plain read (a malformed entry still gives zeros).
Color getColor(const PreferenceStore& store, std::string_view key, Color def);
// Replaces the whole entry.
void setColor(PreferenceStore& store, std::string_view key, Color c);

}  // namespace cs::store
