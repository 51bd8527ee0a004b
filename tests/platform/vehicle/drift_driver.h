#pragma once
// Player models for the handling tests and the handling report. Each physics step the player
// sees the car as it was 150 ms earlier (a reaction time) and follows a simple policy: drive
// the line to a bend, start a drift there (handbrake kick, power-over or feint), hold a target
// angle by counter-steer and throttle, swing through to the next bend when it turns the other
// way, and ease off at the end. The keyboard player presses whole keys, each held at least
// 50 ms; the gamepad player moves analog axes.

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "platform/vehicle/racing_line.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::testing {

enum class InputKind { Keyboard, Gamepad };
enum class DriftStart { Handbrake, PowerOver, Feint };

inline const char* inputKindName(InputKind k) {
  return k == InputKind::Keyboard ? "keyboard" : "gamepad";
}
inline const char* driftStartName(DriftStart s) {
  switch (s) {
    case DriftStart::Handbrake:
      return "handbrake";
    case DriftStart::PowerOver:
      return "power-over";
    case DriftStart::Feint:
      return "feint";
  }
  return "?";
}

// A stretch of a line turning one way: from, to (metres along), sign +1 right, -1 left.
struct Bend {
  float from = 0, to = 0;
  float sign = 1;
  float turn = 0;  // degrees it turns
  float length() const { return to - from; }
};

// The bends of a closed line: stretches turning one way tighter than `minCurvature` (1/m).
inline std::vector<Bend> bendsOf(const vehicle::RacingLine& line, float minCurvature = 1 / 90.0f) {
  std::vector<Bend> out;
  float len = line.length();
  // Start on a straight stretch so no bend is cut in two by the wrap.
  float start = 0;
  for (float s = 0; s < len; s += 1) {
    if (std::fabs(line.curvatureAt(s)) < minCurvature * 0.5f) {
      start = s;
      break;
    }
  }
  Bend cur;
  bool in = false;
  float gap = 0;
  for (float d = 0; d <= len; d += 1) {
    float s = start + d;
    float k = line.curvatureAt(s);
    float sign = k > 0 ? 1.0f : -1.0f;
    bool turning = std::fabs(k) >= minCurvature;
    if (in && turning && sign == cur.sign) {
      cur.to = s;
      gap = 0;
      continue;
    }
    if (in && !(turning && sign != cur.sign) && (gap += 1) < 6) continue;
    if (in) {
      cur.turn = std::fabs(line.turnBetween(cur.from, cur.to));
      out.push_back(cur);
      in = false;
    }
    if (turning) {
      cur = {s, s, sign, 0};
      in = true;
      gap = 0;
    }
  }
  if (in) {
    cur.turn = std::fabs(line.turnBetween(cur.from, cur.to));
    out.push_back(cur);
  }
  return out;
}

// The widest straight (metres) between two bends the other way that a drift swings across.
constexpr float kLinkGap = 60;
// Past this gap (metres) the player holds the slide across the straight before swinging.
constexpr float kCarryGap = 25;

// What the player reads off the screen at one step.
struct Seen {
  float angle = 0;  // drift angle, degrees, positive moving right of the heading
  float kmh = 0;
  float along = 0;    // metres along the line (unwrapped from the run's start)
  float lateral = 0;  // metres right of the line
  float heading = 0;  // degrees the travel points right of the line's direction ahead
};

