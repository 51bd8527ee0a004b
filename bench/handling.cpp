// The handling report: for each catalog car and entry speed, a keyboard player (150 ms
// reaction, whole keys) kicks the car into the longest bend of four courses with the
// handbrake and holds the drift. Prints how long the drift was held at 20-50 degrees, the
// widest angle, whether the car spun and the widest snap the other way after it; then the
// same for linking two bends, a pad player with and without the assist (with the one drift the
// HUD counts through the longest bend and the next), a slide held at fixed triggers, and the AI
// driver.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/scenes/drift_course.h"
#include "../tests/scenes/held_slide.h"
#include "platform/core/log.h"

namespace {

using namespace cs;
using testing::DriftCase;

// The courses with the longest bends of each scene's kind: the container maze and the dockside
// sweepers, the canyon esses and the quarry hairpins.
constexpr int kCourses[] = {0, 2, 4, 7};

void report(bool link) {
  const auto& cars = scenes::content::gameCatalog().cars;
  std::printf("%s\n", link ? "linked bends (handbrake entry, keyboard, assist on)"
                           : "longest bend (handbrake entry, keyboard, assist on)");
  std::printf("%-14s %6s %6s %8s %8s %6s %6s %8s %6s %6s\n", "car", "course", "km/h", "held s",
              "max deg", "spun", "links", "off m", "snap", "up");
  for (int car = 0; car < static_cast<int>(cars.size()); ++car) {
    for (int course : kCourses) {
      if (link && course == 2) continue;  // its opposite bends are short
      for (float kmh : {40.0f, 60.0f, 80.0f, 100.0f, 120.0f}) {
        DriftCase c;
        c.course = course;
        c.car = car;
        c.entryKmh = kmh;
        c.link = link;
        testing::DriftRun r = testing::runDrift(c);
        std::printf("%-14s %6d %6.0f %8.2f %8.1f %6s %6d %8.1f %6.1f %6.2f\n",
                    cars[static_cast<size_t>(car)].name.c_str(), course, kmh, r.stats.heldSeconds,
                    r.stats.maxAngle, r.stats.spun ? "yes" : "no", r.stats.transitions,
                    r.stats.farthest, r.stats.snapAngle, r.stats.minUp);
      }
    }
  }
}

// The pad, with the assist and without it (catalog car 0): the longest bend alone, and the
// drift the HUD counts through that bend and the next one it links into by a transition; the
// farthest off the line through both bends and through the longest alone.
void padReport() {
  std::printf("gamepad, handbrake entry (catalog car 0): longest bend; linked into the next\n");
  std::printf("%6s %6s %8s %8s %8s %8s %8s %6s %8s %8s %6s\n", "course", "km/h", "assist", "held s",
              "linked s", "in band", "max deg", "links", "off m", "off 1 m", "spun");
  for (int course : kCourses) {
    for (bool assist : {true, false}) {
      for (float kmh : {60.0f, 80.0f}) {
        DriftCase c;
        c.course = course;
        c.entryKmh = kmh;
        c.kind = testing::InputKind::Gamepad;
        c.assist = assist;
        testing::DriftRun one = testing::runDrift(c);
        c.link = true;
        testing::DriftRun two = testing::runDrift(c);
        std::printf("%6d %6.0f %8s %8.2f %8.2f %7.0f%% %8.1f %6d %8.1f %8.1f %6s\n", course, kmh,
                    assist ? "on" : "off", one.stats.heldSeconds, two.stats.linkedSeconds,
                    two.stats.linkedBandShare * 100, two.stats.maxAngle, two.stats.transitions,
                    two.stats.farthest, one.stats.farthest,
                    one.stats.spun || two.stats.spun ? "yes" : "no");
      }
    }
  }
}

void aiReport() {
  std::printf("AI driver, two laps of each course (catalog car 0)\n");
  std::printf("%-20s %6s %8s %8s %10s %6s\n", "course", "laps", "drifts", "median s", "trans/lap",
              "spun");
  const auto& layouts = scenes::race::trackLayouts();
  for (int course = 0; course < static_cast<int>(layouts.size()); ++course) {
    testing::AIDriftRun r = testing::runAIDrifts(course, 0, 2);
    std::printf("%-20s %6.2f %8zu %8.2f %10.2f %6s\n",
                layouts[static_cast<size_t>(course)].name.c_str(), r.laps, r.drifts.size(),
                r.median(), r.laps > 0 ? static_cast<float>(r.transitions) / r.laps : 0.0f,
                r.spun ? "yes" : "no");
  }
}

void BM_DriftRun(benchmark::State& state) {
  for (auto _ : state) {
    DriftCase c;
    benchmark::DoNotOptimize(testing::runDrift(c));
  }
}
BENCHMARK(BM_DriftRun)->Unit(benchmark::kMillisecond);

}  // namespace

