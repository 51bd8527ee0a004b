/*
 * Converts profile records to and from their stored hex text. Writing goes from record to JSON to
 * hex; reading goes back through jsonOfSvBytes and then the lenient readJson, which the garage and
 * race records share. The strict reader takes JSON directly and bypasses that path.
 * svBytesWithRaceResults edits the stored JSON itself instead of writing a record out again.
 */
#include "profile/save_record.h"

#include "platform/codec/hex.h"
#include "platform/core/log.h"

namespace cs {
namespace {

// Leniently: one odd member must not cost the player the rest of the profile. A member that
// cannot be read reads as its default, like an absent one.
template <class Record>
bool readJson(std::string_view json, Record& out, std::string& error) {
  // Parsing fills a fresh record that replaces out only on success, so a failure leaves the
  // caller's data alone and a success carries over no old values.
  Record read{};
  codec::JsonResult r = codec::fromJson(json, read, codec::JsonRead::Lenient);
  if (!r) {
    error = r.error;
    return false;
  }
  for (const std::string& why : r.skipped) {
    log::warn("Profile: the stored member ", why, "; it keeps its default");
  }
  out = std::move(read);
  return true;
}

template <class Record>
bool readHex(std::string_view hex, Record& out, std::string& error) {
  std::optional<std::string> json = jsonOfSvBytes(hex);
  if (!json) {
    error = "not hex text";
    return false;
  }
  return readJson(*json, out, error);
}

}  // namespace

std::string svBytesOfJson(std::string_view json) {
  return codec::hexEncode(json);
}

std::optional<std::string> jsonOfSvBytes(std::string_view hex) {
  return codec::hexDecode(hex);
}

std::string svBytesOf(const GarageSave& save) {
  return svBytesOfJson(codec::toJson(save));
}

std::string svBytesOf(const RaceSave& save) {
  return svBytesOfJson(codec::toJson(save));
}

bool readProfileJson(std::string_view json, GarageSave& out, std::string& error) {
  return readJson(json, out, error);
}

bool readProfileJsonExactly(std::string_view json, GarageSave& out, std::string& error) {
  // Without the Lenient flag a bad member makes the whole read fail instead of being skipped with
  // a warning.
  codec::JsonResult r = codec::fromJson(json, out);
  if (!r) error = r.error;
  return r.ok;
}

bool readProfileJson(std::string_view json, RaceSave& out, std::string& error) {
  return readJson(json, out, error);
}

bool readSvBytes(std::string_view hex, GarageSave& out, std::string& error) {
  return readHex(hex, out, error);
}

bool readSvBytes(std::string_view hex, RaceSave& out, std::string& error) {
  return readHex(hex, out, error);
}

std::optional<std::string> svBytesWithRaceResults(std::string_view hex, int32_t coins,
                                                  int32_t level, int32_t exp) {
  std::optional<std::string> json = jsonOfSvBytes(hex);
  if (!json) return std::nullopt;
  // Only a text the race could read is rewritten.
  RaceSave probe;
  std::string error;
  if (!readJson(*json, probe, error)) return std::nullopt;
  // The text is patched because RaceSave has no GarageSlots: writing the probe back out would drop
  // that member from the garage's profile.
  std::optional<std::string> patched =
      codec::patchJsonInts(*json, {{"Coins", coins}, {"PlayerLevel", level}, {"Exp", exp}});
  if (!patched) return std::nullopt;
  return svBytesOfJson(*patched);
}

}  // namespace cs
