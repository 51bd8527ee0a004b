#include "frontend/quality_profile.h"

namespace cs::frontend {

namespace {
// Every pixel of the 3D view and each pass over the window is paid on the processor there.
constexpr int kSoftwareLevelOffset = 2;
}  // namespace

bool isSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

QualityProfile qualityProfile(int level, bool softwareRenderer) {
  if (softwareRenderer) level -= kSoftwareLevelOffset;
  QualityProfile q;
  // Multisampling is cheap on a graphics card; on the processor it cost the garage frame about
  // two thirds more, so there the bilinear scale-up of the smaller view is what smooths edges.
  q.msaaSamples = softwareRenderer || level <= 0 ? 0 : 4;
  // Without it, one pass over the 3D view at its own size blends the steps along edges.
  q.edgeSmoothing = q.msaaSamples == 0;
  q.vertexSky = level <= 2;
  q.vertexLighting = level <= 1;
  q.lampMaps = softwareRenderer;
  if (level <= 0) {
    q.shadowMapSize = 0;
    q.maxSmoke = 200;
    q.pointLights = false;
    q.renderScale = 0.5f;
  } else if (level == 1) {
    q.shadowMapSize = 0;
    q.maxSmoke = 300;
    q.renderScale = 0.6f;
  } else if (level == 2) {
    q.shadowMapSize = 1024;
    q.maxSmoke = 500;
    q.renderScale = 0.7f;
  } else if (level == 3) {
    q.shadowMapSize = 1024;
    q.maxSmoke = 700;
    q.renderScale = 0.75f;
  } else {
    q.shadowMapSize = 2048;
    q.pcfTaps = 3;
    q.maxSmoke = level >= 5 ? 1500 : 1000;
    q.renderScale = 1;
  }
  // Every pixel of the view costs the processor its shading and the scale-up a full pass over
  // the window; at exactly half the size both get cheaper, and the smoothing rides on the
  // scale-up.
  if (softwareRenderer) {
    q.smokeDensity = 0.5f;
    q.maxSmoke /= 2;
  }
  if (softwareRenderer && q.renderScale < 0.65f) {
    q.renderScale = 0.5f;
    q.smoothWhileScalingUp = q.edgeSmoothing;
  }
  return q;
}

}  // namespace cs::frontend
