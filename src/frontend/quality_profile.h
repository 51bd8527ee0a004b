#pragma once
// What each quality level of the settings buys: shadows, their softness, smoke.

#include <string_view>

namespace cs::frontend {

struct QualityProfile {
  int shadowMapSize = 0;  // 0: no shadow map, only the soft patches under cars
  int pcfTaps = 1;        // per side
  int maxSmoke = 400;     // particles alive at once
  // The share of smoke puffs spawned, each larger and thicker to make up for the rest: on the
  // processor a puff costs its pixels, and half as many cover about two thirds of them.
  float smokeDensity = 1;
  bool pointLights = true;
  // The 3D view is drawn at this share of the window's size and scaled up; widgets stay sharp.
  float renderScale = 1;
  int msaaSamples = 0;         // samples a pixel of the 3D view (0: one)
  bool edgeSmoothing = false;  // without multisampling: edges smoothed in a pass over the view
  // The view is exactly half the window's size and its edges are smoothed while it is scaled
  // up, so the window gets one pass instead of a smoothing pass and a scale-up.
  bool smoothWhileScalingUp = false;
  bool vertexSky = false;  // rough surfaces reflect the sky worked out per vertex
  // The sun and the sky lit per vertex on small parts and rough surfaces, the pixel only
  // weighing them by its colour (lamps, patches under cars and the lacquer stay per pixel).
  bool vertexLighting = false;
  // Lamps that stand still light large flat surfaces from a map made once, not per pixel.
  bool lampMaps = false;
};

// Levels below 0 read as the lowest, above the table as the highest. On a software renderer each
// level buys what the level two below it buys on a graphics card: the game's first-start level
// ("High") draws like "Low" there, and the options screen can still raise it.
QualityProfile qualityProfile(int level, bool softwareRenderer = false);

// Whether the GL_RENDERER string names a renderer that draws on the processor.
bool isSoftwareRenderer(std::string_view glRenderer);

}  // namespace cs::frontend
