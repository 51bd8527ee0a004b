#pragma once
// The profile record as the garage and the race keep it, and its stored form: compact JSON
// (members in declaration order) written as upper-case hex digits of its UTF-8 bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

// The garage's profile record (Menu::_Save).
struct GarageSave {
  int Coins = 0;
  int PlayerLevel = 0;
  int Exp = 0;
  int Bitcoins = 0;
  int GarageSlots = 0;
  std::vector<int> BoughtCars;
};

// The race's profile record (LevelManager::_Save): no GarageSlots, two members of its own.
struct RaceSave {
  int Coins = 0;
  int PlayerLevel = 0;
  int Exp = 0;
  int Bitcoins = 0;
  int CurrentCar = 0;
  int CarID = 0;
  std::vector<int> BoughtCars;
};

std::string toJson(const GarageSave& save);
std::string toJson(const RaceSave& save);

// Reads a record text: present members are set, absent ones stay zero, unknown ones are ignored.
// nullopt when the text is not a JSON object or a member has the wrong type or range.
std::optional<GarageSave> garageSaveFromJson(std::string_view json);
std::optional<RaceSave> raceSaveFromJson(std::string_view json);

// The stored form under "SVbytes" and back. Decoding gives nullopt for odd length or non-hex
// digits; either letter case is read.
std::string toSvBytes(std::string_view json);
std::optional<std::string> fromSvBytes(std::string_view hex);

// Replaces the members Coins, PlayerLevel and Exp of a record text and keeps every other member
// as it was, in its place. nullopt when the text is not a JSON object.
std::optional<std::string> withRaceResults(std::string_view json, int coins, int level, int exp);

}  // namespace cs