class DriftDriver {
 public:
  InputKind kind = InputKind::Keyboard;
  DriftStart start = DriftStart::Handbrake;
  float targetAngle = 35;  // degrees
  float entryKmh = 60;
  float reactionSeconds = 0.15f;
  float minHoldSeconds = 0.05f;
  float tapSeconds = 0.08f;  // how much summed error makes the next tap
  bool assist = true;        // the player knows whether the assist is on
  // Degrees of heading error per unit of steer while drifting, with the assist and without.
  float pathGain = 20;
  float unassistedPathGain = 80;
  // Without the assist the slide's arc is set by its speed and by the rear wheels' spin, both
  // on the trigger: the bend is drifted at the speed its arc takes at `unassistedArcGrip`
  // m/s², held by the throttle (from `arcThrottle`, per km/h short), a little faster per metre
  // inside the line and per degree heading in off it.
  float unassistedTargetAngle = 36;
  float unassistedArcGrip = 7.5f;
  float arcThrottle = 0.75f, arcThrottleGain = 0.08f;
  float arcSpeedPerMetre = 0.6f, arcSpeedPerDegree = 0.24f;
  // Degrees the angle is let narrow per degree heading in past `settleFrom`, at most this.
  float settlePerDegree = 2, settleFrom = 7, settleMost = 6;
  float driftSpeedMargin = 10;  // km/h over the entry speed the throttle lets the drift gain
  // A pad has two triggers: with the assist on, past the speed the bend's arc can be drifted at
  // (its sideways grip, m/s², and never over the entry speed) the pad player trails the brake
  // against the throttle, this much per km/h over, so the slide keeps its angle and the car
  // its line. Without the assist the brake unsettles the slide (it spun or ran off wider in
  // the handling report), so there the player only eases the throttle.
  float padArcGrip = 6;
  float padTrailBrake = 0.05f;
  float padTrailBrakeMost = 0.3f;
  // The pad's trigger on the way to a bend: this much, more per km/h short of the speed it
  // wants.
  float approachThrottle = 0.2f, approachThrottleGain = 0.05f;
  // Without the assist: metres inside the line in the last `exitShare` of the last bend that
  // make the player drive out of the slide, and the trigger through a swing (a full one
  // throws the car wide of the next bend's line).
  float exitInside = 5, exitShare = 0.3f;
  float unassistedSwingThrottle = 0.6f;
  // Across a straight longer than kCarryGap the swing starts this long before the next bend.
  float swingLeadSeconds = 1.5f;

  // `bends` in driving order, `along` unwrapped; the driver drifts each of them.
  DriftDriver(const vehicle::RacingLine& line, std::vector<Bend> bends)
      : line_(line), bends_(std::move(bends)) {}

  int phase() const { return static_cast<int>(phase_); }
  float lastHeading() const { return seen_.empty() ? 0 : seen_.back().heading; }

  void drive(vehicle::VehicleController& car, float dt) {
    observe(car);
    size_t delay = static_cast<size_t>(std::lround(reactionSeconds / dt));
    const Seen& s = seen_.size() > delay ? seen_[seen_.size() - 1 - delay] : seen_.front();
    float rate = 0;
    if (seen_.size() > delay + 3) {
      rate = (s.angle - seen_[seen_.size() - 4 - delay].angle) / (3 * dt);
    }
    Command c = decide(s, rate, dt);
    felt_[0] = car.throttleInput();
    felt_[2] = car.steerInput();
    apply(car.input, c, dt);
  }

 private:
  enum class Phase { Approach, Kick, Hold, Swing, Exit };
  struct Command {
    float throttle = 0, steer = 0, handbrake = 0, brake = 0;
  };

  void observe(vehicle::VehicleController& car) {
    Vec3 pos = car.position();
    vehicle::LinePosition at = line_.locate(pos, at_.segment, !located_);
    if (located_) {
      float ds = at.along - at_.along;
      float half = line_.length() * 0.5f;
      if (ds > half) ds -= line_.length();
      if (ds < -half) ds += line_.length();
      along_ += ds;
    } else {
      along_ = at.along;
    }
    located_ = true;
    at_ = at;
    Seen s;
    s.angle = car.driftAngleDegrees;
    s.kmh = car.speed;
    s.along = along_;
    s.lateral = at.lateral;
    Vec3 v = car.rigidBody()->velocity();
    v.y = 0;
    Vec3 travel = v.length() > 2 ? v.normalized() : car.rotation() * Vec3::forward();
    float lead = 2 + v.length() * 0.4f;
    Vec3 t = line_.tangentAt(at.along + lead);
    s.heading = std::atan2(cross(t, travel).y, dot(t, travel)) * kRad2Deg;
    seen_.push_back(s);
    if (seen_.size() > 120) seen_.pop_front();
  }

  // Steering that keeps the travel on the line (grip driving).
  float lineSteer(const Seen& s) const {
    float back = std::atan(0.25f * -s.lateral) * kRad2Deg;
    return clamp((back - s.heading) / 25.0f, -1.0f, 1.0f);
  }

