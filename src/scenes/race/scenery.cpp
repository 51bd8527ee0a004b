/*
 * Lays out the ground and surroundings of a course and merges them into one mesh for each
 * material. buildScenery copies its inputs into a SceneryPlan and runs layOut over it twice: the
 * first pass, with a Batches that drops geometry, yields the materials and the lamp positions; the
 * second runs when a mesh is first asked for and fills the meshes. Both passes have to agree, so
 * placement draws its numbers from a generator restarted from the plan's seed.
 * makeSceneryMaterials runs earlier, as its result is an input; palette makes the remaining
 * materials, some painted from noise that tiles.
 */
#include "scenes/race/scenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/car_textures.h"
#include "scenes/race/track_builder.h"

namespace cs::scenes::race {

namespace {

namespace mb = engine::meshes;
using engine::Mesh;
using engine::SceneObject;

// --- generated textures ---------------------------------------------------------------------

float hash(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, negative coordinates included, so the same cell and
  // seed give the same value each time. The low 16 bits divided by 65535 give 0 to 1, both ends
  // possible.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Value noise that repeats every `cells` cells, so the texture tiles without a seam.
float tileNoise(float u, float v, int cells, unsigned seed) {
  float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Eases the fraction so the slope is zero at the cell corners and no creases show along the
  // grid: 0.25 becomes 0.156, 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    // The remainder of a negative number is negative in C++, hence the second step: with 4 cells,
    // -1 gives -1, then 3. At the far edge 4 gives 0, which joins the texture to its start.
    return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Three layers of noise with weights that add up to 1, so the result stays within 0 to 1. The cell
// counts are whole numbers, so the sum tiles as each layer does; separate seeds keep the layers
// from repeating each other's values.
float fbm(float u, float v, unsigned seed) {
  return 0.5f * tileNoise(u, v, 4, seed) + 0.3f * tileNoise(u, v, 8, seed + 1) +
         0.2f * tileNoise(u, v, 32, seed + 2);
}

Vec3 rot(Quat q, Vec3 v) {
  return q * v;
}

Color shade(Color c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
          std::clamp(c.b * k, 0.0f, 1.0f), 1};
}

engine::MaterialPtr textured(engine::Scene& scene, const std::string& name, int size,
                             const std::function<Color(float, float)>& paint) {
  auto m = engine::makeMaterial(name, Color::white());
  m->setMainTexture(models::paintTexture(scene.engine().textures(), size, size, name, paint));
  return m;
}

engine::MaterialPtr flat(const std::string& name, Color c, float gloss = 0.1f) {
  auto m = engine::makeMaterial(name, c);
  m->setFloat("_Glossiness", gloss);
  return m;
}

engine::MaterialPtr glowing(const std::string& name, Color c) {
  auto m = engine::makeMaterial(name, c);
  m->setColor("_EmissionColor", c);
  return m;
}

// --- meshes -------------------------------------------------------------------------------------

Mesh cone(float radius, float height, int segments) {
  // Stands on y = 0 with its tip at `height` and has no base disc. Each side is a separate
  // triangle with its own three vertices, which keeps the faces flat shaded.
  Mesh m;
  m.name = "cone";
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    Vec3 top{0, height, 0};
    Vec3 n = cross(top - p0, p1 - p0).normalized();
    if (n.y < 0) n = n * -1.0f;
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {p0, p1, top});
    m.normals.insert(m.normals.end(), {n, n, n});
    m.uvs.insert(m.uvs.end(), {{0, 1}, {1, 1}, {0.5f, 0}});
    // Wound so that cross(b - a, c - a) points out.
    if (dot(cross(p1 - p0, top - p0), n) > 0) {
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    } else {
      m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    }
  }
  return m;
}

// A box whose texture repeats by the metre (`tile` metres across, `tileUp` metres a storey), so
// windows and corrugations keep their size on every face.
Mesh tiledBox(Vec3 size, Vec3 at, float yaw, float tile, float tileUp) {
  Mesh m = mb::box(size);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // The box is centred on the origin; adding half its size makes the texture coordinates count
    // metres from its lower corner.
    Vec3 p = m.positions[i] + size * 0.5f, n = m.normals[i];
    if (std::fabs(n.y) > 0.5f) {
      m.uvs[i] = {p.x / tile, p.z / tile};
    } else {
      // Faces looking along x run along z, the others along x. Upwards the coordinate falls from 1
      // and goes below 0: a 7 m wall with 3.5 m storeys runs from 1 to -1, two repeats, which
      // needs a texture that wraps.
      m.uvs[i] = {(std::fabs(n.x) > 0.5f ? p.z : p.x) / tile, 1 - p.y / tileUp};
    }
  }
  return mb::transformed(m, at + Vec3{0, size.y * 0.5f, 0}, Quat::euler(0, yaw, 0));
}

