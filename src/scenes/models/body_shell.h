#pragma once
// The painted lower body of a car, lofted from the shape's lines: rounded cross-sections along
// the car, wheel arches cut round the axles, fenders rising over the wheels where the bonnet is
// low and flaring out on cars with flares. Coordinates are the body's (z to the nose, y up).

#include "platform/engine/mesh.h"
#include "scenes/models/car_shapes.h"

namespace cs::scenes::models {

// The wheel arch: a circle round the axle, a little larger than the tyre so a lowered body still
// clears it.
inline constexpr float kArchRadius = 0.43f;
// The arch centre in body coordinates: the body stands 0.03 above the car's root when stock.
inline constexpr float kArchCentreY = kWheelRadius - 0.03f;

// The body's height along its centre line at z (the bonnet, the waist under the glass, the boot).
float bodyTopAt(const CarShape& s, float z);
// The inner wall of the wheel wells, each side: the wheels sit between it and the body's side.
float wheelWellInner(const CarShape& s);

// How finely the shell follows its curves. Coarse: the stations along the car about twice as far
// apart, for a car that needs its outline more than its curves (the see-through ghost): about
// half the triangles. Distant: a few points round each edge and stations a hand apart, for a car
// a few tens of pixels long (another car well ahead): about a sixth.
enum class ShellDetail { Full, Coarse, Distant };
engine::Mesh bodyShell(const CarShape& s, ShellDetail detail = ShellDetail::Full);
// The dark insides of the four wheel arches: the arch's lining and the well's inner wall, the
// arch's half circle in `segments` steps.
engine::Mesh wheelWells(const CarShape& s, int segments = 24);

}  // namespace cs::scenes::models
