#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/suspension.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::vehicle {

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr int kTyreIterations = 6;      // wheel spin against tyre force is stiff: small steps
constexpr float kMinSlipSpeed = 2.0f;   // m/s: slip below this is measured against it
constexpr float kHoldSpeed = 0.4f;      // m/s: slower than this with the pedals off, held
constexpr float kHoldShare = 0.5f;      // of the brake torque that holds a stopped car
constexpr float kSlopeStep = 1e-3f;     // slip ratio step of the tyre's measured stiffness
constexpr float kTyreForceLift = 0.4f;  // tyre forces act this far up toward the centre of mass
constexpr float kRackRate = 4.5f;       // steer travel per second of a driver without ramps
constexpr float kStickRate = 12.0f;     // and of a stick (lock to lock in a sixth of a second)
constexpr float kYawGyration = 1.6f;    // m²: a car's turning inertia per kilogram

float signOf(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() {
  // onDisable() clears world_, so this acts only when the car is destroyed while still registered.
  if (world_) world_->removeSubstepListener(this);
}

bool VehicleController::isPlayerVehicle() const {
  VehicleSceneManager* m = VehicleSceneManager::find(scene());
  return m && m->activePlayerVehicle() == this;
}

void VehicleController::findParts() {
  body_ = object().getComponent<physics::RigidBody>();
  refreshWheels();
}

void VehicleController::refreshWheels() {
  wheels_.clear();
  object().getComponentsInChildren<WheelCollider>(wheels_);
  anchors_.assign(wheels_.size(), Vec3{});
  anchorsTaken_ = false;
}

void VehicleController::takeAnchors() {
  const engine::Transform& car = transform();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    anchors_[i] = car.inverseTransformPoint(wheels_[i]->transform().position());
  }
  anchorsTaken_ = true;
}

WheelCollider* VehicleController::wheel(bool front, bool right) const {
  for (WheelCollider* w : wheels_) {
    if (w->isFront == front && w->isRight == right) return w;
  }
  return nullptr;
}

Vec3 VehicleController::position() const {
  return transform().position();
}

Quat VehicleController::rotation() const {
  return transform().rotation();
}

void VehicleController::onCreate() {
  findParts();
}

void VehicleController::onEnable() {
  if (!body_) findParts();
  if (body_) body_->setSleepAllowed(false);
  world_ = &physics::PhysicsWorld::of(scene());
  world_->addSubstepListener(this);
}

void VehicleController::onDisable() {
  if (world_) world_->removeSubstepListener(this);
  world_ = nullptr;
}

void VehicleController::onDestroy() {
  if (auto* m = VehicleSceneManager::find(scene())) m->vehicleRemoved(*this);
}

void VehicleController::gearUp() {
  gearbox.shiftTo(gearbox.gear() + 1);
}

void VehicleController::gearDown() {
  gearbox.shiftTo(gearbox.gear() - 1);
}

void VehicleController::onPhysicsStep() {
  if (!body_) return;
  float dt = scene().engine().time().fixedDeltaTime;
  updateReadouts();
  // How fast the slide opens or closes, a little smoothed (the assist steadies it).
  float rate = dt > 0 ? (driftAngleDegrees - lastSlip_) / dt : 0;
  slipRate_ = std::fabs(rate) > 2000 ? 0.0f : lerp(slipRate_, rate, 0.5f);
  lastSlip_ = driftAngleDegrees;
  if (replaying) return;  // the recorder poses the car and its wheels
  sanitize();
  if (source_) source_->updateInput(*this, input);
  if (inputObserver) inputObserver(*this, input);
  processInput(dt);
  takeAnchors();
}

