#include "platform/codec/json_record.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace cs::codec {
namespace detail {

bool parseObject(std::string_view text, Json& out, std::string& error) {
  try {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  } catch (...) {
    out = Json();
    error = "not a JSON text";
    return false;
  }
  if (out.is_discarded()) {
    error = "not a JSON text";
    return false;
  }
  if (!out.is_object()) {
    error = "not a JSON object";
    return false;
  }
  return true;
}

std::string dumpCompact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double floatForJson(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
  if (res.ec != std::errc()) return v;
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

bool readInt(const Json& j, int32_t& out, std::string& error) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      error = ": out of 32-bit range";
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      error = ": out of 32-bit range";
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  error = j.is_number() ? ": expected an integer, not a fraction" : ": expected an integer";
  return false;
}

bool readFloat(const Json& j, double& out, std::string& error) {
  if (!j.is_number()) {
    error = ": expected a number";
    return false;
  }
  out = j.get<double>();
  return true;
}

}  // namespace detail

std::optional<std::string> patchJsonInts(
    std::string_view json, std::initializer_list<std::pair<std::string_view, int32_t>> values) {
  try {
    detail::Json doc;
    std::string error;
    if (!detail::parseObject(json, doc, error)) return std::nullopt;
    for (const auto& [name, value] : values) doc[std::string(name)] = value;
    return detail::dumpCompact(doc);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace cs::codec
