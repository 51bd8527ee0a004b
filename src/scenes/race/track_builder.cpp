#include "scenes/race/track_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "race/drift_score.h"
#include "race/track_triggers.h"

namespace cs::scenes::race {

namespace {

namespace mb = engine::meshes;
using engine::SceneObject;

constexpr float kWallHeight = 1.2f;
constexpr float kWallThickness = 0.6f;
// The kiss distance is measured from the car's centre: the reference point sits half a car's
// width off the wall's face, so a car touching the wall reads 0 cm.
constexpr float kHalfCarWidth = 0.9f;

// A point of the centre line found by distance.
struct Station {
  Vec3 position;
  Vec3 dir;
  Vec3 right;
};

class Line {
 public:
  explicit Line(std::vector<Vec3> pts) : pts_(std::move(pts)) {
    cum_.push_back(0);
    for (size_t i = 1; i <= pts_.size(); ++i) {
      cum_.push_back(cum_.back() + distance(pts_[i - 1], pts_[i % pts_.size()]));
    }
  }
  float length() const { return cum_.back(); }
  size_t size() const { return pts_.size(); }
  const Vec3& operator[](size_t i) const { return pts_[i % pts_.size()]; }
  Vec3 dirAt(size_t i) const {
    size_t n = pts_.size();
    return ((*this)[i + 1] - (*this)[i + n - 1]).normalized();
  }
  // Distance along the line of sample `i`.
  float along(size_t i) const { return cum_[i % pts_.size()]; }
  size_t nearest(Vec3 p) const {
    size_t best = 0;
    float bestD = 1e30f;
    for (size_t i = 0; i < pts_.size(); ++i) {
      float d = (pts_[i] - p).lengthSquared();
      if (d < bestD) bestD = d, best = i;
    }
    return best;
  }
  Station at(float s) const {
    float L = length();
    s = std::fmod(std::fmod(s, L) + L, L);
    size_t i = static_cast<size_t>(std::upper_bound(cum_.begin(), cum_.end(), s) - cum_.begin());
    i = i == 0 ? 0 : i - 1;
    float seg = cum_[i + 1] - cum_[i];
    float k = seg > 0 ? (s - cum_[i]) / seg : 0;
    Station st;
    st.position = lerp((*this)[i], (*this)[i + 1], k);
    st.dir = ((*this)[i + 1] - (*this)[i]).normalized();
    st.right = cross(Vec3::up(), st.dir);
    return st;
  }
  // Degrees the line turns across `span` samples either side of `i`.
  float turnAround(size_t i, size_t span) const {
    size_t n = pts_.size();
    return angleBetween(dirAt(i + n - span), dirAt(i + span));
  }