Mesh tiledPlane(Vec2 size, float tile, Vec3 at) {
  Mesh m = mb::plane(size, 4);
  for (Vec2& uv : m.uvs) uv = {uv.x * size.x / tile, uv.y * size.y / tile};
  return mb::transformed(m, at);
}

// Meshes gathered by material into one each: one draw call a material. Laying out a course runs
// twice: once when the scene is built, only to learn which materials it uses (one object each),
// and again when the first of them is drawn, for the meshes themselves.
class Batches {
 public:
  // With `keep` false the material and the surface flag are recorded and the geometry is dropped,
  // which is enough for the first pass.
  explicit Batches(bool keep) : keep_(keep) {}
  // `surface`: part of the ground the mini-map shows; the rest stands on the scenery layer.
  void add(const engine::MaterialPtr& material, const Mesh& part, bool surface = false) {
    auto& slot = parts_[material.get()];
    // Once one part of a material is surface, the whole merged mesh is, as it becomes a single
    // object on a single layer. Materials are told apart by pointer, so two palette entries
    // sharing one material share a slot.
    slot.surface = slot.surface || surface;
    slot.material = material;
    slot.used = true;
    // Appended at once, as merging would: the parts never pile up beside the whole.
    if (keep_) append(slot.mesh, part);
  }
  struct Slot {
    engine::MaterialPtr material;
    Mesh mesh;
    bool surface = false;
    bool used = false;
  };
  std::map<const engine::Material*, Slot>& slots() { return parts_; }

 private:
  static void append(Mesh& into, const Mesh& part) {
    // Taken before the new vertices go in: the part's indices start at 0 and have to be shifted by
    // what was there already.
    auto base = static_cast<uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    // Parts without normals or texture coordinates are padded here. The three arrays have to stay
    // equally long, or the next part's values would land on the wrong vertices.
    into.normals.resize(into.positions.size(), Vec3::up());
    into.uvs.resize(into.positions.size());
    for (uint32_t i : part.indices) into.indices.push_back(base + i);
  }

  bool keep_;
  std::map<const engine::Material*, Slot> parts_;
};

// --- placing ------------------------------------------------------------------------------------

struct Along {
  Vec3 position, dir, right;
};

// A closed loop of samples with its bounds on the ground. It keeps a reference to the line, so the
// line must outlive it, and the line must not be empty, as indices are taken modulo its size.
class Course {
 public:
  explicit Course(const std::vector<Vec3>& line) : line_(line) {
    for (Vec3 p : line) {
      lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
  }
  size_t size() const { return line_.size(); }
  Along at(size_t i) const {
    size_t n = line_.size();
    // Direction from the sample before to the one after; adding n - 1 avoids going below zero at i
    // = 0. Heading along +z, `right` is +x. Indices past the end wrap, so callers may ask for i +
    // 1 at the last sample.
    Vec3 d = (line_[(i + 1) % n] - line_[(i + n - 1) % n]).normalized();
    return {line_[i % n], d, cross(Vec3::up(), d)};
  }
  // Signed turn across a few samples: positive to the right.
  float turn(size_t i, size_t span = 3) const {
    size_t n = line_.size();
    // Compares the headings `span` samples before and after. b - a points to the inside of the
    // bend: going from +z to +x it is (1, 0, -1), which agrees with `right`, so the result is +90.
    // `span` must not exceed n.
    Vec3 a = at(i + n - span).dir, b = at(i + span).dir;
    float deg = angleBetween(a, b);
    return dot(b - a, at(i).right) > 0 ? deg : -deg;
  }
  // Distance from `p` to the nearest sample of the centre line, across the ground.
  float clearance(Vec3 p) const {
    // Checks each sample on squared distances and takes the root once at the end. It measures to
    // samples, not to the line between them: with samples 4 m apart, a point on the line halfway
    // reads 2, not 0.
    float best = 1e30f;
    for (Vec3 q : line_) {
      float dx = q.x - p.x, dz = q.z - p.z;
      best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
  }
  Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};

 private:
  const std::vector<Vec3>& line_;
};

// The same seed gives the same sequence. Placement depends on the order and number of draws: one
// more call in the middle of a layout moves what is placed after it.
class Random {
 public:
  explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
  float next() {
    // The lowest bits of such a generator repeat quickly, so the top 24 are used. The result can
    // be exactly 1, which is why picks from three entries below multiply by 2.99 and not 3: 1
    // gives index 2, still inside.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>((state_ >> 8) & 0xFFFFFFu) / 16777215.0f;
  }
  float range(float a, float b) { return a + (b - a) * next(); }

