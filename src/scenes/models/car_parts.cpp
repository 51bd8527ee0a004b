/*
 * Builds the interchangeable parts of a car, one family to a function, by comparing a style name
 * with the styles it knows. Each builder makes its node first and returns it whatever the style,
 * so a "none" or unknown option still fills its place in the caller's list. Positions derive from
 * the car's shape, so one style fits cars of different sizes. Mesh recipes capture by value
 * because they can run after the builder has returned; meshes whose size recurs go through
 * kit.shared under a key that spells out that size.
 */
#include "scenes/models/car_parts.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/body_shell.h"
#include "scenes/models/shape_meshes.h"

namespace cs::scenes::models {
namespace {

namespace mb = engine::meshes;
using engine::SceneObject;

Quat pitch(float deg) {
  return Quat::angleAxis(deg, {1, 0, 0});
}
// The engine's cylinders run along x; these face along z (lenses, gauges, exhausts).
const Quat kAlongZ = Quat::angleAxis(90, {0, 1, 0});
// And these stand along y (shocks).
const Quat kAlongY = Quat::angleAxis(90, {0, 0, 1});

// Only logs. The builder carries on, so an unknown style leaves either an empty node or the
// family's basic part, never a null object.
void unknownStyle(const char* family, const std::string& style) {
  log::warn("Car model: unknown ", family, " style \"", style, "\"");
}

// The most any suspension of the catalog lowers the body.
constexpr float kMaxLowering = 0.1f;
// A spring's bounding radius in the view's pixels below which its coarse turns are drawn.
constexpr float kCoarseSpringBelowPixels = 24;

float halfWidth(const CarShape& s) {
  return s.width * 0.5f;
}
// The body is centred on z = 0, so a car 4.2 long ends at -2.1 and 2.1. axleShift moves the axles,
// not these ends.
float tailZ(const CarShape& s) {
  return -s.length * 0.5f;
}
float noseZ(const CarShape& s) {
  return s.length * 0.5f;
}

// A pipe 0.16 long with a black plug for its bore. The plug's radius, 0.76 r, is just over the
// bore's 0.75 r, so no ring of light shows between them. At 0.12 long and 0.01 forward, it stops
// 0.03 inside the rear mouth, which makes the pipe look hollow.
void exhaust(const PartContext& c, SceneObject& parent, float x, float y, float z, float r) {
  const ModelMaterials& m = c.kit.materials();
  // The key holds the radius in whole millimetres and the recipe holds the exact one, so radii
  // passed here should differ by a millimetre or more to count as different pipes.
  std::string k = std::to_string(int(r * 1000));
  c.kit.shared(
      "Exhaust", &parent, "Exhaust." + k, [r] { return mb::tyre(r * 0.75f, r, 0.16f, 16); },
      m.chrome, {x, y, z}, kAlongZ);
  c.kit.shared(
      "ExhaustHole", &parent, "ExhaustHole." + k,
      [r] { return mb::cylinder(r * 0.76f, 0.12f, 12); }, m.blackPlastic, {x, y, z + 0.01f},
      kAlongZ);
}

void gauge(const PartContext& c, SceneObject& parent, Vec3 at, float r) {
  const ModelMaterials& m = c.kit.materials();
  std::string k = std::to_string(int(r * 1000));
  c.kit.shared(
      "Bezel", &parent, "Bezel." + k, [r] { return mb::cylinder(r, 0.05f, 16); }, m.blackPlastic,
      at, kAlongZ);
  c.kit.shared(
      "Face", &parent, "GaugeFace." + k, [r] { return mb::cylinder(r * 0.82f, 0.052f, 16); },
      m.gauge, at - Vec3{0, 0, 0.002f}, kAlongZ);
}

}  // namespace

SceneObject& buildSpoiler(const PartContext& c, SceneObject* parent, const std::string& name,
                          const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  SceneObject& o = kit.node(name, parent);
  float hw = halfWidth(s), zr = tailZ(s), top = s.tailHeight;
  // The empty node is the option: choosing it shows nothing, and later options keep their index.
  if (style == "none") return o;
  if (style == "lip") {
    kit.mesh(
        "Lip", &o,
        [=] {
          return mb::roundedBox({hw * 1.6f, 0.03f, 0.14f}, 0.012f, 2);
        },
        c.paint, {0, top + 0.02f, zr + 0.12f}, pitch(-12));
  } else if (style == "ducktail") {
    // The wedge climbs 0.11 over its last 0.44 of length, then drops steeply to 0.02 under the
    // tail height, so its rear lower edge is sunk below the boot line.
    kit.mesh(
        "Ducktail", &o,
        [=] {
          return profilePrism({{zr + 0.5f, top, hw * 0.9f},
                               {zr + 0.06f, top + 0.11f, hw * 0.88f},
                               {zr + 0.05f, top - 0.02f, hw * 0.9f}});
        },
        c.paint);
  } else if (style == "wing" || style == "gt_wing") {
    bool gt = style == "gt_wing";
    float h = gt ? 0.36f : 0.22f;
    engine::MaterialPtr wingMat = gt ? kit.materials().carbon : c.paint;
    // Uprights lean back: the foot is 0.32 ahead of the tail and the head 0.22, close under the
    // wing's centre at 0.2.
    for (float x : {-hw * 0.55f, hw * 0.55f}) {
      kit.mesh(
          "Upright", &o,
          [=] {
            return beam({x, top, zr + 0.32f}, {x, top + h, zr + 0.22f}, 0.03f, 0.1f);
          },
          gt ? kit.materials().blackPlastic : c.paint);
    }
    // The GT wing is a little wider than the car and the plain one narrower: with a half width of
    // 0.9 the spans are 1.845 and 1.575 against a body of 1.8.
    float span = gt ? hw * 2.05f : hw * 1.75f;
    kit.mesh(
        "Wing", &o,
        [=] {
          return mb::roundedBox({span, 0.035f, gt ? 0.34f : 0.26f}, 0.015f, 2);
        },
        wingMat, {0, top + h + 0.02f, zr + 0.2f}, pitch(-8));
    if (gt) {
      // End plates are centred on the very tips of the wing, so they follow the span if it
      // changes.
      for (float x : {-span * 0.5f, span * 0.5f}) {
        kit.mesh("EndPlate", &o,
                 [=] {
                   return mb::box({0.012f, 0.18f, 0.38f});
                 },
                 kit.materials().carbon, {x, top + h, zr + 0.2f});
      }
    }
  } else {
    unknownStyle("spoiler", style);
  }
  return o;
}

SceneObject& buildRoofPart(const PartContext& c, SceneObject* parent, const std::string& name,
                           const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  float roofHw = halfWidth(s) - s.roofInset;
  // The roof panel in car_model.cpp is 0.04 thick and centred on s.roof, so this is its top face.
  // Parts measured from y rest on the paint, and a thicker panel would need this offset raised.
  float y = s.roof + 0.02f;
  if (style == "none") return o;
  if (style == "scoop") {
    float z = s.roofFront - 0.35f;
    kit.mesh(
        "Scoop", &o,
        [=] {
          return profilePrism(
              {{z + 0.28f, y, 0.2f}, {z - 0.22f, y + 0.1f, 0.18f}, {z - 0.3f, y, 0.2f}});
        },
        c.paint);
    kit.mesh("Intake", &o,
             [=] {
               return mb::box({0.32f, 0.06f, 0.02f});
             },
             m.blackPlastic, {0, y + 0.05f, z - 0.2f});
  } else if (style == "rack") {
    float zf = s.roofFront - 0.1f, zb = s.roofRear + 0.1f;
    for (float x : {-roofHw + 0.06f, roofHw - 0.06f}) {
      kit.mesh(
          "Rail", &o,
          [=] {
            return beam({x, y + 0.07f, zf}, {x, y + 0.07f, zb}, 0.03f);
          },
          m.blackPlastic);
      // Feet are 0.07 tall and centred at half that, so they reach from the roof panel to the
      // middle of the rail.
      for (float z : {zf, zb}) {
        kit.mesh("Foot", &o,
                 [=] {
                   return mb::box({0.04f, 0.07f, 0.06f});
                 },
                 m.blackPlastic, {x, y + 0.035f, z});
      }
    }
    for (int i = 0; i < 3; ++i) {
      // The bars fall at 0.2, 0.5 and 0.8 of the rack's length, evenly spaced and as far from the
      // front end as from the rear.
      float z = zf + (zb - zf) * (0.2f + 0.3f * float(i));
      kit.mesh(
          "Bar", &o,
          [=] {
            return beam({-roofHw + 0.06f, y + 0.08f, z}, {roofHw - 0.06f, y + 0.08f, z}, 0.025f);
          },
          m.chrome);
    }
  } else if (style == "fin") {
    float z = s.roofRear + 0.08f;
    kit.mesh(
        "Fin", &o,
        [=] {
          return profilePrism(
              {{z + 0.22f, y, 0.03f}, {z + 0.02f, y + 0.09f, 0.012f}, {z, y, 0.03f}});
        },
        m.blackPlastic);
  } else {
    unknownStyle("roof", style);
  }
  return o;
}

SceneObject& buildRearBumper(const PartContext& c, SceneObject* parent, const std::string& name,
                             const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  float hw = halfWidth(s), zr = tailZ(s), y = s.sill + 0.12f;
  bool wide = style == "wide";
  // Built before the style is examined, so an unknown style still has a bumper. Only "wide" alters
  // its width: with a half width of 0.9 it is 1.872, beyond the 1.8 body, where the others are
  // 1.746.
  kit.mesh("Bumper", &o,
           [=] {
             return mb::roundedBox({hw * 2 * (wide ? 1.04f : 0.97f), 0.22f, 0.2f}, 0.05f);
           },
           c.paint, {0, y, zr + 0.06f});
  if (style == "stock") {
    kit.mesh("Strip", &o,
             [=] {
               return mb::box({hw * 1.7f, 0.05f, 0.04f});
             },
             m.blackPlastic, {0, y - 0.06f, zr - 0.03f});
    exhaust(c, o, -hw * 0.6f, s.sill + 0.02f, zr, 0.035f);
  } else if (style == "diffuser") {
    kit.mesh("Diffuser", &o,
             [=] {
               return mb::box({hw * 1.5f, 0.07f, 0.3f});
             },
             m.carbon, {0, s.sill - 0.01f, zr + 0.08f});
    // Five fins at 0, 0.3 and 0.6 of the half width on both sides, inside the diffuser's own edge
    // at 0.75.
    for (int i = -2; i <= 2; ++i) {
      float x = hw * 0.3f * float(i);
      kit.mesh("DiffuserFin", &o,
               [=] {
                 return mb::box({0.01f, 0.1f, 0.3f});
               },
               m.carbon, {x, s.sill - 0.03f, zr + 0.08f});
    }
    exhaust(c, o, -0.08f, s.sill + 0.05f, zr - 0.01f, 0.04f);
    exhaust(c, o, 0.08f, s.sill + 0.05f, zr - 0.01f, 0.04f);
  } else if (style == "sport" || wide) {
    kit.mesh("LowerLip", &o,
             [=] {
               return mb::box({hw * 1.8f, 0.04f, 0.22f});
             },
             m.blackPlastic, {0, s.sill - 0.01f, zr + 0.05f});
    for (float x : {-hw * 0.62f, hw * 0.62f}) {
      exhaust(c, o, x, s.sill + 0.04f, zr - 0.01f, 0.045f);
      // The second pipe goes towards the centre line, hence the sign test on x. With a half width
      // of 0.9 the pair sits at 0.558 and 0.448, and pipes 0.09 across leave 0.02 between them.
      if (wide) exhaust(c, o, x + (x < 0 ? 0.11f : -0.11f), s.sill + 0.04f, zr - 0.01f, 0.045f);
    }
    if (wide) {
      for (float x : {-hw * 0.85f, hw * 0.85f}) {
        kit.mesh("Vent", &o,
                 [=] {
                   return mb::box({0.16f, 0.06f, 0.02f});
                 },
                 m.blackPlastic, {x, y + 0.02f, zr - 0.04f});
      }
    }
  } else {
    unknownStyle("rear bumper", style);
  }
  return o;
}

SceneObject& buildHeadlights(const PartContext& c, SceneObject* parent, const std::string& name,
                             const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  float hw = halfWidth(s), z = noseZ(s) - 0.03f, y = s.noseHeight - 0.07f;
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (hw * 0.9f - 0.24f);
    if (style == "projector") {
      kit.mesh("Housing", &o,
               [=] {
                 return mb::roundedBox({0.36f, 0.11f, 0.06f}, 0.02f, 2);
               },
               m.blackPlastic, {x, y, z});
      // Two lamps a side. The lens radius of 0.041 is just over the ring's 0.04 bore, which closes
      // the joint, and both stand 0.01 in front of the housing.
      for (float dx : {-0.08f, 0.08f}) {
        kit.mesh(
            "Ring", &o, [=] { return mb::tyre(0.04f, 0.05f, 0.03f, 16); }, m.chrome,
            {x + dx, y, z + 0.025f}, kAlongZ);
        kit.mesh(
            "Lens", &o, [=] { return mb::cylinder(0.041f, 0.02f, 16); }, m.headlight,
            {x + dx, y, z + 0.03f}, kAlongZ);
      }
    } else if (style == "led") {
      kit.mesh("Housing", &o,
               [=] {
                 return mb::roundedBox({0.4f, 0.08f, 0.06f}, 0.02f, 2);
               },
               m.blackPlastic, {x, y, z});
      kit.mesh("Strip", &o,
               [=] {
                 return mb::box({0.38f, 0.018f, 0.02f});
               },
               m.headlight, {x, y + 0.025f, z + 0.025f});
      kit.mesh("Lens", &o,
               [=] {
                 return mb::box({0.14f, 0.03f, 0.02f});
               },
               m.headlight, {x + side * 0.1f, y - 0.012f, z + 0.025f});
    } else {
      // Any other name ends up with the stock lamps after the warning, so the car is not left
      // without headlights.
      if (style != "stock") unknownStyle("headlight", style);
      kit.mesh("Lens", &o,
               [=] {
                 return mb::roundedBox({0.36f, 0.1f, 0.06f}, 0.02f, 2);
               },
               m.headlight, {x, y, z});
      // The lens reaches 0.18 from its centre and the indicator covers 0.18 to 0.26, so they meet
      // edge to edge. Multiplying by side keeps the indicator outboard on both lamps.
      kit.mesh("Indicator", &o,
               [=] {
                 return mb::box({0.08f, 0.05f, 0.05f});
               },
               m.indicator, {x + side * 0.22f, y - 0.02f, z - 0.01f});
    }
  }
  return o;
}