 private:
  std::vector<Vec3> pts_;
  std::vector<float> cum_;
};

// The centre line shared by the recipes of the meshes laid along it.
using LinePtr = std::shared_ptr<const Line>;

// A drawn part of the course. Its mesh is made when it is first drawn: a race builds four courses
// and keeps one, and a replay draws none.
SceneObject& meshObject(engine::Scene& scene, const std::string& name, SceneObject* parent,
                        engine::MeshRecipe mesh, engine::MaterialPtr material, Vec3 at = {}) {
  SceneObject& o = scene.create(name, parent);
  o.transform().setLocalPosition(at);
  o.addComponent<engine::MeshRenderer>(scene.engine().meshes().add(name, std::move(mesh)),
                                       std::move(material));
  return o;
}

void addQuad(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  auto base = static_cast<uint32_t>(m.positions.size());
  for (Vec3 v : {a, b, c, d}) m.positions.push_back(v);
  Vec3 n = cross(b - a, c - a).normalized();
  for (int i = 0; i < 4; ++i) m.normals.push_back(n);
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Both walls as one mesh: inner face, outer face and top of each segment.
engine::Mesh wallMesh(const Line& line, float halfWidth) {
  engine::Mesh m;
  m.name = "Walls";
  size_t n = line.size();
  Vec3 up{0, kWallHeight, 0};
  for (float side : {-1.0f, 1.0f}) {
    for (size_t i = 0; i < n; ++i) {
      Vec3 r0 = cross(Vec3::up(), line.dirAt(i)), r1 = cross(Vec3::up(), line.dirAt(i + 1));
      Vec3 a = line[i] + r0 * (side * halfWidth), b = line[i + 1] + r1 * (side * halfWidth);
      Vec3 ao = a + r0 * (side * kWallThickness), bo = b + r1 * (side * kWallThickness);
      if (side > 0) {
        addQuad(m, a, b, b + up, a + up);      // faces the road
        addQuad(m, bo, ao, ao + up, bo + up);  // faces out
        addQuad(m, a + up, b + up, bo + up, ao + up);
      } else {
        addQuad(m, b, a, a + up, b + up);
        addQuad(m, ao, bo, bo + up, ao + up);
        addQuad(m, b + up, a + up, ao + up, bo + up);
      }
    }
  }
  return m;
}

// The asphalt with its texture laid by the metre: across the road and along the line.
engine::Mesh roadMesh(const Line& line, float halfWidth) {
  constexpr float kTile = 5;
  engine::Mesh m;
  m.name = "Road";
  size_t n = line.size();
  Vec3 lift{0, 0.02f, 0};
  float across = 2 * halfWidth / kTile;
  for (size_t i = 0; i < n; ++i) {
    Vec3 r0 = cross(Vec3::up(), line.dirAt(i)), r1 = cross(Vec3::up(), line.dirAt(i + 1));
    Vec3 a = line[i] - r0 * halfWidth + lift, b = line[i + 1] - r1 * halfWidth + lift;
    Vec3 c = line[i + 1] + r1 * halfWidth + lift, d = line[i] + r0 * halfWidth + lift;
    addQuad(m, a, b, c, d);  // facing up
    float v0 = line.along(i) / kTile, v1 = v0 + distance(line[i], line[i + 1]) / kTile;
    size_t at = m.uvs.size() - 4;
    m.uvs[at] = {0, v0};
    m.uvs[at + 1] = {0, v1};
    m.uvs[at + 2] = {across, v1};
    m.uvs[at + 3] = {across, v0};
  }
  return m;
}

// A flat band along the line between two lateral offsets (lo < hi, metres right of the line),
// over the segments that `keep` picks; each kept segment may be cut into `pieces` with every
// other piece in the band (0: all of it).
engine::Mesh bandMesh(const Line& line, const std::string& name, float lo, float hi, float lift,
                      const std::function<bool(size_t)>& keep, int pieces = 1, int parity = -1) {
  engine::Mesh m;
  m.name = name;
  Vec3 up{0, lift, 0};
  for (size_t i = 0; i < line.size(); ++i) {
    if (!keep(i)) continue;
    Vec3 r0 = cross(Vec3::up(), line.dirAt(i)), r1 = cross(Vec3::up(), line.dirAt(i + 1));
    for (int k = 0; k < pieces; ++k) {
      if (parity >= 0 && (static_cast<int>(i) * pieces + k) % 2 != parity) continue;
      float t0 = static_cast<float>(k) / static_cast<float>(pieces);
      float t1 = static_cast<float>(k + 1) / static_cast<float>(pieces);
      Vec3 p0 = lerp(line[i], line[i + 1], t0), p1 = lerp(line[i], line[i + 1], t1);
      Vec3 q0 = lerp(r0, r1, t0).normalized(), q1 = lerp(r0, r1, t1).normalized();
      addQuad(m, p0 + q0 * lo + up, p1 + q1 * lo + up, p1 + q1 * hi + up, p0 + q0 * hi + up);
    }
  }
  return m;
}

engine::MaterialPtr colour(const std::string& name, Color c) {
  return engine::makeMaterial(name, c);
}

void placeAlong(SceneObject& o, const Station& st, float lateral, float height = 0) {
  o.transform().setPosition(st.position + st.right * lateral + Vec3{0, height, 0});
  o.transform().setRotation(Quat::lookRotation(st.dir));
}

SceneObject& buildCheckpoint(const TrackContext& c, SceneObject& group, const Station& st,
                             float halfWidth, int index) {
  engine::Scene& scene = c.scene;
  SceneObject& o = scene.create("Checkpoint" + std::to_string(index), &group);
  placeAlong(o, st, 0);
  // A square volume: turning toward the camera never uncovers the road.
  float side = 2 * halfWidth - 2;
  o.addComponent<physics::BoxCollider>(Vec3{side, 6, side}, Vec3{0, 3, 0}).setTrigger(true);
  auto& cp = o.addComponent<CheckPoint>();
  cp._Point_Type = PointType::TimeAttack;
  cp.Camera = c.camera;
  cp.DriftScript = c.drift;
  SceneObject& sign = meshObject(scene, "Sign", &o,
                                 [] {
                                   return mb::roundedBox({3.2f, 1.4f, 0.25f}, 0.2f);
                                 },
                                 colour("Checkpoint", {1, 0.8f, 0.2f, 1}), {0, 5.5f, 0});
  cp.Render = sign.getComponent<engine::MeshRenderer>();
  // The markers sit at (drift angle x -300, -436) in this group's units: scaled and raised so
  // that they land on the sign's face, toward the camera, and never in front of the lens.
  constexpr float kMarkerScale = 0.003f;
  SceneObject& markers = scene.create("Markers", &o);
  markers.transform().setLocalPosition({0, 5.5f + 436 * kMarkerScale, 0.35f});
  markers.transform().setLocalScale({kMarkerScale, kMarkerScale, kMarkerScale});
  cp.plusIMG = &meshObject(
      scene, "plusIMG", &markers,
      [] {
        return mb::merge({mb::box({300, 80, 20}), mb::box({80, 300, 20})});
      },
      colour("Plus", CheckPoint::kPassed));
  cp.zeroIMG = &meshObject(
      scene, "zeroIMG", &markers, [] { return mb::tyre(90, 150, 20, 20); },
      colour("Zero", CheckPoint::kMissed));
  cp.zeroIMG->transform().setLocalRotation(Quat::angleAxis(90, Vec3::up()));
  cp.plusIMG->setActive(false);
  cp.zeroIMG->setActive(false);
  return o;
}

SceneObject& buildKnockerPoint(const TrackContext& c, SceneObject& group, const Station& st,
                               float lateral, int index) {
  engine::Scene& scene = c.scene;
  SceneObject& o = scene.create("KnockerPoint" + std::to_string(index), &group);
  placeAlong(o, st, lateral);
  o.addComponent<physics::BoxCollider>(Vec3{6, 4, 6}, Vec3{0, 2, 0}).setTrigger(true);
  auto& kp = o.addComponent<CheckPoint>();
  kp._Point_Type = PointType::Knocker;
  kp.Camera = c.camera;
  kp.DriftScript = c.drift;
  kp.PlusTime = kKnockerPlusTime;
  SceneObject& pillar = meshObject(scene, "Pillar", &o, [] { return mb::cylinder(0.6f, 2.4f, 16); },
                                   colour("Knocker", {1, 0.45f, 0.05f, 1}), {0, 1.2f, 0});
  pillar.transform().setLocalRotation(Quat::angleAxis(90, {0, 0, 1}));
  kp.Mesh = pillar.getComponent<engine::MeshRenderer>();
  SceneObject& debris = scene.create("Debris", &o);
  auto bits = [] {
    std::vector<engine::Mesh> parts;
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(i) * 60.0f * kDeg2Rad;
      parts.push_back(mb::transformed(mb::box({0.4f, 0.25f, 0.4f}),
                                      {std::cos(a) * 1.2f, 0.15f, std::sin(a) * 1.2f},
                                      Quat::angleAxis(static_cast<float>(i) * 37.0f, Vec3::up())));
    }
    return mb::merge(parts);
  };
  meshObject(scene, "Bits", &debris, bits, colour("Debris", {1, 0.45f, 0.05f, 1}));
  debris.setActive(false);
  kp.DestroyOBJ = &debris;
  return o;
}

// Which side the line bends to at each sample: +1 right, -1 left, 0 nearly straight.
std::vector<int> bendsOf(const Line& line) {
  std::vector<int> bend(line.size(), 0);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.turnAround(i, 2) < 7) continue;
    Vec3 right = cross(Vec3::up(), line.dirAt(i));
    size_t n = line.size();
    bend[i] = dot(line.dirAt(i + 2) - line.dirAt(i + n - 2), right) > 0 ? 1 : -1;
  }
  return bend;
}

