#pragma once
// The profile record as the garage and the race keep it, and its stored form: compact JSON
// (members in declaration order) written as upper-case hex digits of its UTF-8 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/codec/json_record.h"

namespace cs {

// The garage's profile record (Menu::_Save).
struct GarageSave {
  int32_t Coins = 0;
  int32_t PlayerLevel = 0;
  int32_t Exp = 0;
  int32_t Bitcoins = 0;
  int32_t GarageSlots = 0;
  std::vector<int32_t> BoughtCars;

  static constexpr auto jsonFields =
      std::tuple{codec::jsonField("Coins", &GarageSave::Coins),
                 codec::jsonField("PlayerLevel", &GarageSave::PlayerLevel),
                 codec::jsonField("Exp", &GarageSave::Exp),
                 codec::jsonField("Bitcoins", &GarageSave::Bitcoins),
                 codec::jsonField("GarageSlots", &GarageSave::GarageSlots),
                 codec::jsonField("BoughtCars", &GarageSave::BoughtCars)};
};

// The race's profile record (LevelManager::_Save): no GarageSlots, two members of its own. An
// absent BoughtCars stays absent.
struct RaceSave {
  int32_t Coins = 0;
  int32_t PlayerLevel = 0;
  int32_t Exp = 0;
  int32_t Bitcoins = 0;
  int32_t CurrentCar = 0;
  int32_t CarID = 0;
  std::optional<std::vector<int32_t>> BoughtCars;

  static constexpr auto jsonFields =
      std::tuple{codec::jsonField("Coins", &RaceSave::Coins),
                 codec::jsonField("PlayerLevel", &RaceSave::PlayerLevel),
                 codec::jsonField("Exp", &RaceSave::Exp),
                 codec::jsonField("Bitcoins", &RaceSave::Bitcoins),
                 codec::jsonField("CurrentCar", &RaceSave::CurrentCar),
                 codec::jsonField("CarID", &RaceSave::CarID),
                 codec::jsonField("BoughtCars", &RaceSave::BoughtCars)};
};

// The hex text stored under "SVbytes" for a JSON text, and the JSON text back. Decoding reads
// either letter case; odd length or a non-hex digit gives nullopt.
std::string svBytesOfJson(std::string_view json);
std::optional<std::string> jsonOfSvBytes(std::string_view hex);

// The hex text of a record's JSON.
std::string svBytesOf(const GarageSave& save);
std::string svBytesOf(const RaceSave& save);

// Reads a record's JSON text: present members are set, absent ones are zero, unknown ones are
// ignored. An integral number (5.0) reads as an integer; a member of the wrong type or out of
// 32-bit range reads as zero, with a log line, and the others are read. False (with the reason
// in `error`, the record untouched) only when the text is not a JSON object.
bool readProfileJson(std::string_view json, GarageSave& out, std::string& error);
bool readProfileJson(std::string_view json, RaceSave& out, std::string& error);
// Strictly: any member of the wrong type or out of range is an error too. For a profile that
// would replace the stored one (an account download).
bool readProfileJsonExactly(std::string_view json, GarageSave& out, std::string& error);
// The same from the stored hex text.
bool readSvBytes(std::string_view hex, GarageSave& out, std::string& error);
bool readSvBytes(std::string_view hex, RaceSave& out, std::string& error);

// What the race stores after a run: the stored text with Coins, PlayerLevel and Exp replaced and
// every other member kept in its place. nullopt when the stored text is unreadable.
std::optional<std::string> svBytesWithRaceResults(std::string_view hex, int32_t coins,
                                                  int32_t level, int32_t exp);

}  // namespace cs
