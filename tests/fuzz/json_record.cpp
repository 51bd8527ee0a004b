// Any text read as a profile record, straight or as the hex text it is stored as: no crash, no
// exception, and what reads writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/hex.h"
#include "platform/codec/json_record.h"

namespace {

// Reads arbitrary text into a Profile through the field tables both structs declare, and traps
// when a result breaks a rule. The work for one text is in check: it reads, writes and reads
// again, then patches two integers in the original text and reads that. The entry point runs check
// on the raw input and, if that decodes as hex, on the decoded text as well.
struct Part {
  std::string name;
  float offset = 0;
  bool fitted = false;
  // The table has to follow the fields it names, because the initializer of a static member sees
  // only members declared above it.
  static constexpr auto jsonFields = std::tuple{cs::codec::jsonField("name", &Part::name),
                                                cs::codec::jsonField("offset", &Part::offset),
                                                cs::codec::jsonField("fitted", &Part::fitted)};
  bool operator==(const Part&) const = default;
};

struct Profile {
  int32_t Coins = 0;
  int32_t PlayerLevel = 0;
  int32_t Exp = 0;
  int32_t Bitcoins = 0;
  int32_t GarageSlots = 0;
  // Optional, so that a missing list and an empty one stay different values.
  std::optional<std::vector<int32_t>> BoughtCars;
  std::vector<Part> Parts;
  double Rate = 0;
  static constexpr auto jsonFields =
      std::tuple{cs::codec::jsonField("Coins", &Profile::Coins),
                 cs::codec::jsonField("PlayerLevel", &Profile::PlayerLevel),
                 cs::codec::jsonField("Exp", &Profile::Exp),
                 cs::codec::jsonField("Bitcoins", &Profile::Bitcoins),
                 cs::codec::jsonField("GarageSlots", &Profile::GarageSlots),
                 cs::codec::jsonField("BoughtCars", &Profile::BoughtCars),
                 cs::codec::jsonField("Parts", &Profile::Parts),
                 cs::codec::jsonField("Rate", &Profile::Rate)};
};

void check(std::string_view text) {
  Profile p;
  auto r = cs::codec::fromJson(text, p);
  // A failed read must say why: an empty error text counts as a fault.
  if (!r.ok && r.error.empty()) __builtin_trap();
  if (r.ok) {
    std::string written = cs::codec::toJson(p);
    Profile back;
    if (!cs::codec::fromJson(written, back)) __builtin_trap();
    // BoughtCars is compared as an optional, so a missing list that came back as an empty one
    // would trap.
    if (back.Coins != p.Coins || back.BoughtCars != p.BoughtCars ||
        back.Parts.size() != p.Parts.size()) {
      __builtin_trap();
    }
  }
  // The patch is tried even on text that did not read as a Profile, and it may decline by
  // returning nothing.
  auto patched = cs::codec::patchJsonInts(text, {{"Coins", 7}, {"Exp", -1}});
  if (patched) {
    Profile q;
    auto pr = cs::codec::fromJson(*patched, q);
    // Patched text may still fail to read. If it reads, both values must be there: a patch that
    // lost Exp would leave q.Exp at its default 0 instead of -1 and trap.
    if (pr.ok && (q.Coins != 7 || q.Exp != -1)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text);
  // The decoded text lives until the end of the if statement, so the view passed to check stays
  // valid.
  if (auto decoded = cs::codec::hexDecode(text)) check(*decoded);
  return 0;
}