SceneObject& buildSensor(const PartContext& c, SceneObject* parent, const std::string& name,
                         const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  float hw = halfWidth(s);
  if (style == "none") return o;
  if (style == "gauge_pod") {
    // On the driver's windscreen pillar.
    Vec3 at{-(hw - 0.16f), s.belt + 0.14f, s.cowl - 0.12f};
    kit.mesh(
        "Pod", &o,
        [=] {
          return mb::roundedBox({0.09f, 0.22f, 0.07f}, 0.02f, 2);
        },
        m.blackPlastic, at);
    // Gauges of radius 0.035 set 0.05 above and below the pod's centre leave 0.03 between them and
    // fit within its 0.22 height.
    gauge(c, o, at + Vec3{0, 0.05f, -0.03f}, 0.035f);
    gauge(c, o, at + Vec3{0, -0.05f, -0.03f}, 0.035f);
  } else if (style == "triple_gauges") {
    Vec3 at{0, s.belt - 0.02f, s.cowl - 0.32f};
    kit.mesh(
        "Panel", &o,
        [=] {
          return mb::box({0.3f, 0.1f, 0.04f});
        },
        m.blackPlastic, at);
    // At 0.095 apart, dials 0.08 across leave gaps of 0.015, and the outer ones end at 0.135,
    // inside the panel's half width of 0.15.
    for (float dx : {-0.095f, 0.0f, 0.095f}) gauge(c, o, at + Vec3{dx, 0, -0.025f}, 0.04f);
  } else if (style == "boost_gauge") {
    Vec3 at{-0.12f, s.belt + 0.12f, s.cowl - 0.26f};
    kit.mesh(
        "Cup", &o, [=] { return mb::cylinder(0.055f, 0.07f, 16); }, m.blackPlastic, at, kAlongZ);
    gauge(c, o, at + Vec3{0, 0, -0.03f}, 0.045f);
  } else {
    unknownStyle("sensor", style);
  }
  return o;
}

