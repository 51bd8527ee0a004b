#pragma once
// Steering and pedal maths: axes that ramp (keys are all-or-nothing), the wheel angle a steer
// input asks for with the counter-steer assist or without it, and the assist's hold on the
// slide's angle.

namespace cs::vehicle {

// Moves an axis toward `target` at `rise` per second away from centre and `fall` per second
// back toward it (crossing the centre takes the faster rate up to it).
float rampAxis(float current, float target, float rise, float fall, float dt);

struct SteerSpec {
  float lock = 36;          // full lock now, degrees (less at speed)
  float driftLock = 50;     // most counter-steer, degrees
  float selfAlign = 0.8f;   // of the slip the wheels trail let go (no assist)
  float margin = 4;         // full counter-steer points this far past the travel (no assist)
  float assistReach = 14;   // with the assist: degrees either side of the centre
  float assistHold = 4;     // the assist's centre: this far inside the travel
  float intoSlide = 0.35f;  // without the assist: of the slip added steering into the slide
  float alignLag = 4;       // let go, the wheels trail a wide slide to within this (degrees)
};

// Front wheel angle (degrees, right positive) for `steer` (-1..1) in a slide of `slip`
// degrees (positive moving right of the heading). With the assist, the centre of the steering
// is a little inside the direction of travel, where the front tyres hold the slide as it is,
// and the input turns the wheels either side of it; without it the wheels turn from the car's
// axis, trailing the slide by their caster when let go.
// The hold grows in over the first 10 degrees past 10 and with the throttle: a small slip or
// a lift lets the car straighten (the catch).
float wheelAngleFor(const SteerSpec& s, float steer, float slip, bool assist, float throttle = 1);

// The assist's yaw torque (N·m, right positive) that steadies a slide: against how fast the
// angle changes (harder for a quick swing), and past `softLimit` back toward it, up to a cap a
// full-lock, full-throttle player can overpower. `slip` in degrees, `slipRate` in degrees per
// second. On the throttle it also draws the angle toward `target`, so the steering is free to place
// the arc; a lift lets go of that and the car straightens.
struct SlideHold {
  float damping = 0.06f;       // of the turning inertia per degree per second
  float quickDamping = 0.05f;  // and more, for each degree per second past quickFrom
  float quickFrom = 20;
  float softLimit = 44;    // degrees
  float stiffness = 0.9f;  // of the turning inertia per degree past the limit
  float cap = 22;          // most torque, of the turning inertia
  float target = 32;       // degrees the throttle holds
  float centring = 0.6f;   // of the turning inertia per degree off the target, at full throttle
  float holdFrom = 10;     // degrees: the draw grows in over the next 8 past this
};
float slideHoldTorque(const SlideHold& h, float slip, float slipRate, float yawInertia,
                      float throttle = 0);

// The car's own yaw damping in a drift, assist or not: against how fast the angle changes
// (`damping` of the turning inertia per degree per second), capped at half the assist's
// hold so that a full lock held against the slide still swings the car round.
float slideDampingTorque(float damping, float slipRate, float yawInertia);

}  // namespace cs::vehicle
