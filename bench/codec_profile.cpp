// Reading and writing the profile record as it is stored under "SVbytes".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/codec/hex.h"
#include "platform/codec/json_record.h"

namespace {

// Each jsonFields entry pairs a JSON key with a member pointer, so a new member also needs an
// entry here. encodeSvBytes fills the struct by position, so swapping two of the int members would
// compile and silently change which value goes under which key.
struct Profile {
  int32_t Coins = 0;
  int32_t PlayerLevel = 0;
  int32_t Exp = 0;
  int32_t Bitcoins = 0;
  int32_t GarageSlots = 0;
  std::optional<std::vector<int32_t>> BoughtCars;
  static constexpr auto jsonFields =
      std::tuple{cs::codec::jsonField("Coins", &Profile::Coins),
                 cs::codec::jsonField("PlayerLevel", &Profile::PlayerLevel),
                 cs::codec::jsonField("Exp", &Profile::Exp),
                 cs::codec::jsonField("Bitcoins", &Profile::Bitcoins),
                 cs::codec::jsonField("GarageSlots", &Profile::GarageSlots),
                 cs::codec::jsonField("BoughtCars", &Profile::BoughtCars)};
};

// Holds the same values that encodeSvBytes puts in its Profile, so both directions are timed on
// matching data; change them together.
const std::string kSvBytes = cs::codec::hexEncode(
    R"({"Coins":6000,"PlayerLevel":1,"Exp":0,"Bitcoins":1,"GarageSlots":4,"BoughtCars":[0,3,5]})");

void decodeSvBytes(benchmark::State& state) {
  for (auto _ : state) {
    Profile p;
    // The result is dereferenced below without a test, so kSvBytes must stay valid hex. A new
    // Profile each pass means BoughtCars starts out disengaged every time.
    auto json = cs::codec::hexDecode(kSvBytes);
    auto r = cs::codec::fromJson(*json, p);
    benchmark::DoNotOptimize(r.ok);
    benchmark::DoNotOptimize(p.Coins);
  }
  state.SetLabel(std::to_string(kSvBytes.size()) + " characters");
}

// The two halves of the decode.
void hexOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(cs::codec::hexDecode(kSvBytes));
}

void jsonOnly(benchmark::State& state) {
  // The hex step runs once, ahead of the timed loop, so only the parse is measured.
  auto json = *cs::codec::hexDecode(kSvBytes);
  for (auto _ : state) {
    Profile p;
    benchmark::DoNotOptimize(cs::codec::fromJson(json, p).ok);
  }
}

void encodeSvBytes(benchmark::State& state) {
  Profile p{6000, 1, 0, 1, 4, std::vector<int32_t>{0, 3, 5}};
  for (auto _ : state) benchmark::DoNotOptimize(cs::codec::hexEncode(cs::codec::toJson(p)));
}

void patchRaceRewards(benchmark::State& state) {
  auto json = *cs::codec::hexDecode(kSvBytes);
  for (auto _ : state) {
    // Against the stored record this raises Coins from 6000 to 6400 and Exp from 0 to 90, while
    // PlayerLevel gets the value it already has.
    benchmark::DoNotOptimize(
        cs::codec::patchJsonInts(json, {{"Coins", 6400}, {"PlayerLevel", 1}, {"Exp", 90}}));
  }
}

}  // namespace

// The shared prefix lets one benchmark filter, such as codec/decode, pick the whole decode and its
// two halves together.
BENCHMARK(decodeSvBytes)->Name("codec/decode_svbytes");
BENCHMARK(hexOnly)->Name("codec/decode_svbytes_hex_only");
BENCHMARK(jsonOnly)->Name("codec/decode_svbytes_json_only");
BENCHMARK(encodeSvBytes)->Name("codec/encode_svbytes");
BENCHMARK(patchRaceRewards)->Name("codec/patch_race_rewards");