SceneObject& buildSteeringWheel(const PartContext& c, SceneObject* parent, const std::string& name,
                                const std::string& style) {
  const ModelKit& kit = c.kit;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  float r = style == "sport" ? 0.17f : 0.19f;
  float depth = style == "deep_dish" ? -0.07f : 0.0f;  // toward the driver
  engine::MaterialPtr spokeMat = style == "stock" ? m.dashboard : m.chrome;
  kit.shared(
      "Rim", &o, "SteerRim." + std::to_string(int(r * 1000)),
      [r] { return mb::tyre(r - 0.03f, r, 0.035f, 24); }, m.rubber, {0, 0, depth}, kAlongZ);
  float hub = style == "stock" ? 0.07f : 0.045f;
  kit.shared(
      "Hub", &o, "SteerHub." + std::to_string(int(hub * 1000)),
      [hub] { return mb::cylinder(hub, 0.06f, 16); }, m.dashboard, {}, kAlongZ);
  int spokes = style == "racing" ? 6 : 3;
  for (int i = 0; i < spokes; ++i) {
    float deg = style == "racing" ? 60.0f * float(i) : 90.0f + 120.0f * float(i);
    Quat q = Quat::angleAxis(deg, {0, 0, 1});
    // The tip is r - 0.02 out, between the rim's inner radius r - 0.03 and its outer r, so the
    // spoke ends buried in the rim. Turning about z leaves depth unchanged: on a deep dish wheel
    // the spokes slope from the hub at 0 to the rim at -0.07.
    Vec3 tip = q * Vec3{0, r - 0.02f, depth};
    const float thickness = style == "racing" ? 0.018f : 0.03f;
    kit.mesh(
        "Spoke", &o,
        [=] {
          return beam({0, 0, 0}, tip, thickness, 0.012f);
        },
        spokeMat);
  }
  if (style == "racing") {
    // The first racing spoke is at 0 degrees, straight up, and the marker sits over its end, in
    // the middle of the rim's thickness.
    kit.mesh("Marker", &o,
             [=] {
               return mb::box({0.025f, 0.035f, 0.04f});
             },
             m.springRed, {0, r - 0.015f, depth});
  } else if (style != "stock" && style != "sport" && style != "deep_dish") {
    // The wheel is already complete here: an unknown style keeps the 0.19 rim with three chrome
    // spokes and only adds a warning.
    unknownStyle("steering wheel", style);
  }
  return o;
}

