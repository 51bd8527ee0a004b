#pragma once
// Draws a scene's cameras: render-target cameras first (the mini-map), then the screen cameras
// in depth order. Sky, a sun with a shadow map (by quality), soft patches under cars, lit and
// glass materials, then the smoke. The depth-of-field setting is left out on purpose: a blur
// pass costs more than the whole frame on a software renderer, and the picture stays sharp.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gpu_cache.h"
#include "frontend/lamp_map.h"
#include "frontend/mesh_chunks.h"
#include "frontend/quality_profile.h"
#include "frontend/shader_program.h"
#include "frontend/smoke_particles.h"
#include "frontend/widget_tiles.h"
#include "platform/core/math.h"

namespace cs::engine {
class Engine;
class Scene;
class Camera;
class Material;
}  // namespace cs::engine

namespace cs::frontend {

class SceneRenderer {
 public:
  explicit SceneRenderer(engine::Engine& engine);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the programs; false with the reason.
  bool init(std::string* error);
  // Draws the 3D view for a window of `width` x `height` pixels; `dt` moves the smoke. The view
  // goes into a picture of its own when it is scaled, multisampled or smoothed, and then waits
  // for presentView; otherwise it is drawn straight into the default framebuffer.
  void render(engine::Scene& scene, int width, int height, float dt);
  // Puts the waiting view into the default framebuffer, with `widgets` (a premultiplied picture
  // of the window's size, 0 for none) over it: over the whole window, or with `widgetTiles` over
  // those rectangles only (the picture is clear elsewhere); `tilesVersion` moves when they
  // change. False when the view is already there.
  bool presentView(int width, int height, unsigned widgets,
                   const std::vector<PixelRect>* widgetTiles = nullptr, uint64_t tilesVersion = 0);
  bool viewWaiting() const { return shownView_ != 0; }
  GpuCache& cache() { return cache_; }
  SmokeParticles& smoke() { return smoke_; }
  int lastDrawCalls() const { return drawCalls_; }
  // What the current quality level buys on this renderer.
  const QualityProfile& quality() const { return quality_; }
  long lastTriangles() const { return triangles_; }
  // Moves whenever a picture the widgets may show changes: a render target drawn, a texture
  // uploaded.
  uint64_t pictureStamp() const { return targetDraws_ + cache_.uploads(); }

  struct Item;   // one mesh renderer ready to draw
  struct Frame;  // the lights, sky and blobs of this frame

 private:
  // `viewHeight`: the 3D view's height in pixels, for the meshes drawn smaller when small.
  void collect(engine::Scene& scene, int viewHeight);
  void renderShadow(const engine::Camera& cam, float aspect);
  void renderCamera(engine::Scene& scene, const engine::Camera& cam, int targetW, int targetH,
                    unsigned framebuffer, bool withShadow);
  void drawItems(const Mat4& viewProj, Vec3 camPos, int cullingMask, bool transparent,
                 bool withShadow, float minRadiusPerMetre);
  void setMaterial(ShaderProgram& p, const engine::Material& m);
  void preparePass(ShaderProgram& p);
  void drawSmoke(const Mat4& viewProj, const engine::Camera& cam);
  unsigned sceneTarget(int w, int h);
  unsigned smoothTarget(int w, int h);
  unsigned quartersTarget(int w, int h);
  unsigned multisampleTarget(int w, int h, int samples);

