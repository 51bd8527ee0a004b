#pragma once
// The silhouette of every car model, by CarID. Lengths in metres; z points to the nose, y up.

namespace cs::scenes::models {

struct CarShape {
  const char* name;  // what the model looks like, for logs
  float length, width;
  float wheelbase, axleShift;  // the axles sit at axleShift ± wheelbase / 2
  float sill;                  // underside of the body above the ground
  float belt;                  // top of the doors, the waistline
  float noseHeight, tailHeight;
  float cowl;       // z where the windscreen starts
  float roofFront;  // z where the roof starts
  float roofRear;   // z where the roof ends
  float deck;       // z where the rear window meets the body
  float roof;       // roof height
  float roofInset;  // how much narrower the roof is on each side
  bool flares;      // wide fenders over the wheels
};

inline constexpr float kWheelRadius = 0.33f;

int carModelCount();
// Out-of-range ids give model 0.
const CarShape& carShape(int carId);

}  // namespace cs::scenes::models
