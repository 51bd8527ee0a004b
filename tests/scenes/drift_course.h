#pragma once
// A drift run on one of the game's courses: a catalog car as the race builds it, on flat
// ground along the course's centre line, driven by a player model from just before the
// course's longest bend (or its longest pair of opposite bends, to link them).

#include <algorithm>
#include <cstdio>
#include <memory>

#include "../platform/physics/test_scene.h"
#include "../platform/vehicle/drift_driver.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/content/catalog_content.h"
#include "scenes/race/race_cars.h"
#include "scenes/race/track_layout.h"

namespace cs::testing {

struct DriftCase {
  int course = 0;
  int car = 0;  // catalog position
  float entryKmh = 60;
  InputKind kind = InputKind::Keyboard;
  DriftStart start = DriftStart::Handbrake;
  bool assist = true;
  bool link = false;           // through a pair of opposite bends
  float torqueAdd = 0;         // engine upgrades on top of the catalog's figure
  float seconds = 0;           // how long to drive; 0: through the bend (or bends) and out
  std::FILE* trace = nullptr;  // a line per step: time, angle, speed, gear, inputs, off line
};

// The course's longest bend, or with `link` that bend and the next one the other way it links
// into (kinks of a few degrees between them are part of the transition).
inline std::vector<Bend> chosenBends(const std::vector<Bend>& all, bool link) {
  std::vector<Bend> out;
  if (all.empty()) return out;
  auto longest = std::max_element(
      all.begin(), all.end(), [](const Bend& a, const Bend& b) { return a.length() < b.length(); });
  out.push_back(*longest);
  if (!link) return out;
  for (auto next = longest + 1; next != all.end() && next->from - longest->to <= kLinkGap; ++next) {
    if (next->turn < 10) continue;
    if (next->sign != longest->sign) out.push_back(*next);
    break;
  }
  if (out.size() < 2) out.clear();
  return out;
}

struct DriftRun {
  DriftStats stats;
  std::vector<Bend> bends;
  float bendSeconds = 0;  // how long the chosen bends took
};

// The player model's keys and pad reach the car as a player's hands do (ramps, assist).
struct PlayerHands : vehicle::VehicleInputSource {
  DriftDriver* driver = nullptr;
  float dt = 1.0f / 60.0f;
  void updateInput(vehicle::VehicleController& car, vehicle::VehicleInput& in) override {
    if (driver) driver->drive(car, dt);
    (void)in;
  }
};

inline DriftRun runDrift(const DriftCase& c) {
  const auto& layouts = scenes::race::trackLayouts();
  const auto& catalog = scenes::content::gameCatalog();
  DriftRun out;
  if (c.course >= static_cast<int>(layouts.size()) ||
      c.car >= static_cast<int>(catalog.cars.size()))
    return out;
  auto points = scenes::race::sampleCentreLine(layouts[static_cast<size_t>(c.course)]);
  vehicle::RacingLine line;
  line.build(points, 30, 7.5f, 6);
  out.bends = chosenBends(bendsOf(line), c.link);
  if (out.bends.empty()) return out;

  TestScene t;
  vehicle::VehicleSettings::of(t.engine).counterSteerAssist = c.assist;
  t.create("Ground").addComponent<physics::PlaneCollider>();
  float ms = c.entryKmh / 3.6f;
  float runup = std::max(40.0f, ms * 2.5f);
  float from = out.bends.front().from - runup;
  // Distances along as the line reports them, from the start point on.
  float shift = line.wrap(from) - from;
  for (Bend& b : out.bends) {
    b.from += shift;
    b.to += shift;
  }
  from += shift;
  Vec3 at = line.pointAt(from);
  Vec3 dir = line.tangentAt(from);
  auto& car = scenes::race::buildRaceCar(t.scene, catalog.cars[static_cast<size_t>(c.car)],
                                         at + Vec3{0, 0.1f, 0}, Quat::lookRotation(dir));
  car.engineTorque += c.torqueAdd;
  vehicle::VehicleSceneManager::of(t.scene).registerPlayerVehicle(&car);
  t.start();
  t.seconds(0.5f);
  car.rigidBody()->setVelocity(dir * ms);
  for (vehicle::WheelCollider* w : car.wheels()) w->angularVelocity = ms / w->radius;

  DriftDriver driver(line, out.bends);
  driver.kind = c.kind;
  driver.start = c.start;
  driver.entryKmh = c.entryKmh;
  driver.assist = c.assist;
  PlayerHands hands;
  hands.driver = &driver;
  hands.dt = t.dt;
  car.setInputSource(&hands);
  DriftMeter meter;
  float end = out.bends.back().to + 30;
  float limit = c.seconds > 0 ? c.seconds : 40;
  vehicle::LinePosition pos = line.locate(car.position(), 0, true);
  float along = pos.along, inBends = 0;
  for (int i = 0; i < static_cast<int>(limit / t.dt); ++i) {
    t.step();
    vehicle::LinePosition now = line.locate(car.position(), pos.segment, false);
    float ds = now.along - pos.along;
    if (ds < -line.length() * 0.5f) ds += line.length();
    if (ds > line.length() * 0.5f) ds -= line.length();
    along += ds;
    pos = now;
    bool inside = along >= out.bends.front().from && along <= out.bends.back().to;
    meter.sample(car, inside ? now.lateral : 0, t.dt, inside);
    if (c.trace) {
      std::fprintf(c.trace,
                   "%6.2f a %6.1f kmh %5.1f g %d thr %.2f/%.2f st %5.2f/%5.2f hb %.0f lat %5.1f d "
                   "%d ph %d hd %5.1f in %d al %.0f [%.0f %.0f]\n",
                   static_cast<float>(i) * t.dt, car.driftAngleDegrees, car.speed,
                   car.currentGear(), car.input.throttle, car.throttleInput(), car.input.steer,
                   car.steerInput(), car.input.handbrake, now.lateral, car.isDrifting ? 1 : 0,
                   driver.phase(), driver.lastHeading(), inside ? 1 : 0, along,
                   out.bends.front().from, out.bends.back().to);
    }
    if (inside) inBends += t.dt;
    if (c.seconds <= 0 && along > end) break;
    if (meter.s.spun) break;
  }
  out.stats = meter.s;
  out.bendSeconds = inBends;
  return out;
}

// The AI driver on a course (flat ground along its centre line): drift episodes and
// transitions over `laps` laps.
struct AIDriftRun {
  std::vector<float> drifts;  // seconds of each drift
  int transitions = 0;
  float laps = 0;
  bool spun = false;
  float median() const {
    if (drifts.empty()) return 0;
    std::vector<float> d = drifts;
    std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
    return d[d.size() / 2];
  }
};

inline AIDriftRun runAIDrifts(int course, int car, float laps) {
  AIDriftRun out;
  const auto& layouts = scenes::race::trackLayouts();
  const auto& catalog = scenes::content::gameCatalog();
  if (course >= static_cast<int>(layouts.size()) || catalog.cars.empty()) return out;
  auto line = scenes::race::sampleCentreLine(layouts[static_cast<size_t>(course)]);
  TestScene t;
  t.create("Ground").addComponent<physics::PlaneCollider>();
  Vec3 dir = (line[1] - line[0]).normalized();
  auto& c = scenes::race::buildRaceCar(t.scene, catalog.cars[static_cast<size_t>(car)],
                                       line[0] + Vec3{0, 0.1f, 0}, Quat::lookRotation(dir));
  auto& m = vehicle::VehicleSceneManager::of(t.scene);
  m.registerPlayerVehicle(&c);
  m.trackCentreLine = line;
  t.start();
  t.seconds(0.5f);
  if (!vehicle::setAutopilot(t.scene, true)) return out;
  auto* ai = c.object().getComponent<vehicle::AIDriver>();
  float length = scenes::race::loopLength(line);
  DriftMeter meter;
  float run = 0;
  for (int i = 0; i < 60 * 60 * 6 && ai->progress() < laps * length; ++i) {
    t.step();
    meter.sample(c, 0, t.dt);
    if (c.isDrifting) {
      run += t.dt;
    } else if (run > 0) {
      if (run >= 0.3f) out.drifts.push_back(run);
      run = 0;
    }
  }
  out.transitions = meter.s.transitions;
  out.spun = meter.s.spun;
  out.laps = ai->progress() / length;
  return out;
}

}  // namespace cs::testing
