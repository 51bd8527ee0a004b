#pragma once
// GLSL 3.30 sources of the renderer's programs (the version line is added when compiling).

namespace cs::frontend::shaders {

extern const char* const kMeshVertex;
extern const char* const kLitFragment;  // "standard", "transparent" and "unlit" materials
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSmokeVertex;
extern const char* const kSmokeFragment;
// Whole-window passes: one triangle over the viewport.
extern const char* const kScreenVertex;
extern const char* const kEdgeSmoothFragment;  // steps along edges of the 3D view blended
// A half view smoothed into the four window pixels of each of its pixels.
extern const char* const kHalfQuartersFragment;
// The view scaled up; WIDGETS: the kept widgets over it; QUARTERS: from a half view's quarters.
extern const char* const kPresentFragment;
extern const char* const kWidgetTilesVertex;
extern const char* const kWidgetTilesFragment;

}  // namespace cs::frontend::shaders
