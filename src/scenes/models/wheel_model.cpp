/*
 * Builds a right and a left wheel under one parent, and two coarse meshes for wheels seen from
 * afar. Every part is modelled with its outside toward +x; the left wheel turns its parts half
 * round and passes their offsets through the same rotation. The rim's shape comes from the style's
 * name, spoke count and dish, while its colour goes into a material made for the set.
 */
#include "scenes/models/wheel_model.h"

#include "platform/core/log.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/car_shapes.h"

namespace cs::scenes::models {
namespace {

namespace mb = engine::meshes;

constexpr float kTyreWidth = 0.23f;
constexpr float kRimRadius = 0.235f;

// The rim with its face toward +x (the outside of a right-hand wheel).
engine::Mesh rimMesh(const WheelStyle& style) {
  std::vector<engine::Mesh> parts;
  // A deeper dish draws the hub and spokes in from the tyre's wall: 0.115 - 0.03 puts the face at
  // x = 0.085.
  float face = kTyreWidth * 0.5f - style.dish;
  parts.push_back(mb::tyre(kRimRadius * 0.9f, kRimRadius, kTyreWidth * 0.96f, 28));
  parts.push_back(mb::transformed(mb::cylinder(0.055f, 0.05f, 16), {face, 0, 0}));
  // At least one spoke, as the angles below divide by the count.
  int spokes = std::max(style.spokes, 1);
  float inner = 0.05f, outer = kRimRadius * 0.9f;
  // The box is long in y. `twist` turns it about its own length first, then `deg` carries it round
  // the axle, its middle halfway between hub and barrel.
  auto spoke = [&](float deg, float thick, float twist) {
    Quat q = Quat::angleAxis(deg, {1, 0, 0});
    engine::Mesh b = mb::box({0.03f, outer - inner, thick});
    Quat t = q * Quat::angleAxis(twist, {0, 1, 0});
    parts.push_back(mb::transformed(b, q * Vec3{face - 0.01f, (inner + outer) * 0.5f, 0}, t));
  };
  if (style.rim == "steel") {
    parts.push_back(mb::transformed(mb::cylinder(outer, 0.02f, 28), {face - 0.01f, 0, 0}));
  } else if (style.rim == "split") {
    // Spokes come in pairs 5 degrees either side of a shared angle: a count of 4 gives -5, 5, 175
    // and 185.
    for (int i = 0; i < spokes / 2; ++i) {
      float base = 360.0f * float(i) / float(spokes / 2);
      spoke(base - 5, 0.022f, 0);
      spoke(base + 5, 0.022f, 0);
    }
  } else if (style.rim == "turbine") {
    for (int i = 0; i < spokes; ++i) spoke(360.0f * float(i) / float(spokes), 0.03f, 35);
  } else {
    // An unknown name is logged and still gets plain spokes, so the wheel is never left without a
    // face.
    if (style.rim != "spokes" && style.rim != "mesh" && style.rim != "deep_dish") {
      log::warn("Wheel model: unknown rim style \"", style.rim, "\"");
    }
    float thick = style.rim == "mesh" ? 0.014f : 0.04f;
    for (int i = 0; i < spokes; ++i) spoke(360.0f * float(i) / float(spokes), thick, 0);
    if (style.rim == "mesh") {
      // The second set fills the gaps of the first: with 5 spokes it starts at 36 degrees.
      for (int i = 0; i < spokes; ++i) spoke(360.0f * (float(i) + 0.5f) / float(spokes), thick, 25);
    }
  }
  return mb::merge(parts);
}

}  // namespace

engine::Mesh distantTyreMesh() {
  return mb::tyre(kRimRadius, kWheelRadius, kTyreWidth, 12);
}

// The length is 0.23 - 0.06 = 0.17, so the ends stand at 0.085, level with the face in rimMesh at
// the default dish.
engine::Mesh distantRimMesh() {
  // Its outer face a stock rim's dish inside the tyre's wall; the rest is hidden by the tyre.
  return mb::cylinder(kRimRadius, kTyreWidth - 2 * WheelStyle{}.dish, 10);
}

WheelSetModel buildWheelSet(const ModelKit& kit, engine::SceneObject* parent,
                            const std::string& name, const WheelStyle& style) {
  const ModelMaterials& m = kit.materials();
  auto rimMat = engine::makeMaterial(name + ".Rim", style.rimColor);
  // Without reflections to show, fully metallic rims draw nearly black.
  rimMat->setFloat("_Metallic", 0.35f);
  rimMat->setFloat("_Glossiness", 0.8f);

  bool deep = style.rim == "deep_dish";
  // The key names each style field that rimMesh reads, so a new field used there must join it.
  // Colour stays out, as it lives in `rimMat`.
  const std::string rimKey = "Rim." + style.rim + "." + std::to_string(style.spokes) + "." +
                             std::to_string(int(style.dish * 1000));

  WheelSetModel set;
  set.root = &kit.node(name, parent);
  auto wheel = [&](const char* n, float side) {
    engine::SceneObject& w = kit.node(n, set.root, {side * 0.8f, kWheelRadius, 0});
    // A left wheel is a right one turned round, so its face points outward too.
    Quat face = side > 0 ? Quat::identity() : Quat::angleAxis(180, {0, 1, 0});
    kit.shared(
        "Tyre", &w, "Wheel.Tyre", [] { return mb::tyre(kRimRadius, kWheelRadius, kTyreWidth, 32); },
        m.rubber, {}, face);
    // `style` is captured by copy, so the builder does not depend on the caller's reference.
    kit.shared(
        "Rim", &w, rimKey, [style] { return rimMesh(style); }, rimMat, {}, face);
    // Rotating the offset keeps the disc on the inner side of both wheels: x = -0.04 on the right,
    // 0.04 on the left.
    kit.shared(
        "Disc", &w, "Wheel.Disc", [] { return mb::cylinder(0.19f, 0.024f, 24); }, m.disc,
        face * Vec3{-0.04f, 0, 0}, face);
    if (deep) {
      kit.shared(
          "Lip", &w, "Wheel.Lip",
          [] { return mb::tyre(kRimRadius * 0.86f, kRimRadius * 0.99f, 0.02f, 28); }, m.chrome,
          face * Vec3{kTyreWidth * 0.5f - 0.012f, 0, 0}, face);
    }
    return &w;
  };
  set.right = wheel("Right", 1);
  set.left = wheel("Left", -1);
  return set;
}

}  // namespace cs::scenes::models
