#include "frontend/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "frontend/gl_window.h"
#include "frontend/lamp_map.h"
#include "frontend/mesh_chunks.h"
#include "frontend/shader_sources.h"
#include "platform/core/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs::frontend {

namespace {

// A picture the 3D view is drawn into and read back from, filtered, at the given size.
void sizeViewPicture(unsigned texture, int w, int h) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // The null data pointer reserves storage without filling it, so the picture is undefined until
  // something is drawn into it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping stops the filter from blending in the opposite edge when the view is sampled at its
  // border.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

constexpr int kMaxBlobs = 8;
constexpr int kMaxPoints = 4;
// Below this smoothness a surface's sky reflection may be worked out per vertex.
constexpr float kVertexSkyBelow = 0.6f;
// Items this wide (metres, bounding radius) are drawn after the rest.
constexpr float kLargeItem = 6;
// Large flat items up to this radius (metres) may have their lamps' light from a map; beyond it
// a texel would be too coarse for a lamp's pool of light.
constexpr float kLampMapMaxRadius = 40;
constexpr float kLampMapTexel = 0.25f;  // metres
constexpr size_t kMaxLampMaps = 64;
constexpr uint64_t kLampMapIdleFrames = 600;  // a map not drawn for this long is let go

bool sameLamps(const std::vector<Lamp>& a, const std::vector<Lamp>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Lamp& x, const Lamp& y) {
    return x.position == y.position && x.range == y.range && x.color == y.color;
  });
}

Vec3 toLinear(Color c) {
  // The shaders work in a gamma of 2: squares in, square roots out.
  auto f = [](float v) { return std::max(v, 0.0f) * std::max(v, 0.0f); };
  return {f(c.r), f(c.g), f(c.b)};
}

// Alpha is passed through unsquared, because it is a blend weight and not a brightness.
Color toLinearColor(Color c) {
  Vec3 l = toLinear(c);
  return {l.x, l.y, l.z, c.a};
}

// Inverse transpose of the upper 3x3, for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  // The determinant reuses the first row's cofactors.
  float det = a * A + b * B + c * C;
  // An object flattened to zero scale on an axis has no inverse. Using 1 here keeps the division
  // finite, so no infinities reach the shader.
  if (std::fabs(det) < 1e-12f) det = 1;
  const float k = 1 / det;
  // Column-major inverse transpose: column j holds row j of the inverse.
  out[0] = A * k;
  out[1] = B * k;
  out[2] = C * k;
  out[3] = D * k;
  out[4] = E * k;
  out[5] = F * k;
  out[6] = G * k;
  out[7] = H * k;
  out[8] = I * k;
}

struct Plane {
  float a, b, c, d;
};

// Reads the six clip planes out of a view-projection matrix. A point is inside when -w <= x, y, z
// <= w, so each plane is the w row plus or minus another row: left, right, bottom, top, near, far.
// Their normals point inwards. Dividing by the normal's length turns the plane equation into a
// distance in world units, which sphereVisible() needs to compare with a radius.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
  std::array<Plane, 6> p{};
  auto row = [&](int r) { return Plane{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  const Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Plane x, Plane y, float s) {
    return Plane{x.a + s * y.a, x.b + s * y.b, x.c + s * y.c, x.d + s * y.d};
  };
  p[0] = add(r3, r0, 1);
  p[1] = add(r3, r0, -1);
  p[2] = add(r3, r1, 1);
  p[3] = add(r3, r1, -1);
  p[4] = add(r3, r2, 1);
  p[5] = add(r3, r2, -1);
  for (Plane& q : p) {
    const float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
    if (len > 0) q = {q.a / len, q.b / len, q.c / len, q.d / len};
  }
  return p;
}

// Rejects a sphere that lies wholly behind one plane: at a signed distance of -3, a radius of 2 is
// dropped and a radius of 4 is kept. The test errs towards drawing, since a sphere near a frustum
// corner can pass all six planes and still be out of view.
bool sphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
  for (const Plane& p : planes) {
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
  }
  return true;
}

// Decides which pass an item is drawn in: true sends it to the sorted, blended pass and keeps it
// out of the shadow map. It is wider than the kGlass shader feature, because a low alpha alone
// makes an item blend without selecting the glass shading.
bool isGlass(const engine::Material& m) {
  return m.shader() == "transparent" || m.hasColor("_ReflectColor") || m.color().a < 0.99f;
}

// The first key present wins: a material with both keys uses "_Glossiness", and one with neither
// gets 0.3.
float smoothnessOf(const engine::Material& m) {
  if (m.hasFloat("_Glossiness")) return m.getFloat("_Glossiness");
  if (m.hasFloat("_LightThreshold")) return m.getFloat("_LightThreshold");
  return 0.3f;
}

// Shader features, one bit each, in the order of definesOf's names.
constexpr unsigned kUnlit = 1, kTextured = 2, kGlass = 4, kClearCoat = 8, kShadows = 16, kPcf9 = 32,
                   kPoints = 64, kBlobs = 128, kFog = 256, kVertexSky = 1u << 16,
                   kLampMap = 1u << 17, kVertexLit = 1u << 18;
// The lamp and patch counts are compiled in too, above the feature bits: a loop of a fixed
// count unrolls and reads its uniforms directly, where a counted one gathers them per pixel.
constexpr unsigned kPointShift = 9, kBlobShift = 12;

std::string definesOf(unsigned f) {
  static const char* names[] = {"UNLIT", "TEXTURED", "GLASS", "CLEARCOAT", "SHADOWS",
                                "PCF9",  "POINTS",   "BLOBS", "FOG"};
  std::string out;
  for (unsigned i = 0; i < 9; ++i) {
    if (f & (1u << i)) out += std::string("#define ") + names[i] + "\n";
  }
  out += "#define POINT_COUNT " + std::to_string((f >> kPointShift) & 7u) + "\n";
  out += "#define BLOB_COUNT " + std::to_string((f >> kBlobShift) & 15u) + "\n";
  if (f & kVertexSky) out += "#define VERTEX_SKY\n";
  if (f & kLampMap) out += "#define LAMP_MAP\n";
  if (f & kVertexLit) out += "#define VERTEX_LIT\n";
  // Shadows and the patches under cars darken some of the light per pixel and not the rest.
  if ((f & kVertexLit) && (f & (kShadows | kBlobs))) out += "#define LIT_TERMS_APART\n";
  return out;
}

// Patches are padded to 1, 2, 4 or 8 with ones far away, so a car more or less seldom needs
// another program.
size_t paddedBlobCount(size_t n) {
  // Doubling from 1 gives 4 for three cars and 8 for five. Since collect() stops at kMaxBlobs, the
  // result stays within that limit.
  size_t k = 1;
  while (k < n) k *= 2;
  return n == 0 ? 0 : k;
}

