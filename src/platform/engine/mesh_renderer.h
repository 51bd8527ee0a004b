#pragma once
// Draws a mesh with its materials at its object's transform. Hidden with its object.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

namespace cs::engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() { skipFrameHooks(); }
  MeshRenderer(MeshHandle mesh, MaterialPtr material) : mesh_(mesh) {
    skipFrameHooks();
    materials_.push_back(std::move(material));
  }
  // Drawing state only: no per-frame calls.
  void onFirstFrame() final {}
  void onFrame() final {}
  void onAfterFrame() final {}
  void onPhysicsStep() final {}

  MeshHandle mesh() const { return mesh_; }
  void setMesh(MeshHandle m) { mesh_ = m; }
  // A mesh of fewer triangles, drawn instead while the object is small in the view: its bounding
  // radius under `belowPixels` of the view's pixels. Many triangles of a pixel or two each cost
  // a renderer on the processor as much as a large area of the screen.
  void setSmallMesh(MeshHandle m, float belowPixels) {
    smallMesh_ = m;
    smallBelowPixels_ = belowPixels;
  }
  MeshHandle smallMesh() const { return smallMesh_; }
  float smallBelowPixels() const { return smallBelowPixels_; }

  // The first material (nullptr when none).
  MaterialPtr material() const { return materials_.empty() ? nullptr : materials_.front(); }
  void setMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& materials() const { return materials_; }
  void setMaterials(std::vector<MaterialPtr> m) { materials_ = std::move(m); }

  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }

 private:
  MeshHandle mesh_;
  MeshHandle smallMesh_;
  float smallBelowPixels_ = 0;
  std::vector<MaterialPtr> materials_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
};

}  // namespace cs::engine
