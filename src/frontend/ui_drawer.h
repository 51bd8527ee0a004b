#pragma once
// Draws this frame's widgets with ImGui's draw lists in the game's style: texts with a soft
// shadow, rounded panels and buttons with a highlight, sliders, switches and input fields.

#include "frontend/ui_layout.h"

namespace cs::frontend {

class GpuCache;
class UiInteraction;
class UiTheme;

class UiDrawer {
 public:
  UiDrawer(UiTheme& theme, GpuCache& cache) : theme_(theme), cache_(cache) {}
  // Between ImGui::NewFrame and ImGui::Render.
  void draw(const UiLayout& layout, const UiInteraction& interaction);

 private:
  UiTheme& theme_;
  GpuCache& cache_;
};

}  // namespace cs::frontend