  const Bend* bend() const { return next_ < bends_.size() ? &bends_[next_] : nullptr; }

  // The speed (km/h) bend `b`'s arc is drifted at without the assist.
  float unassistedArcKmh(const Bend& b) const {
    float radius = b.length() / std::max(b.turn * kDeg2Rad, 1e-3f);
    return std::sqrt(unassistedArcGrip * radius) * 3.6f;
  }

  // The pad player's drift speed in bend `b`, km/h.
  float padArcKmh(const Bend& b) const {
    float radius = b.length() / std::max(b.turn * kDeg2Rad, 1e-3f);
    return std::min(entryKmh, std::sqrt(padArcGrip * radius) * 3.6f);
  }

  Command decide(const Seen& s, float rate, float dt) {
    Command c;
    phaseTime_ += dt;
    auto enter = [&](Phase p) {
      phase_ = p;
      phaseTime_ = 0;
    };
    const Bend* b = bend();
    float ms = s.kmh / 3.6f;
    switch (phase_) {
      case Phase::Approach: {
        c.steer = lineSteer(s);
        // Without the assist the player comes to the bend at the speed its arc is drifted at.
        float want = !assist && b ? unassistedArcKmh(*b) : entryKmh;
        c.throttle = s.kmh < want ? 1.0f : 0.0f;
        // A thumb on a trigger eases onto the speed rather than flooring it: a full trigger in
        // the low gears steps the tail out before the bend.
        if (kind == InputKind::Gamepad) {
          c.throttle = clamp(approachThrottle + approachThrottleGain * (want - s.kmh), 0.0f, 1.0f);
        }
        if (s.kmh > want + 8) c.brake = 1;
        float lead = start == DriftStart::Feint ? 0.9f : 0.45f;
        if (b && s.along >= b->from - ms * lead) {
          sigma_ = -b->sign;
          enter(Phase::Kick);
        }
        break;
      }
      case Phase::Kick: {
        float a = s.angle * sigma_;
        float into = -sigma_;
        if (start == DriftStart::Handbrake) {
          c.steer = into;
          c.throttle = 1;
          // Turn in, then a pull of the handbrake.
          c.handbrake = phaseTime_ > 0.1f && phaseTime_ < 0.4f ? 1.0f : 0.0f;
        } else if (start == DriftStart::PowerOver) {
          c.steer = into;
          c.throttle = 1;
        } else {
          // Feint: away from the bend, then into it with the power on.
          bool away = phaseTime_ < 0.45f;
          c.steer = away ? -into : into;
          c.throttle = away ? 0.0f : 1.0f;
        }
        // Still sliding the other way (out of the last bend): off the power, so it swings.
        if (a < -8) c.throttle = 0;
        if ((a > 15 && phaseTime_ > 0.4f) || phaseTime_ > 1.6f) enter(Phase::Hold);
        break;
      }
      case Phase::Hold: {
        float a = s.angle * sigma_;
        float outside = b ? -s.lateral * b->sign : 0;
        float err = a + rate * sigma_ * 0.12f - (assist ? targetAngle : unassistedTargetAngle);
        float back = clamp(-s.lateral * 3.0f, -20.0f, 20.0f);
        if (assist) {
          // The assist holds the angle: the keys steer the arc toward the line (counter-steer
          // widens it, steering in tightens it) and the throttle keeps the angle up.
          float counter = clamp(0.03f * err, -0.3f, 0.3f);
          c.steer = sigma_ * counter + (back - s.heading) / pathGain;
          c.throttle = clamp(0.6f - 0.08f * err - 0.03f * outside, 0.0f, 1.0f);
          // Not so fast that the bend's arc is out of reach.
          float fast = s.kmh - (entryKmh + driftSpeedMargin);
          if (fast > 0) c.throttle = std::min(c.throttle, std::max(0.3f, 0.6f - 0.05f * fast));
          if (kind == InputKind::Gamepad && b) {
            float over = s.kmh - padArcKmh(*b);
            if (over > 0) c.brake = std::min(padTrailBrakeMost, padTrailBrake * over);
          }
        } else {
          // Without it the wheels turn from the car's axis: counter-steer by the angle, gently
          // toward the line. Heading in off the line the player settles for a narrower angle
          // (the wider one would only pull the car further in).
          float headingIn = b ? (back - s.heading) * -b->sign : 0;
          float settle =
              std::min(settleMost, settlePerDegree * std::max(0.0f, headingIn - settleFrom));
          c.steer = sigma_ * clamp(0.25f + 0.044f * (err + settle), -1.0f, 1.0f) +
                    (back - s.heading) / unassistedPathGain;
          // The slide's arc widens with its speed: the trigger keeps the speed the bend's arc
          // is drifted at, a little faster while inside the line or heading in off it.
          float want = (b ? unassistedArcKmh(*b) : entryKmh) - arcSpeedPerMetre * outside +
                       arcSpeedPerDegree * headingIn;
          c.throttle = clamp(arcThrottle + arcThrottleGain * (want - s.kmh), 0.0f, 1.0f);
        }
        if (a < 12) c.steer = -sigma_ * 0.6f;
        if (a < -8) {
          // The slide went the wrong way: lift and steer in, it swings back.
          c.steer = -sigma_;
          c.throttle = 0;
        }
        const Bend* after = b && next_ + 1 < bends_.size() ? &bends_[next_ + 1] : nullptr;
        // Across a long straight to the next bend the player carries the slide and swings
        // only as that bend comes up.
        bool carry = after && after->sign != b->sign && after->from - b->to > kCarryGap &&
                     s.along < after->from - ms * swingLeadSeconds;
        // Inside the line late in the last bend, the player drives out of it rather than
        // pushing the slide wide again.
        bool cutExit = !assist && b && !after && exitInside > 0 && outside < -exitInside &&
                       s.along > b->to - b->length() * exitShare;
        if (b && (s.along >= b->to - ms * 0.35f || cutExit) && !carry) {
          ++next_;
          if (after && after->sign != b->sign && after->from - b->to <= kLinkGap) {
            sigma_ = -sigma_;
            enter(Phase::Swing);
          } else {
            enter(Phase::Exit);
          }
        }
        break;
      }
      case Phase::Swing: {
        // Off the counter-steer and onto the new side: the tail swings through.
        float a = s.angle * sigma_;
        c.steer = -sigma_;
        c.throttle = phaseTime_ < 0.2f ? 0.0f : (assist ? 1.0f : unassistedSwingThrottle);
        if ((a > 12 && phaseTime_ > 0.2f) || phaseTime_ > 1.5f) enter(Phase::Hold);
        break;
      }
      case Phase::Exit: {
        c.steer = std::fabs(s.angle) > 8 ? clamp(s.angle / 30.0f, -1.0f, 1.0f) : lineSteer(s);
        c.throttle = 0.3f;
        if (phaseTime_ > 2 && bend()) enter(Phase::Approach);
        break;
      }
    }
    return c;
  }