 private:
  unsigned state_;
};

// What the accents stand for depends on the kind of place, and `water` and `quayEdge` are set for
// the harbour alone, so use these in the branch of the kind they were made for.
struct Palette {
  engine::MaterialPtr post, lampHead, tyre, tyreWhite, cone, standSteps, standSeats, roof;
  engine::MaterialPtr water, quayEdge;
  engine::MaterialPtr trunk, leaves, rock;
  engine::MaterialPtr accentA, accentB, accentC, accentD;  // containers, facades, hangars
};

Palette palette(engine::Scene& scene, Scenery kind, unsigned seed) {
  Palette p;
  p.post = flat("LampPost", {0.35f, 0.37f, 0.4f, 1}, 0.4f);
  p.lampHead = glowing("LampHead", {1.0f, 0.9f, 0.7f, 1});
  p.tyre = flat("TyreWall", {0.07f, 0.07f, 0.08f, 1});
  p.tyreWhite = flat("TyreWallWhite", {0.9f, 0.9f, 0.9f, 1});
  p.cone = flat("Cone", {1.0f, 0.42f, 0.05f, 1}, 0.3f);
  p.standSteps = flat("StandSteps", {0.6f, 0.6f, 0.62f, 1});
  p.standSeats = flat("StandSeats", {0.15f, 0.35f, 0.8f, 1}, 0.3f);
  p.roof = flat("StandRoof", {0.2f, 0.22f, 0.26f, 1}, 0.3f);
  p.trunk = flat("Trunk", {0.3f, 0.2f, 0.12f, 1});
  p.leaves = flat("Leaves", kind == Scenery::Mountain ? Color{0.12f, 0.28f, 0.14f, 1}
                                                      : Color{0.2f, 0.42f, 0.16f, 1});
  p.rock = textured(scene, "Rock", 64, [seed](float u, float v) {
    float n = fbm(u, v, seed + 40);
    return shade({0.46f, 0.42f, 0.38f, 1}, 0.7f + 0.5f * n);
  });
  auto corrugated = [&scene](const std::string& name, Color c) {
    return textured(scene, name, 64, [c](float u, float v) {
      float rib = 0.85f + 0.15f * std::cos(u * 2 * kPi * 8);
      float edge = (v < 0.04f || v > 0.96f) ? 0.7f : 1.0f;
      return shade(c, rib * edge);
    });
  };
  auto facade = [&scene](const std::string& name, Color wall, Color glass) {
    return textured(scene, name, 64, [wall, glass](float u, float v) {
      // Two windows across a tile and one storey up. On the city's blocks, with tiles of 4 by 3.5
      // m, a window is 1.28 m wide and about 1.9 m high.
      float fu = std::fmod(u * 2, 1.0f), fv = v;
      bool window = fu > 0.18f && fu < 0.82f && fv > 0.25f && fv < 0.8f;
      return window ? glass : wall;
    });
  };
  switch (kind) {
    case Scenery::Harbour:
      p.water = flat("Water", {0.05f, 0.17f, 0.26f, 1}, 0.85f);
      p.quayEdge = flat("QuayEdge", {0.42f, 0.42f, 0.4f, 1});
      p.accentA = corrugated("ContainerRed", {0.7f, 0.16f, 0.12f, 1});
      p.accentB = corrugated("ContainerBlue", {0.12f, 0.3f, 0.62f, 1});
      p.accentC = corrugated("ContainerGreen", {0.15f, 0.5f, 0.3f, 1});
      p.accentD = flat("Crane", {0.95f, 0.7f, 0.1f, 1}, 0.3f);
      break;
    case Scenery::City:
      p.accentA = facade("FacadeBrick", {0.55f, 0.3f, 0.22f, 1}, {0.2f, 0.25f, 0.32f, 1});
      p.accentB = facade("FacadeStone", {0.7f, 0.68f, 0.62f, 1}, {0.22f, 0.28f, 0.35f, 1});
      p.accentC = facade("FacadeGlass", {0.3f, 0.4f, 0.5f, 1}, {0.15f, 0.22f, 0.3f, 1});
      p.accentD = flat("Roofs", {0.25f, 0.25f, 0.27f, 1});
      break;
    case Scenery::Airfield:
      p.accentA = corrugated("Hangar", {0.62f, 0.64f, 0.66f, 1});
      p.accentB = flat("HangarRoof", {0.4f, 0.45f, 0.5f, 1}, 0.4f);
      p.accentC = flat("RunwayPaint", {0.92f, 0.92f, 0.9f, 1});
      p.accentD = flat("Tower", {0.85f, 0.85f, 0.82f, 1});
      break;
    case Scenery::Mountain:
      p.accentA = textured(scene, "Slope", 64, [seed](float u, float v) {
        float n = fbm(u, v, seed + 50);
        Color grass{0.3f, 0.38f, 0.22f, 1}, stone{0.45f, 0.42f, 0.4f, 1};
        return n > 0.55f ? shade(stone, 0.8f + 0.4f * n) : shade(grass, 0.75f + 0.5f * n);
      });
      p.accentB = flat("Snow", {0.92f, 0.94f, 0.97f, 1}, 0.3f);
      p.accentC = p.accentD = p.rock;
      break;
  }
  return p;
}

// `lateral` is the signed distance from the centre line, positive to the right; the arm reaches
// back towards the road from either side. The light point hangs 0.6 m under the middle of the
// head, so that it is not inside the box.
void lampPost(Batches& b, const Palette& p, const Along& at, float lateral,
              std::vector<Vec3>& lampsAt) {
  float side = lateral > 0 ? 1.0f : -1.0f;
  Vec3 base = at.position + at.right * lateral;
  Vec3 toRoad = at.right * -side;
  Quat yaw = Quat::lookRotation(toRoad);
  b.add(p.post, mb::transformed(mb::cylinder(0.13f, 8, 6), base + Vec3{0, 4, 0}));
  b.add(p.post, mb::transformed(mb::box({0.14f, 0.14f, 2.4f}),
                                base + Vec3{0, 7.9f, 0} + toRoad * 1.1f, yaw));
  Vec3 head = base + Vec3{0, 7.75f, 0} + toRoad * 2.2f;
  b.add(p.lampHead, mb::transformed(mb::box({0.5f, 0.14f, 0.9f}), head, yaw));
  lampsAt.push_back(head + Vec3{0, -0.6f, 0});
}

// The measures are for size 1. Both crowns begin near 1.6 m, below the 2.4 m top of the trunk, so
// no gap shows between them; the pine is 8.6 m tall.
void tree(Batches& b, const Palette& p, Vec3 at, float size, bool pine) {
  b.add(p.trunk,
        mb::transformed(mb::cylinder(0.25f * size, 2.4f * size, 5), at + Vec3{0, 1.2f * size, 0}));
  if (pine) {
    b.add(p.leaves, mb::transformed(cone(2.2f * size, 7 * size, 7), at + Vec3{0, 1.6f * size, 0}));
  } else {
    b.add(p.leaves, mb::transformed(mb::sphere(2.4f * size, 4, 7), at + Vec3{0, 3.6f * size, 0},
                                    Quat::identity(), {1, 0.85f, 1}));
  }
}

// Things scattered on free ground: tries `count` spots in the box around the course (grown by
// `margin`) and keeps those between `minClear` and `maxClear` metres from the centre line.
template <class Place>
void scatter(const Course& c, Random& rnd, int count, float margin, float minClear, float maxClear,
             Place&& place) {
  // `count` is the number of tries, not of things placed. Each try draws two numbers whether or
  // not the spot is kept; `place` may draw more from the same generator.
  for (int i = 0; i < count; ++i) {
    Vec3 p{rnd.range(c.lo.x - margin, c.hi.x + margin), 0,
           rnd.range(c.lo.z - margin, c.hi.z + margin)};
    float d = c.clearance(p);
    if (d < minClear || d > maxClear) continue;
    place(p, d);
  }
}

}  // namespace