SceneObject& buildSuspension(const PartContext& c, SceneObject* parent, const std::string& name,
                             const std::string& style) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& o = kit.node(name, parent);
  // These are the stock materials, and an unknown style keeps them too.
  engine::MaterialPtr springMat = m.springBlack, shockMat = m.darkMetal;
  if (style == "sport") {
    springMat = m.springRed;
  } else if (style == "coilover") {
    springMat = m.springYellow;
    shockMat = m.shockBlue;
  } else if (style == "air") {
    shockMat = m.chrome;
  } else if (style != "stock") {
    unknownStyle("suspension", style);
  }
  float x = halfWidth(s) - 0.32f;
  for (float z : {s.axleShift + s.wheelbase * 0.5f, s.axleShift - s.wheelbase * 0.5f}) {
    // The units stand on the car's root while the body comes down to them when lowered, so
    // each one ends under the bonnet at the lowest setting.
    float top = std::min(kWheelRadius + 0.46f, bodyTopAt(s, z) + 0.03f - kMaxLowering - 0.04f);
    // bodyTopAt answers in body coordinates, so the 0.03 above brings it to the root's, and a
    // further 0.04 is clearance. The two limits keep the unit between 0.14 and 0.46 tall; the
    // lower one wins under a very low bonnet, so lengths derived from it stay positive.
    float tall = std::max(top - kWheelRadius, 0.14f);
    std::string mm = std::to_string(int(tall * 1000));
    kit.mesh(
        "Crossmember", &o,
        [=] {
          return beam({-x, kWheelRadius, z}, {x, kWheelRadius, z}, 0.06f);
        },
        m.darkMetal);
    for (float side : {-1.0f, 1.0f}) {
      Vec3 base{side * x, kWheelRadius, z};
      kit.shared(
          "Shock", &o, "Shock." + mm, [tall] { return mb::cylinder(0.022f, tall, 10); }, shockMat,
          base + Vec3{0, tall * 0.5f, 0}, kAlongY);
      if (style == "air") {
        // At most 0.45 of the unit's height, so a low car keeps some shock in view: 0.14 tall
        // gives bellows of 0.063, while 0.46 gives the full 0.16.
        float h = std::min(0.16f, tall * 0.45f);
        kit.mesh(
            "Bellows", &o, [=] { return mb::cylinder(0.075f, h, 16); }, m.bellows,
            base + Vec3{0, tall - h * 0.5f - 0.02f, 0}, kAlongY);
      } else {
        int turns = style == "coilover" ? 8 : 6;
        // Leaves at least 0.1 of the shock uncovered: a unit 0.46 tall takes the full 0.3 coil,
        // and the shortest, 0.14, still has one of 0.04.
        float h = std::min(0.3f, tall - 0.1f);
        // Turns and unit height settle the coil's geometry, since h follows from the height and
        // the other sizes are fixed. Colour stays out of the key because the material is passed
        // separately, so stock and sport can use the same coil. A new size that varies by style
        // would have to join the key.
        const std::string key = "Spring." + std::to_string(turns) + "." + mm;
        SceneObject& coil = kit.shared(
            "Spring", &o, key, [turns, h] { return spring(0.06f, h, turns, 0.014f); }, springMat,
            base + Vec3{0, tall - h - 0.02f, 0});
        // A few pixels across behind the wheel (a race's chase view): half the segments a turn.
        coil.getComponent<engine::MeshRenderer>()->setSmallMesh(
            kit.sharedMesh(key + ".Coarse",
                           [turns, h] { return spring(0.06f, h, turns, 0.014f, 6); }),
            kCoarseSpringBelowPixels);
      }
      // Out to the hub's inner side: any longer and its end shows through the rim's face.
      kit.mesh(
          "Arm", &o,
          [=] {
            // With a half width of 0.9 the arm runs from 0.58 to 0.71, short of the wheel place at
            // 0.78.
            return beam(base, base + Vec3{side * 0.13f, -0.03f, 0}, 0.04f);
          },
          m.darkMetal);
    }
  }
  return o;
}

}  // namespace cs::scenes::models