  // Keys are whole and held at least minHold; pads pass the axes.
  void apply(vehicle::VehicleInput& in, const Command& c, float dt) {
    if (kind == InputKind::Gamepad) {
      in.throttle = c.throttle;
      in.steer = c.steer;
      in.handbrake = c.handbrake;
      in.brake = c.brake;
      in.steerAnalog = in.throttleAnalog = true;
      return;
    }
    // Steer and throttle are tapped: the error between what the player wants and what the
    // car does with the keys (the wheels turned, the engine's note), summed over time,
    // decides the next press; the brake and the handbrake are pulled whole.
    float want[4] = {clamp(c.throttle, 0.0f, 1.0f), c.brake > 0.5f ? 1.0f : 0.0f,
                     clamp(c.steer, -1.0f, 1.0f), c.handbrake > 0.5f ? 1.0f : 0.0f};
    for (int k = 0; k < 4; ++k) {
      held_[k] += dt;
      bool tapped = k == 0 || k == 2;
      if (tapped) sum_[k] = clamp(sum_[k] + (want[k] - felt_[k]) * dt, -0.1f, 0.1f);
      float next =
          tapped ? std::round(clamp(want[k] + sum_[k] / tapSeconds, -1.0f, 1.0f)) : want[k];
      if (k == 0) next = std::max(next, 0.0f);
      if (next != keys_[k] && held_[k] >= minHoldSeconds - 1e-4f) {
        keys_[k] = next;
        held_[k] = 0;
      }
    }
    in.throttle = keys_[0];
    in.brake = keys_[1];
    in.steer = keys_[2];
    in.handbrake = keys_[3];
  }