// The kerbs of one colour (`parity` 0 red, 1 white) on the inside of every bend.
engine::Mesh kerbMesh(const Line& line, float hw, int parity) {
  constexpr float kKerb = 1.2f;
  const std::vector<int> bend = bendsOf(line);
  std::vector<engine::Mesh> sides;
  for (int side : {-1, 1}) {
    auto here = [&bend, side](size_t i) { return bend[i] == side; };
    float outer = side * (hw - 0.05f), inner = side * (hw - 0.05f - kKerb);
    float lo = std::min(outer, inner), hi = std::max(outer, inner);
    sides.push_back(
        bandMesh(line, parity ? "KerbWhite" : "KerbRed", lo, hi, 0.05f, here, 2, parity));
  }
  return mb::merge(sides);
}

// The paint of a drift course: white edge lines, a dashed centre line, and red and white kerbs
// on the inside of every bend.
void buildMarkings(const TrackContext& c, SceneObject& root, const LinePtr& line, float hw) {
  engine::Scene& scene = c.scene;
  engine::MaterialPtr white = colour("Marking", {0.92f, 0.92f, 0.9f, 1});
  meshObject(
      scene, "EdgeLines", &root,
      [line, hw] {
        constexpr float kLine = 0.25f, kFromWall = 0.6f;
        auto all = [](size_t) { return true; };
        return mb::merge(
            {bandMesh(*line, "Edge", -hw + kFromWall, -hw + kFromWall + kLine, 0.035f, all),
             bandMesh(*line, "Edge", hw - kFromWall - kLine, hw - kFromWall, 0.035f, all)});
      },
      white);
  meshObject(
      scene, "CentreLine", &root,
      [line] {
        return bandMesh(
            *line, "Centre", -0.12f, 0.12f, 0.035f, [](size_t) { return true; }, 1, 0);
      },
      white);
  meshObject(
      scene, "KerbsRed", &root, [line, hw] { return kerbMesh(*line, hw, 0); },
      colour("KerbRed", {0.8f, 0.1f, 0.1f, 1}));
  meshObject(
      scene, "KerbsWhite", &root, [line, hw] { return kerbMesh(*line, hw, 1); }, white);
}