SceneryMaterials makeSceneryMaterials(engine::Scene& scene, Scenery kind) {
  SceneryMaterials m;
  const unsigned seed = 17u + static_cast<unsigned>(kind) * 101u;
  m.asphalt = textured(scene, "Asphalt", 128, [seed](float u, float v) {
    float n = fbm(u, v, seed);
    float speck = hash(static_cast<int>(u * 128), static_cast<int>(v * 128), seed + 9);
    // The hash works on whole texels of the 128 texture, so a speck is one texel: about 3.5 in a
    // hundred are lightened and 3 darkened.
    float k = 0.82f + 0.3f * n + (speck > 0.965f ? 0.35f : speck < 0.03f ? -0.2f : 0);
    return shade({0.2f, 0.2f, 0.22f, 1}, k);
  });
  m.asphalt->setFloat("_Glossiness", 0.25f);
  switch (kind) {
    case Scenery::Harbour:
    case Scenery::City:
      // Quays and squares: concrete slabs with their joints.
      m.ground = textured(scene, "Concrete", 128, [seed](float u, float v) {
        float n = fbm(u, v, seed + 3);
        // Two slabs a tile each way. The harbour repeats the texture every 8 m and the city every
        // 10, which makes slabs of 4 and 5 m with joints of 8 and 10 cm.
        bool joint = std::fmod(u * 2, 1.0f) < 0.02f || std::fmod(v * 2, 1.0f) < 0.02f;
        Color base = Color{0.5f, 0.5f, 0.48f, 1};
        return shade(base, (joint ? 0.6f : 1.0f) * (0.85f + 0.3f * n));
      });
      break;
    case Scenery::Mountain:
    case Scenery::Airfield: {
      Color g =
          kind == Scenery::Mountain ? Color{0.27f, 0.36f, 0.18f, 1} : Color{0.34f, 0.44f, 0.22f, 1};
      m.ground = textured(scene, "Grass", 128, [seed, g](float u, float v) {
        float n = fbm(u, v, seed + 5);
        float blade = hash(static_cast<int>(u * 128), static_cast<int>(v * 128), seed + 6);
        return shade(g, 0.75f + 0.45f * n + 0.12f * (blade - 0.5f));
      });
      break;
    }
  }
  m.runoff =
      kind == Scenery::Mountain
          ? textured(scene, "Gravel", 64,
                     [seed](float u, float v) {
                       float n = hash(static_cast<int>(u * 64), static_cast<int>(v * 64), seed + 7);
                       return shade({0.58f, 0.52f, 0.42f, 1}, 0.75f + 0.4f * n);
                     })
          : textured(scene, "RunOff", 64, [seed](float u, float v) {
              float n = fbm(u, v, seed + 8);
              return shade({0.36f, 0.37f, 0.39f, 1}, 0.85f + 0.25f * n);
            });
  Color band = kind == Scenery::Harbour    ? Color{0.1f, 0.35f, 0.75f, 1}
               : kind == Scenery::Mountain ? Color{0.75f, 0.12f, 0.1f, 1}
               : kind == Scenery::City     ? Color{0.95f, 0.75f, 0.1f, 1}
                                           : Color{0.95f, 0.45f, 0.08f, 1};
  // Barrier boards: white with the scene's band, a dark foot, a joint at each end.
  m.barrier = textured(scene, "Barrier", 64, [band](float u, float v) {
    if (u < 0.03f || u > 0.97f) return Color{0.3f, 0.3f, 0.32f, 1};
    if (v > 0.82f) return Color{0.2f, 0.2f, 0.22f, 1};
    if (v > 0.3f && v < 0.55f) return band;
    return Color{0.92f, 0.92f, 0.9f, 1};
  });
  return m;
}

