/*
 * Stores a car's pose, velocity and wheel state per step and feeds them back later. step() does
 * the work according to the mode that record(), play() and stop() set; during playback the body is
 * kinematic, so the stored poses alone move it.
 */
#include "platform/vehicle/recorder.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

void Recorder::record(VehicleController& car) {
  // Stopping before car_ changes releases the car that was being replayed, not the new one.
  if (mode_ == Mode::Play) stop();
  car_ = &car;
  frames_.clear();
  index_ = 0;
  mode_ = Mode::Record;
}

void Recorder::play() {
  if (!car_ || frames_.empty()) return;
  mode_ = Mode::Play;
  index_ = 0;
  car_->replaying = true;
  if (auto* body = car_->rigidBody()) body->setKinematic(true);
}

void Recorder::stop() {
  if (mode_ == Mode::Play && car_) {
    car_->replaying = false;
    if (auto* body = car_->rigidBody()) {
      body->setKinematic(false);
      // index_ already points past the last applied frame, so the one before it gives the speed
      // the car drives on with.
      if (!frames_.empty()) body->setVelocity(frames_[index_ ? index_ - 1 : 0].velocity);
    }
  }
  mode_ = Mode::Neutral;
}

void Recorder::forget(const VehicleController& car) {
  if (car_ != &car) return;
  car_ = nullptr;
  mode_ = Mode::Neutral;
  frames_.clear();
  index_ = 0;
}

void Recorder::capture() {
  Frame f;
  const engine::Transform& t = car_->transform();
  f.position = t.position();
  f.rotation = t.rotation();
  if (auto* body = car_->rigidBody()) f.velocity = body->velocity();
  for (const WheelCollider* w : car_->wheels()) {
    f.wheels.push_back({w->steerAngle, w->rotationAngle, w->compression});
  }
  frames_.push_back(std::move(f));
}

void Recorder::apply(const Frame& f) {
  engine::Transform& t = car_->transform();
  t.setPosition(f.position);
  t.setRotation(f.rotation);
  const auto& wheels = car_->wheels();
  // Wheels are matched by order, and a differing count leaves the surplus alone.
  for (size_t i = 0; i < wheels.size() && i < f.wheels.size(); ++i) {
    wheels[i]->steerAngle = f.wheels[i].steerAngle;
    wheels[i]->rotationAngle = f.wheels[i].rotationAngle;
    wheels[i]->compression = f.wheels[i].compression;
  }
}

void Recorder::step() {
  if (!car_) return;
  if (mode_ == Mode::Record) {
    capture();
  } else if (mode_ == Mode::Play) {
    // play() refuses an empty recording, so frame 0 exists when the index returns to it.
    if (index_ >= frames_.size()) {
      if (!loop) {
        stop();
        return;
      }
      index_ = 0;
    }
    apply(frames_[index_++]);
  }
}

}  // namespace cs::vehicle
