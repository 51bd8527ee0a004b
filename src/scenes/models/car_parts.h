#pragma once
// The optional parts of a car, one builder per family. Each makes one object under `parent`
// in the look named by `style`; an unknown style logs and falls back to the family's first look.
//
// Styles: spoiler "none" "lip" "ducktail" "wing" "gt_wing"; roof "none" "scoop" "rack" "fin";
// rear bumper "stock" "diffuser" "sport" "wide"; headlights "stock" "projector" "led";
// sensor "none" "gauge_pod" "triple_gauges" "boost_gauge"; steering wheel "stock" "sport"
// "deep_dish" "racing"; suspension "stock" "sport" "coilover" "air".

#include <string>

#include "scenes/models/car_shapes.h"
#include "scenes/models/model_kit.h"

namespace cs::scenes::models {

struct PartContext {
  const ModelKit& kit;
  const CarShape& shape;
  engine::MaterialPtr paint;
};

engine::SceneObject& buildSpoiler(const PartContext& c, engine::SceneObject* parent,
                                  const std::string& name, const std::string& style);
engine::SceneObject& buildRoofPart(const PartContext& c, engine::SceneObject* parent,
                                   const std::string& name, const std::string& style);
engine::SceneObject& buildRearBumper(const PartContext& c, engine::SceneObject* parent,
                                     const std::string& name, const std::string& style);
engine::SceneObject& buildHeadlights(const PartContext& c, engine::SceneObject* parent,
                                     const std::string& name, const std::string& style);
engine::SceneObject& buildSensor(const PartContext& c, engine::SceneObject* parent,
                                 const std::string& name, const std::string& style);
// Under the steering column node, the wheel's face toward the driver (-z).
engine::SceneObject& buildSteeringWheel(const PartContext& c, engine::SceneObject* parent,
                                        const std::string& name, const std::string& style);
// Four corner units at the axles, standing on the car's root.
engine::SceneObject& buildSuspension(const PartContext& c, engine::SceneObject* parent,
                                     const std::string& name, const std::string& style);

}  // namespace cs::scenes::models
