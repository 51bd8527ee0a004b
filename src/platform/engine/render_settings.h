#pragma once
// How a scene looks as a whole: sky, ambient light, fog, depth of field. Each scene has its own
// (Scene::renderSettings()); the quality level is the program's (Engine::quality()).

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/material.h"

namespace cs::engine {

struct SkyColors {
  Color top{0.33f, 0.55f, 0.85f, 1};
  Color horizon{0.75f, 0.85f, 0.95f, 1};
  Color ground{0.35f, 0.33f, 0.30f, 1};
};

// Ready-made skies the scenes pick from by the "Sky" index.
SkyColors daySky();
SkyColors eveningSky();
SkyColors nightSky();

struct FogSettings {
  bool enabled = false;
  Color color{0.6f, 0.65f, 0.7f, 1};
  float start = 50;
  float end = 400;
};

struct DepthOfFieldSettings {
  bool enabled = false;
  float focusDistance = 10;  // metres
  float aperture = 5.6f;     // f-number
  float focalLength = 50;    // millimetres
};

struct RenderSettings {
  // The sky material wins over the colours when set (its main colour is the top, the named
  // colours "_Horizon" and "_Ground" the rest).
  MaterialPtr skyMaterial;
  SkyColors sky;
  Color ambient{0.4f, 0.4f, 0.45f, 1};
  FogSettings fog;
  DepthOfFieldSettings depthOfField;
};

// Quality levels by index, lowest first, as the settings screen offers them.
struct QualitySettings {
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level = 3;
  int count() const { return static_cast<int>(names.size()); }
  // Out-of-range indices are clamped.
  void setLevel(int index);
};

}  // namespace cs::engine