// The material's own features.
unsigned materialFeatures(const engine::Material& m, bool textured) {
  // Unlit materials leave before the lit features are considered, and drawItems() adds no frame
  // features to them, so they need at most two variants.
  if (m.shader() == "unlit") return kUnlit | (textured ? kTextured : 0u);
  unsigned f = textured ? kTextured : 0u;
  if (m.hasColor("_ReflectColor") || m.shader() == "transparent") f |= kGlass;
  // The paint's smoothness key marks car paint, which gets a lacquer.
  if (m.hasFloat("_LightThreshold")) f |= kClearCoat;
  return f;
}

}  // namespace

struct SceneRenderer::Item {
  const GpuMesh* mesh;
  Mat4 model;
  float normal[9];
  const engine::Material* material;
  unsigned layers;
  bool castShadows, receiveShadows, glass;
  Vec3 centre;
  float radius;
  float scale;  // the largest of the placement's scales
};

struct SceneRenderer::Frame {
  std::vector<Item> items;
  Vec3 sunDir{0.35f, 0.8f, -0.45f};  // toward the sun
  Vec3 sunColor{2.2f, 2.1f, 1.9f};
  Vec3 skyTop, skyHorizon, skyGround, ambient;
  std::vector<Vec4> blobs;
  std::vector<Vec2> blobExtra;
  std::vector<std::pair<Vec3, Vec3>> blobBoxes;  // where the real patches can darken
  std::vector<Vec4> points;
  std::vector<Vec3> pointColors;
  // The lamps stand where they stood last frame: large flat surfaces may read their light from
  // a map.
  bool lampsSteady = false;
  bool fog = false;
  Vec3 fogColor;
  Vec2 fogRange;
  // Box around the shadow casters of moderate size. With no such caster it stays inverted (min
  // above max), which renderShadow() uses as its test for "none".
  Vec3 sceneMin, sceneMax;
};

// What every lit draw of one camera pass shares.
struct SceneRenderer::Pass {
  Mat4 viewProj;
  Vec3 camPos;
  bool withShadow = false;
};

ShaderProgram* SceneRenderer::litVariant(unsigned features) {
  auto it = lit_.find(features);
  if (it != lit_.end()) return it->second.get();
  auto p = std::make_unique<ShaderProgram>();
  std::string why;
  if (!p->build(shaders::kMeshVertex, shaders::kLitFragment, &why, definesOf(features))) {
    log::error("A lit shader does not build: ", why);
    lit_[features] = nullptr;
    return nullptr;
  }
  p->use();
  p->set("uTex", 0);
  p->set("uShadowMap", 1);
  if (features & kLampMap) p->set("uLampMap", 2);
  ShaderProgram* raw = p.get();
  lit_[features] = std::move(p);
  return raw;
}

