#pragma once
// Switching between the car and the camera drone. While the drone flies the car cannot be
// driven and the time-attack countdown stands still (the race controller reads DroneON).

#include "platform/core/math.h"

namespace cs::engine {
class SceneObject;
}

namespace cs {

class LevelManager;

// Where a launched drone starts: behind the car and above it.
Vec3 droneLaunchPosition(Vec3 car, Vec3 carForward);

// Puts the drone behind and above the car looking at it, shows it, resumes normal time and takes
// the car from the player.
void DroneOn(LevelManager& level, engine::SceneObject* Drone);
// Hides the drone. The car comes back to the player only when it had been released and the run
// is still going: a finished run stays undrivable.
void DroneOff(LevelManager& level, engine::SceneObject* Drone);

// Whether the player may drive the car now, as the race's mode sees it.
bool carReleasedToPlayer(const LevelManager& level);

}  // namespace cs