// A gate over the road at a checkpoint: two posts outside the walls and a beam, standing still
// while the checkpoint's sign turns toward the camera under it.
void buildCheckpointGate(const TrackContext& c, SceneObject& group, const Station& st,
                         float halfWidth, int index) {
  SceneObject& gate = c.scene.create("Gate" + std::to_string(index), &group);
  placeAlong(gate, st, 0);
  float x = halfWidth + 1.0f;
  auto frame = [x] {
    return mb::merge({mb::transformed(mb::box({0.4f, 7.4f, 0.4f}), {-x, 3.7f, 0}),
                      mb::transformed(mb::box({0.4f, 7.4f, 0.4f}), {x, 3.7f, 0}),
                      mb::transformed(mb::box({2 * x + 0.4f, 0.5f, 0.4f}), {0, 7.35f, 0})});
  };
  meshObject(c.scene, "Frame", &gate, frame, colour("Gate", {0.2f, 0.21f, 0.24f, 1}));
}

// Ground: one slab under the whole course, the asphalt ribbon on it, and what stands around it.
void buildGround(const TrackContext& c, SceneObject& root, const std::vector<Vec3>& pts,
                 const LinePtr& line, float hw) {
  engine::Scene& scene = c.scene;
  Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (Vec3 p : pts) {
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  Vec3 centre = (lo + hi) * 0.5f;
  Vec2 size{hi.x - lo.x + 160, hi.z - lo.z + 160};
  // Drawn by the scenery (to the horizon, textured); here only what the wheels stand on.
  SceneObject& ground = scene.create("Ground", &root);
  ground.transform().setLocalPosition(centre);
  ground.setTag("Ground");
  // The wheels cast onto the ground: flat triangles answer exactly, where a slab this
  // size answered centimetres off and kept the standing car bouncing.
  engine::Mesh slab = mb::plane(size, 16);
  auto& groundCollider = ground.addComponent<physics::MeshCollider>();
  groundCollider.setMesh(slab.positions, slab.indices);
  groundCollider.setFriction(1.0f);
  meshObject(
      scene, "Road", &root, [line, hw] { return roadMesh(*line, hw); },
      c.surfaces ? c.surfaces->asphalt : colour("Asphalt", c.look.asphalt));
  buildMarkings(c, root, line, hw);
  if (c.surfaces) {
    buildScenery(scene, root, pts, hw, c.look.scenery, *c.surfaces, c.seed);
  } else {
    meshObject(
        scene, "GroundSurface", &root, [size] { return mb::plane(size, 8); },
        colour("Ground", c.look.ground), centre);
  }
}

// The walls: drawn and collided as one mesh. The collider takes its triangles now; the drawn
// copy is made again when it is first drawn.
void buildWalls(const TrackContext& c, SceneObject& root, const LinePtr& line, float hw) {
  engine::Scene& scene = c.scene;
  engine::Mesh walls = wallMesh(*line, hw);
  SceneObject& wallObject = scene.create("Walls", &root);
  wallObject.setTag("Wall");
  auto& wallCollider = wallObject.addComponent<physics::MeshCollider>();
  wallCollider.setMesh(std::move(walls.positions), std::move(walls.indices));
  wallCollider.setFriction(0.3f);
  wallObject.addComponent<engine::MeshRenderer>(
      scene.engine().meshes().add("Walls", [line, hw] { return wallMesh(*line, hw); }),
      c.surfaces ? c.surfaces->barrier : colour("Wall", c.look.wall));
}

// The kiss straight: its marked wall and the zone beside it.
void buildKissWall(const TrackContext& c, SceneObject& root, const KissStraight& k, float hw) {
  engine::Scene& scene = c.scene;
  Vec3 right = cross(Vec3::up(), k.dir);
  // Along z the wall stands at +x; along x at +z: the car is then on the lower side of it.
  float side = k.alongZ ? 1.0f : -1.0f;
  float straight = distance(k.from, k.to);
  Vec3 mid = (k.from + k.to) * 0.5f;
  Quat along = Quat::lookRotation(k.dir);

  SceneObject& kissWall = scene.create("KissWall", &root);
  kissWall.setTag("Wall");
  kissWall.transform().setPosition(mid + right * (side * (hw + 0.15f)) + Vec3{0, 0, 0});
  kissWall.transform().setRotation(along);
  kissWall.addComponent<physics::BoxCollider>(Vec3{0.3f, kWallHeight + 0.4f, straight},
                                              Vec3{0, (kWallHeight + 0.4f) * 0.5f, 0});
  auto stripes = [straight] {
    std::vector<engine::Mesh> parts;
    for (float z = -straight * 0.5f; z < straight * 0.5f; z += 4) {
      parts.push_back(mb::transformed(mb::box({0.32f, kWallHeight + 0.4f, 2}),
                                      {0, (kWallHeight + 0.4f) * 0.5f, z + 1}));
    }
    return mb::merge(parts);
  };
  meshObject(scene, "Stripes", &kissWall, stripes, colour("KissStripe", {0.9f, 0.1f, 0.45f, 1}));
  SceneObject& wallPoint = scene.create("KissWallPoint", &root);
  wallPoint.transform().setPosition(mid + right * (side * (hw - kHalfCarWidth)));

  SceneObject& zone = scene.create("KissZone", &root);
  zone.transform().setPosition(mid + right * (side * (hw - 4)));
  zone.transform().setRotation(along);
  zone.addComponent<physics::BoxCollider>(Vec3{8, 4, straight - 6}, Vec3{0, 2, 0}).setTrigger(true);
  auto& kiss = zone.addComponent<KissTheWall>();
  kiss.DriftScript = c.drift;
  kiss.Wall = &wallPoint.transform();
  kiss.IsXWall = k.alongZ;
}

// The finish line after the kiss straight, with its chequers.
void buildFinish(const TrackContext& c, SceneObject& root, const Line& line, const KissStraight& k,
                 float hw) {
  engine::Scene& scene = c.scene;
  size_t finishIndex = line.nearest(k.to + k.dir * 7);
  Station finishAt = line.at(line.along(finishIndex));
  SceneObject& finish = scene.create("FinishLine", &root);
  placeAlong(finish, finishAt, 0);
  finish.addComponent<physics::BoxCollider>(Vec3{2 * hw, 5, 2}, Vec3{0, 2.5f, 0}).setTrigger(true);
  finish.addComponent<FinishLine>().LevelScript = c.level;
  auto chequers = [hw] {
    std::vector<engine::Mesh> squares;
    for (int i = 0; i < static_cast<int>(hw); ++i) {
      squares.push_back(
          mb::transformed(mb::box({1, 0.02f, 1}), {-hw + 0.5f + 2.0f * float(i), 0.03f, 0.5f}));
      squares.push_back(
          mb::transformed(mb::box({1, 0.02f, 1}), {-hw + 1.5f + 2.0f * float(i), 0.03f, -0.5f}));
    }
    return mb::merge(squares);
  };
  meshObject(scene, "Chequers", &finish, chequers, colour("Chequer", Color::white()));
}

// Checkpoints spread over the lap from the spawn on, each under its gate.
SceneObject& buildCheckpoints(const TrackContext& c, SceneObject& root, const Line& line,
                              float spawnS, float hw) {
  SceneObject& checkpoints = c.scene.create("Checkpoints", &root);
  for (int i = 0; i < kCheckpointCount; ++i) {
    float s = checkpointDistance(spawnS, line.length(), i);
    buildCheckpoint(c, checkpoints, line.at(s), hw, i);
    buildCheckpointGate(c, checkpoints, line.at(s), hw, i);
  }
  checkpoints.setActive(false);
  return checkpoints;
}

SceneObject& buildKnockerPoints(const TrackContext& c, SceneObject& root, const Line& line,
                                float spawnS) {
  SceneObject& knockers = c.scene.create("KnockerPoints", &root);
  for (int i = 0; i < kKnockerPointCount; ++i) {
    float s = knockerDistance(spawnS, line.length(), i);
    buildKnockerPoint(c, knockers, line.at(s), (i % 2 ? 2.0f : -2.0f), i);
  }
  knockers.setActive(false);
  return knockers;
}

// Obstacles: tyre stacks by the walls of the straightest parts, spread over the lap, away
// from the start and the kiss straight.
void buildObstacles(const TrackContext& c, SceneObject& root, const Line& line,
                    const KissStraight& k, float spawnS, float hw) {
  engine::Scene& scene = c.scene;
  float L = line.length();
  float kissS = line.along(line.nearest(k.from));
  float straight = distance(k.from, k.to);
  std::vector<ObstacleCandidate> candidates;
  for (int i = 0; i < 80; ++i) {
    float s = spawnS + L * (0.1f + 0.85f * static_cast<float>(i) / 80.0f);
    if (!obstacleMayStand(s, kissS, straight, L)) continue;
    candidates.push_back({s, line.turnAround(line.nearest(line.at(s).position), 4)});
  }
  std::vector<float> chosen = pickObstacleSpots(std::move(candidates), L, kBlockCount);
  for (size_t b = 0; b < chosen.size(); ++b) {
    float lateral = (b % 2 ? 1.0f : -1.0f) * (hw - 1.4f);
    SceneObject& block = scene.create("Block" + std::to_string(b), &root);
    block.setTag("Block");
    placeAlong(block, line.at(chosen[b]), lateral);
    block.addComponent<physics::BoxCollider>(Vec3{1.6f, 1.2f, 1.6f}, Vec3{0, 0.6f, 0});
    auto tyres = [] {
      std::vector<engine::Mesh> stack;
      for (int h = 0; h < 3; ++h) {
        stack.push_back(mb::transformed(mb::tyre(0.3f, 0.75f, 0.38f, 16),
                                        {0, 0.2f + 0.4f * float(h), 0},
                                        Quat::angleAxis(90, {0, 0, 1})));
      }
      return mb::merge(stack);
    };
    meshObject(scene, "Tyres", &block, tyres, colour("TyreStack", {0.08f, 0.08f, 0.09f, 1}));
  }
}

}  // namespace

