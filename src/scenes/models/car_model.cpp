/*
 * Assembles the whole car as a tree of scene nodes: a root, a body node that can be lowered on its
 * own, the shell, the cabin, the options of the part families, then wheel places and calipers.
 * buildCarModel runs the steps in an order that matters, since the steering wheel options hang on
 * a mount that only exists once the interior is built. Shapes are handed over as recipes that run
 * later, so they capture their numbers by value, never by reference to locals. Small rounded parts
 * are also given a plain box to be drawn when they cover few pixels.
 */
#include "scenes/models/car_model.h"

#include "scenes/models/body_shell.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/car_parts.h"
#include "scenes/models/car_shapes.h"
#include "scenes/models/shape_meshes.h"

namespace cs::scenes::models {
namespace {

namespace mb = engine::meshes;
using engine::SceneObject;

// The shell's bounding radius in the view's pixels below which its coarse stations are drawn.
constexpr float kCoarseShellBelowPixels = 150;

constexpr Vec3 kSeatBase{0.46f, 0.12f, 0.48f}, kSeatBack{0.46f, 0.62f, 0.12f},
    kHeadrest{0.26f, 0.16f, 0.1f}, kCaliper{0.06f, 0.15f, 0.11f};

// A rounded part of `size` drawn as a plain box while it is small in the view.
SceneObject& plainWhenSmall(const ModelKit& kit, SceneObject& part, const std::string& name,
                            Vec3 size) {
  // Sizes become whole millimetres for the name, so a seat base reads
  // "Plain.SeatBase.460x120x480". Rounding matters because a float such as 0.46 times 1000 may
  // fall just under 460, and a bare cast would then give 459.
  auto mm = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 1000))); };
  kit.setSmall(
      part, "Plain." + name + "." + mm(size.x) + "x" + mm(size.y) + "x" + mm(size.z),
      [size] { return mb::box(size); }, kPlainPartBelowPixels);
  return part;
}

