#pragma once
// The options that change how a car drives, as the stored values hold them. The garage's
// settings apply them when the game starts; a recorded run carries the player's stored values,
// so driving it again (a ghost, a leaderboard's check) applies the run's own, not the defaults
// of the program that replays it.

namespace cs {

namespace store {
class PreferenceStore;
}
namespace vehicle {
struct VehicleSettings;
}

namespace options {

struct DrivingOptions {
  bool automaticGear = true;
  bool counterSteerAssist = true;
};

// `controls` is the chosen controls (0 touch, 1 gyro, 2 steering wheel) when none is stored.
DrivingOptions storedDrivingOptions(const store::PreferenceStore& store, int controls = 0);
void applyStoredDrivingOptions(const store::PreferenceStore& store, vehicle::VehicleSettings& v);

}  // namespace options
}  // namespace cs
