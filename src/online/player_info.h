#pragma once
// The account record the account server returns for a profile download.

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/codec/json_record.h"

namespace cs {

struct PlayerInfo {
  int32_t id = 0;
  std::string name;
  std::string password;  // sent by the record's format; never used or kept
  std::string json;      // the profile's JSON text, as a string value

  static constexpr auto jsonFields = std::tuple{codec::jsonField("id", &PlayerInfo::id),
                                                codec::jsonField("name", &PlayerInfo::name),
                                                codec::jsonField("password", &PlayerInfo::password),
                                                codec::jsonField("json", &PlayerInfo::json)};
};

}  // namespace cs
