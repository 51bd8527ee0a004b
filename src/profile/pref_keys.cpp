/*
 * Works out which garage slot a per-car preference key belongs to and rebuilds that key for
 * another slot. split cuts a key into an optional number, a word and an optional number; slotPlace
 * then checks the word and the numbers present against fixed tables to tell which number is the
 * slot. slotOfCarKey and carKeyForSlot both go through these two steps, so they recognise the same
 * keys. A new kind of per-car key needs its word in the matching table, or its slot is not found.
 */
#include "profile/pref_keys.h"

#include <array>
#include <charconv>
#include <optional>

namespace cs::keys {
namespace {

// Which number of a key names the slot.
enum class SlotAt { Trailing, Leading, LeadingPlus4 };

// A per-car key split into its leading number, its word and its trailing number.
struct Parts {
  // Empty means the key has no digits on that side, which differs from 0: "0BoughtCar" belongs to
  // slot 0.
  std::optional<int> lead;
  // A view into the caller's key, valid only as long as that text.
  std::string_view word;
  std::optional<int> trail;
};

std::optional<int> parseNumber(std::string_view digits) {
  // Nine digits at most keep the value within int, since 999999999 is below 2147483647; a longer
  // run is refused whole.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
  return v;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<Parts> split(std::string_view key) {
  size_t a = 0;
  while (a < key.size() && isDigit(key[a])) ++a;
  size_t b = key.size();
  while (b > a && isDigit(key[b - 1])) --b;
  if (b == a) return std::nullopt;
  Parts parts;
  parts.word = key.substr(a, b - a);
  // The table words hold no digits, so a digit left in the middle means another kind of key:
  // "SVbytesUnreadable-20261224-125500" stops here.
  for (char c : parts.word) {
    if (isDigit(c)) return std::nullopt;
  }
  if (a > 0) {
    parts.lead = parseNumber(key.substr(0, a));
    // An unreadable number rejects the key; going on with lead empty would make
    // "1234567890_Color3" pass for "_Color3".
    if (!parts.lead) return std::nullopt;
  }
  if (b < key.size()) {
    parts.trail = parseNumber(key.substr(b));
    if (!parts.trail) return std::nullopt;
  }
  return parts;
}

// Word followed by N.
constexpr std::array kWordThenSlot = {std::string_view("CarOil"),
                                      std::string_view("_FrontCamber"),
                                      std::string_view("_RearCamber"),
                                      std::string_view("Smoothn"),
                                      std::string_view("Met"),
                                      std::string_view("_Color"),
                                      std::string_view("_ReflectColor"),
                                      std::string_view("_ColorBurnout"),
                                      std::string_view("_RPM"),
                                      std::string_view("_RPMlevel"),
                                      std::string_view("_enginetorque"),
                                      std::string_view("_torquelevel"),
                                      std::string_view("_manualthreesold"),
                                      std::string_view("_ManualLevel"),
                                      std::string_view("_WeightLevel"),
                                      std::string_view("_CurrentSuspNum")};
// A number (tuning slot, front/rear), a word, then N.
constexpr std::array kNumberWordSlot = {std::string_view("CurrentsTunInts"),
                                        std::string_view("CurrentWheels")};
// N, a word, then an option identifier.
constexpr std::array kSlotWordId = {
    std::string_view("_BoughtSpoiler"), std::string_view("_BoughtRbump"),
    std::string_view("_BoughtRoof"),    std::string_view("_BoughtSteer"),
    std::string_view("_BoughtHeadL"),   std::string_view("_BoughtSusp"),
    std::string_view("Datchik"),        std::string_view("_BoughtVinyl")};
// N and a word.
constexpr std::array kSlotWord = {std::string_view("RightSteer"), std::string_view("BoughtCar")};

template <size_t K>
bool among(const std::array<std::string_view, K>& words, std::string_view w) {
  for (auto x : words) {
    if (x == w) return true;
  }
  return false;
}

// The numbers present count as much as the word: "_CurrentSuspNum3" gives slot 3, while
// "1_CurrentSuspNum" has its number in front, matches no row and so belongs to no slot.
std::optional<SlotAt> slotPlace(const Parts& p) {
  if (!p.lead && p.trail && among(kWordThenSlot, p.word)) return SlotAt::Trailing;
  if (p.lead && p.trail && among(kNumberWordSlot, p.word)) return SlotAt::Trailing;
  if (p.lead && p.trail && among(kSlotWordId, p.word)) return SlotAt::Leading;
  if (p.lead && !p.trail && among(kSlotWord, p.word)) return SlotAt::Leading;
  // One word serves two kinds of key, told apart by the first number: "2Tuning7" is slot 7,
  // "5Tuning7" is slot 1 with id 7, and 0 or 3 in front fits neither.
  if (p.lead && p.trail && p.word == "Tuning") {
    if (*p.lead == 1 || *p.lead == 2) return SlotAt::Trailing;  // flanges
    if (*p.lead >= 4) return SlotAt::LeadingPlus4;              // brake sets bought
  }
  return std::nullopt;
}

}  // namespace

int slotOfCarKey(std::string_view key) {
  auto parts = split(key);
  if (!parts) return -1;
  auto place = slotPlace(*parts);
  if (!place) return -1;
  switch (*place) {
    case SlotAt::Trailing:
      return *parts->trail;
    case SlotAt::Leading:
      return *parts->lead;
    case SlotAt::LeadingPlus4:
      return *parts->lead - 4;
  }
  return -1;
}

// newSlot has to be 0 or more, because a minus sign is not read back as part of a number. Moving
// "6Tuning3" to slot 1 writes 1 + 4 and keeps the 3, giving "5Tuning3".
std::string carKeyForSlot(std::string_view key, int newSlot) {
  auto parts = split(key);
  if (!parts) return std::string(key);
  auto place = slotPlace(*parts);
  if (!place) return std::string(key);
  std::string out;
  switch (*place) {
    case SlotAt::Trailing:
      if (parts->lead) out += std::to_string(*parts->lead);
      out += parts->word;
      out += std::to_string(newSlot);
      break;
    case SlotAt::Leading:
    case SlotAt::LeadingPlus4:
      out += std::to_string(*place == SlotAt::Leading ? newSlot : newSlot + 4);
      out += parts->word;
      if (parts->trail) out += std::to_string(*parts->trail);
      break;
  }
  return out;
}

}  // namespace cs::keys
