#pragma once
// Plain records to and from compact JSON, members in declaration order.
//
// A record lists its members once, in the order they are written:
//
//   struct Save {
//     int32_t Coins = 0;
//     int32_t PlayerLevel = 0;
//     std::optional<std::vector<int32_t>> BoughtCars;
//     static constexpr auto jsonFields = std::tuple{
//         cs::codec::jsonField("Coins", &Save::Coins),
//         cs::codec::jsonField("PlayerLevel", &Save::PlayerLevel),
//         cs::codec::jsonField("BoughtCars", &Save::BoughtCars)};
//   };
//
//   std::string text = cs::codec::toJson(save);   //
//   {"Coins":6000,"PlayerLevel":1,"BoughtCars":[0]} cs::codec::JsonResult r =
//   cs::codec::fromJson(text, save); if (!r) log(r.error); else if (r.has("GarageSlots")) ...
//
// Member types: int32_t, bool, float, double, std::string, std::vector of any of them or of a
// record, a nested record, and std::optional of any of them. An empty optional is left out when
// writing and is what an absent (or null) member reads as.
//
// Reading sets every listed member: the ones in the text to their values, the absent ones to
// zero (0, false, "", empty vector, nullopt). Unknown members are ignored. A text that is not a
// JSON object, a member of the wrong type, or an integer outside 32 bits is an error; the record
// is then left as it was. No exception leaves these functions.
//
// Read leniently (JsonRead::Lenient), only a text that is not a JSON object is an error: an
// integral number such as 5.0 reads as an integer, and a member that still cannot be read keeps
// the value it had in the record before reading; its reason is listed in `skipped`.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace cs::codec {

template <class T, class M>
struct JsonField {
  std::string_view name;
  M T::*member;
};

