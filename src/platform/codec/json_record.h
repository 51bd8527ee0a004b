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

struct JsonResult {
  bool ok = false;
  // Why reading failed, naming the member ("BoughtCars[2]: expected an integer").
  std::string error;
  // Top-level members found in the text (null ones count as absent), in declaration order.
  std::vector<std::string_view> present;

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
JsonResult fromJson(std::string_view text, T& record);

// Rewrites the named integer members of a JSON object text, keeping every other member and the
// order of all of them (a name not yet there is appended). nullopt when the text is no object.
std::optional<std::string> patchJsonInts(
    std::string_view json, std::initializer_list<std::pair<std::string_view, int32_t>> values);

namespace detail {

using Json = nlohmann::ordered_json;

// Parses `text` into an object; false with a reason otherwise. Never throws.
bool parseObject(std::string_view text, Json& out, std::string& error);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dumpCompact(const Json& value);
// The double whose shortest text is the float's shortest text, so 0.1f is written "0.1".
double floatForJson(float v);
bool readInt(const Json& j, int32_t& out, std::string& error);
bool readFloat(const Json& j, double& out, std::string& error);

template <class M>
struct JsonCodec;

template <>
struct JsonCodec<int32_t> {
  static Json write(int32_t v) { return v; }
  static bool read(const Json& j, int32_t& out, std::string& error) {
    return readInt(j, out, error);
  }
};

template <>
struct JsonCodec<bool> {
  static Json write(bool v) { return v; }
  static bool read(const Json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
      error = ": expected true or false";
      return false;
    }
    out = j.get<bool>();
    return true;
  }
};

template <>
struct JsonCodec<float> {
  static Json write(float v) { return floatForJson(v); }
  static bool read(const Json& j, float& out, std::string& error) {
    double d = 0;
    if (!readFloat(j, d, error)) return false;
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
  static bool read(const Json& j, double& out, std::string& error) {
    return readFloat(j, out, error);
  }
};

template <>
struct JsonCodec<std::string> {
  static Json write(const std::string& v) { return v; }
  static bool read(const Json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
      error = ": expected a string";
      return false;
    }
    out = j.get_ref<const std::string&>();
    return true;
  }
};

template <class V>
struct JsonCodec<std::vector<V>> {
  static Json write(const std::vector<V>& v) {
    Json arr = Json::array();
    for (const auto& e : v) arr.push_back(JsonCodec<V>::write(e));
    return arr;
  }
  static bool read(const Json& j, std::vector<V>& out, std::string& error) {
    if (!j.is_array()) {
      error = ": expected an array";
      return false;
    }
    std::vector<V> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!JsonCodec<V>::read(j[i], values[i], error)) {
        error = "[" + std::to_string(i) + "]" + error;
        return false;
      }
    }
    out = std::move(values);
    return true;
  }
};

template <class V>
struct JsonCodec<std::optional<V>> {
  static Json write(const std::optional<V>& v) { return v ? JsonCodec<V>::write(*v) : Json(); }
  static bool read(const Json& j, std::optional<V>& out, std::string& error) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    V value{};
    if (!JsonCodec<V>::read(j, value, error)) return false;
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

// `error` gets "Name: reason" for a bad member.
template <JsonRecord T>
bool readRecord(const Json& obj, T& record, std::vector<std::string_view>* present,
                std::string& error) {
  bool ok = true;
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          auto& value = record.*(f.member);
          using M = std::remove_cvref_t<decltype(value)>;
          auto it = obj.find(f.name);
          if (it == obj.end()) {
            value = M{};
            return true;
          }
          if (!JsonCodec<M>::read(*it, value, error)) {
            error = std::string(f.name) + error;
            return false;
          }
          if (present && !it->is_null()) present->push_back(f.name);
          return true;
        };
        ((ok = ok && one(field)), ...);
      },
      T::jsonFields);
  return ok;
}

template <JsonRecord T>
struct JsonCodec<T> {
  static Json write(const T& v) { return writeRecord(v); }
  static bool read(const Json& j, T& out, std::string& error) {
    if (!j.is_object()) {
      error = ": expected an object";
      return false;
    }
    T value{};
    if (!readRecord(j, value, nullptr, error)) {
      error = "." + error;
      return false;
    }
    out = std::move(value);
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
JsonResult fromJson(std::string_view text, T& record) {
  JsonResult result;
  try {
    detail::Json doc;
    if (!detail::parseObject(text, doc, result.error)) return result;
    T value = record;
    result.present.reserve(std::tuple_size_v<std::remove_cvref_t<decltype(T::jsonFields)>>);
    if (!detail::readRecord(doc, value, &result.present, result.error)) {
      result.present.clear();
      return result;
    }
    record = std::move(value);
    result.ok = true;
  } catch (...) {
    result = JsonResult{};
    result.error = "could not read the record";
  }
  return result;
}

}  // namespace cs::codec
