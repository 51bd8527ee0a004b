#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/mesh_builder.h"
#include "platform/engine/texture.h"

namespace cs::engine {
namespace {

// Every array lines up, every index is in range, and every triangle faces the way its vertex
// normals say (the winding rule of Mesh).
void expectWellFormed(const Mesh& m, const std::string& what) {
  ASSERT_FALSE(m.positions.empty()) << what;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
  ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  // Without this a mesh with no indices would skip the loop and pass.
  ASSERT_FALSE(m.indices.empty()) << what;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), m.positions.size()) << what;
    // The cross product of two edges points along the face, with a length of twice the area. A
    // triangle with no area gives zero and fails the strict comparison below.
    Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The sum is not normalised because only the sign of the dot product matters.
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    ASSERT_GT(dot(face, n), 0) << what << " triangle " << i / 3;
  }
}

// For shapes around the origin: every triangle faces away from the centre.
void expectFacesOutward(const Mesh& m, const std::string& what) {
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
         c = m.positions[m.indices[i + 2]];
    // Seen from the origin, the centroid itself is the outward direction. This holds for a convex
    // shape with the origin inside, not for a surface that faces its own axis.
    Vec3 centroid = (a + b + c) / 3;
    ASSERT_GT(dot(cross(b - a, c - a), centroid), 0) << what << " triangle " << i / 3;
  }
}

TEST(MeshBuilder, ShapesAreWellFormedAndClosedOnesFaceOutward) {
  struct Case {
    std::string name;
    Mesh mesh;
    // Turns on the outward check. It must stay off for the plane and the quad: they pass through
    // the origin, so the dot product would be 0.
    bool convex;
    Vec3 halfExtent;
  };
  std::vector<Case> cases;
  cases.push_back({"box", meshes::box({2, 4, 6}), true, {1, 2, 3}});
  cases.push_back({"rounded box", meshes::roundedBox({2, 4, 6}, 0.5f, 3), true, {1, 2, 3}});
  // The axis runs along x: width 0.3 gives a half extent of 0.15 there, and radius 0.4 gives the
  // extents in y and z.
  cases.push_back({"cylinder", meshes::cylinder(0.4f, 0.3f, 16), true, {0.15f, 0.4f, 0.4f}});
  cases.push_back({"sphere", meshes::sphere(2, 8, 16), true, {2, 2, 2}});
  cases.push_back({"tyre", meshes::tyre(0.3f, 0.4f, 0.25f, 16), false, {0.125f, 0.4f, 0.4f}});
  cases.push_back({"rim", meshes::rim(0.35f, 0.2f, 5), false, {0.1f, 0.35f, 0.35f}});
  cases.push_back({"plane", meshes::plane({10, 20}, 4), false, {5, 0, 10}});
  cases.push_back({"quad", meshes::quad({2, 1}), false, {1, 0.5f, 0}});
  for (const Case& c : cases) {
    expectWellFormed(c.mesh, c.name);
    if (c.convex) expectFacesOutward(c.mesh, c.name);
    Vec3 lo, hi;
    c.mesh.bounds(lo, hi);
    EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-4) << c.name;
    EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-4) << c.name;
    EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-4) << c.name;
    EXPECT_NEAR(lo.x, -c.halfExtent.x, 1e-4) << c.name;
  }
  // Bounds cannot tell which side of a flat shape is the front, so the facing is checked here.
  EXPECT_EQ(meshes::plane({1, 1}, 1).normals[0], Vec3::up());
  EXPECT_EQ(meshes::quad({1, 1}).normals[0], (Vec3{0, 0, -1}));
}

TEST(MeshBuilder, MergeOffsetsIndicesAndMirroringKeepsTheWinding) {
  Mesh a = meshes::box({1, 1, 1});
  Mesh b = meshes::transformed(meshes::box({1, 1, 1}), {5, 0, 0});
  Mesh m = meshes::merge({a, b});
  EXPECT_EQ(m.positions.size(), a.positions.size() * 2);
  EXPECT_EQ(m.indices.size(), a.indices.size() * 2);
  // Both boxes have the same index list, so the first index of the second one must equal that of
  // the first plus the vertex count of the first.
  EXPECT_EQ(m.indices[a.indices.size()], a.indices[0] + a.positions.size());
  expectWellFormed(m, "merged");

  // A scale of -1 on one axis turns the handedness around. Unless the triangle order is swapped as
  // well, the faces would point inward.
  Mesh mirrored = meshes::transformed(meshes::box({1, 2, 3}), {}, Quat::identity(), {-1, 1, 1});
  expectWellFormed(mirrored, "mirrored");
  expectFacesOutward(mirrored, "mirrored");
}