float checkpointDistance(float spawnS, float lapLength, int i) {
  return spawnS +
         lapLength * (static_cast<float>(i) + 0.6f) / static_cast<float>(kCheckpointCount + 1);
}

float knockerDistance(float spawnS, float lapLength, int i) {
  // Close together over the first part of the lap: a short run lives on the time they add.
  float spacing = std::min(70.0f, lapLength * 0.7f / static_cast<float>(kKnockerPointCount));
  return spawnS + 60 + spacing * static_cast<float>(i);
}

bool obstacleMayStand(float s, float kissS, float straight, float lapLength) {
  float fromKiss = std::fmod(std::fmod(s - kissS, lapLength) + lapLength, lapLength);
  return !(fromKiss < straight + 40 || lapLength - fromKiss < 30);
}

std::vector<float> pickObstacleSpots(std::vector<ObstacleCandidate> candidates, float lapLength,
                                     int count) {
  std::sort(candidates.begin(), candidates.end(),
            [](const ObstacleCandidate& a, const ObstacleCandidate& b) { return a.turn < b.turn; });
  std::vector<float> chosen;
  for (const ObstacleCandidate& cand : candidates) {
    if (static_cast<int>(chosen.size()) >= count) break;
    bool near = false;
    for (float s : chosen) near = near || std::fabs(s - cand.s) < lapLength / 8;
    if (!near) chosen.push_back(cand.s);
  }
  return chosen;
}

