#pragma once
// Helpers shared by the tuning shop's pages.

#include <string>

#include "platform/core/math.h"
#include "profile/catalog.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs::tuning {

// One arrow step through a list of `count` options: floor modulo in single-precision floats,
// truncated, so one step back from the first reaches the last. An empty list gives 0.
int stepIndex(int current, int step, int count);

// Whether `index` addresses a list of `count` options; logs the refusal when it does not.
bool inList(int index, int count, const char* what);

// The colour a swatch offers: its image's colour (Image, RawImage or a button face).
bool swatchColor(const SceneObject* swatch, Color& out);
// A slider's value; false when the object carries no slider.
bool sliderValue(const SceneObject* slider, float& out);
// Two colours are the same paint when their squared component differences sum below 1e-10.
bool sameColor(Color a, Color b);
// Enables or disables the widgets on `object` for the player.
void setInteractable(SceneObject* object, bool on);

// "$" and an amount, as every price and balance is shown.
std::string dollars(int amount);

}  // namespace cs::tuning