namespace {

// What a course's scenery is laid out from, kept by the recipes of its meshes.
struct SceneryPlan {
  // A copy, as the recipes run after buildScenery has returned, when the caller's line may be
  // gone.
  std::vector<Vec3> line;
  float hw;
  Scenery kind;
  SceneryMaterials materials;
  Palette p;
  unsigned seed;
  // The merged meshes by material, made together by the first recipe and taken one by one.
  std::map<const engine::Material*, Mesh> made;
  // A flag of its own, since `made` empties as the meshes are taken and an empty map would look
  // like one not yet filled.
  bool laidOut = false;
};

// Lays the scenery out into `b` and returns where the lamps hang. The same plan lays out the
// same scenery every time.
std::vector<Vec3> layOut(const SceneryPlan& plan, Batches& b) {
  const float hw = plan.hw;
  const Scenery kind = plan.kind;
  const SceneryMaterials& materials = plan.materials;
  const Palette& p = plan.p;
  Course c(plan.line);
  // Started afresh on each call, so both passes place the same things. Nothing in this function
  // may depend on whether `b` keeps its parts.
  Random rnd(plan.seed);
  Vec3 centre = (c.lo + c.hi) * 0.5f;
  float span = std::max(c.hi.x - c.lo.x, c.hi.z - c.lo.z);

  // The ground to the horizon; by the harbour a quay round the course and the sea beyond.
  if (kind == Scenery::Harbour) {
    // 120 m of quay beyond the course on each side; the second value is the length along z. The
    // water lies 1.2 m lower, and the lip below spans just that height, from 0 down to -1.2.
    Vec2 quay{c.hi.x - c.lo.x + 240, c.hi.z - c.lo.z + 240};
    b.add(materials.ground, tiledPlane(quay, 8, centre), true);
    b.add(p.water, tiledPlane({5000, 5000}, 50, centre + Vec3{0, -1.2f, 0}), true);
    // The quay's edge: a concrete lip down to the water.
    for (int s = 0; s < 4; ++s) {
      bool alongX = s < 2;
      float len = alongX ? quay.x : quay.y;
      Vec3 at = centre + (alongX ? Vec3{0, -0.6f, (s == 0 ? -1 : 1) * quay.y * 0.5f}
                                 : Vec3{(s == 2 ? -1 : 1) * quay.x * 0.5f, -0.6f, 0});
      b.add(p.quayEdge,
            mb::transformed(mb::box(alongX ? Vec3{len, 1.2f, 1} : Vec3{1, 1.2f, len}), at));
    }
  } else {
    b.add(materials.ground, tiledPlane({5000, 5000}, 10, centre + Vec3{0, -0.01f, 0}), true);
  }

  // Run-off beyond both walls.
  {
    Mesh runoff;
    for (size_t i = 0; i < c.size(); ++i) {
      Along a = c.at(i), n = c.at(i + 1);
      for (float side : {-1.0f, 1.0f}) {
        float in = hw + 0.6f, outer = hw + 7;
        Vec3 p0 = a.position + a.right * (side * in), p1 = n.position + n.right * (side * in);
        Vec3 q0 = a.position + a.right * (side * outer), q1 = n.position + n.right * (side * outer);
        auto base = static_cast<uint32_t>(runoff.positions.size());
        for (Vec3 v : {p0, p1, q1, q0}) runoff.positions.push_back(v + Vec3{0, 0.015f, 0});
        for (int k = 0; k < 4; ++k) runoff.normals.push_back(Vec3::up());
        float v0 = static_cast<float>(i) * 0.5f;
        runoff.uvs.insert(runoff.uvs.end(),
                          {{0, v0}, {0, v0 + 0.5f}, {1.6f, v0 + 0.5f}, {1.6f, v0}});
        if (side > 0) {
          runoff.indices.insert(runoff.indices.end(),
                                {base, base + 2, base + 1, base, base + 3, base + 2});
        } else {
          runoff.indices.insert(runoff.indices.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
        }
      }
    }
    b.add(materials.runoff, runoff, true);
  }

  // Lamp posts along the run-off, side by side in turn, and tyre walls and cones at the bends.
  std::vector<Vec3> lampsAt;
  const size_t lampEvery = kind == Scenery::City ? 9 : 12;  // samples are about 4 m apart
  int tyres = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    Along a = c.at(i);
    if (i % lampEvery == 0) {
      float side = (i / lampEvery) % 2 ? 1.0f : -1.0f;
      float lateral = side * (hw + 3.2f);
      // A post stands hw + 3.2 from its own sample, so this fails where another part of the course
      // runs close by, and the post is left out there.
      if (c.clearance(a.position + a.right * lateral) > hw + 2) lampPost(b, p, a, lateral, lampsAt);
    }
    float t = c.turn(i);
    // The turn is measured over six samples. `tyres` counts single tyres and grows by two a stack,
    // so at most 130 stacks are built. The cones sit inside this condition too and stop with the
    // limit.
    if (std::fabs(t) > 14 && tyres < 260 && i % 2 == 0) {
      // Outside of the bend: a tyre wall against the barrier.
      float outside = t > 0 ? -1.0f : 1.0f;
      Vec3 at = a.position + a.right * (outside * (hw + 1.1f));
      if (c.clearance(at) > hw + 0.8f) {
        for (int h = 0; h < 2; ++h) {
          bool white = (i / 2) % 3 == 0;
          b.add(white ? p.tyreWhite : p.tyre, mb::transformed(mb::tyre(0.22f, 0.42f, 0.3f, 8),
                                                              at + Vec3{0, 0.15f + 0.3f * h, 0}));
          ++tyres;
        }
      }
      // Inside, cones at the apex on the run-off.
      if (std::fabs(t) > 24 && i % 6 == 0) {
        Vec3 apex = a.position + a.right * (-outside * (hw + 1.6f));
        for (int k = -1; k <= 1; ++k) {
          Vec3 q = apex + a.dir * (2.5f * static_cast<float>(k));
          if (c.clearance(q) > hw + 1) b.add(p.cone, mb::transformed(cone(0.25f, 0.7f, 6), q));
        }
      }
    }
  }
  // A grandstand by the start, on the inside of the first samples.
  {
    Along s = c.at(4);
    float side = c.clearance(s.position - s.right * (hw + 16)) > hw + 10 ? -1.0f : 1.0f;
    Vec3 base = s.position + s.right * (side * (hw + 12));
    Quat face = Quat::lookRotation(s.right * -side);
    for (int step = 0; step < 6; ++step) {
      float f = static_cast<float>(step);
      b.add(p.standSteps, mb::transformed(mb::box({50, 0.9f * (f + 1), 2}),
                                          base + rot(face, Vec3{0, 0.45f * (f + 1), 2 * f})));
      b.add(p.standSeats,
            mb::transformed(mb::box({49, 0.3f, 0.8f}),
                            base + rot(face, Vec3{0, 0.9f * (f + 1) + 0.15f, 2 * f - 0.3f}), face));
    }
    for (float x : {-24.0f, 0.0f, 24.0f}) {
      b.add(p.post, mb::transformed(mb::box({0.4f, 9, 0.4f}), base + rot(face, Vec3{x, 4.5f, 11})));
    }
    b.add(p.roof,
          mb::transformed(mb::box({52, 0.4f, 14}), base + rot(face, Vec3{0, 9.2f, 5}), face));
  }

  // Each place its own things.
  switch (kind) {
    case Scenery::Harbour: {
      // Container yards in rows, two or three high, and gantry cranes by the water.
      const engine::MaterialPtr boxes[] = {p.accentA, p.accentB, p.accentC};
      int yards = 0;
      scatter(c, rnd, 120, 60, hw + 22, 90, [&](Vec3 at, float) {
        if (yards >= 9) return;
        ++yards;
        float yaw = rnd.next() > 0.5f ? 0.0f : 90.0f;
        Quat q = Quat::euler(0, yaw, 0);
        for (int row = 0; row < 3; ++row) {
          for (int col = 0; col < 3; ++col) {
            Vec3 spot =
                at + rot(q, Vec3{static_cast<float>(col) * 13, 0, static_cast<float>(row) * 2.8f});
            // A yard reaches up to 26 m from its first stack, so each stack is tested again. A
            // skipped one draws no numbers, in both passes alike.
            if (c.clearance(spot) < hw + 12) continue;
            int high = 1 + static_cast<int>(rnd.next() * 3);
            for (int h = 0; h < high; ++h) {
              b.add(boxes[static_cast<size_t>(rnd.next() * 2.99f)],
                    tiledBox({12.2f, 2.6f, 2.45f}, spot + Vec3{0, 2.6f * static_cast<float>(h), 0},
                             yaw, 12.2f, 2.6f));
            }
          }
        }
      });
      for (int k = 0; k < 3; ++k) {
        // Cranes at a quarter, half and three quarters of the width, 12 m inside the quay's edge.
        // The boom is 60 m long and centred 12 m inland of the crane, so it ends 6 m out over the
        // water.
        Vec3 at{c.lo.x - 100 + (c.hi.x - c.lo.x + 200) * (0.25f + 0.25f * static_cast<float>(k)), 0,
                c.hi.z + 108};
        for (float x : {-7.0f, 7.0f}) {
          for (float z : {-5.0f, 5.0f}) {
            b.add(p.accentD, mb::transformed(mb::box({1, 30, 1}), at + Vec3{x, 15, z}));
          }
        }
        b.add(p.accentD, mb::transformed(mb::box({16, 2, 12}), at + Vec3{0, 31, 0}));
        b.add(p.accentD, mb::transformed(mb::box({2, 1.6f, 60}), at + Vec3{0, 33, -12}));
      }
      scatter(c, rnd, 40, 40, hw + 14, 60,
              [&](Vec3 at, float) { tree(b, p, at, rnd.range(0.8f, 1.2f), false); });
      break;
    }
    case Scenery::Mountain: {
      // Slopes all round, rock by the road and pines everywhere.
      for (int k = 0; k < 14; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / 14 + rnd.range(-0.15f, 0.15f);
        float dist = span * 0.5f + rnd.range(220, 520);
        float r = rnd.range(180, 320), h = rnd.range(110, 260);
        Vec3 at = centre + Vec3{std::cos(a) * dist, -2, std::sin(a) * dist};
        b.add(p.accentA, mb::transformed(cone(r, h, 9), at));
        // The cap is the mountain's own shape at 0.28, set at 0.72 of its height, so tip and slope
        // agree: with h = 200 it starts 144 m up and is 56 m high.
        if (h > 190)
          b.add(p.accentB,
                mb::transformed(cone(r * 0.28f, h * 0.28f, 9), at + Vec3{0, h * 0.72f, 0}));
      }
      scatter(c, rnd, 260, 40, hw + 9, 40, [&](Vec3 at, float) {
        float s = rnd.range(1.5f, 4.5f);
        b.add(p.rock, mb::transformed(
                          mb::box({s, s * 0.7f, s * 1.2f}), at + Vec3{0, s * 0.2f, 0},
                          Quat::euler(rnd.range(-20, 20), rnd.range(0, 360), rnd.range(-20, 20))));
      });
      scatter(c, rnd, 700, 140, hw + 12, 260,
              [&](Vec3 at, float) { tree(b, p, at, rnd.range(0.9f, 1.6f), true); });
      break;
    }
    case Scenery::City: {
      // Blocks on a street grid, taller further out.
      const engine::MaterialPtr fronts[] = {p.accentA, p.accentB, p.accentC};
      const float grid = 34;
      for (float x = c.lo.x - 200; x <= c.hi.x + 200; x += grid) {
        for (float z = c.lo.z - 200; z <= c.hi.z + 200; z += grid) {
          // Neighbours on the grid stay at least 34 - 6 = 28 m apart and blocks are at most 26 m
          // wide, so they do not overlap.
          Vec3 at{x + rnd.range(-3, 3), 0, z + rnd.range(-3, 3)};
          float d = c.clearance(at);
          if (d < hw + 24) continue;
          float w = rnd.range(16, 26), dpt = rnd.range(16, 26);
          // Distance adds up to a quarter of itself and stops counting at 200 m, so the tallest
          // block is 28 + 50 = 78 m.
          float h = rnd.range(10, 28) + std::min(d, 200.0f) * rnd.range(0.05f, 0.25f);
          b.add(fronts[static_cast<size_t>(rnd.next() * 2.99f)],
                tiledBox({w, h, dpt}, at, 0, 4, 3.5f));
          b.add(p.accentD,
                mb::transformed(mb::box({w * 0.4f, 2.5f, dpt * 0.4f}), at + Vec3{0, h + 1.25f, 0}));
        }
      }
      scatter(c, rnd, 120, 30, hw + 9, 22,
              [&](Vec3 at, float) { tree(b, p, at, rnd.range(0.7f, 1.0f), false); });
      break;
    }
    case Scenery::Airfield: {
      // A runway beyond the course with its centre line, hangars and a tower.
      Vec3 runway{centre.x, 0.01f, c.hi.z + 140};
      // Shares the road's material but is not marked as surface, so the runway goes on the scenery
      // layer.
      b.add(materials.asphalt, tiledPlane({2400, 60}, 6, runway));
      for (float x = -1150; x < 1150; x += 60) {
        b.add(p.accentC, mb::transformed(mb::box({30, 0.02f, 1}), runway + Vec3{x, 0.02f, 0}));
      }
      for (float z : {-27.0f, 27.0f}) {
        b.add(p.accentC, mb::transformed(mb::box({2380, 0.02f, 0.8f}), runway + Vec3{0, 0.02f, z}));
      }
      for (int k = 0; k < 4; ++k) {
        Vec3 at{c.lo.x - 60 + static_cast<float>(k) * 75, 0, c.lo.z - 120};
        b.add(p.accentA, tiledBox({60, 14, 44}, at, 0, 4, 14));
        // A barrel roof: the cylinder lies along x, its radius of 22 is half the hangar's depth,
        // and squashed to 0.35 it rises 7.7 m above the walls. Its lower half is hidden inside the
        // box.
        b.add(p.accentB, mb::transformed(mb::cylinder(22, 60, 12), at + Vec3{0, 14, 0},
                                         Quat::euler(0, 0, 90), {0.35f, 1, 1}));
      }
      Vec3 tower{c.hi.x + 80, 0, c.lo.z - 60};
      b.add(p.accentD, mb::transformed(mb::cylinder(3.5f, 26, 10), tower + Vec3{0, 13, 0}));
      b.add(p.roof, mb::transformed(mb::box({11, 4, 11}), tower + Vec3{0, 28, 0}));
      scatter(c, rnd, 60, 200, 120, 500,
              [&](Vec3 at, float) { tree(b, p, at, rnd.range(1.0f, 1.4f), false); });
      break;
    }
  }

  return lampsAt;
}

}  // namespace

