#pragma once
// Draws this frame's widgets with ImGui's draw lists in the game's style: texts with a soft
// shadow, rounded panels and buttons with a highlight, sliders, switches and input fields.

#include <imgui.h>

#include <cstdint>
#include <unordered_map>

#include "frontend/ui_layout.h"

namespace cs::frontend {

class GpuCache;
class UiInteraction;
class UiTheme;

class UiDrawer {
 public:
  UiDrawer(UiTheme& theme, GpuCache& cache) : theme_(theme), cache_(cache) {}
  // Between ImGui::NewFrame and ImGui::Render. Widgets that look as they did in the last frames
  // go to ImGui's background list, the others to its foreground list (see draw).
  void draw(const UiLayout& layout, const UiInteraction& interaction);

 private:
  // Half a second at 60 frames a second: a number that changes now and then (a speedometer at a
  // steady speed) seldom passes for steady, which would cost a frame drawn twice when it changes.
  static constexpr int kSteadyFrames = 30;
  struct Look {
    uint64_t hash = 0;   // of the vertices it drew
    int sameFrames = 0;  // frames in a row it drew the same
    ImVec4 box;          // what it drew: left, top, right, bottom
    uint64_t frame = 0;  // the frame it was last drawn in
  };
  UiTheme& theme_;
  GpuCache& cache_;
  std::unordered_map<const engine::SceneObject*, Look> looks_;
  uint64_t frame_ = 0;
};

}  // namespace cs::frontend