void VehicleController::processInput(float dt) {
  const VehicleSettings& settings = VehicleSettings::of(scene().engine());
  VehicleInput in = input;
  input.gearUp = input.gearDown = false;
  if (!canControl || replaying) {
    in.throttle = in.brake = in.steer = 0;
    in.gearUp = in.gearDown = false;
  }
  in.throttle = clamp01(in.throttle);
  in.brake = clamp01(in.brake);
  in.steer = clamp(in.steer, -1.0f, 1.0f);

  Vec3 v = body_->velocity();
  float forwardSpeed = dot(v, body_->rotation() * Vec3::forward());
  if (settings.useAutomaticGear) {
    // Brake at a standstill backs up; throttle goes forward again.
    if (gearbox.gear() >= 0 && in.brake > 0.1f && in.throttle < 0.1f && forwardSpeed < 1.0f) {
      gearbox.shiftTo(-1);
    } else if (gearbox.gear() <= 0 && in.throttle > 0.1f && forwardSpeed > -1.0f) {
      gearbox.shiftTo(1);
    }
    // Shift on road speed, not on wheelspin: a sliding car stays in its gear.
    float r = wheels_.empty() ? 0.32f : wheels_.back()->radius;
    float roadRpm = std::fabs(forwardSpeed / r * gearbox.ratio()) * 60.0f / (2.0f * kPi);
    float threshold = isDrifting && source_ && source_->playerHands()
                          ? std::min(gearShiftingThreshold, driftShiftThreshold)
                          : gearShiftingThreshold;
    gearbox.automatic(engineSpec, roadRpm, threshold);
  } else {
    if (in.gearUp) gearUp();
    if (in.gearDown) gearDown();
  }
  gearbox.update(dt);

  bool reversing = gearbox.gear() < 0;
  if (reversing && settings.useAutomaticGear) std::swap(in.throttle, in.brake);
  brake_ = in.brake;

  // Keys are all-or-nothing: their axes ramp, faster back to the centre. A stick is followed
  // as it is, through the steering's own quick rate.
  triggerThrottle_ = source_ && source_->playerHands() && in.throttleAnalog;
  if (source_ && source_->playerHands()) {
    steer_ = in.steerAnalog ? steer_ + clamp(in.steer - steer_, -kStickRate * dt, kStickRate * dt)
                            : rampAxis(steer_, in.steer, steerSpeed, steerReturnSpeed, dt);
    throttle_ = in.throttleAnalog
                    ? in.throttle
                    : rampAxis(throttle_, in.throttle, throttleRise, throttleFall, dt);
  } else {
    // A driver steering by wheel angles gets the steering rack's own rate.
    steer_ += clamp(in.steer - steer_, -kRackRate * dt, kRackRate * dt);
    throttle_ = in.throttle;
  }
  float most = std::max(steerAngle, driftSteerAngle);
  float angle = clamp(wheelAngleFor(steer_), -most, most);

  // Stopped with the pedals off, the car sits on its brakes as a driver's foot holds it; the
  // throttle (or the brake that backs it up) lets go at once.
  bool held = in.throttle < 0.05f && std::fabs(forwardSpeed) < kHoldSpeed;
  float hold = held ? brakeTorque * kHoldShare : 0.0f;
  for (WheelCollider* w : wheels_) {
    w->steerAngle = w->isFront ? angle : 0;
    float b =
        std::max(hold, w->isFront ? brake_ * brakeTorque : brake_ * brakeTorque * rearBrakeBias);
    if (!w->isFront) b += input.handbrake * handbrakeTorque;
    w->brakeTorque = b;
  }
}

float VehicleController::steerLock() const {
  return lerp(steerAngle, highSpeedSteerAngle, speed / highSpeedSteerSpeed);
}

bool VehicleController::assistOn() const {
  if (!source_) return false;
  if (source_->holdsSlides()) return true;
  return source_->playerHands() && VehicleSettings::of(scene().engine()).counterSteerAssist;
}

float VehicleController::wheelAngleFor(float steer) const {
  bool reversing = gearbox.gear() < 0;
  float slip = driftAngleDegrees;
  // In reverse, at 10 km/h or less, or once the car has swung too far round, the slip angle is
  // ignored and the wheels simply follow the input.
  if (reversing || speed <= 10 || std::fabs(slip) >= driftMaxAngle) return steer * steerLock();
  SteerSpec spec{steerLock(),        driftSteerAngle, selfAlign,
                 counterSteerMargin, assistReach,     assistHold};
  // The namespace is needed: the bare name would find this class's own one-argument method.
  return vehicle::wheelAngleFor(spec, steer, slip, assistOn(), throttle_);
}

// Inverse of wheelAngleFor(), for drivers that think in wheel angles. With the centre at 10
// degrees and full right at 24, asking for 17 gives 0.5; angles beyond either end give full steer.
// A side with no range returns 0, which avoids a division by zero.
float VehicleController::steerInputFor(float wheelAngle) const {
  // Straight lines on each side of the centre.
  float centre = wheelAngleFor(0);
  float right = wheelAngleFor(1), left = wheelAngleFor(-1);
  if (wheelAngle >= centre) {
    return right > centre ? clamp01((wheelAngle - centre) / (right - centre)) : 0.0f;
  }
  return centre > left ? -clamp01((centre - wheelAngle) / (centre - left)) : 0.0f;
}