// The bends the runs use, per course.
void bends() {
  const auto& layouts = scenes::race::trackLayouts();
  for (size_t i = 0; i < layouts.size(); ++i) {
    vehicle::RacingLine line;
    line.build(scenes::race::sampleCentreLine(layouts[i]), 30, 7.5f, 6);
    auto all = testing::bendsOf(line);
    std::printf("course %zu (%s): %zu bends;", i, layouts[i].name.c_str(), all.size());
    for (bool link : {false, true}) {
      for (const testing::Bend& b : testing::chosenBends(all, link)) {
        std::printf(" %s %.0f m %+.0f deg", link ? "link" : "longest", b.length(), b.sign * b.turn);
      }
    }
    std::printf("\n");
  }
}

// A course's line for a script that drives it in the window: a point every metre along
// ("P along x z") and its longest bend and linked pair ("B kind from to sign").
int printLine(int course) {
  const auto& layouts = scenes::race::trackLayouts();
  if (course < 0 || course >= static_cast<int>(layouts.size())) return 2;
  vehicle::RacingLine line;
  line.build(scenes::race::sampleCentreLine(layouts[static_cast<size_t>(course)]), 30, 7.5f, 6);
  for (float s = 0; s < line.length(); s += 1) {
    Vec3 p = line.pointAt(s);
    std::printf("P %.0f %.2f %.2f\n", s, p.x, p.z);
  }
  auto all = testing::bendsOf(line);
  for (bool link : {false, true}) {
    for (const testing::Bend& b : testing::chosenBends(all, link)) {
      std::printf("B %s %.0f %.0f %+.0f\n", link ? "link" : "longest", b.from, b.to, b.sign);
    }
  }
  return 0;
}

// A slide held on the pad at a fixed trigger (every catalog car, from 60 km/h, near 28 degrees,
// no assist): the arc and the speed after six seconds should both grow with the trigger.
void triggerReport() {
  const auto& cars = scenes::content::gameCatalog().cars;
  std::printf("held slide on the trigger (pad, no assist, from 60 km/h, ~28 deg)\n");
  std::printf("%-14s %8s %8s %8s %10s\n", "car", "trigger", "arc m", "km/h", "angle");
  for (int car = 0; car < static_cast<int>(cars.size()); ++car) {
    for (float throttle : {0.3f, 0.5f, 0.7f, 1.0f}) {
      testing::HeldSlide s = testing::holdSlide(car, throttle);
      std::printf("%-14s %8.1f %8.1f %8.1f %5.0f-%-4.0f\n",
                  cars[static_cast<size_t>(car)].name.c_str(), throttle, s.radius, s.kmh,
                  s.narrowest, s.widest);
    }
  }
}

int main(int argc, char** argv) {
  cs::log::setStderr(false);
  if (argc == 3 && std::string(argv[1]) == "--line") return printLine(std::atoi(argv[2]));
  // --pad: the pad's rows alone (a quick look while tuning the player models).
  if (argc == 2 && std::string(argv[1]) == "--pad") {
    padReport();
    triggerReport();
    return 0;
  }
  // --trace COURSE CAR KMH [gamepad] [link] [noassist] [power|feint]: one run, step by step.
  if (argc >= 5 && std::string(argv[1]) == "--trace") {
    DriftCase c;
    c.course = std::atoi(argv[2]);
    c.car = std::atoi(argv[3]);
    c.entryKmh = static_cast<float>(std::atof(argv[4]));
    for (int i = 5; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "gamepad") c.kind = testing::InputKind::Gamepad;
      if (a == "link") c.link = true;
      if (a == "noassist") c.assist = false;
      if (a == "power") c.start = testing::DriftStart::PowerOver;
      if (a == "feint") c.start = testing::DriftStart::Feint;
    }
    c.trace = stdout;
    testing::DriftRun r = testing::runDrift(c);
    std::printf("held %.2f max %.1f spun %d links %d off %.1f bend %.1f s linked %.2f band %.2f\n",
                r.stats.heldSeconds, r.stats.maxAngle, r.stats.spun ? 1 : 0, r.stats.transitions,
                r.stats.farthest, r.bendSeconds, r.stats.linkedSeconds, r.stats.linkedBandShare);
    return 0;
  }
  bends();
  report(false);
  report(true);
  padReport();
  triggerReport();
  aiReport();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
