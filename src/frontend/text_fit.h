#pragma once
// How large a widget's text is drawn so that no word is broken over two lines: lines wrap
// between words, and a word wider than its box (a long course name on a card, a long balance)
// makes the whole text smaller until that word fits.

#include <functional>
#include <string_view>

namespace cs::frontend {

// The width in pixels of `word` drawn `px` high.
using TextMeasure = std::function<float(std::string_view word, float px)>;

// `px` or, when the widest word of `text` is wider than `width`, the size at which it fits;
// never under `minPx`.
float fittedTextSize(float px, std::string_view text, float width, const TextMeasure& measure,
                     float minPx = 6);

}  // namespace cs::frontend