template <class T, class M>
constexpr JsonField<T, M> jsonField(std::string_view name, M T::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires {
  T::jsonFields;
};

enum class JsonRead { Strict, Lenient };

struct JsonResult {
  bool ok = false;
  // Why reading failed, naming the member ("BoughtCars[2]: expected an integer").
  std::string error;
  // Top-level members found in the text (null ones count as absent), in declaration order.
  std::vector<std::string_view> present;
  // Lenient reading: the members that kept their earlier value, as "Name: reason".
  std::vector<std::string> skipped;

  explicit operator bool() const { return ok; }
  bool has(std::string_view name) const {
    for (auto p : present) {
      if (p == name) return true;
    }
    return false;
  }
};

template <JsonRecord T>
std::string toJson(const T& record);
template <JsonRecord T>
JsonResult fromJson(std::string_view text, T& record, JsonRead mode = JsonRead::Strict);

// Rewrites the named integer members of a JSON object text, keeping every other member and the
// order of all of them (a name not yet there is appended). nullopt when the text is no object.
std::optional<std::string> patchJsonInts(
    std::string_view json, std::initializer_list<std::pair<std::string_view, int32_t>> values);

namespace detail {

using Json = nlohmann::ordered_json;

// Reading walks a flat list of tokens that the library's event parser fills, which is about
// twice as fast as building a document first; writing and patching use ordered_json.
enum class Tok : uint8_t {
  Null,
  Bool,
  Int,
  Uint,
  Float,
  String,
  Key,
  ObjectStart,
  ObjectEnd,
  ArrayStart,
  ArrayEnd,
  End
};

struct Token {
  Tok kind = Tok::Null;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;
  double number = 0;
  uint32_t textBegin = 0, textSize = 0;
};

class Tokens {
 public:
  std::vector<Token> list;
  std::string text;  // the strings and keys, end to end
  size_t pos = 0;
  // Lenient reading (see JsonRead); the reasons of the members skipped go to `skipped`.
  bool lenient = false;
  std::vector<std::string>* skipped = nullptr;

  const Token& peek() const { return list[pos]; }
  // Never moves past the closing End token, which no reader accepts.
  const Token& next() {
    const Token& t = list[pos];
    if (t.kind != Tok::End) ++pos;
    return t;
  }
  std::string_view textOf(const Token& t) const { return {text.data() + t.textBegin, t.textSize}; }
  // Steps over one whole value, however deeply nested.
  void skipValue();
};

// Fills `out` from a JSON object text, closed by an End token. False with a reason ("not
// a JSON text", "not a JSON object") otherwise. Never throws. The list is reused between calls.
bool tokenize(std::string_view text, Tokens& out, std::string& error);
Tokens& scratchTokens();

// Parses `text` into an object; false with a reason otherwise. Never throws.
bool parseObject(std::string_view text, Json& out, std::string& error);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dumpCompact(const Json& value);
// The double whose shortest text is the float's shortest text, so 0.1f is written "0.1".
double floatForJson(float v);
// Readers of one value: on failure `error` gets ": reason", which callers prefix with the path.
bool readInt(Tokens& in, int32_t& out, std::string& error);
bool readNumber(Tokens& in, double& out, std::string& error);
bool readBool(Tokens& in, bool& out, std::string& error);
bool readString(Tokens& in, std::string& out, std::string& error);

template <class M>
struct JsonCodec;

template <>
struct JsonCodec<int32_t> {
  static Json write(int32_t v) { return v; }
  static bool read(Tokens& in, int32_t& out, std::string& error) { return readInt(in, out, error); }
};

template <>
struct JsonCodec<bool> {
  static Json write(bool v) { return v; }
  static bool read(Tokens& in, bool& out, std::string& error) { return readBool(in, out, error); }
};

template <>
struct JsonCodec<float> {
  static Json write(float v) { return floatForJson(v); }
  static bool read(Tokens& in, float& out, std::string& error) {
    double d = 0;
    if (!readNumber(in, d, error)) return false;
    if (d > 3.4028234663852886e38 || d < -3.4028234663852886e38) {
      error = ": out of float range";
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
};

template <>
struct JsonCodec<double> {
  static Json write(double v) { return v; }
  static bool read(Tokens& in, double& out, std::string& error) {
    return readNumber(in, out, error);
  }
};

template <>
struct JsonCodec<std::string> {
  static Json write(const std::string& v) { return v; }
  static bool read(Tokens& in, std::string& out, std::string& error) {
    return readString(in, out, error);
  }
};

template <class V>
struct JsonCodec<std::vector<V>> {
  static Json write(const std::vector<V>& v) {
    Json arr = Json::array();
    for (const auto& e : v) arr.push_back(JsonCodec<V>::write(e));
    return arr;
  }
  static bool read(Tokens& in, std::vector<V>& out, std::string& error) {
    if (in.next().kind != Tok::ArrayStart) {
      error = ": expected an array";
      return false;
    }
    std::vector<V> values;
    while (in.peek().kind != Tok::ArrayEnd) {
      if (!JsonCodec<V>::read(in, values.emplace_back(), error)) {
        std::string where = "[";
        where.append(std::to_string(values.size() - 1)).append("]").append(error);
        error = std::move(where);
        return false;
      }
    }
    in.next();
    out = std::move(values);
    return true;
  }
};

template <class V>
struct JsonCodec<std::optional<V>> {
  static Json write(const std::optional<V>& v) { return v ? JsonCodec<V>::write(*v) : Json(); }
  static bool read(Tokens& in, std::optional<V>& out, std::string& error) {
    if (in.peek().kind == Tok::Null) {
      in.next();
      out.reset();
      return true;
    }
    V value{};
    if (!JsonCodec<V>::read(in, value, error)) return false;
    out = std::move(value);
    return true;
  }
};

template <class M>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

template <JsonRecord T>
Json writeRecord(const T& record) {
  Json obj = Json::object();
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          const auto& value = record.*(f.member);
          using M = std::remove_cvref_t<decltype(value)>;
          if constexpr (IsOptional<M>::value) {
            if (!value) return;
          }
          obj[std::string(f.name)] = JsonCodec<M>::write(value);
        };
        (one(field), ...);
      },
      T::jsonFields);
  return obj;
}

template <JsonRecord T>
constexpr size_t fieldCount() {
  return std::tuple_size_v<std::remove_cvref_t<decltype(T::jsonFields)>>;
}

// Reads an object's members into `record` (the object-start token is already taken). Bits of
// `present` mark the members found with a value other than null. `error` gets "Name: reason".
template <JsonRecord T>
bool readMembers(Tokens& in, T& record, uint64_t& present, std::string& error) {
  static_assert(fieldCount<T>() <= 64, "a record lists at most 64 members");
  uint64_t seen = 0;
  while (in.peek().kind == Tok::Key) {
    std::string_view key = in.textOf(in.next());
    bool known = false, ok = true;
    size_t index = 0;
    std::apply(
        [&](const auto&... field) {
          auto one = [&](const auto& f) {
            if (known || f.name != key) {
              ++index;
              return;
            }
            known = true;
            auto& value = record.*(f.member);
            using M = std::remove_cvref_t<decltype(value)>;
            bool isNull = in.peek().kind == Tok::Null;
            const size_t start = in.pos;
            M before{};
            if (in.lenient) before = value;
            if (!JsonCodec<M>::read(in, value, error)) {
              error = std::string(f.name) + error;
              if (!in.lenient) {
                ok = false;
                return;
              }
              // The member keeps its earlier value and counts as found, so it is not zeroed.
              value = std::move(before);
              in.pos = start;
              in.skipValue();
              if (in.skipped) in.skipped->push_back(std::move(error));
              error.clear();
              seen |= uint64_t{1} << index;
              return;
            }
            seen |= uint64_t{1} << index;
            if (isNull) {
              present &= ~(uint64_t{1} << index);
            } else {
              present |= uint64_t{1} << index;
            }
          };
          (one(field), ...);
        },
        T::jsonFields);
    if (!ok) return false;
    if (!known) in.skipValue();
  }
  in.next();  // the object's end
  // Absent members read as zero.
  size_t index = 0;
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          if (!(seen & (uint64_t{1} << index++))) {
            auto& value = record.*(f.member);
            value = std::remove_cvref_t<decltype(value)>{};
          }
        };
        (one(field), ...);
      },
      T::jsonFields);
  return true;
}

