#pragma once
// Standard Base64 ("+" and "/", padded with "=", no line breaks), as colour entries are stored.

#include <optional>
#include <string>
#include <string_view>

namespace cs::codec {

std::string base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of four, only the alphabet is allowed, and "=" only as
// one or two final characters. Anything else (spaces and line breaks included) gives nullopt.
// Unused low bits of the last digit are ignored, as common decoders do.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace cs::codec
