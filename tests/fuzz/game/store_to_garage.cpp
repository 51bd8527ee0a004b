// The whole start from a store: random keys of every stored kind with random values, then the
// game's garage start, the selected car put on stage, a race start and its first frames. No
// crash, no sanitizer report, and no allocation over libFuzzer's bound (-malloc_limit_mb).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/store/memory_store.h"
#include "profile/pref_keys.h"
#include "profile/save_record.h"
#include "scenes/scene_catalog.h"

namespace {

using namespace cs;

// Turns one fuzzer input into a filled preference store, then drives a whole game on it through a
// garage start, three tuning operations and a change to scene 1. someKey, someFloat and someText
// choose each entry, fill writes the entries, and call runs operations that the scene has
// registered by name. They all draw from one FuzzedDataProvider, so the order of the draws decides
// what an input means, and moving a draw changes how saved inputs are read.
std::string someKey(FuzzedDataProvider& in) {
  static const std::vector<std::string> plain = {
      "SVbytes", "SV",   "FirstAuth",      "PlayerCars",      "CurrentCar", "CurrentCarID",
      "Fpos",    "Rpos", "CurrentVehicle", "CurrentLevelNum", "CoinsSaves", "LvlType",
      "MapNum",  "Sky",  "TimeSave",       "Difficult",       "Avatar",     "CaseNum",
      "NickName"};
  // Both numbers can be -1, so keys with a negative index are tried too. They are drawn before the
  // switch even for cases that use neither.
  const int n = in.ConsumeIntegralInRange<int>(-1, 9);
  const int id = in.ConsumeIntegralInRange<int>(-1, 12);
  // The range ends at 14 while the cases end at 12, so 13 and 14 both reach default and the fixed
  // names get two of the fifteen values.
  switch (in.ConsumeIntegralInRange<int>(0, 14)) {
    case 0:
      return in.PickValueInArray({keys::boughtCar(n), keys::carOil(n), keys::rpm(n)});
    case 1:
      return keys::currentsTunInts(in.ConsumeIntegralInRange<int>(-1, 9), n);
    case 2:
      return keys::currentWheels(in.ConsumeIntegralInRange<int>(0, 2), n);
    case 3:
      return in.PickValueInArray({keys::boughtSpoiler(n, id), keys::boughtRbump(n, id),
                                  keys::boughtRoof(n, id), keys::boughtSteer(n, id)});
    case 4:
      return in.PickValueInArray({keys::boughtHeadL(n, id), keys::boughtSusp(n, id),
                                  keys::datchik(n, id), keys::boughtBrake(n, id)});
    case 5:
      return in.PickValueInArray(
          {keys::frontFlange(n), keys::rearFlange(n), keys::frontCamber(n), keys::rearCamber(n)});
    case 6:
      return in.PickValueInArray({keys::rightSteer(n), keys::smoothn(n), keys::met(n),
                                  keys::color(n), keys::reflectColor(n)});
    case 7:
      return in.PickValueInArray(
          {keys::colorBurnout(n), keys::rpmLevel(n), keys::engineTorque(n), keys::torqueLevel(n)});
    case 8:
      return in.PickValueInArray({keys::manualThreesold(n), keys::manualLevel(n),
                                  keys::weightLevel(n), keys::currentSuspNum(n)});
    case 9:
      return in.PickValueInArray({keys::boughtVinyl(n, id), keys::boughtFloor(id),
                                  keys::boughtWall(id), keys::garageTun(id)});
    case 10:
      return keys::boughtWheel(in.ConsumeIntegralInRange<int>(0, 2), id);
    case 11:
      return in.PickValueInArray(
          {keys::settings(id), keys::settingsFl(id), keys::settingCam(id), keys::highScore(id)});
    case 12:
      // A free key of at most 24 bytes, which may be empty or hold zero bytes.
      return in.ConsumeRandomLengthString(24);
    default:
      // The upper bound is inclusive, hence the - 1. The list must not be empty, or the unsigned
      // subtraction would wrap.
      return plain[in.ConsumeIntegralInRange<size_t>(0, plain.size() - 1)];
  }
}

float someFloat(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      // NaN and infinity need cases of their own, because the provider's floating-point draws
      // return finite values.
      return std::numeric_limits<float>::quiet_NaN();
    case 1:
      // 1e30 is finite, but its square is beyond the float range, so code that multiplies such
      // values can still reach infinity.
      return in.PickValueInArray({std::numeric_limits<float>::infinity(), -1e30f, 1e30f});
    case 2:
      return in.ConsumeFloatingPointInRange<float>(-10, 200);
    default:
      return in.ConsumeFloatingPoint<float>();
  }
}

std::string someText(FuzzedDataProvider& in) {
  std::string text = in.ConsumeRandomLengthString(96);
  // Half of the texts go in as the hex form the profile is stored in.
  return in.ConsumeBool() ? svBytesOfJson(text) : text;
}

void fill(store::PreferenceStore& store, FuzzedDataProvider& in) {
  const int count = in.ConsumeIntegralInRange<int>(0, 48);
  // Once the input is used up the provider returns the lowest value of each range, so going on
  // would only repeat one entry.
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    std::string key = someKey(in);
    // The kind is drawn apart from the key, so a key meant for a number may hold text, and the
    // reverse.
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        store.setInt(key, in.ConsumeIntegral<int>());
        break;
      case 1:
        store.setFloat(key, someFloat(in));
        break;
      default:
        store.setString(key, someText(in));
        break;
    }
  }
}

// Does nothing when no scene is loaded or no operation has that name. A renamed operation
// therefore drops out of the run without any failure.
void call(engine::Engine& engine, const std::string& name, std::vector<engine::Arg> args = {}) {
  if (!engine.scene()) return;
  if (const engine::Operation* op = engine.scene()->registry().operation(name)) {
    (*op)(engine::Args(std::move(args)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (log::setStderr(false), true);
  (void)quiet;
  // Built once per process and shared by all inputs, while the store and the game are made anew
  // for each one.
  static const scenes::SceneCatalog catalog = scenes::gameScenes();
  FuzzedDataProvider in(data, size);
  store::MemoryStore store;
  fill(store, in);

  // The store is filled before the game starts, so the start meets the fuzzed keys. It is also
  // declared first and so destroyed after the game that was given it.
  app::Game game(store, catalog);
  // A refused start is an accepted outcome and ends this input.
  if (!game.start()) return 0;
  engine::Engine& engine = game.engine();
  engine.runFrame(1.0f / 60.0f);
  call(engine, "Menu.TuningLoad");
  call(engine, "Menu.NextPlayerCar", {1.0});
  call(engine, "Menu.SaveAll", {false});
  // The race reads what the garage left plus the fuzzed keys.
  engine.loadSceneNow(1);
  for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60.0f);
  return 0;
}
