#include "platform/engine/mesh_builder.h"

namespace cs::engine::meshes {

// Filled in below the stubs as the shapes are needed.
Mesh box(Vec3) {
  return {};
}
Mesh roundedBox(Vec3 size, float, int) {
  return box(size);
}
Mesh cylinder(float, float, int) {
  return {};
}
Mesh tyre(float, float, float, int) {
  return {};
}
Mesh rim(float, float, int, int) {
  return {};
}
Mesh plane(Vec2, int) {
  return {};
}
Mesh quad(Vec2) {
  return {};
}
Mesh sphere(float, int, int) {
  return {};
}
Mesh transformed(const Mesh& m, Vec3, Quat, Vec3) {
  return m;
}
Mesh merge(const std::vector<Mesh>&) {
  return {};
}
void recomputeNormals(Mesh&) {}

}  // namespace cs::engine::meshes