SceneryOut buildScenery(engine::Scene& scene, SceneObject& root, const std::vector<Vec3>& line,
                        float hw, Scenery kind, const SceneryMaterials& materials, unsigned seed) {
  SceneryOut out;
  // Shared by the recipes below, each of which holds the pointer, so the plan lives as long as one
  // of them does.
  auto plan = std::make_shared<SceneryPlan>(
      SceneryPlan{line, hw, kind, materials, palette(scene, kind, seed), seed, {}, false});
  // Now only which materials the scenery uses, and where its lamps hang.
  Batches used(false);
  const std::vector<Vec3> lampsAt = layOut(*plan, used);
  for (Vec3 at : lampsAt) {
    SceneObject& o = scene.create("Lamp", &root);
    o.transform().setPosition(at);
    auto& l = o.addComponent<engine::Light>();
    l.type = engine::LightType::Point;
    l.color = {1.0f, 0.85f, 0.62f, 1};
    l.intensity = 1.5f;
    l.range = 26;
    l.setEnabled(false);
    out.lamps.push_back(&l);
  }

  for (auto& [key, slot] : used.slots()) {
    if (!slot.used) continue;
    const std::string name = "Scenery." + slot.material->name();
    SceneObject& o = scene.create(name, &root);
    if (!slot.surface) o.setLayer(kSceneryLayer);
    auto make = [plan, key = key] {
      // Whichever recipe runs first lays out the meshes of all materials; the others then just
      // collect theirs. They share the plan without a lock, so two of them must not run at the
      // same time.
      if (!plan->laidOut) {
        Batches b(true);
        layOut(*plan, b);
        for (auto& [material, laid] : b.slots()) plan->made[material] = std::move(laid.mesh);
        plan->laidOut = true;
      }
      auto it = plan->made.find(key);
      if (it == plan->made.end()) return Mesh{};
      // Moved out and erased to free the memory, so a recipe gives its mesh once; a further call
      // finds nothing and gets an empty one.
      Mesh m = std::move(it->second);
      plan->made.erase(it);
      return m;
    };
    o.addComponent<engine::MeshRenderer>(scene.engine().meshes().add(name, make), slot.material);
  }
  return out;
}

}  // namespace cs::scenes::race