void VehicleController::updateReadouts() {
  if (!body_) return;
  Vec3 v = body_->velocity();
  speed = v.length() * kMsToKmh;
  // The conjugate turns the world velocity into the car's axes, x to the right and z ahead.
  Vec3 local = body_->rotation().conjugate() * v;
  float planar = std::sqrt(local.x * local.x + local.z * local.z);
  // Below 1 m/s the direction of travel means little, so the angle is held at zero. Moving equally
  // right and ahead gives 45 degrees.
  driftAngleDegrees = planar < 1.0f ? 0.0f : std::atan2(local.x, local.z) * kRad2Deg;
  driftAngle = driftAngleDegrees * kDeg2Rad;
  direction = gearbox.gear() < 0 ? -1 : 1;
  bool forward = local.z > 0.5f;
  float a = std::fabs(driftAngleDegrees);
  // Starting and ending use different limits so the flag does not flicker: with a minimum speed of
  // 30, a drift starts at 30 but survives down to 21.
  if (!isDrifting) {
    isDrifting = forward && speed >= driftMinSpeed && a > driftStartAngle && a < driftMaxAngle;
  } else if (!forward || speed < driftMinSpeed * 0.7f || a < driftEndAngle || a >= driftMaxAngle) {
    isDrifting = false;
  }
}

namespace {

// Keeps a tuning value in its range; a stored value out of it (a damaged save, a huge
// upgrade) would otherwise throw the car through the ground or off to infinity.
void keepIn(float& v, float lo, float hi, float fallback, const std::string& car,
            const char* what) {
  if (std::isfinite(v) && v >= lo && v <= hi) return;
  // A finite value moves to the nearer bound; NaN or infinity has no nearer bound and takes the
  // fallback.
  float fixed = std::isfinite(v) ? clamp(v, lo, hi) : fallback;
  log::warn("Vehicle: ", car, " ", what, " ", v, " is out of range, using ", fixed);
  // Writing the repair back means the warning does not repeat each step unless a bad value is set
  // again.
  v = fixed;
}

}  // namespace

void VehicleController::sanitize() {
  const std::string& n = object().name();
  keepIn(engineTorque, 0, 20000, 420, n, "engine torque");
  keepIn(torqueScale, 0, 5, 1, n, "torque scale");
  keepIn(gearShiftingThreshold, 0, 1, 0.85f, n, "gear-shift threshold");
  keepIn(maxSpeed, 1, 600, 220, n, "top speed");
  keepIn(maxReverseSpeed, 0, 200, 40, n, "reverse top speed");
  keepIn(fuelTank, 0, std::max(fuelTankCapacity, 100.0f), 0, n, "fuel");
  keepIn(brakeTorque, 0, 1e5f, 2400, n, "brake torque");
  keepIn(handbrakeTorque, 0, 1e5f, 6000, n, "handbrake torque");
  keepIn(steerAngle, 1, 60, 36, n, "steering lock");
  keepIn(damageMultiplier, -1e6f, 1e6f, 0, n, "damage multiplier");
  for (WheelCollider* w : wheels_) {
    keepIn(w->camber, -30, 30, 0, n, "wheel camber");
    keepIn(w->suspensionDistance, 0.02f, 1, 0.2f, n, "suspension travel");
    keepIn(w->spring, 1000, 1e6f, 42000, n, "spring rate");
    keepIn(w->damper, 0, 1e5f, 3200, n, "damper rate");
    keepIn(w->radius, 0.1f, 1, 0.32f, n, "wheel radius");
    keepIn(w->inertia, 0.1f, 50, 1.2f, n, "wheel inertia");
    keepIn(w->tyre.sidewaysGrip, 0, 5, 1, n, "tyre grip");
    keepIn(w->tyre.forwardGrip, 0, 5, 1.05f, n, "tyre grip");
    keepIn(w->setGrip, 0.5f, 1.5f, 1, n, "wheel set grip");
    keepIn(w->setResponse, 0.5f, 2, 1, n, "wheel set response");
  }
}

