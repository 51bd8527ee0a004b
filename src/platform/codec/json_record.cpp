/*
 * Supplies the non-template half of the JSON record code: one path for reading, another for
 * writing and patching. For reading, tokenize runs the event parser over the text and flattens it
 * into a Tokens list, which the read functions then consume one token at a time through a shared
 * position. Patching builds a whole document with parseObject, changes it and turns it back into
 * text with dumpCompact. Failures come back as false with a reason, or as nullopt from
 * patchJsonInts.
 */
#include "platform/codec/json_record.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace cs::codec {
namespace detail {

bool parseObject(std::string_view text, Json& out, std::string& error) {
  try {
    // With exceptions off, malformed text yields a discarded value, tested below; the catch is
    // left for other failures such as running out of memory.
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
  // to_chars writes the shortest digits that identify the float but no terminator, hence the byte
  // held back for strtod. Widening 0.1f directly would give 0.10000000149011612; going through the
  // text "0.1" gives 0.1.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
  if (res.ec != std::errc()) return v;
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// The parser delivers non-negative integers as Uint, negative ones as Int, and integers too large
// for 64 bits as Float, so each kind needs its own range check. 3000000000 arrives as Uint and is
// refused before the cast could change its value.
bool readInt(Tokens& in, int32_t& out, std::string& error) {
  const Token& t = in.next();
  if (t.kind == Tok::Uint) {
    if (t.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      error = ": out of 32-bit range";
      return false;
    }
    out = static_cast<int32_t>(t.unsignedInteger);
    return true;
  }
  if (t.kind == Tok::Int) {
    if (t.integer < std::numeric_limits<int32_t>::min() ||
        t.integer > std::numeric_limits<int32_t>::max()) {
      error = ": out of 32-bit range";
      return false;
    }
    out = static_cast<int32_t>(t.integer);
    return true;
  }
  // Leniently, 5.0 is the integer 5; a fraction or a number beyond 32 bits is not.
  if (in.lenient && t.kind == Tok::Float && std::isfinite(t.number) &&
      std::trunc(t.number) == t.number && t.number >= std::numeric_limits<int32_t>::min() &&
      t.number <= std::numeric_limits<int32_t>::max()) {
    out = static_cast<int32_t>(t.number);
    return true;
  }
  // Only picks the message: 1e10 is whole but too large, so it reports the range, while 2.5, or
  // 5.0 in strict mode, reports a fraction.
  const bool whole =
      t.kind == Tok::Float && std::isfinite(t.number) && std::trunc(t.number) == t.number;
  if (whole && (t.number < std::numeric_limits<int32_t>::min() ||
                t.number > std::numeric_limits<int32_t>::max()))
    error = ": out of 32-bit range";
  else
    error =
        t.kind == Tok::Float ? ": expected an integer, not a fraction" : ": expected an integer";
  return false;
}

bool readNumber(Tokens& in, double& out, std::string& error) {
  // The token is consumed even when its kind is wrong, so a caller that wants to carry on must
  // restore the position first, as readMembers does before skipValue.
  const Token& t = in.next();
  switch (t.kind) {
    case Tok::Int:
      out = static_cast<double>(t.integer);
      return true;
    case Tok::Uint:
      out = static_cast<double>(t.unsignedInteger);
      return true;
    case Tok::Float:
      out = t.number;
      return true;
    default:
      error = ": expected a number";
      return false;
  }
}

bool readBool(Tokens& in, bool& out, std::string& error) {
  const Token& t = in.next();
  if (t.kind != Tok::Bool) {
    error = ": expected true or false";
    return false;
  }
  out = t.boolean;
  return true;
}

bool readString(Tokens& in, std::string& out, std::string& error) {
  const Token& t = in.next();
  if (t.kind != Tok::String) {
    error = ": expected a string";
    return false;
  }
  // Copies the characters, because textOf only views the shared buffer that the next tokenize call
  // clears.
  out.assign(in.textOf(t));
  return true;
}

// Must start at a value, not at its key. A scalar leaves depth at 0 and ends after one token; for
// [1,[2]] depth runs 1, 1, 2, 2, 1, 0.
void Tokens::skipValue() {
  int depth = 0;
  do {
    switch (next().kind) {
      case Tok::ObjectStart:
      case Tok::ArrayStart:
        ++depth;
        break;
      case Tok::ObjectEnd:
      case Tok::ArrayEnd:
        --depth;
        break;
      case Tok::End:
        return;
      default:
        break;
    }
  } while (depth > 0);
}

namespace {

// Turns the parser's events into tokens.
struct TokenSink {
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  Tokens& out;

  Token& add(Tok kind) {
    Token& t = out.list.emplace_back();
    t.kind = kind;
    return t;
  }
  bool addText(Tok kind, const string_t& s) {
    Token& t = add(kind);
    // Offsets are stored because appending may move the buffer. For {"a":"xy"} the text becomes
    // "axy", with the key at 0, size 1, and the string at 1, size 2.
    t.textBegin = static_cast<uint32_t>(out.text.size());
    t.textSize = static_cast<uint32_t>(s.size());
    out.text += s;
    return true;
  }

  bool null() { return add(Tok::Null), true; }
  bool boolean(bool v) { return add(Tok::Bool).boolean = v, true; }
  bool number_integer(number_integer_t v) { return add(Tok::Int).integer = v, true; }
  bool number_unsigned(number_unsigned_t v) { return add(Tok::Uint).unsignedInteger = v, true; }
  bool number_float(number_float_t v, const string_t&) { return add(Tok::Float).number = v, true; }
  bool string(string_t& s) { return addText(Tok::String, s); }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return add(Tok::ObjectStart), true; }
  bool key(string_t& s) { return addText(Tok::Key, s); }
  bool end_object() { return add(Tok::ObjectEnd), true; }
  bool start_array(std::size_t) { return add(Tok::ArrayStart), true; }
  bool end_array() { return add(Tok::ArrayEnd), true; }
  // Returning false ends the parse and makes sax_parse return false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }
};

}  // namespace

bool tokenize(std::string_view text, Tokens& out, std::string& error) {
  // Clearing also drops the previous call's mode and its pointer to a skipped list, so a caller
  // sets both after tokenizing, as fromJson does.
  out.list.clear();
  out.text.clear();
  out.pos = 0;
  out.lenient = false;
  out.skipped = nullptr;
  bool parsed = false;
  try {
    TokenSink sink{out};
    parsed = Json::sax_parse(text.begin(), text.end(), &sink);
  } catch (...) {
    parsed = false;
  }
  // Keys and strings are addressed with 32-bit offsets.
  if (!parsed || out.text.size() > std::numeric_limits<uint32_t>::max()) {
    error = "not a JSON text";
    return false;
  }
  // The End token stops next() from running off the list.
  out.list.emplace_back().kind = Tok::End;
  if (out.list.front().kind != Tok::ObjectStart) {
    error = "not a JSON object";
    return false;
  }
  return true;
}

Tokens& scratchTokens() {
  // One instance per thread avoids locking and keeps its capacity between calls; a second read on
  // the same thread overwrites the tokens of the first.
  thread_local Tokens tokens;
  return tokens;
}

}  // namespace detail

std::optional<std::string> patchJsonInts(
    std::string_view json, std::initializer_list<std::pair<std::string_view, int32_t>> values) {
  try {
    detail::Json doc;
    std::string error;
    if (!detail::parseObject(json, doc, error)) return std::nullopt;
    // Assigning to an existing name keeps its place: {"a":1,"b":2} patched with b=5 and c=7
    // becomes {"a":1,"b":5,"c":7}.
    for (const auto& [name, value] : values) doc[std::string(name)] = value;
    return detail::dumpCompact(doc);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace cs::codec
