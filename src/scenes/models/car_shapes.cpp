/*
 * Keeps the proportions of the car models in one constant table and hands out references to its
 * rows. A row's position is its car id, so inserting or reordering rows changes which body an
 * existing id gets.
 */
#include "scenes/models/car_shapes.h"

#include <iterator>

namespace cs::scenes::models {
namespace {

// clang-format off
constexpr CarShape kShapes[] = {
  // name              len   wid   wb    shift sill  belt  nose  tail  cowl   rfF    rfR    deck   roof  inset flares
  {"small hatch",      4.00f, 1.70f, 2.45f, 0.00f, 0.20f, 0.82f, 0.68f, 0.80f, 0.55f, 0.05f, -0.95f, -1.70f, 1.28f, 0.17f, false},
  {"wedge coupe",      4.35f, 1.72f, 2.50f, 0.05f, 0.18f, 0.78f, 0.56f, 0.84f, 0.45f, -0.25f, -1.05f, -1.45f, 1.24f, 0.16f, false},
  {"boxy sedan",       4.55f, 1.74f, 2.60f, 0.05f, 0.20f, 0.86f, 0.80f, 0.84f, 0.75f, 0.35f, -0.85f, -1.25f, 1.38f, 0.12f, false},
  {"muscle fastback",  4.75f, 1.86f, 2.72f, 0.10f, 0.20f, 0.86f, 0.78f, 0.86f, 0.55f, -0.15f, -0.75f, -1.95f, 1.30f, 0.18f, true},
  {"grand tourer",     4.60f, 1.90f, 2.65f, 0.05f, 0.17f, 0.80f, 0.64f, 0.82f, 0.40f, -0.20f, -0.90f, -1.60f, 1.22f, 0.20f, true},
  {"mid-engine",       4.50f, 1.98f, 2.65f, 0.00f, 0.14f, 0.72f, 0.50f, 0.78f, 1.00f, 0.55f, -0.35f, -1.30f, 1.12f, 0.22f, true},
};
// clang-format on

}  // namespace

// Taken from the table itself, so the bounds check below follows when a row is added; with 6 rows
// the valid ids are 0 to 5.
int carModelCount() {
  return int(std::size(kShapes));
}

const CarShape& carShape(int carId) {
  if (carId < 0 || carId >= carModelCount()) return kShapes[0];
  return kShapes[carId];
}

}  // namespace cs::scenes::models
