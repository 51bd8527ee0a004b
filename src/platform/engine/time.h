#pragma once
// Frame time as the game's rules see it. The engine loop fills it in; rules only read it,
// except the time scale, which the race sets.

namespace cs::engine {

struct Time {
  float deltaTime = 0;          // scaled time of this frame (or of the fixed step inside physics)
  float unscaledDeltaTime = 0;  // real time of this frame
  float fixedDeltaTime = 1.0f / 60.0f;  // the physics step, a setting
  float timeScale = 1.0f;               // 0 pauses scaled time and physics
  double time = 0;                      // scaled time since the scene started
  double unscaledTime = 0;              // real time since the program started
  double timeSinceSceneLoad = 0;        // unscaled
  long frameCount = 0;
  bool inFixedStep = false;  // true while physics-step hooks run
};

}  // namespace cs::engine
