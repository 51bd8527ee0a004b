// Random command sequences through the automation mode, as a careless script or a player mashing
// every button would send them: presses of whatever can be pressed, operations with odd
// arguments, extreme stored values, frames in between. The run must end on its own terms (no
// crash; under the sanitizer build, no report). COUNTERSTEER_SCRIPT_FUZZ_SECONDS bounds the time
// (5 s by default; CI gives the sanitizer build longer), COUNTERSTEER_SCRIPT_FUZZ_SEED repeats a
// run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <streambuf>

#include "app/game.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"

namespace cs::app {
namespace {

// Numbers in script form. Some do not fit an int, such as 4294967296 and 1e30, and some are
// fractions, yet they are sent to integer preferences as well.
const char* const kInts[] = {"0",  "1",          "-1",         "2",           "3",
                             "7",  "100",        "1000000000", "-2147483648", "2147483647",
                             "99", "4294967296", "0.5",        "-0.5",        "1e30"};
// Each text carries its own script quotes, so an empty one or one with a space still forms a
// single word.
const char* const kTexts[] = {"\"\"", "\"x\"", "\"Ёж drift\"", "\"%s%n\"",
                              "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\""};
// Keys whose stored values the game reads back as indices, counts and settings.
const char* const kIntKeys[] = {"MapNum",     "CurrentCar", "CurrentCarID",     "PlayerCars",
                                "0BoughtCar", "1BoughtCar", "0Settings",        "2Settings",
                                "LvlType",    "Sky",        "CaseNum",          "CurrentLevelNum",
                                "Avatar",     "Difficult",  "0CurrentsTunInts0"};

// Makes the next line when the runner asks for it, from what the scene offers at that moment.
class FuzzScript : public std::streambuf {
 public:
  FuzzScript(Game& game, unsigned seed, int lines) : game_(game), rng_(seed), left_(lines) {}
  const std::string& text() const { return text_; }

