/*
 * Stateless helpers for the shop pages: they keep list positions in range, read colours and values
 * off widgets, and format amounts. Failed reads return false and leave the output untouched.
 */
#include "tuning/tuning_internal.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs::tuning {

int stepIndex(int current, int step, int count) {
  if (count <= 0) return 0;
  // Floor modulo keeps negative sums in range: index 1, step -3 and five options give -2, which
  // wraps to 3.
  float t = float(current) + float(step);
  int wrapped = int(floorMod(t, float(count)));
  // Float rounding of very large steps must still land inside the list.
  return wrapped >= 0 && wrapped < count ? wrapped : 0;
}

bool inList(int index, int count, const char* what) {
  if (index >= 0 && index < count) return true;
  log::warn("Tuning: ", what, " ", index, " is not in the list of ", count, "; ignored");
  return false;
}

bool swatchColor(const SceneObject* swatch, Color& out) {
  if (!swatch) return false;
  // The first component found wins, so an object with both an Image and a Button gives the Image's
  // colour.
  if (auto* image = swatch->getComponent<engine::Image>()) {
    out = image->color;
    return true;
  }
  if (auto* raw = swatch->getComponent<engine::RawImage>()) {
    out = raw->color;
    return true;
  }
  if (auto* button = swatch->getComponent<engine::Button>()) {
    out = button->color;
    return true;
  }
  return false;
}

bool sliderValue(const SceneObject* slider, float& out) {
  if (!slider) return false;
  auto* s = slider->getComponent<engine::Slider>();
  if (!s) return false;
  out = s->value();
  return true;
}

bool sameColor(Color a, Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Alpha counts too. A difference in one component alone must stay below about 0.00001, whose
  // square is 1e-10.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void setInteractable(SceneObject* object, bool on) {
  if (!object) return;
  for (const auto& c : object->components()) {
    // Tests each component, so an object with several widgets has them all switched.
    if (auto* w = dynamic_cast<engine::Widget*>(c.get())) w->interactable = on;
  }
}

std::string dollars(int amount) {
  std::string s = "$";
  s += std::to_string(amount);
  return s;
}

}  // namespace cs::tuning