// The shell's meshes are made when first drawn (see ModelKit::mesh): each recipe keeps only the
// car's shape, a copy of a few numbers.
void buildShell(const PartContext& c, SceneObject& body, bool fixedLamps) {
  const ModelKit& kit = c.kit;
  const CarShape s = c.shape;
  const ModelMaterials& m = kit.materials();
  const float hw = s.width * 0.5f, zf = s.length * 0.5f, zr = -zf;
  const ShellDetail detail = kit.shellDetail();
  // A distant car's small parts are plain boxes: their rounded edges would be under a pixel.
  const bool distant = detail == ShellDetail::Distant;
  // Holds its own copy of the flag, and the recipes below copy this lambda in turn, so it still
  // works when they run after this function has returned.
  auto round = [distant](float radius) { return distant ? 0.0f : radius; };

  SceneObject& shell = kit.mesh(
      "Shell", &body, [s, detail] { return bodyShell(s, detail); }, c.paint);
  // Only the full shell gets a second mesh for small views: a Coarse shell already is that mesh,
  // and a Distant one is simpler still.
  if (detail == ShellDetail::Full) {
    // Drawn small (a race's chase view in a view of a few hundred pixels), the shell's curves
    // need no more than the coarse stations; the full ones come back close up.
    engine::MeshHandle coarse = kit.scene().engine().meshes().add(
        "Shell.Coarse", [s] { return bodyShell(s, ShellDetail::Coarse); });
    shell.getComponent<engine::MeshRenderer>()->setSmallMesh(coarse, kCoarseShellBelowPixels);
  }
  kit.mesh(
      "Wells", &body, [s, distant] { return wheelWells(s, distant ? 8 : 24); }, m.wheelWell);

  // The greenhouse is glass all round; the roof and pillars sit on it in paint.
  const float roofHw = hw - s.roofInset, beltHw = hw - 0.05f;
  // The outline runs from the cowl over the roof to the deck, each point giving z, height and half
  // width, so the glass narrows from beltHw to roofHw as it rises. Its lower edge lies 0.02 under
  // the belt line, which leaves no gap between glass and body.
  kit.mesh(
      "Glass", &body,
      [=] {
        return profilePrism({{s.cowl, s.belt - 0.02f, beltHw},
                             {s.roofFront, s.roof, roofHw},
                             {s.roofRear, s.roof, roofHw},
                             {s.deck, s.belt - 0.02f, beltHw}});
      },
      m.glass);
  auto roof = [=] {
    std::vector<engine::Mesh> frame;
    // The panel is 0.02 wider and 0.03 longer than the top of the glass, so it overhangs the glass
    // edge a little all round.
    frame.push_back(mb::transformed(
        mb::roundedBox({roofHw * 2 + 0.02f, 0.04f, s.roofFront - s.roofRear + 0.03f}, round(0.018f),
                       2),
        {0, s.roof, (s.roofFront + s.roofRear) * 0.5f}));
    float mid = (s.roofFront + s.roofRear) * 0.5f;
    // Three pillars a side, at the cowl, the deck and midway. The middle one keeps the same z at
    // both ends and leans inwards only, by roofInset - 0.05.
    for (float side : {-1.0f, 1.0f}) {
      frame.push_back(
          beam({side * beltHw, s.belt, s.cowl}, {side * roofHw, s.roof, s.roofFront}, 0.06f));
      frame.push_back(
          beam({side * beltHw, s.belt, s.deck}, {side * roofHw, s.roof, s.roofRear}, 0.07f));
      frame.push_back(beam({side * beltHw, s.belt, mid}, {side * roofHw, s.roof, mid}, 0.06f));
    }
    return mb::merge(frame);
  };
  kit.mesh("Roof", &body, roof, c.paint);

  auto trim = [=] {
    std::vector<engine::Mesh> parts;
    parts.push_back(
        mb::transformed(mb::box({hw * 1.5f, 0.16f, 0.08f}), {0, s.sill + 0.18f, zf - 0.01f}));
    parts.push_back(
        mb::transformed(mb::box({hw * 1.84f, 0.05f, 0.22f}), {0, s.sill + 0.01f, zf - 0.12f}));
    // One box through the whole car makes both side skirts, showing 0.006 beyond each flank. It is
    // centred on axleShift, midway between the axles, and taking 0.85 off the wheelbase ends it
    // 0.425 from each axle, about the arch radius: a wheelbase of 2.6 gives a skirt of 1.75.
    parts.push_back(mb::transformed(mb::box({s.width + 0.012f, 0.06f, s.wheelbase - 0.85f}),
                                    {0, s.sill + 0.03f, s.axleShift}));
    // Mirrors are 0.1 wide and centred 0.05 outside the flank, so their inner face just meets the
    // body's greatest width.
    for (float side : {-1.0f, 1.0f}) {
      parts.push_back(mb::transformed(mb::roundedBox({0.1f, 0.07f, 0.12f}, round(0.02f), 2),
                                      {side * (hw + 0.05f), s.belt + 0.08f, s.cowl - 0.12f}));
    }
    return mb::merge(parts);
  };
  kit.mesh("Trim", &body, trim, m.blackPlastic);

  auto tail = [=] {
    std::vector<engine::Mesh> lights;
    for (float side : {-1.0f, 1.0f}) {
      lights.push_back(
          mb::transformed(mb::roundedBox({0.36f, 0.1f, 0.05f}, round(0.02f), 2),
                          {side * (hw * 0.94f - 0.24f), s.tailHeight - 0.09f, zr + 0.05f}));
    }
    return mb::merge(lights);
  };
  kit.mesh("TailLights", &body, tail, m.tailLight);

  if (fixedLamps) {
    auto lamps = [=] {
      std::vector<engine::Mesh> pair;
      for (float side : {-1.0f, 1.0f}) {
        pair.push_back(
            mb::transformed(mb::box({0.4f, 0.12f, 0.05f}),
                            {side * (hw * 0.9f - 0.26f), s.noseHeight - 0.08f, zf - 0.03f}));
      }
      return mb::merge(pair);
    };
    kit.mesh("Headlamps", &body, lamps, m.headlight);
  }
}

