#pragma once
// What each quality level of the settings buys: shadows, their softness, smoke.

namespace cs::frontend {

struct QualityProfile {
  int shadowMapSize = 0;  // 0: no shadow map, only the soft patches under cars
  int pcfTaps = 1;        // per side
  int maxSmoke = 400;     // particles alive at once
  bool pointLights = true;
  // The 3D view is drawn at this share of the window's size and scaled up; widgets stay sharp.
  float renderScale = 1;
};

// Levels below 0 read as the lowest, above the table as the highest.
QualityProfile qualityProfile(int level);

}  // namespace cs::frontend
