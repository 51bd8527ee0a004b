#pragma once
// Records the player car's pose every physics step and plays it back, one recorded step per
// physics step, so the replay follows the time scale (faster, slower, stopped).

#include <vector>

#include "platform/core/math.h"

namespace cs::vehicle {

class VehicleController;

class Recorder {
 public:
  enum class Mode { Neutral, Record, Play };

  struct WheelPose {
    float steerAngle = 0;
    float rotationAngle = 0;
    float compression = 0;
  };
  struct Frame {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    std::vector<WheelPose> wheels;
  };

  // Starts a new recording of `car`.
  void record(VehicleController& car);
  // Plays back what was recorded; the car is held by the replay until stop().
  void play();
  void stop();
  Mode mode() const { return mode_; }
  bool loop = true;  // start over at the end

  const std::vector<Frame>& frames() const { return frames_; }
  size_t playbackIndex() const { return index_; }
  VehicleController* car() const { return car_; }

  // Once per physics step (the scene manager calls it).
  void step();
  // The car is going away.
  void forget(const VehicleController& car);

 private:
  void capture();
  void apply(const Frame& f);
  Mode mode_ = Mode::Neutral;
  VehicleController* car_ = nullptr;
  std::vector<Frame> frames_;
  size_t index_ = 0;
};

}  // namespace cs::vehicle