LevelManager::Track buildTrack(const TrackContext& c, const TrackLayout& layout, Vec3 offset,
                               const std::string& name) {
  std::vector<Vec3> pts = sampleCentreLine(layout);
  for (Vec3& p : pts) p += offset;
  const LinePtr shared = std::make_shared<const Line>(pts);
  const Line& line = *shared;
  float hw = layout.halfWidth;
  LevelManager::Track track;
  track.CentreLine = pts;

  SceneObject& root = c.scene.create(name);
  track.TrackOBJ = &root;

  buildGround(c, root, pts, shared, hw);
  buildWalls(c, root, shared, hw);

  KissStraight k = kissStraight(layout);
  k.from += offset;
  k.to += offset;
  buildKissWall(c, root, k, hw);
  buildFinish(c, root, line, k, hw);

  float spawnS = line.along(line.nearest(k.to + k.dir * 15));
  SceneObject& spawn = c.scene.create("Spawn", &root);
  placeAlong(spawn, line.at(spawnS), 0, 0.3f);
  track.Spawn = &spawn;

  track.Checkpoints = &buildCheckpoints(c, root, line, spawnS, hw);
  track.KnockerPoints = &buildKnockerPoints(c, root, line, spawnS);
  buildObstacles(c, root, line, k, spawnS, hw);
  return track;
}

}  // namespace cs::scenes::race