void VehicleController::onPhysicsSubstep(float h) {
  if (!body_ || !body_->built() || body_->isKinematic() || !isActiveAndEnabled()) return;
  Quat rot = body_->rotation();
  Vec3 pos = body_->position();
  Vec3 up = rot * Vec3::up();
  Vec3 v = body_->velocity();
  float kmh = v.length() * kMsToKmh;

  // Engine speed from the driven wheels; a slipping clutch holds it up when pulling away.
  float ratio = gearbox.ratio();
  float driven = 0;
  int drivenCount = 0;
  float spin = 0;
  for (WheelCollider* w : wheels_) {
    if (!w->isFront) {
      driven += w->angularVelocity;
      spin = std::max(spin, std::fabs(w->slipRatio));
      ++drivenCount;
    }
  }
  driven = drivenCount ? driven / static_cast<float>(drivenCount) : 0;
  bool clutchIn = gearbox.shifting() || ratio == 0 || input.handbrake > 0.5f;
  float wheelRpm = std::fabs(driven * ratio) * 60.0f / (2.0f * kPi);
  engineRpm = engineRpmStep(engineSpec, engineRpm, wheelRpm, throttle_, clutchIn, h);

  // Fuel and the top speed.
  fuelTank =
      std::max(0.0f, fuelTank - fuelConsumption * throttle_ * (engineRpm / engineSpec.maxRpm) * h);
  float limit = gearbox.gear() < 0 ? maxReverseSpeed : maxSpeed;
  float power = throttle_ * clamp01((limit - kmh) / 2.0f);
  if (fuelTank <= 0) power = 0;
  DriveRequest req{engineTorque * torqueScale, engineRpm, power,   ratio,
                   drivetrainEfficiency,       driven,    clutchIn};
  float driveTorque = vehicle::driveTorque(engineSpec, req);
  // Pulling away, a wheel spinning several times faster than the road wastes the torque and
  // only spins the car: take some back (at speed the driver's throttle decides the slide).
  if (kmh < 40 && driveTorque != 0 && drivenCount) driveTorque *= launchTorqueFactor(spin);
  float perWheel = drivenCount ? driveTorque / static_cast<float>(drivenCount) : 0;
  // Keys are all-or-nothing (their ramp is no foot's position) and a driver steering by wheel
  // angles is tuned to the plain pedal: both keep it.
  bool spinCapped = isDrifting && gearbox.gear() > 0 && triggerThrottle_;
  // The wheel speed at the limiter in this gear, and the fade below it.
  float toWheel = ratio != 0 ? 2.0f * kPi / 60.0f / std::fabs(ratio) : 0.0f;
  const LimiterStep limiter{.limit = engineSpec.maxRpm * toWheel,
                            .band = engineSpec.limiterBand * toWheel};

  // The scene's first fixed step runs before any component's: the wheels cast from their
  // places on the car, never from its root.
  if (!anchorsTaken_) takeAnchors();
  // Suspension: cast every wheel first, so that the anti-roll bars see both sides.
  casts_.resize(wheels_.size());
  physics::CastFilter filter{wheelLayers, physics::QueryTriggers::Ignore, body_};
  int grounded = 0;
  rays_.resize(wheels_.size());
  rayAnswers_.resize(wheels_.size());
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Cast& c = casts_[i];
    c.anchor = pos + rot * anchors_[i] - up * w.strokeDrop();
    rays_[i] = {c.anchor, -up, w.suspensionDistance + w.radius};
  }
  world_->raycastAll(rays_, rayAnswers_, filter);
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Cast& c = casts_[i];
    c.hit = rayAnswers_[i].hit;
    if (c.hit) {
      c.ray = rayAnswers_[i].nearest;
      Compression comp = compressionOf(w.suspensionDistance, w.radius, c.ray.distance);
      c.x = comp.x;
      c.past = comp.past;
      ++grounded;
    } else {
      c.x = c.past = 0;
    }
  }
  float rollFront = 0, rollRear = 0;
  {
    float x[2][2] = {{0, 0}, {0, 0}};  // [front][right]
    for (size_t i = 0; i < wheels_.size(); ++i) {
      x[wheels_[i]->isFront ? 1 : 0][wheels_[i]->isRight ? 1 : 0] = casts_[i].x;
    }
    rollFront = antiRollForce(antiRoll, x[1][0], x[1][1]);
    rollRear = antiRollForce(antiRoll, x[0][0], x[0][1]);
  }

  float mass = body_->mass();
  float massShare = mass / static_cast<float>(std::max(grounded, 1));
  float staticLoad = mass * 9.81f / static_cast<float>(std::max<size_t>(wheels_.size(), 1));
  Vec3 com = body_->worldCenterOfMass();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Cast& c = casts_[i];
    float torque = w.isFront ? 0.0f : perWheel;
    w.motorTorque = torque;
    if (!c.hit) {
      w.isGrounded = false;
      w.groundObject = nullptr;
      w.load = 0;
      w.compression = 0;
      w.lastCompression_ = 0;
      w.slipRatio = w.slipAngle = w.skid = 0;
      // A wheel in the air spins up under drive (to the limiter) and stops under the brake.
      float spun = w.angularVelocity + torque / w.inertia * h;
      if (torque != 0 && ratio != 0) {
        float dir = signOf(torque);
        LimiterStep free = limiter;
        free.spin = w.angularVelocity * dir;
        free.drive = std::fabs(torque);
        free.inertia = w.inertia;
        free.h = h;
        spun = dir * limitedSpin(free, spun * dir);
      }
      w.angularVelocity = spun;
      float stop = w.brakeTorque / w.inertia * h;
      w.angularVelocity = std::fabs(w.angularVelocity) <= stop
                              ? 0.0f
                              : w.angularVelocity - signOf(w.angularVelocity) * stop;
      w.rotationAngle = floorMod(w.rotationAngle + w.angularVelocity * h * kRad2Deg, 360.0f);
      continue;
    }
    float compVel = (c.x - w.lastCompression_) / h;
    w.lastCompression_ = c.x;
    float antiRollShare = w.isFront ? rollFront : rollRear;
    float rate = restingRate(w.spring, staticLoad, w.suspensionDistance);
    float load = suspensionLoad(rate, w.damper, {c.x, c.past}, compVel,
                                w.isRight ? -antiRollShare : antiRollShare);
    body_->applySubstepForce(up * load, c.anchor);

    Vec3 n = c.ray.normal;
    Vec3 heading = rot * (Quat::angleAxis(w.steerAngle, Vec3::up()) * Vec3::forward());
    Vec3 f = (heading - n * dot(heading, n)).normalized();
    Vec3 s = cross(n, f);
    Vec3 vc = body_->pointVelocity(c.ray.point);
    if (c.ray.rigidBody) vc -= c.ray.rigidBody->pointVelocity(c.ray.point);
    float vx = dot(vc, f);
    float vy = dot(vc, s);
    float den = std::max(std::fabs(vx), kMinSlipSpeed);
    float alpha = std::atan2(vy, den);
    float tanAlpha = std::tan(clamp(alpha, -1.5f, 1.5f));
    CamberGrip cg = camberGrip(w.camber);
    TyreParams tp = w.tyre;
    tp.peakSlipAngle /= w.setResponse;
    float setLoad = load * cg.forward * w.setGrip;

    float hi = h / static_cast<float>(kTyreIterations);
    float sumX = 0, sumY = 0;
    float omega = w.angularVelocity;
    NormalisedSlip slip;
    float kappa = 0;
    for (int k = 0; k < kTyreIterations; ++k) {
      kappa = (omega * w.radius - vx) / den;
      slip = normaliseSlip(tp, kappa, tanAlpha);
      TyreForce tf = tyreForce(tp, slip, setLoad, grip_, cg.sideways / cg.forward);
      // The spin is stepped against the tyre's own stiffness (backward Euler on the force's
      // slope): slow, the slip is measured against kMinSlipSpeed and the grip curve is so steep
      // that a plain step overshoots, and the wheel chatters around the road speed, pushing
      // the car about even at a standstill.
      NormalisedSlip nudged = normaliseSlip(tp, kappa + kSlopeStep, tanAlpha);
      float slope = (tyreForce(tp, nudged, setLoad, grip_, cg.sideways / cg.forward).longitudinal -
                     tf.longitudinal) /
                    kSlopeStep;
      float stiffness = std::max(0.0f, slope) * w.radius * w.radius / den;
      float drive = torque, fadeStiffness = 0;
      if (spinCapped && torque * omega > 0 && vx > 0) {
        SpinCap cap = slideSpinCap(slideThrottle, power, kappa);
        drive = torque * cap.share;
        // The fade is stiff too: stepped against its slope like the tyre's.
        fadeStiffness = std::fabs(torque) * cap.slope * w.radius / den;
      }
      float dOmega = (drive - tf.longitudinal * w.radius) * hi /
                     (w.inertia + (stiffness + fadeStiffness) * hi);
      if (drive != 0 && ratio != 0) {
        float dir = signOf(drive);
        LimiterStep step = limiter;
        step.spin = omega * dir;
        step.drive = std::fabs(drive);
        step.load = tf.longitudinal * w.radius * dir;
        step.stiffness = stiffness;
        step.inertia = w.inertia;
        step.h = hi;
        dOmega = dir * limitedSpin(step, (omega + dOmega) * dir) - omega;
      }
      tf.longitudinal += stiffness / w.radius * dOmega;
      omega += dOmega;
      float stop = w.brakeTorque / w.inertia * hi;
      omega = std::fabs(omega) <= stop ? 0.0f : omega - signOf(omega) * stop;
      sumX += tf.longitudinal;
      sumY += tf.lateral;
    }
    w.angularVelocity = omega;
    float fx = sumX / kTyreIterations;
    float fy = sumY / kTyreIterations;
    // Never push back harder than it takes to stop the slide in this sub-step.
    float maxY = massShare * std::fabs(vy) / h;
    fy = clamp(fy, -maxY, maxY);
    if (omega == 0) {
      float maxX = massShare * std::fabs(vx) / h;
      fx = clamp(fx, -maxX, maxX);
    }
    fx -= signOf(vx) * std::min(rollingResistance, massShare * std::fabs(vx) / h);
    Vec3 at = c.ray.point + up * (dot(com - c.ray.point, up) * kTyreForceLift);
    body_->applySubstepForce(f * fx + s * fy, at);

    w.isGrounded = true;
    w.contactPoint = c.ray.point;
    w.contactNormal = n;
    w.groundObject = c.ray.object;
    w.load = load;
    w.compression = w.suspensionDistance > 0 ? c.x / w.suspensionDistance : 0;
    w.slipRatio = kappa;
    w.slipAngle = alpha * kRad2Deg;
    w.skid = std::max(0.0f, slip.combined() - 1.0f);
    w.rotationAngle = floorMod(w.rotationAngle + omega * h * kRad2Deg, 360.0f);
  }

  // A slide on the ground is steadied by a yaw couple about the centre of mass: the assist's
  // hold, or without it the car's own damping of the swing. Only a slide that is a drift: a
  // swing through the straight is left to the tyres.
  bool forwardSlide =
      gearbox.gear() > 0 && isDrifting && std::fabs(driftAngleDegrees) < driftMaxAngle;
  if (forwardSlide && grounded >= 3 && kmh > driftMinSpeed && !replaying) {
    float yawInertia = mass * kYawGyration;
    // A driver steering by wheel angles damps a quick swing with its own steering; keys
    // cannot, so a player's hold does it harder.
    SlideHold hold = slideHold;
    if (source_ && !source_->playerHands()) hold.quickDamping = 0;
    float torque = assistOn()
                       ? slideHoldTorque(hold, driftAngleDegrees, slipRate_, yawInertia, throttle_)
                       : slideDampingTorque(slideDamping, slipRate_, yawInertia);
    if (torque != 0) {
      Vec3 fwd = rot * Vec3::forward(), right = rot * Vec3::right();
      Vec3 push = right * (torque * 0.5f);
      body_->applySubstepForce(push, com + fwd);
      body_->applySubstepForce(push * -1.0f, com - fwd);
    }
  }

  // Air: drag against the motion and a little downforce.
  float v2 = v.lengthSquared();
  Vec3 drag = v * (-airDrag * v.length());
  body_->applySubstepForce(drag - up * (downforce * v2), com);
}