TEST(Registries, VersionsMoveOnEditAndSceneOwnedEntriesGo) {
  TextureRegistry textures;
  TextureHandle scene = textures.createSolid(Color{1, 0, 0, 1});
  TextureHandle kept = textures.create(4, 2, "kept", Lifetime::Program);
  // Copies the number before the edit, since the texture it is read from is about to change.
  uint64_t v = textures.get(kept)->version;
  textures.edit(kept)->setPixel(3, 1, Color{0, 0, 1, 1});
  EXPECT_GT(textures.get(kept)->version, v);
  EXPECT_EQ(textures.get(kept)->pixel(3, 1), (Color{0, 0, 1, 1}));
  // A solid texture is a single pixel of four bytes, red first: {1, 0, 0, 1} becomes 255, 0, 0,
  // 255.
  EXPECT_EQ(textures.get(scene)->pixels, (std::vector<uint8_t>{255, 0, 0, 255}));
  textures.releaseSceneOwned();
  EXPECT_EQ(textures.get(scene), nullptr);
  EXPECT_NE(textures.get(kept), nullptr);

  MeshRegistry meshRegistry;
  // Added without a lifetime, the mesh belongs to the scene. After the release its old handle
  // gives null for reading and for editing.
  MeshHandle h = meshRegistry.add(meshes::quad({1, 1}));
  meshRegistry.releaseSceneOwned();
  EXPECT_EQ(meshRegistry.get(h), nullptr);
  EXPECT_EQ(meshRegistry.edit(h), nullptr);
}

// The window drops what the graphics card holds and what no renderer draws any more; the
// program's own meshes and the ones still drawn stay.
TEST(Registries, UndrawnSceneMeshesGoAndDroppedArraysComeBackWithAnEdit) {
  MeshRegistry r;
  const MeshHandle drawn = r.add(meshes::quad({1, 1}));
  const MeshHandle gone = r.add(meshes::quad({1, 1}));
  Mesh kept = meshes::quad({1, 1});
  kept.lifetime = Lifetime::Program;
  const MeshHandle program = r.add(std::move(kept));
  const uint64_t generation = r.generation();
  EXPECT_EQ(r.releaseSceneOwnedExcept({drawn.id}), 1u);
  EXPECT_EQ(r.get(gone), nullptr);
  ASSERT_NE(r.get(drawn), nullptr);
  ASSERT_NE(r.get(program), nullptr);
  EXPECT_EQ(r.generation(), generation);

  const uint64_t version = r.get(drawn)->version;
  r.dropArrays(drawn);
  EXPECT_TRUE(r.get(drawn)->arraysDropped);
  EXPECT_TRUE(r.get(drawn)->positions.empty() && r.get(drawn)->indices.empty());
  EXPECT_EQ(r.get(drawn)->version, version);  // the uploaded copy is still this version
  // An edit writes the arrays anew: they are the mesh again, in a version the card has not seen.
  r.edit(drawn)->positions = meshes::quad({2, 2}).positions;
  EXPECT_FALSE(r.get(drawn)->arraysDropped);
  EXPECT_GT(r.get(drawn)->version, version);

  r.releaseSceneOwned();
  EXPECT_GT(r.generation(), generation);
  EXPECT_NE(r.get(program), nullptr);
}

// A mesh added as a recipe is made once, by the first look, with the name and lifetime it was
// added under; one nothing looks at is never made, and letting it go frees what it holds.
TEST(Registries, RecipesAreMadeByTheFirstLookOrNever) {
  MeshRegistry r;
  int made = 0;
  auto held = std::make_shared<int>(0);
  auto quad = [&made, held] {
    ++made;
    return meshes::quad({1, 1});
  };
  const MeshHandle looked = r.add("Looked", quad);
  const MeshHandle edited = r.add("Edited", quad);
  const MeshHandle never = r.add("Never", quad);
  const MeshHandle kept = r.add("Kept", quad, Lifetime::Program);
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(r.waiting(looked));
  r.dropArrays(looked);  // nothing to drop yet: the recipe stays

  const Mesh* m = r.get(looked);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(r.waiting(looked));
  EXPECT_EQ(m->name, "Looked");
  EXPECT_EQ(m->triangleCount(), 2u);
  EXPECT_FALSE(m->arraysDropped);
  EXPECT_EQ(r.get(looked), m);
  EXPECT_EQ(made, 1);

  const uint64_t version = r.get(looked)->version;
  Mesh* e = r.edit(edited);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->vertexCount(), 4u);
  EXPECT_GT(e->version, version);
  EXPECT_EQ(made, 2);

  EXPECT_EQ(r.releaseSceneOwnedExcept({looked.id, edited.id}), 1u);
  EXPECT_EQ(r.get(never), nullptr);
  r.releaseSceneOwned();
  EXPECT_EQ(made, 2);
  ASSERT_NE(r.get(kept), nullptr);
  EXPECT_EQ(r.get(kept)->lifetime, Lifetime::Program);
  EXPECT_EQ(made, 3);
  r.release(kept);
  // Every recipe is made or gone: nothing holds what they captured.
  EXPECT_EQ(held.use_count(), 2);  // `held` and the copy in `quad`
}

}  // namespace
}  // namespace cs::engine