template <JsonRecord T>
struct JsonCodec<T> {
  static Json write(const T& v) { return writeRecord(v); }
  static bool read(Tokens& in, T& out, std::string& error) {
    if (in.next().kind != Tok::ObjectStart) {
      error = ": expected an object";
      return false;
    }
    uint64_t present = 0;
    if (!readMembers(in, out, present, error)) {
      error = "." + error;
      return false;
    }
    return true;
  }
};

}  // namespace detail

template <JsonRecord T>
std::string toJson(const T& record) {
  try {
    return detail::dumpCompact(detail::writeRecord(record));
  } catch (...) {
    return "{}";
  }
}

template <JsonRecord T>
JsonResult fromJson(std::string_view text, T& record, JsonRead mode) {
  JsonResult result;
  try {
    detail::Tokens& in = detail::scratchTokens();
    if (!detail::tokenize(text, in, result.error)) return result;
    in.lenient = mode == JsonRead::Lenient;
    in.skipped = &result.skipped;
    in.next();  // the object's start
    T value = record;
    uint64_t present = 0;
    if (!detail::readMembers(in, value, present, result.error)) return result;
    record = std::move(value);
    result.ok = true;
    size_t index = 0;
    result.present.reserve(static_cast<size_t>(std::popcount(present)));
    std::apply(
        [&](const auto&... field) {
          ((present & (uint64_t{1} << index++) ? result.present.push_back(field.name) : void()),
           ...);
        },
        T::jsonFields);
  } catch (...) {
    result = JsonResult{};
    result.error = "could not read the record";
  }
  return result;
}

}  // namespace cs::codec