// Uploads the uniforms that are the same for all draws of one camera. The program must already be
// in use, because the raw glUniform calls act on the current one. Both frame_ and pass_ must be
// filled first.
void SceneRenderer::preparePass(ShaderProgram& p) {
  const Frame& f = *frame_;
  p.set("uSkyTop", f.skyTop);
  p.set("uSkyHorizon", f.skyHorizon);
  p.set("uSkyGround", f.skyGround);
  p.set("uSunDir", f.sunDir);
  p.set("uSunColor", f.sunColor);
  p.set("uViewProj", pass_->viewProj);
  p.set("uCamPos", pass_->camPos);
  p.set("uAmbient", f.ambient);
  p.set("uLightViewProj", lightViewProj_);
  p.set("uShadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  const int blobs = static_cast<int>(f.blobs.size());
  if (blobs) {
    // The whole vector is passed as one float array, which relies on Vec4 and Vec2 being tightly
    // packed. The count matches the BLOB_COUNT compiled into the variant, because both come from
    // the padded list.
    glUniform4fv(p.location("uBlobs"), blobs, &f.blobs[0].x);
    glUniform2fv(p.location("uBlobExtra"), blobs, &f.blobExtra[0].x);
  }
  const int points = static_cast<int>(f.points.size());
  if (points) {
    glUniform4fv(p.location("uPoints"), points, &f.points[0].x);
    glUniform3fv(p.location("uPointColors"), points, &f.pointColors[0].x);
  }
  p.set("uFogColor", f.fogColor);
  p.set("uFogRange", f.fogRange);
}

SceneRenderer::SceneRenderer(engine::Engine& engine)
    : engine_(engine),
      cache_(engine.meshes(), engine.textures()),
      pass_(new Pass),
      frame_(new Frame) {}

SceneRenderer::~SceneRenderer() {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (smokeVao_) glDeleteVertexArrays(1, &smokeVao_);
  if (smokeVbo_) glDeleteBuffers(1, &smokeVbo_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (smoothFbo_) glDeleteFramebuffers(1, &smoothFbo_);
  if (smoothColor_) glDeleteTextures(1, &smoothColor_);
  if (quartersFbo_) glDeleteFramebuffers(1, &quartersFbo_);
  if (quartersColor_) glDeleteTextures(1, &quartersColor_);
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  if (tilesVao_) glDeleteVertexArrays(1, &tilesVao_);
  if (tilesVbo_) glDeleteBuffers(1, &tilesVbo_);
  dropLampMaps(true);
}

unsigned SceneRenderer::multisampleTarget(int w, int h, int samples) {
  // Storage is kept while size and sample count stay the same. Otherwise the same names get new
  // storage, so the returned framebuffer id stays valid over a resize.
  if (msFbo_ && msW_ == w && msH_ == h && msSamples_ == samples) return msFbo_;
  if (!msFbo_) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  msW_ = w;
  msH_ = h;
  msSamples_ = samples;
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  // The window's framebuffer is left bound, so the caller must bind the returned one before
  // drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return msFbo_;
}

unsigned SceneRenderer::sceneTarget(int w, int h) {
  if (sceneFbo_ && sceneW_ == w && sceneH_ == h) return sceneFbo_;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  sceneW_ = w;
  sceneH_ = h;
  sizeViewPicture(sceneColor_, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // This depth buffer serves cameras that draw here directly. With multisampling they use the
  // multisample target's depth, and only colour is resolved into this picture.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            sceneDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return sceneFbo_;
}

unsigned SceneRenderer::smoothTarget(int w, int h) {
  if (smoothFbo_ && smoothW_ == w && smoothH_ == h) return smoothFbo_;
  if (!smoothFbo_) {
    glGenFramebuffers(1, &smoothFbo_);
    glGenTextures(1, &smoothColor_);
  }
  smoothW_ = w;
  smoothH_ = h;
  // No depth buffer is attached, since the smoothing pass draws one triangle with the depth test
  // off.
  sizeViewPicture(smoothColor_, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return smoothFbo_;
}

unsigned SceneRenderer::quartersTarget(int w, int h) {
  if (quartersFbo_ && quartersW_ == w && quartersH_ == h) return quartersFbo_;
  if (!quartersFbo_) {
    glGenFramebuffers(1, &quartersFbo_);
    glGenTextures(1, &quartersColor_);
  }
  quartersW_ = w;
  quartersH_ = h;
  glBindTexture(GL_TEXTURE_2D_ARRAY, quartersColor_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, w, h, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, quartersFbo_);
  const GLenum layers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                            GL_COLOR_ATTACHMENT3};
  for (int i = 0; i < 4; ++i)
    glFramebufferTextureLayer(GL_FRAMEBUFFER, layers[i], quartersColor_, 0, i);
  glDrawBuffers(4, layers);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return quartersFbo_;
}

bool SceneRenderer::presentView(int width, int height, unsigned widgets,
                                const std::vector<PixelRect>* widgetTiles, uint64_t tilesVersion) {
  if (!shownView_) return false;
  // Laid over its rectangles after the view, the picture is not read in the view's pass.
  const unsigned widgetsOver = widgetTiles ? widgets : 0;
  if (widgetTiles) widgets = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  ShaderProgram* p = widgets ? &presentWidgets_ : &presentView_;
  bool smoothingHere = false;  // this pass smooths the half view itself
  if (shownQuarters_) {
    // Built on first use: only the software renderer's lower levels draw this way.
    ShaderProgram& s = widgets ? presentQuartersWidgets_ : presentQuarters_;
    const bool fresh = !s.id();
    if (!built(s, shaders::kScreenVertex, shaders::kPresentFragment,
               widgets ? "#define QUARTERS\n#define WIDGETS\n" : "#define QUARTERS\n")) {
      shownView_ = 0;
      return false;
    }
    p = &s;
    p->use();
    if (fresh) {
      p->set("uQuarters", 0);
      if (widgets) p->set("uUi", 1);
    }
    glUniform2i(p->location("uLast"), shownW_ - 1, shownH_ - 1);
  } else if (shownUnsmoothedHalf_) {
    ShaderProgram& s = widgets ? presentSmoothWidgets_ : presentSmooth_;
    const bool fresh = !s.id();
    // Without it the view is still shown, scaled up unsmoothed.
    if (built(s, shaders::kScreenVertex, shaders::kPresentFragment,
              widgets ? "#define SMOOTH_HALF\n#define WIDGETS\n" : "#define SMOOTH_HALF\n")) {
      p = &s;
      p->use();
      if (fresh) {
        p->set("uView", 0);
        if (widgets) p->set("uUi", 1);
      }
      glUniform2i(p->location("uLast"), shownW_ - 1, shownH_ - 1);
      smoothingHere = true;
    }
  }
  p->use();
  glActiveTexture(GL_TEXTURE0);
  if (shownQuarters_) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, shownView_);
  } else {
    glBindTexture(GL_TEXTURE_2D, shownView_);
    // A view of the window's own size is copied; a smaller one is filtered as it is scaled up
    // (the half view smoothed here reads its texels itself).
    const GLint filter = shownScaled_ && !smoothingHere ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  if (widgets) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, widgets);
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  if (widgets) glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  if (shownQuarters_) glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glBindVertexArray(0);
  shownView_ = 0;
  if (widgetsOver) drawWidgetTiles(width, height, widgetsOver, *widgetTiles, tilesVersion);
  return true;
}

void SceneRenderer::drawWidgetTiles(int width, int height, unsigned widgets,
                                    const std::vector<PixelRect>& tiles, uint64_t version) {
  if (tiles.empty()) return;
  const bool fresh = !widgetTiles_.id();
  if (!built(widgetTiles_, shaders::kWidgetTilesVertex, shaders::kWidgetTilesFragment)) return;
  widgetTiles_.use();
  if (fresh) widgetTiles_.set("uUi", 0);
  widgetTiles_.set("uWindow", Vec2{static_cast<float>(width), static_cast<float>(height)});
  if (!tilesVao_) {
    glGenVertexArrays(1, &tilesVao_);
    glGenBuffers(1, &tilesVbo_);
    glBindVertexArray(tilesVao_);
    glBindBuffer(GL_ARRAY_BUFFER, tilesVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  }
  glBindVertexArray(tilesVao_);
  if (version != tilesVersion_ || height != tilesHeight_) {
    tilesVersion_ = version;
    tilesHeight_ = height;
    // The widgets lay out from the top left, the window's pixels count from the bottom left.
    tilesData_.clear();
    for (const PixelRect& r : tiles) {
      const auto x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
      const auto y0 = static_cast<float>(height - r.y1), y1 = static_cast<float>(height - r.y0);
      tilesData_.insert(tilesData_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    tilesVertices_ = static_cast<int>(tilesData_.size() / 2);
    glBindBuffer(GL_ARRAY_BUFFER, tilesVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tilesData_.size() * sizeof(float)),
                 tilesData_.data(), GL_STATIC_DRAW);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, widgets);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, tilesVertices_);
  ++drawCalls_;
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
}

bool SceneRenderer::built(ShaderProgram& p, const char* vertex, const char* fragment,
                          const char* defines) {
  if (p.id()) return true;
  if (std::find(broken_.begin(), broken_.end(), &p) != broken_.end()) return false;
  std::string why;
  if (p.build(vertex, fragment, &why, defines)) return true;
  log::error("A shader does not build: ", why);
  broken_.push_back(&p);
  return false;
}

namespace {
// The software renderer's drawing threads: the player's own setting, else one a core (capped).
int drawingThreads() {
  if (const char* v = std::getenv("LP_NUM_THREADS"); v && *v) return std::max(1, std::atoi(v));
  return softwareRendererThreads();
}
}  // namespace

bool SceneRenderer::init(std::string* error) {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  software_ = name && isSoftwareRenderer(name);
  fewDrawingThreads_ = software_ && drawingThreads() <= kFewDrawingThreads;
  // The commonest variant is built now, so a broken shader shows at start-up.
  if (!litVariant(0)) {
    if (error) *error = "the lit shader does not build";
    return false;
  }
  if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!presentView_.build(shaders::kScreenVertex, shaders::kPresentFragment, error)) return false;
  if (!presentWidgets_.build(shaders::kScreenVertex, shaders::kPresentFragment, error,
                             "#define WIDGETS\n"))
    return false;
  presentView_.use();
  presentView_.set("uView", 0);
  presentWidgets_.use();
  presentWidgets_.set("uView", 0);
  presentWidgets_.set("uUi", 1);
  glUseProgram(0);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &smokeVao_);
  glGenBuffers(1, &smokeVbo_);
  glBindVertexArray(smokeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, smokeVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::collect(engine::Scene& scene, int viewHeight) {
  Frame& f = *frame_;
  // The camera the screen shows: the last drawn of those drawing to the window.
  const engine::Camera* eyeCam = nullptr;
  for (engine::Camera* cam : scene.componentsOfType<engine::Camera>()) {
    if (cam->isActiveAndEnabled() && !cam->targetTexture.valid() &&
        (!eyeCam || cam->depth > eyeCam->depth))
      eyeCam = cam;
  }
  const Vec3 eye = eyeCam ? eyeCam->transform().position() : Vec3{};
  // A metre's pixels in the view one metre away (none for a flat map's camera).
  const float pixelsPerMetre =
      eyeCam && !eyeCam->orthographic
          ? 0.5f * static_cast<float>(viewHeight) / std::tan(eyeCam->fieldOfView * kPi / 360.0f)
          : 0.0f;
  auto radiusOf = [](const GpuMesh& g, float scale) {
    return (g.boundsMax - g.boundsMin).length() * 0.5f * scale;
  };
  f.items.clear();
  f.blobs.clear();
  f.blobExtra.clear();
  f.blobBoxes.clear();
  f.points.clear();
  f.pointColors.clear();
  f.sceneMin = {1e9f, 1e9f, 1e9f};
  f.sceneMax = {-1e9f, -1e9f, -1e9f};

  for (engine::MeshRenderer* r : scene.componentsOfType<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->material()) continue;
    const engine::Material& m = *r->material();
    if (m.shader() == "sky") continue;
    const Mat4 model = r->transform().localToWorld();
    const Vec3 s = r->transform().lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const GpuMesh* g = nullptr;
    // Small in the view: the mesh of fewer triangles, and the full one never made at all.
    if (r->smallMesh().valid() && pixelsPerMetre > 0) {
      if (const GpuMesh* small = cache_.mesh(r->smallMesh())) {
        const Vec3 c = model.transformPoint((small->boundsMin + small->boundsMax) * 0.5f);
        const float d = std::max(distance(c, eye), 0.01f);
        if (radiusOf(*small, scale) * pixelsPerMetre / d < r->smallBelowPixels()) g = small;
      }
    }
    if (!g) g = cache_.mesh(r->mesh());
    if (!g) continue;
    Item it{};
    it.mesh = g;
    it.model = model;
    normalMatrix(it.model, it.normal);
    it.material = &m;
    // The layers of the object and of everything above it: a camera that leaves a layer out
    // leaves out what hangs under it too (a car's body and wheels under its root).
    unsigned layers = 0;
    for (const engine::SceneObject* o = &r->object(); o; o = o->parent())
      layers |= 1u << (o->layer() & 31);
    it.layers = layers;
    it.castShadows = r->castShadows();
    it.receiveShadows = r->receiveShadows();
    it.glass = isGlass(m);
    const Vec3 lc = (g->boundsMin + g->boundsMax) * 0.5f;
    it.centre = it.model.transformPoint(lc);
    it.scale = scale;
    it.radius = radiusOf(*g, scale);
    if (it.castShadows && it.radius < 60) {
      f.sceneMin = {std::min(f.sceneMin.x, it.centre.x - it.radius),
                    std::min(f.sceneMin.y, it.centre.y - it.radius),
                    std::min(f.sceneMin.z, it.centre.z - it.radius)};
      f.sceneMax = {std::max(f.sceneMax.x, it.centre.x + it.radius),
                    std::max(f.sceneMax.y, it.centre.y + it.radius),
                    std::max(f.sceneMax.z, it.centre.z + it.radius)};
    }
    f.items.push_back(it);
  }

  // Sun and lamps: of many lamps (a lit street) the ones nearest the eye; the lamps that must
  // always draw (headlights) first.
  bool haveSun = false;
  std::vector<std::pair<float, engine::Light*>> lamps;
  for (engine::Light* l : scene.componentsOfType<engine::Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    const Vec3 c = toLinear(l->color) * l->intensity;
    if (l->type == engine::LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      f.sunDir = (-l->transform().forward()).normalized();
      f.sunColor = c * 2.0f;
    } else if (quality_.pointLights || l->alwaysDrawn) {
      float d = distance(l->transform().position(), eye);
      lamps.push_back({l->alwaysDrawn ? -1.0f : d, l});
    }
  }
  std::stable_sort(lamps.begin(), lamps.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, l] : lamps) {
    if (static_cast<int>(f.points.size()) >= kMaxPoints) break;
    if (!quality_.pointLights && !l->alwaysDrawn) continue;
    const Vec3 p = l->transform().position();
    f.points.push_back({p.x, p.y, p.z, std::max(l->range, 0.1f)});
    f.pointColors.push_back(toLinear(l->color) * l->intensity * 2.0f);
  }
  std::vector<Lamp> shining;
  for (size_t i = 0; i < f.points.size(); ++i) {
    const Vec4& p = f.points[i];
    shining.push_back({{p.x, p.y, p.z}, p.w, f.pointColors[i]});
  }
  f.lampsSteady = quality_.lampMaps && !shining.empty() && sameLamps(shining, lastLamps_);
  lastLamps_ = std::move(shining);

  // Sky: the sky material wins over the colours.
  const engine::RenderSettings& rs = scene.renderSettings();
  if (rs.skyMaterial) {
    f.skyTop = toLinear(rs.skyMaterial->color());
    f.skyHorizon = toLinear(rs.skyMaterial->getColor("_Horizon", rs.sky.horizon));
    f.skyGround = toLinear(rs.skyMaterial->getColor("_Ground", rs.sky.ground));
  } else {
    f.skyTop = toLinear(rs.sky.top);
    f.skyHorizon = toLinear(rs.sky.horizon);
    f.skyGround = toLinear(rs.sky.ground);
  }
  f.ambient = toLinear(rs.ambient);
  f.fog = rs.fog.enabled;
  f.fogColor = toLinear(rs.fog.color);
  f.fogRange = {rs.fog.start, rs.fog.end};

  // Soft patches under every car: the box of its drawn parts, flattened to its lowest point.
  for (engine::SceneObject* car : scene.findWithTag("Car")) {
    if (static_cast<int>(f.blobs.size()) >= kMaxBlobs) break;
    if (!car->activeInHierarchy()) continue;
    std::vector<engine::MeshRenderer*> parts;
    car->getComponentsInChildren(parts);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (engine::MeshRenderer* r : parts) {
      const GpuMesh* g = cache_.mesh(r->mesh());
      if (!g || !r->isActiveAndEnabled()) continue;
      const Mat4 m = r->transform().localToWorld();
      for (int i = 0; i < 8; ++i) {
        const Vec3 p = m.transformPoint({(i & 1) ? g->boundsMax.x : g->boundsMin.x,
                                         (i & 2) ? g->boundsMax.y : g->boundsMin.y,
                                         (i & 4) ? g->boundsMax.z : g->boundsMin.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    }
    if (lo.x > hi.x) continue;
    const Vec3 c = (lo + hi) * 0.5f;
    const Vec3 r{(hi.x - lo.x) * 0.62f, std::max((hi.y - lo.y) * 0.6f, 0.3f),
                 (hi.z - lo.z) * 0.62f};
    f.blobs.push_back({c.x, lo.y, c.z, r.x});
    f.blobExtra.push_back({r.z, r.y});
    f.blobBoxes.push_back(
        {{c.x - r.x, lo.y - 0.35f, c.z - r.z}, {c.x + r.x, lo.y + r.y, c.z + r.z}});
  }
  for (size_t n = paddedBlobCount(f.blobs.size()); f.blobs.size() < n;) {
    f.blobs.push_back({1e6f, -1e6f, 1e6f, 1});
    f.blobExtra.push_back({1, 1});
  }
}

void SceneRenderer::renderShadow(const engine::Camera& cam, float aspect) {
  Frame& f = *frame_;
  if (!shadowFbo_ || shadowSize_ != quality_.shadowMapSize) {
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    shadowSize_ = quality_.shadowMapSize;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowKey_.clear();
  }

  // The shadowed area: what the camera sees within a few tens of metres, shrunk to the casters.
  const Vec3 camPos = cam.transform().position();
  const Vec3 fwd = cam.transform().forward();
  (void)aspect;
  const float reach = std::min(cam.farClip, 30.0f);
  Vec3 centre = camPos + fwd * (reach * 0.5f);
  float radius = reach * 0.6f;
  if (f.sceneMin.x < f.sceneMax.x) {
    const Vec3 sceneCentre = (f.sceneMin + f.sceneMax) * 0.5f;
    const float sceneRadius = (f.sceneMax - f.sceneMin).length() * 0.5f;
    if (sceneRadius < radius) {
      centre = sceneCentre;
      radius = sceneRadius;
    }
  }
  // Whole steps of size and depth, and the last centre kept while the view drifts only a
  // little, so a slow camera or a car settling on its springs keeps the same light view.
  radius = std::ceil(std::max(radius, 2.0f) * 4) / 4;
  if (radius == shadowRadius_ && distance(centre, shadowCentre_) < radius * 0.1f)
    centre = shadowCentre_;
  shadowCentre_ = centre;
  shadowRadius_ = radius;
  const Vec3 lightFwd = -f.sunDir;
  const Quat rot =
      Quat::lookRotation(lightFwd, std::fabs(lightFwd.y) > 0.99f ? Vec3::forward() : Vec3::up());
  // Snap the centre to shadow texels so the edges do not crawl as the camera moves.
  const float texel = 2 * radius / static_cast<float>(shadowSize_);
  Vec3 local = rot.conjugate() * centre;
  local = {std::floor(local.x / texel) * texel, std::floor(local.y / texel) * texel,
           std::floor(local.z * 2) / 2};
  centre = rot * local;
  const Vec3 eye = centre - lightFwd * (radius + 60);
  const Mat4 view = Mat4::view(eye, rot);
  const Mat4 proj = Mat4::orthographic(-radius, radius, -radius, radius, 1, 2 * radius + 120);
  lightViewProj_ = proj * view;

  // The map is drawn again only when the light's view or a caster moved: a garage stands still.
  const auto planes = frustumPlanes(lightViewProj_);
  std::vector<const Item*> casters;
  std::vector<uint32_t> key;
  auto addMatrix = [&key](const Mat4& m) {
    for (float v : m.m) key.push_back(std::bit_cast<uint32_t>(v));
  };
  addMatrix(lightViewProj_);
  for (const Item& it : f.items) {
    if (!it.castShadows || it.glass || it.material->shader() == "unlit") continue;
    if (!sphereVisible(planes, it.centre, it.radius)) continue;
    casters.push_back(&it);
    key.push_back(it.mesh->vao);
    key.push_back(static_cast<uint32_t>(it.mesh->version));
    key.push_back(static_cast<uint32_t>(it.mesh->version >> 32));
    addMatrix(it.model);
  }
  if (key == shadowKey_) return;
  shadowKey_ = std::move(key);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  if (built(depth_, shaders::kDepthVertex, shaders::kDepthFragment)) {
    depth_.use();
    depth_.set("uViewProj", lightViewProj_);
    for (const Item* it : casters) {
      depth_.set("uModel", it->model);
      glBindVertexArray(it->mesh->vao);
      glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
      triangles_ += it->mesh->indexCount / 3;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Uploads one material's values to the program in use. Missing keys get a default, because the
// program otherwise keeps the values of the material drawn before.
void SceneRenderer::setMaterial(ShaderProgram& p, const engine::Material& m) {
  p.set("uColor", toLinearColor(m.color()));
  p.set("uEmission", toLinear(m.getColor("_EmissionColor", Color::black())));
  p.set("uMetallic", m.getFloat("_Metallic", 0));
  p.set("uSmoothness", smoothnessOf(m));
  p.set("uReflectTint",
        m.hasColor("_ReflectColor") ? toLinear(m.getColor("_ReflectColor")) : Vec3::one());
  p.set("uTexScale", m.textureScale());
}

namespace {
// Whether a model matrix mirrors space (its 3x3 part has a negative determinant).
bool mirrors(const Mat4& m) {
  // A scale of (-1, 1, 1) gives -1 and counts as mirrored, while two negative axes cancel out.
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return det < 0;
}
}  // namespace

const SceneRenderer::LampMapEntry* SceneRenderer::lampMapFor(const Item& it) {
  std::vector<float> what(it.model.m, it.model.m + 16);
  what.push_back(static_cast<float>(it.mesh->version));
  for (const Lamp& l : lastLamps_) {
    what.insert(what.end(), {l.position.x, l.position.y, l.position.z, l.range, l.color.x,
                             l.color.y, l.color.z});
  }
  size_t key = std::hash<const void*>()(it.mesh);
  for (int i = 0; i < 16; ++i) key = key * 31 + std::hash<float>()(it.model.m[i]);
  auto found = lampMaps_.find(key);
  if (found == lampMaps_.end()) {
    if (lampMaps_.size() >= kMaxLampMaps) return nullptr;
    found = lampMaps_.emplace(key, LampMapEntry{}).first;
  }
  LampMapEntry& e = found->second;
  e.lastUsed = frameNumber_;
  if (e.what != what) {
    e.what = std::move(what);
    std::optional<LampMap> map = bakeLampMap(it.mesh->boundsMin, it.mesh->boundsMax, it.model,
                                             it.normal, lastLamps_, kLampMapTexel);
    e.flat = map.has_value();
    if (e.flat) {
      if (!e.texture) glGenTextures(1, &e.texture);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, e.texture);
      // Eight bits a channel, which the software renderer filters fast: the square root of the
      // light against the brightest texel, squared back in the shader.
      float top = 1e-4f;
      for (float c : map->rgb) top = std::max(top, c);
      std::vector<uint8_t> texels(map->rgb.size() / 3 * 4, 255);
      for (size_t i = 0, n = map->rgb.size() / 3; i < n; ++i)
        for (size_t c = 0; c < 3; ++c)
          texels[i * 4 + c] = static_cast<uint8_t>(
              std::lround(std::sqrt(std::max(map->rgb[i * 3 + c], 0.0f) / top) * 255));
      e.scale = top;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, map->width, map->height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glActiveTexture(GL_TEXTURE0);
      e.u = map->u;
      e.v = map->v;
      e.normal = map->normal;
    }
  }
  return e.flat ? &e : nullptr;
}

const std::vector<MeshChunk>* SceneRenderer::chunksFor(const Item& it) {
  if (it.mesh->chunks.empty() || it.radius <= kLargeItem) return nullptr;
  return &it.mesh->chunks;
}

void SceneRenderer::dropLampMaps(bool all) {
  for (auto it = lampMaps_.begin(); it != lampMaps_.end();) {
    if (all || frameNumber_ - it->second.lastUsed > kLampMapIdleFrames) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = lampMaps_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::drawItems(const Mat4& viewProj, Vec3 camPos, int cullingMask, bool transparent,
                              bool withShadow, float minRadiusPerMetre) {
  Frame& f = *frame_;
  const auto planes = frustumPlanes(viewProj);
  std::vector<const Item*> list;
  // A large mesh's runs in view, as index ranges: by item, where in visibleRuns_ they are (an
  // item drawn whole has none).
  visibleRuns_.clear();
  runsOfItem_.assign(f.items.size(), {0, 0});
  for (const Item& it : f.items) {
    if (it.glass != transparent) continue;
    if ((static_cast<unsigned>(cullingMask) & it.layers) != it.layers) continue;
    if (!sphereVisible(planes, it.centre, it.radius)) continue;
    // Far enough to be a pixel or two: left out (scenery along a long straight).
    if (it.radius < minRadiusPerMetre * distance(it.centre, camPos)) continue;
    if (const std::vector<MeshChunk>* chunks = chunksFor(it)) {
      const int begin = static_cast<int>(visibleRuns_.size());
      for (const MeshChunk& c : *chunks) {
        if (!sphereVisible(planes, it.model.transformPoint(c.centre), c.radius * it.scale))
          continue;
        // Runs next to each other in the index list go as one.
        if (static_cast<int>(visibleRuns_.size()) > begin &&
            visibleRuns_.back().first + visibleRuns_.back().second == c.firstIndex)
          visibleRuns_.back().second += c.indexCount;
        else
          visibleRuns_.push_back({c.firstIndex, c.indexCount});
      }
      const int end = static_cast<int>(visibleRuns_.size());
      if (end == begin) continue;  // none of it in view
      // All of it in view: drawn whole.
      if (end - begin == 1 && visibleRuns_[begin].second == it.mesh->indexCount)
        visibleRuns_.pop_back();
      else
        runsOfItem_[static_cast<size_t>(&it - f.items.data())] = {begin, end};
    }
    list.push_back(&it);
  }
  if (transparent) {
    std::sort(list.begin(), list.end(), [&](const Item* a, const Item* b) {
      return distance(a->centre, camPos) > distance(b->centre, camPos);
    });
  } else {
    // Front to back lets the depth test skip hidden pixels. Floors, walls and roads go after the
    // small parts: they seldom hide anything, and their near edge would put them first. Of the
    // large things around the camera the smaller go first: a course's kerbs, road and scenery
    // before the ground they stand on, which then shades only what they leave open (on the
    // software renderer the ground drawn first cost a fifth of the race frame).
    auto key = [&](const Item* i) {
      const float d = distance(i->centre, camPos) - i->radius;
      return i->radius > kLargeItem ? std::pair(1e6f + std::max(d, 0.0f), i->radius)
                                    : std::pair(d, 0.0f);
    };
    std::sort(list.begin(), list.end(),
              [&](const Item* a, const Item* b) { return key(a) < key(b); });
  }
  unsigned frameFeatures = 0;
  if (!f.points.empty()) frameFeatures |= kPoints | unsigned(f.points.size()) << kPointShift;
  if (f.fog) frameFeatures |= kFog;
  const unsigned blobFeatures =
      f.blobs.empty() ? 0u : kBlobs | unsigned(f.blobs.size()) << kBlobShift;
  // Only what reaches under a car pays for the patches' loop, pixel by pixel.
  auto underACar = [&f](const Item& it) {
    for (const auto& [lo, hi] : f.blobBoxes) {
      const Vec3 c = it.centre;
      const float dx = std::max({lo.x - c.x, 0.0f, c.x - hi.x});
      const float dy = std::max({lo.y - c.y, 0.0f, c.y - hi.y});
      const float dz = std::max({lo.z - c.z, 0.0f, c.z - hi.z});
      if (dx * dx + dy * dy + dz * dz <= it.radius * it.radius) return true;
    }
    return false;
  };
  const engine::Material* current = nullptr;
  ShaderProgram* program = nullptr;
  bool mirroredFaces = false;
  for (const Item* it : list) {
    const GpuTexture* t = cache_.texture(it->material->mainTexture());
    const bool textured = t && !t->framebuffer;
    unsigned features = materialFeatures(*it->material, textured);
    if (!(features & kUnlit)) {
      features |= frameFeatures;
      // A rough surface's reflection is a soft gradient: per corner where pixels are dear.
      const bool rough = smoothnessOf(*it->material) < kVertexSkyBelow;
      // Lit per corner: a small part (a car's, a trackside object's) whose triangles are a few
      // pixels each, or a rough surface whose light changes slowly across it. A large smooth
      // one keeps its highlights sharp.
      if (quality_.vertexLighting && !(features & kGlass) && (rough || it->radius < kLargeItem))
        features |= kVertexLit;
      else if (quality_.vertexSky && !(features & (kGlass | kClearCoat)) && rough)
        features |= kVertexSky;
      if (blobFeatures && underACar(*it)) features |= blobFeatures;
      if (withShadow && it->receiveShadows)
        features |= kShadows | (quality_.pcfTaps > 1 ? kPcf9 : 0u);
    }
    const LampMapEntry* lampMap = nullptr;
    if (f.lampsSteady && (features & kPoints) && !(features & (kGlass | kClearCoat)) &&
        it->radius > kLargeItem && it->radius < kLampMapMaxRadius) {
      lampMap = lampMapFor(*it);
      if (lampMap) features = (features & ~(kPoints | 7u << kPointShift)) | kLampMap;
    }
    ShaderProgram* p = litVariant(features);
    if (!p) continue;
    if (p != program) {
      p->use();
      if (std::find(prepared_.begin(), prepared_.end(), features) == prepared_.end()) {
        preparePass(*p);
        prepared_.push_back(features);
      }
      program = p;
      current = nullptr;
    }
    if (it->material != current) {
      setMaterial(*p, *it->material);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textured ? t->texture : cache_.white());
      current = it->material;
    }
    // A mirrored object (a negative scale, like a right-hand-drive interior) turns its triangles'
    // winding round: its front faces are the other way about.
    const bool mirrored = mirrors(it->model);
    if (mirrored != mirroredFaces) {
      glFrontFace(mirrored ? GL_CCW : GL_CW);
      mirroredFaces = mirrored;
    }
    if (lampMap) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, lampMap->texture);
      glActiveTexture(GL_TEXTURE0);
      glUniform4f(p->location("uLampMapU"), lampMap->u.x, lampMap->u.y, lampMap->u.z, lampMap->u.w);
      glUniform4f(p->location("uLampMapV"), lampMap->v.x, lampMap->v.y, lampMap->v.z, lampMap->v.w);
      p->set("uLampNormal", lampMap->normal);
      p->set("uLampScale", lampMap->scale);
    }
    p->set("uModel", it->model);
    p->setMat3("uNormalMatrix", it->normal);
    glBindVertexArray(it->mesh->vao);
    const auto [runsBegin, runsEnd] = runsOfItem_[static_cast<size_t>(it - f.items.data())];
    if (runsBegin == runsEnd) {
      glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      triangles_ += it->mesh->indexCount / 3;
    } else {
      runCounts_.clear();
      runOffsets_.clear();
      for (int i = runsBegin; i < runsEnd; ++i) {
        const auto [first, count] = visibleRuns_[static_cast<size_t>(i)];
        runCounts_.push_back(count);
        runOffsets_.push_back(
            reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        triangles_ += count / 3;
      }
      glMultiDrawElements(GL_TRIANGLES, runCounts_.data(), GL_UNSIGNED_INT, runOffsets_.data(),
                          static_cast<GLsizei>(runCounts_.size()));
    }
    ++drawCalls_;
  }
  if (mirroredFaces) glFrontFace(GL_CW);
}

void SceneRenderer::drawSmoke(const Mat4& viewProj, const engine::Camera& cam) {
  if (smoke_.particles().empty()) return;
  if (!built(smokeProgram_, shaders::kSmokeVertex, shaders::kSmokeFragment)) return;
  smoke_.buildVertices(smokeVertices_);
  glBindVertexArray(smokeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, smokeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(smokeVertices_.size() * sizeof(float)),
               smokeVertices_.data(), GL_STREAM_DRAW);
  smokeProgram_.use();
  smokeProgram_.set("uViewProj", viewProj);
  smokeProgram_.set("uCamRight", cam.transform().right());
  smokeProgram_.set("uCamUp", cam.transform().up());
  const Frame& f = *frame_;
  smokeProgram_.set("uLight", f.ambient * 1.2f + f.sunColor * (0.35f * std::max(f.sunDir.y, 0.0f)));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(smokeVertices_.size() / 8));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws one camera's view into its part of a framebuffer. Opaque items come first to fill the
// depth buffer, then the sky in what is left open, then glass and smoke, which need the colours
// behind them to blend with.
void SceneRenderer::renderCamera(engine::Scene& scene, const engine::Camera& cam, int targetW,
                                 int targetH, unsigned framebuffer, bool withShadow) {
  (void)scene;
  const Frame& f = *frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const engine::ViewportRect& vr = cam.viewport;
  const int vx = static_cast<int>(std::lround(vr.x * targetW));
  const int vy = static_cast<int>(std::lround(vr.y * targetH));
  // The viewport is given in fractions of the target, so a width of 0.5 on 1280 pixels is 640. At
  // least one pixel is kept, since the aspect ratio divides by the height.
  const int vw = std::max(1, static_cast<int>(std::lround(vr.width * targetW)));
  const int vh = std::max(1, static_cast<int>(std::lround(vr.height * targetH)));
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport, so the scissor is what keeps one camera from clearing another's
  // part of the picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  if (cam.clear == engine::CameraClear::SolidColor) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Colour is kept here, so a camera drawn later can lie over the earlier ones. Depth is cleared
    // so that their geometry does not hide its own.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  const Mat4 viewProj = cam.projection(aspect) * cam.view();
  const Vec3 camPos = cam.transform().position();

  auto setSky = [&](ShaderProgram& p) {
    p.set("uSkyTop", f.skyTop);
    p.set("uSkyHorizon", f.skyHorizon);
    p.set("uSkyGround", f.skyGround);
    p.set("uSunDir", f.sunDir);
    p.set("uSunColor", f.sunColor * 0.5f);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  pass_->viewProj = viewProj;
  pass_->camPos = camPos;
  pass_->withShadow = withShadow;
  // The matrices in pass_ have just changed, so no program counts as prepared any more.
  prepared_.clear();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, withShadow ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // Smaller than about a pixel and a half of this view, per metre away.
  const float minRadiusPerMetre =
      cam.orthographic ? 0.0f
                       : 1.5f * std::tan(cam.fieldOfView * kPi / 360.0f) / static_cast<float>(vh);
  // For a 60 degree view 720 pixels high the limit is 1.5 * 0.577 / 720, about 0.0012 per metre.
  // At 100 m, items with a radius under 0.12 m are left out.
  drawItems(viewProj, camPos, cam.cullingMask, false, withShadow, minRadiusPerMetre);
  // From here on both faces are drawn, so glass is visible from inside as well as outside.
  glDisable(GL_CULL_FACE);
  if (cam.clear == engine::CameraClear::Skybox) {
    sky_.use();
    setSky(sky_);
    // The sky only needs the view's rotation: a camera at the origin.
    const Mat4 rotOnly =
        cam.projection(aspect) * Mat4::view(Vec3::zero(), cam.transform().rotation());
    // Projection with the far plane pushed out keeps the triangle's z inside the clip volume.
    Mat4 inv = rotOnly;
    {
      // General 4x4 inverse (the sky is one draw a frame).
      const float* m = rotOnly.m;
      // The cofactors go into a separate array because each one needs the original values. The
      // formula is the same for row and column storage, as the inverse of a transpose is the
      // transpose of the inverse.
      float o[16];
      o[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
      o[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
      o[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
      o[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
      o[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
      o[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
      o[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
      o[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
      o[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
      o[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
      o[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
      o[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
      o[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
      o[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
      o[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
      o[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
      // Expands the determinant from cofactors already worked out. A value near zero is replaced
      // by 1 to keep the division finite.
      float det = m[0] * o[0] + m[1] * o[4] + m[2] * o[8] + m[3] * o[12];
      if (std::fabs(det) < 1e-20f) det = 1;
      for (int i = 0; i < 16; ++i) inv.m[i] = o[i] / det;
    }
    sky_.set("uInvViewProj", inv);
    // After the opaque parts, on the far plane: the depth test leaves only the open sky to shade.
    glDepthFunc(GL_LEQUAL);
    // The sky leaves the depth buffer as the opaque items wrote it, which is what glass and smoke
    // are tested against next.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Glass is tested against depth but does not write it, so a pane cannot hide smoke or another
  // pane behind it.
  glDepthMask(GL_FALSE);
  drawItems(viewProj, camPos, cam.cullingMask, true, withShadow, minRadiusPerMetre);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawSmoke(viewProj, cam);
  glDisable(GL_SCISSOR_TEST);
  // The shadow map is unbound so that it is not still set for sampling when renderShadow() next
  // draws into it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::render(engine::Scene& scene, int width, int height, float dt) {
  drawCalls_ = 0;
  triangles_ = 0;
  quality_ = qualityProfile(engine_.quality().level, software_);
  // Another scene: the last one's lit programs go before this one makes its own, so two scenes'
  // programs (one and a half megabytes each on the software renderer) are never held at once.
  ++frameNumber_;
  dropLampMaps(scene.number() != sceneNumber_);
  if (scene.number() != sceneNumber_) {
    if (sceneNumber_ >= 0) lit_.clear();
    sceneNumber_ = scene.number();
  }

  // The screen's cameras draw into a smaller picture at the lower levels, scaled up at the end.
  const bool scaled = quality_.renderScale < 0.99f;
  const int viewW = scaled ? std::max(1, static_cast<int>(width * quality_.renderScale)) : width;
  const int viewH = scaled ? std::max(1, static_cast<int>(height * quality_.renderScale)) : height;
  collect(scene, viewH);
  smoke_.update(scene, dt, quality_.maxSmoke, quality_.smokeDensity);

  std::vector<engine::Camera*> cams;
  for (engine::Camera* c : scene.componentsOfType<engine::Camera>()) {
    if (c->isActiveAndEnabled()) cams.push_back(c);
  }
  // Render targets first, so the screen's widgets show this frame's picture.
  std::stable_sort(cams.begin(), cams.end(), [](const engine::Camera* a, const engine::Camera* b) {
    const bool ta = a->targetTexture.valid(), tb = b->targetTexture.valid();
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  // Smoothed edges: the view is drawn with several samples a pixel and resolved before it is
  // scaled up (or shown), or, without multisampling, smoothed in a pass of its own.
  if (maxSamples_ < 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  const int samples = std::min(quality_.msaaSamples, maxSamples_);
  const bool multisampled = samples > 1;
  // The very first frame goes out unsmoothed, so the start does not wait for the smoothing
  // program to be built and compiled; the next frame has it.
  const bool smoothed = !multisampled && quality_.edgeSmoothing && frameNumber_ > 1;
  // A half view may be smoothed while it is scaled up, in the window's one pass.
  const bool smoothOnShow = smoothed && scaled && quality_.smoothWhileScalingUp;
  // Always a target of its own: the window has no depth buffer.
  const unsigned resolveFbo = sceneTarget(viewW, viewH);
  const unsigned viewFbo = multisampled ? multisampleTarget(viewW, viewH, samples) : resolveFbo;
  glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
  glViewport(0, 0, viewW, viewH);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.03f, 0.03f, 0.04f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  bool shadowDone = false;
  for (engine::Camera* c : cams) {
    if (c->targetTexture.valid()) {
      const GpuTexture* t = cache_.texture(c->targetTexture);
      if (!t || !t->framebuffer) continue;
      if (c->drawOnDemand) {
        // A baked picture: drawn again only when asked for, or into a new texture.
        OnDemand& last = onDemand_[c->targetTexture.id];
        if (last.framebuffer == t->framebuffer && last.request == c->drawRequest) continue;
        last = {t->framebuffer, c->drawRequest};
      }
      renderCamera(scene, *c, t->width, t->height, t->framebuffer, false);
      ++targetDraws_;
      continue;
    }
    bool withShadow = false;
    if (quality_.shadowMapSize > 0) {
      if (!shadowDone) {
        renderShadow(*c, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
        shadowDone = true;
      }
      withShadow = true;
    }
    renderCamera(scene, *c, viewW, viewH, viewFbo, withShadow);
  }
  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, viewW, viewH, 0, 0, viewW, viewH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  shownView_ = resolveFbo ? sceneColor_ : 0;
  shownScaled_ = scaled;
  shownQuarters_ = false;
  shownW_ = viewW;
  shownH_ = viewH;
  // The smoothing of the view, at its own size: into a picture of its own, or into the quarters
  // the window's pass scales it up from.
  ShaderProgram* smoothing = nullptr;
  unsigned smoothFbo = 0;
  shownUnsmoothedHalf_ = false;
  if (smoothed && smoothOnShow && !fewDrawingThreads_) {
    shownUnsmoothedHalf_ = true;  // smoothed by the window's pass, in parallel enough
  } else if (smoothed && smoothOnShow &&
             built(halfQuarters_, shaders::kScreenVertex, shaders::kHalfQuartersFragment)) {
    smoothing = &halfQuarters_;
    smoothFbo = quartersTarget(viewW, viewH);
    shownView_ = quartersColor_;
    shownQuarters_ = true;
  } else if (smoothed && !smoothOnShow &&
             built(edgeSmooth_, shaders::kScreenVertex, shaders::kEdgeSmoothFragment)) {
    smoothing = &edgeSmooth_;
    smoothFbo = smoothTarget(viewW, viewH);
    shownView_ = smoothColor_;
  }
  if (smoothing) {
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo);
    glViewport(0, 0, viewW, viewH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    smoothing->use();
    smoothing->set("uView", 0);
    glUniform2i(smoothing->location("uLast"), viewW - 1, viewH - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  cache_.collect();
}

}  // namespace cs::frontend
