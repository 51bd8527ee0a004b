/*
 * Measures each word at the wanted size and shrinks by the widest one, taking width as
 * proportional to size.
 */
#include "frontend/text_fit.h"

#include <algorithm>

namespace cs::frontend {

float fittedTextSize(float px, std::string_view text, float width, const TextMeasure& measure,
                     float minPx) {
  if (width <= 0 || px <= minPx) return px;
  float widest = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) widest = std::max(widest, measure(text.substr(start, end - start), px));
    start = end + 1;
  }
  if (widest <= width) return px;
  // A 200 pixel word in a 100 pixel box turns size 24 into 12.
  return std::max(px * width / widest, minPx);
}

}  // namespace cs::frontend