// Returns the cabin node and also sets steerMount to the column's node, which the caller needs as
// the parent of the steering wheel options. Both sit under the interior, so mirroring it for
// right-hand drive takes the wheel along.
SceneObject& buildInterior(const PartContext& c, SceneObject& body, SceneObject*& steerMount) {
  const ModelKit& kit = c.kit;
  const CarShape& s = c.shape;
  const ModelMaterials& m = kit.materials();
  SceneObject& interior = kit.node("Interior", &body);
  float hw = s.width * 0.5f;
  float seatZ = (s.roofFront + s.roofRear) * 0.5f - 0.05f;
  const Vec3 dash{hw * 2 - 0.2f, 0.14f, 0.34f};
  SceneObject& dashboard =
      kit.mesh("Dashboard", &interior, [=] { return mb::roundedBox(dash, 0.04f); }, m.dashboard,
               {0, s.belt - 0.02f, s.cowl - 0.2f});
  plainWhenSmall(kit, dashboard, "Dashboard", dash);
  kit.mesh("Tub", &interior,
           [=] {
             return mb::box({hw * 2 - 0.16f, 0.04f, s.cowl - s.deck});
           },
           m.interior, {0, s.sill + 0.2f, (s.cowl + s.deck) * 0.5f});
  // The seats stand at the same 0.36 from the centre line as the steering column, so moving one
  // means moving the other.
  for (float x : {-0.36f, 0.36f}) {
    plainWhenSmall(kit,
                   kit.shared("SeatBase", &interior, "SeatBase",
                              [] { return mb::roundedBox(kSeatBase, 0.04f, 2); }, m.seat,
                              {x, s.belt - 0.32f, seatZ}),
                   "SeatBase", kSeatBase);
    plainWhenSmall(
        kit,
        kit.shared(
            "SeatBack", &interior, "SeatBack", [] { return mb::roundedBox(kSeatBack, 0.05f, 2); },
            m.seat, {x, s.belt - 0.02f, seatZ - 0.28f}, Quat::angleAxis(-14, {1, 0, 0})),
        "SeatBack", kSeatBack);
    // The headrest is 0.35 above the seat back's centre and 0.08 behind it, which follows the 14
    // degree lean: 0.35 times tan 14 is about 0.087.
    plainWhenSmall(
        kit,
        kit.shared(
            "Headrest", &interior, "Headrest", [] { return mb::roundedBox(kHeadrest, 0.04f, 2); },
            m.seat, {x, s.belt + 0.33f, seatZ - 0.36f}, Quat::angleAxis(-14, {1, 0, 0})),
        "Headrest", kHeadrest);
  }
  // The driver sits on the left; right-hand drive mirrors the whole interior.
  steerMount = &kit.node("SteeringColumn", &interior, {-0.36f, s.belt + 0.06f, s.cowl - 0.42f},
                         Quat::angleAxis(-22, {1, 0, 0}));
  // The column is 0.3 long and centred 0.16 ahead of the mount, so it runs from 0.01 to 0.31 in
  // the mount's tilted frame, starting inside the steering wheel's hub.
  kit.shared(
      "Column", steerMount, "SteeringColumn", [] { return mb::cylinder(0.03f, 0.3f, 10); },
      m.dashboard, {0, 0, 0.16f}, Quat::angleAxis(90, {0, 1, 0}));
  return interior;
}

// Builds one object per style, named by family and index ("Spoiler.0", "Spoiler.1"), and shows
// only the first. The result keeps the order and length of the styles list, so an index into one
// is valid for the other; an empty list gives an empty result.
template <class Build>
std::vector<SceneObject*> options(const std::vector<std::string>& styles, const std::string& family,
                                  Build&& build) {
  std::vector<SceneObject*> out;
  for (size_t i = 0; i < styles.size(); ++i) {
    SceneObject& o = build(family + "." + std::to_string(i), styles[i]);
    o.setActive(i == 0);
    out.push_back(&o);
  }
  return out;
}

}  // namespace