void VehicleController::onFrame() {
  updateReadouts();
  for (WheelCollider* w : wheels_) placeWheelModel(*w);
}

void VehicleController::placeWheelModel(WheelCollider& w) {
  if (!w.wheelModel) return;
  const engine::Transform& car = transform();
  Quat rot = car.rotation();
  Vec3 up = rot * Vec3::up();
  // Full compression puts the wheel at the top of its travel: with 0.2 m of travel and a
  // compression of 0.25, it sits 0.15 m below.
  Vec3 centre = w.transform().position() -
                up * (w.strokeDrop() + w.suspensionDistance * (1.0f - w.compression));
  // Read from right to left: the wheel spins about its axle, leans by its camber, then steers.
  // Another order would make the axle wobble as the wheel turns. Camber is mirrored between the
  // sides.
  Quat turn = Quat::angleAxis(w.steerAngle, Vec3::up()) *
              Quat::euler(0, 0, w.isRight ? w.camber : -w.camber) *
              Quat::angleAxis(w.rotationAngle, Vec3::right());
  engine::Transform& model = w.wheelModel->transform();
  model.setPosition(centre);
  model.setRotation(rot * turn);
}

void VehicleController::onCollision(const engine::Collision& collision) {
  // Crashes of other cars are not passed on to the scene manager.
  if (!isPlayerVehicle()) return;
  if (auto* manager = VehicleSceneManager::find(scene())) manager->playerCollided(*this, collision);
}

}  // namespace cs::vehicle