  engine::Engine& engine_;
  GpuCache cache_;
  ShaderProgram sky_, presentView_, presentWidgets_;
  // The widgets' picture over its rectangles: the program (built when first needed) and the
  // rectangles' triangles, made again when their version moves.
  void drawWidgetTiles(int width, int height, unsigned widgets, const std::vector<PixelRect>& tiles,
                       uint64_t version);
  ShaderProgram widgetTiles_;
  unsigned tilesVao_ = 0, tilesVbo_ = 0;
  uint64_t tilesVersion_ = ~uint64_t{0};
  int tilesHeight_ = 0;
  int tilesVertices_ = 0;
  std::vector<float> tilesData_;
  // Built when first needed, so the first frame does not wait for them: the shadow casters'
  // program (no shadow map on a software renderer's usual levels), the smoke's (races only),
  // the edge smoothing pass's, or the half view's quarters pass and the present programs that
  // read them (by level).
  ShaderProgram depth_, smokeProgram_, edgeSmooth_, halfQuarters_, presentQuarters_,
      presentQuartersWidgets_, presentSmooth_, presentSmoothWidgets_;
  bool built(ShaderProgram& p, const char* vertex, const char* fragment, const char* defines = "");
  std::vector<const ShaderProgram*> broken_;  // programs that did not build, not tried again
  // The lit program in each combination of features, made when first needed.
  ShaderProgram* litVariant(unsigned features);
  std::unordered_map<unsigned, std::unique_ptr<ShaderProgram>> lit_;
  std::vector<unsigned> prepared_;  // variants whose pass uniforms are set in this pass
  int sceneNumber_ = -1;            // the scene the variants were made for
  struct Pass;
  std::unique_ptr<Pass> pass_;
  // Lamp light on large flat items while the lamps stand still, by item (mesh and placement).
  struct LampMapEntry {
    unsigned texture = 0;
    bool flat = false;
    Vec4 u, v;
    Vec3 normal;
    float scale = 1;          // the brightest texel's light
    std::vector<float> what;  // the placement, mesh version and lamps it was made from
    uint64_t lastUsed = 0;
  };
  const LampMapEntry* lampMapFor(const Item& it);
  void dropLampMaps(bool all);  // all, or those not drawn for a while
  std::unordered_map<size_t, LampMapEntry> lampMaps_;
  std::vector<Lamp> lastLamps_;  // this frame's lamps, to tell whether they stand still
  // A large item's runs of nearby triangles (its mesh's, made at upload); null: drawn whole.
  const std::vector<MeshChunk>* chunksFor(const Item& it);
  std::vector<std::pair<int, int>> visibleRuns_;  // this pass's runs in view: first index, count
  std::vector<std::pair<int, int>> runsOfItem_;   // by item: its runs in visibleRuns_
  std::vector<int> runCounts_;
  std::vector<const void*> runOffsets_;
  uint64_t frameNumber_ = 0;
  unsigned emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  Mat4 lightViewProj_;
  std::vector<uint32_t> shadowKey_;  // what the shadow map was last drawn from
  Vec3 shadowCentre_;
  float shadowRadius_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // the scaled 3D view
  int sceneW_ = 0, sceneH_ = 0;
  unsigned smoothFbo_ = 0, smoothColor_ = 0;  // the view with its edges smoothed
  int smoothW_ = 0, smoothH_ = 0;
  // A half view's four window pixels apiece, smoothed: a picture of four layers the view's size.
  unsigned quartersFbo_ = 0, quartersColor_ = 0;
  int quartersW_ = 0, quartersH_ = 0;
  unsigned shownView_ = 0;  // this frame's view picture, waiting for presentView (0: none)
  bool shownScaled_ = false;
  bool shownQuarters_ = false;        // the view is a half view's quarters (a layered picture)
  bool shownUnsmoothedHalf_ = false;  // the view is a half view the window's pass smooths
  // A software renderer with this many drawing threads or fewer smooths a half view once per
  // view pixel, into quarters (2 cores: the race 13.1 -> 11.7 ms); with more, the window's pass
  // smooths it in each window pixel, as fast there and without the quarters' 5.5 MiB.
  static constexpr int kFewDrawingThreads = 4;
  bool fewDrawingThreads_ = false;
  int shownW_ = 0, shownH_ = 0;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // the multisampled 3D view
  int msW_ = 0, msH_ = 0, msSamples_ = 0;
  int maxSamples_ = -1;
  unsigned smokeVao_ = 0, smokeVbo_ = 0;
  std::vector<float> smokeVertices_;
  SmokeParticles smoke_;
  QualityProfile quality_;
  bool software_ = false;  // the levels buy less on a renderer that draws on the processor
  std::unique_ptr<Frame> frame_;
  struct OnDemand {
    unsigned framebuffer = 0;
    int request = 0;
  };
  std::unordered_map<uint32_t, OnDemand> onDemand_;  // by target texture: what was last drawn
  int drawCalls_ = 0;
  long triangles_ = 0;
  uint64_t targetDraws_ = 0;
};

}  // namespace cs::frontend