CarModel buildCarModel(const ModelKit& kit, SceneObject* parent, int carId,
                       const CarPartStyles& styles, engine::MaterialPtr paint,
                       const std::string& name) {
  const CarShape& s = carShape(carId);
  PartContext c{kit, s, std::move(paint)};
  CarModel car;
  car.root = &kit.node(name, parent);
  // This 0.03 is the same lift that kArchCentreY in body_shell.h subtracts and buildSuspension
  // adds back. Change them together, or the arches no longer centre on the wheels.
  car.BodyTransform = &kit.node("BodyTransform", car.root, {0, 0.03f, 0});
  car.BodyOBJ = &kit.node("Body", car.BodyTransform);
  buildShell(c, *car.BodyOBJ, styles._HeadLights.empty());
  SceneObject* steerMount = nullptr;
  car.Interior = &buildInterior(c, *car.BodyOBJ, steerMount);

  SceneObject* body = car.BodyOBJ;
  SceneObject* interior = car.Interior;
  // These lambdas may capture by reference, unlike the mesh recipes, because options() calls them
  // before it returns.
  car.Spoiler = options(styles.Spoiler, "Spoiler",
                        [&](const std::string& n, const std::string& st) -> SceneObject& {
                          return buildSpoiler(c, body, n, st);
                        });
  car._Roof = options(styles._Roof, "Roof",
                      [&](const std::string& n, const std::string& st) -> SceneObject& {
                        return buildRoofPart(c, body, n, st);
                      });
  car._RearBumpers = options(styles._RearBumpers, "RearBumper",
                             [&](const std::string& n, const std::string& st) -> SceneObject& {
                               return buildRearBumper(c, body, n, st);
                             });
  car._HeadLights = options(styles._HeadLights, "HeadLights",
                            [&](const std::string& n, const std::string& st) -> SceneObject& {
                              return buildHeadlights(c, body, n, st);
                            });
  car._Datchiks = options(styles._Datchiks, "Sensor",
                          [&](const std::string& n, const std::string& st) -> SceneObject& {
                            return buildSensor(c, interior, n, st);
                          });
  car.SteerWheels = options(styles.SteerWheels, "SteeringWheel",
                            [&](const std::string& n, const std::string& st) -> SceneObject& {
                              return buildSteeringWheel(c, steerMount, n, st);
                            });
  // Parented to the root and not the body, so the units neither sink when the body is lowered nor
  // vanish when the shell is hidden.
  car.Susp_Sets = options(styles.Susp_Sets, "Suspension",
                          [&](const std::string& n, const std::string& st) -> SceneObject& {
                            return buildSuspension(c, car.root, n, st);
                          });

  // Wheel places and calipers stand on the root, beside the suspension, so lowering the body
  // leaves them where the wheels are.
  float hw = s.width * 0.5f;
  // Axles lie half a wheelbase either side of axleShift: a wheelbase of 2.6 and a shift of 0.05
  // put them at 1.35 and -1.25.
  float front = s.axleShift + s.wheelbase * 0.5f, rear = s.axleShift - s.wheelbase * 0.5f;
  car.FLtarget = &kit.node("FLtarget", car.root, {-(hw - 0.12f), kWheelRadius, front});
  car.FRtarget = &kit.node("FRtarget", car.root, {hw - 0.12f, kWheelRadius, front});
  car.RLtarget = &kit.node("RLtarget", car.root, {-(hw - 0.12f), kWheelRadius, rear});
  car.RRtarget = &kit.node("RRtarget", car.root, {hw - 0.12f, kWheelRadius, rear});
  auto caliper = [&](const char* n, float x, float z) {
    SceneObject& o = kit.node(n, car.root, {x, kWheelRadius, z});
    // The garage turns calipers 180 degrees about x, so the pad sits below and ahead here and
    // ends up above and behind the disc's centre.
    plainWhenSmall(kit,
                   kit.shared(
                       "Caliper", &o, "Caliper", [] { return mb::roundedBox(kCaliper, 0.02f, 2); },
                       kit.materials().brake, {0, -0.13f, 0.08f}, Quat::angleAxis(-30, {1, 0, 0})),
                   "Caliper", kCaliper);
    return &o;
  };
  // Calipers sit 0.08 further inboard than the wheel places, at hw - 0.2 against hw - 0.12, at the
  // same height and axle.
  car.FLbrake = caliper("FLbrake", -(hw - 0.2f), front);
  car.FRbrake = caliper("FRbrake", hw - 0.2f, front);
  car.RLbrake = caliper("RLbrake", -(hw - 0.2f), rear);
  car.RRbrake = caliper("RRbrake", hw - 0.2f, rear);
  return car;
}

}  // namespace cs::scenes::models