  const vehicle::RacingLine& line_;
  std::vector<Bend> bends_;
  size_t next_ = 0;
  std::deque<Seen> seen_;
  vehicle::LinePosition at_;
  bool located_ = false;
  float along_ = 0;
  Phase phase_ = Phase::Approach;
  float phaseTime_ = 0;
  float sigma_ = 1;
  float keys_[4] = {0, 0, 0, 0};
  float held_[4] = {1, 1, 1, 1};
  float sum_[4] = {0, 0, 0, 0};
  float felt_[4] = {0, 0, 0, 0};  // the ramped axes the keys gave
};

// What a drift run shows: the longest stretch held in the angle band, the widest angle,
// whether the car spun, transitions from one side to the other, the farthest off the line.
struct DriftStats {
  float heldSeconds = 0;  // longest stretch drifting with the angle in [bandLo, bandHi]
  float maxAngle = 0;
  bool spun = false;
  int transitions = 0;
  float farthest = 0;   // metres off the line
  float snapAngle = 0;  // widest angle the wrong way within 1.5 s after a drift ended
  float minUp = 1;      // lowest the car's up axis came to vertical (1 upright, 0 on its side)
  // The longest drift as the HUD scores it (from its first drifting step until a second out of
  // a drift banks it, so a transition links two bends into one), counted only inside the chosen
  // bends: neither the run-up nor a slide on the straight after them adds to it.
  float linkedSeconds = 0;
  float linkedBandShare = 0;  // of those seconds, the share at 20-50 degrees
};

class DriftMeter {
 public:
  float bandLo = 20, bandHi = 50;
  void sample(const vehicle::VehicleController& car, float lateral, float dt, bool inBends = true) {
    float a = car.driftAngleDegrees;
    float abs = std::fabs(a);
    s.maxAngle = std::max(s.maxAngle, abs);
    s.minUp = std::min(s.minUp, (car.rotation() * Vec3::up()).y);
    if (abs > 90) s.spun = true;
    s.farthest = std::max(s.farthest, std::fabs(lateral));
    bool inBand = car.isDrifting && abs >= bandLo && abs <= bandHi;
    run_ = inBand ? run_ + dt : 0;
    s.heldSeconds = std::max(s.heldSeconds, run_);
    linked(car.isDrifting && car.direction == 1, inBand, inBends, dt);
    // A transition: a drift one way followed within a second by a drift the other way.
    if (car.isDrifting && abs > 12) {
      float side = a > 0 ? 1.0f : -1.0f;
      if (lastSide_ != 0 && side != lastSide_ && sinceDrift_ < 1.0f) ++s.transitions;
      lastSide_ = side;
      sinceDrift_ = 0;
    } else {
      sinceDrift_ += dt;
      if (lastSide_ != 0 && sinceDrift_ < 1.5f && a * lastSide_ < 0 && !car.isDrifting)
        s.snapAngle = std::max(s.snapAngle, abs);
      if (sinceDrift_ > 1.0f) lastSide_ = 0;
    }
  }
  DriftStats s;

 private:
  void linked(bool drifting, bool inBand, bool inBends, float dt) {
    if (!drifting && (!open_ || (out_ += dt) > 1.0f)) {
      open_ = false;
      return;
    }
    if (!open_) {
      open_ = true;
      span_ = band_ = 0;
    }
    if (inBends) {
      span_ += dt;
      if (inBand) band_ += dt;
    }
    if (!drifting) return;
    out_ = 0;
    // Up to this drifting step, the gap before it included.
    if (span_ > s.linkedSeconds) {
      s.linkedSeconds = span_;
      s.linkedBandShare = band_ / span_;
    }
  }
  bool open_ = false;
  float out_ = 0, span_ = 0, band_ = 0;
  float run_ = 0;
  float lastSide_ = 0;
  float sinceDrift_ = 10;
};

}  // namespace cs::testing