 protected:
  // Called when the current line is used up. With left_ at 400 it hands out 400 lines and then
  // reports the end. The buffer points into line_, so that string must stay unchanged until the
  // next call; text_ gathers every line for the failure message.
  int_type underflow() override {
    if (left_-- <= 0) return traits_type::eof();
    line_ = nextLine() + "\n";
    text_ += line_;
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    // The list must not be empty: size() - 1 would wrap to a huge index. Callers check first.
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  template <typename T, size_t N>
  T pick(T const (&a)[N]) {
    return a[std::uniform_int_distribution<size_t>(0, N - 1)(rng_)];
  }
  // Gives 0 to n - 1, so n must be at least 1; roll(2) serves as a coin toss.
  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // One time in five a text, one in five a boolean, one in five an object name, otherwise a
  // number. With no names, that share falls through to the numbers.
  std::string arg(const std::vector<std::string>& names) {
    switch (roll(5)) {
      case 0:
        return pick(kTexts);
      case 1:
        return roll(2) ? "true" : "false";
      case 2:
        if (!names.empty()) return pick(names);
        [[fallthrough]];
      default:
        return pick(kInts);
    }
  }

  // Surveys the scene afresh for each line, then rolls 0 to 99 against rising limits. A limit
  // whose list is empty is passed over and the roll goes on to the next that fits: 20 normally
  // presses something, but with nothing pressable it calls an operation. The order of the tests
  // therefore matters as much as the limits.
  std::string nextLine() {
    engine::Scene* scene = game_.engine().scene();
    if (!scene) return "frames 1";
    engine::Registry& r = scene->registry();
    std::vector<std::string> names = r.objectNames(), ops = r.operationNames();
    std::vector<std::string> pressable, sliders, fields, texts;
    for (const std::string& n : names) {
      engine::SceneObject* o = r.object(n);
      if (!o) continue;
      if (auto* w = o->getComponent<engine::Button>(); w && w->canPress()) pressable.push_back(n);
      if (auto* w = o->getComponent<engine::Toggle>(); w && w->canPress()) pressable.push_back(n);
      if (auto* w = o->getComponent<engine::Slider>(); w && w->interactable && w->visible()) {
        sliders.push_back(n);
      }
      if (auto* w = o->getComponent<engine::InputField>(); w && w->interactable && w->visible()) {
        fields.push_back(n);
      }
      // Unlike the controls above, texts are taken whether visible or not.
      if (o->getComponent<engine::Text>()) texts.push_back(n);
    }
    int kind = roll(100);
    if (kind < 34 && !pressable.empty()) return "press " + pick(pressable);
    if (kind < 48 && !ops.empty()) {
      std::string line = "call " + pick(ops);
      // Adds zero to two arguments without regard to what the operation expects.
      for (int n = roll(3); n > 0; --n) line += " " + arg(names);
      return line;
    }
    if (kind < 60) return "frames " + std::to_string(1 + roll(20));
    if (kind < 63) return "seconds " + std::to_string(0.5 + roll(6) * 0.5);
    // The first value is 0, 0.5 or 1. The second runs from -1 to 1 in halves: a roll of 4 gives 4
    // * 0.5 - 1 = 1. The last two are 0 or 1.
    if (kind < 67) {
      return "drive " + std::to_string(roll(3) * 0.5) + " " + std::to_string(roll(5) * 0.5 - 1) +
             " " + std::to_string(roll(2)) + " " + std::to_string(roll(2));
    }
    if (kind < 69) return roll(2) ? "autopilot on" : "autopilot off";
    if (kind < 72 && !sliders.empty()) return "slide " + pick(sliders) + " " + pick(kInts);
    if (kind < 75 && !fields.empty()) return "type " + pick(fields) + " " + pick(kTexts);
    if (kind < 79 && !texts.empty()) return "text " + pick(texts);
    if (kind < 81 && !names.empty()) return "visible " + pick(names);
    if (kind < 88) return std::string("set-pref int ") + pick(kIntKeys) + " " + pick(kInts);
    // Overwrites the saved profile record with plain text, so later reads meet something that is
    // no record.
    if (kind < 89) return std::string("set-pref string SVbytes ") + pick(kTexts);
    if (kind < 90) return std::string("del-pref ") + pick(kIntKeys);
    if (kind < 93) return roll(2) ? "pause" : "resume";
    if (kind < 95) return "dump-prefs";
    if (kind < 96) return "scene";
    return "frames 1";
  }

  Game& game_;
  std::mt19937 rng_;
  int left_;
  std::string line_, text_;
};

// Unset or empty gives 5 seconds. Text that is no number gives 0, which still allows one run
// because the loop below tests the time at its end.
double envSeconds() {
  const char* s = std::getenv("COUNTERSTEER_SCRIPT_FUZZ_SECONDS");
  return s && *s ? std::atof(s) : 5.0;
}

TEST(ScriptFuzz, RandomCommandSequencesEndCleanly) {
  const char* fixed = std::getenv("COUNTERSTEER_SCRIPT_FUZZ_SEED");
  unsigned seed = fixed && *fixed ? unsigned(std::strtoul(fixed, nullptr, 10))
                                  : unsigned(std::random_device{}());
  // Printed before the first run, so the seed is known even if the process dies.
  std::fprintf(stderr, "script fuzz: seed %u\n", seed);
  log::setStderr(false);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(envSeconds()));
  int runs = 0;
  do {
    // New for each run, so no stored value carries over. Declared before the game, which uses it,
    // and so destroyed after it.
    store::MemoryStore store;
    Options options;
    options.headless = true;
    options.dev = true;
    Game game(store, scenes::gameScenes(), options);
    ASSERT_TRUE(game.start());
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    // Each run adds its number to the seed. If run 7 from seed 100 fails, the message names 107,
    // and starting with 107 makes that sequence the first run.
    FuzzScript lines(game, seed + unsigned(runs), 400);
    std::istream script(&lines);
    int status = runner.run(script);
    // Random lines may well be refused or fail, so 1 and 2 are as acceptable as 0.
    EXPECT_TRUE(status == 0 || status == 1 || status == 2)
        << "seed " << seed + unsigned(runs) << ":\n"
        << lines.text();
    ++runs;
  } while (std::chrono::steady_clock::now() < deadline && !HasFailure());
  log::setStderr(true);
  std::fprintf(stderr, "script fuzz: %d runs\n", runs);
}

}  // namespace
}  // namespace cs::app
