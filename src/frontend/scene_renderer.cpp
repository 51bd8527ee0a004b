#include "frontend/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "frontend/shader_sources.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs::frontend {

namespace {

constexpr int kMaxBlobs = 8;
constexpr int kMaxPoints = 4;

Vec3 toLinear(Color c) {
  auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
  return {f(c.r), f(c.g), f(c.b)};
}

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
  float det = a * A + b * B + c * C;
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

bool sphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
  for (const Plane& p : planes) {
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
  }
  return true;
}

bool isGlass(const engine::Material& m) {
  return m.shader() == "transparent" || m.hasColor("_ReflectColor") || m.color().a < 0.99f;
}

float smoothnessOf(const engine::Material& m) {
  if (m.hasFloat("_Glossiness")) return m.getFloat("_Glossiness");
  if (m.hasFloat("_LightThreshold")) return m.getFloat("_LightThreshold");
  return 0.3f;
}

}  // namespace

struct SceneRenderer::Item {
  const GpuMesh* mesh;
  Mat4 model;
  float normal[9];
  const engine::Material* material;
  int layer;
  bool castShadows, receiveShadows, glass;
  Vec3 centre;
  float radius;
};

struct SceneRenderer::Frame {
  std::vector<Item> items;
  Vec3 sunDir{0.35f, 0.8f, -0.45f};  // toward the sun
  Vec3 sunColor{2.2f, 2.1f, 1.9f};
  Vec3 skyTop, skyHorizon, skyGround, ambient;
  std::vector<Vec4> blobs;
  std::vector<Vec2> blobExtra;
  std::vector<Vec4> points;
  std::vector<Vec3> pointColors;
  bool fog = false;
  Vec3 fogColor;
  Vec2 fogRange;
  Vec3 sceneMin, sceneMax;
};

SceneRenderer::SceneRenderer(engine::Engine& engine)
    : engine_(engine), cache_(engine.meshes(), engine.textures()), frame_(new Frame) {}

SceneRenderer::~SceneRenderer() {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (smokeVao_) glDeleteVertexArrays(1, &smokeVao_);
  if (smokeVbo_) glDeleteBuffers(1, &smokeVbo_);
}

bool SceneRenderer::init(std::string* error) {
  if (!lit_.build(shaders::kMeshVertex, shaders::kLitFragment, error)) return false;
  if (!depth_.build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!smokeProgram_.build(shaders::kSmokeVertex, shaders::kSmokeFragment, error)) return false;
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
  lit_.use();
  lit_.set("uTex", 0);
  lit_.set("uShadowMap", 1);
  return true;
}

void SceneRenderer::collect(engine::Scene& scene) {
  Frame& f = *frame_;
  f.items.clear();
  f.blobs.clear();
  f.blobExtra.clear();
  f.points.clear();
  f.pointColors.clear();
  f.sceneMin = {1e9f, 1e9f, 1e9f};
  f.sceneMax = {-1e9f, -1e9f, -1e9f};

  for (engine::MeshRenderer* r : scene.componentsOfType<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->material()) continue;
    const engine::Material& m = *r->material();
    if (m.shader() == "sky") continue;
    const GpuMesh* g = cache_.mesh(r->mesh());
    if (!g) continue;
    Item it{};
    it.mesh = g;
    it.model = r->transform().localToWorld();
    normalMatrix(it.model, it.normal);
    it.material = &m;
    it.layer = r->object().layer();
    it.castShadows = r->castShadows();
    it.receiveShadows = r->receiveShadows();
    it.glass = isGlass(m);
    const Vec3 lc = (g->boundsMin + g->boundsMax) * 0.5f;
    it.centre = it.model.transformPoint(lc);
    const Vec3 s = r->transform().lossyScale();
    const float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    it.radius = (g->boundsMax - g->boundsMin).length() * 0.5f * k;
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

  // Sun and lamps.
  bool haveSun = false;
  for (engine::Light* l : scene.componentsOfType<engine::Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    const Vec3 c = toLinear(l->color) * l->intensity;
    if (l->type == engine::LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      f.sunDir = (-l->transform().forward()).normalized();
      f.sunColor = c * 2.0f;
    } else if (quality_.pointLights && static_cast<int>(f.points.size()) < kMaxPoints) {
      const Vec3 p = l->transform().position();
      f.points.push_back({p.x, p.y, p.z, std::max(l->range, 0.1f)});
      f.pointColors.push_back(c * 2.0f);
    }
  }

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
    f.blobs.push_back({c.x, lo.y, c.z, (hi.x - lo.x) * 0.62f});
    f.blobExtra.push_back({(hi.z - lo.z) * 0.62f, std::max((hi.y - lo.y) * 0.6f, 0.3f)});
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
  }

  // The shadowed area: what the camera sees within a few tens of metres, shrunk to the casters.
  const Vec3 camPos = cam.transform().position();
  const Vec3 fwd = cam.transform().forward();
  const float reach = std::min(cam.farClip, 28.0f);
  Vec3 centre = camPos + fwd * (reach * 0.5f);
  float radius = reach * 0.5f * std::max(1.0f, aspect * std::tan(cam.fieldOfView * kDeg2Rad));
  if (f.sceneMin.x < f.sceneMax.x) {
    const Vec3 sceneCentre = (f.sceneMin + f.sceneMax) * 0.5f;
    const float sceneRadius = (f.sceneMax - f.sceneMin).length() * 0.5f;
    if (sceneRadius < radius) {
      centre = sceneCentre;
      radius = sceneRadius;
    }
  }
  radius = std::max(radius, 2.0f);
  const Vec3 lightFwd = -f.sunDir;
  const Quat rot =
      Quat::lookRotation(lightFwd, std::fabs(lightFwd.y) > 0.99f ? Vec3::forward() : Vec3::up());
  // Snap the centre to shadow texels so the edges do not crawl as the camera moves.
  const float texel = 2 * radius / static_cast<float>(shadowSize_);
  Vec3 local = rot.conjugate() * centre;
  local = {std::floor(local.x / texel) * texel, std::floor(local.y / texel) * texel, local.z};
  centre = rot * local;
  const Vec3 eye = centre - lightFwd * (radius + 60);
  const Mat4 view = Mat4::view(eye, rot);
  const Mat4 proj = Mat4::orthographic(-radius, radius, -radius, radius, 1, 2 * radius + 120);
  lightViewProj_ = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.use();
  depth_.set("uViewProj", lightViewProj_);
  const auto planes = frustumPlanes(lightViewProj_);
  for (const Item& it : f.items) {
    if (!it.castShadows || it.glass || it.material->shader() == "unlit") continue;
    if (!sphereVisible(planes, it.centre, it.radius)) continue;
    depth_.set("uModel", it.model);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::setMaterial(const engine::Material& m) {
  lit_.set("uColor", toLinearColor(m.color()));
  lit_.set("uEmission", toLinear(m.getColor("_EmissionColor", Color::black())));
  lit_.set("uMetallic", m.getFloat("_Metallic", 0));
  lit_.set("uSmoothness", smoothnessOf(m));
  lit_.set("uUnlit", m.shader() == "unlit" ? 1 : 0);
  const bool glass = m.hasColor("_ReflectColor") || m.shader() == "transparent";
  lit_.set("uGlass", glass ? 1 : 0);
  lit_.set("uReflectTint",
           m.hasColor("_ReflectColor") ? toLinear(m.getColor("_ReflectColor")) : Vec3::one());
  lit_.set("uTexScale", m.textureScale());
  // The paint's smoothness key marks car paint, which gets a lacquer.
  lit_.set("uClearCoat", m.hasFloat("_LightThreshold") ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  const GpuTexture* t = cache_.texture(m.mainTexture());
  glBindTexture(GL_TEXTURE_2D, t && !t->framebuffer ? t->texture : cache_.white());
}

void SceneRenderer::drawItems(const Mat4& viewProj, Vec3 camPos, int cullingMask, bool transparent,
                              bool withShadow) {
  Frame& f = *frame_;
  const auto planes = frustumPlanes(viewProj);
  std::vector<const Item*> list;
  for (const Item& it : f.items) {
    if (it.glass != transparent) continue;
    if (!(cullingMask & (1 << (it.layer & 31)))) continue;
    if (!sphereVisible(planes, it.centre, it.radius)) continue;
    list.push_back(&it);
  }
  if (transparent) {
    std::sort(list.begin(), list.end(), [&](const Item* a, const Item* b) {
      return distance(a->centre, camPos) > distance(b->centre, camPos);
    });
  } else {
    // Front to back lets the depth test skip hidden pixels; materials together after that.
    std::sort(list.begin(), list.end(), [&](const Item* a, const Item* b) {
      return distance(a->centre, camPos) - a->radius < distance(b->centre, camPos) - b->radius;
    });
  }
  const engine::Material* current = nullptr;
  for (const Item* it : list) {
    if (it->material != current) {
      setMaterial(*it->material);
      current = it->material;
    }
    lit_.set("uModel", it->model);
    lit_.setMat3("uNormalMatrix", it->normal);
    lit_.set("uReceiveShadows", it->receiveShadows && withShadow ? 1 : 0);
    glBindVertexArray(it->mesh->vao);
    glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

void SceneRenderer::drawSmoke(const Mat4& viewProj, const engine::Camera& cam) {
  if (smoke_.particles().empty()) return;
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

void SceneRenderer::renderCamera(engine::Scene& scene, const engine::Camera& cam, int targetW,
                                 int targetH, unsigned framebuffer, bool withShadow) {
  (void)scene;
  const Frame& f = *frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const engine::ViewportRect& vr = cam.viewport;
  const int vx = static_cast<int>(std::lround(vr.x * targetW));
  const int vy = static_cast<int>(std::lround(vr.y * targetH));
  const int vw = std::max(1, static_cast<int>(std::lround(vr.width * targetW)));
  const int vh = std::max(1, static_cast<int>(std::lround(vr.height * targetH)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  if (cam.clear == engine::CameraClear::SolidColor) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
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
      float det = m[0] * o[0] + m[1] * o[4] + m[2] * o[8] + m[3] * o[12];
      if (std::fabs(det) < 1e-20f) det = 1;
      for (int i = 0; i < 16; ++i) inv.m[i] = o[i] / det;
    }
    sky_.set("uInvViewProj", inv);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  lit_.use();
  setSky(lit_);
  lit_.set("uSunColor", f.sunColor);
  lit_.set("uViewProj", viewProj);
  lit_.set("uCamPos", camPos);
  lit_.set("uAmbient", f.ambient);
  lit_.set("uShadows", withShadow ? 1 : 0);
  lit_.set("uLightViewProj", lightViewProj_);
  lit_.set("uShadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  lit_.set("uPcf", quality_.pcfTaps);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, withShadow ? shadowTex_ : 0);
  const int blobs = static_cast<int>(f.blobs.size());
  lit_.set("uBlobCount", blobs);
  if (blobs) {
    glUniform4fv(lit_.location("uBlobs"), blobs, &f.blobs[0].x);
    glUniform2fv(lit_.location("uBlobExtra"), blobs, &f.blobExtra[0].x);
  }
  const int points = static_cast<int>(f.points.size());
  lit_.set("uPointCount", points);
  if (points) {
    glUniform4fv(lit_.location("uPoints"), points, &f.points[0].x);
    glUniform3fv(lit_.location("uPointColors"), points, &f.pointColors[0].x);
  }
  lit_.set("uFogOn", f.fog ? 1 : 0);
  lit_.set("uFogColor", f.fogColor);
  lit_.set("uFogRange", f.fogRange);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  drawItems(viewProj, camPos, cam.cullingMask, false, withShadow);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawItems(viewProj, camPos, cam.cullingMask, true, withShadow);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawSmoke(viewProj, cam);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::render(engine::Scene& scene, int width, int height, float dt) {
  drawCalls_ = 0;
  quality_ = qualityProfile(engine_.quality().level);
  collect(scene);
  smoke_.update(scene, dt, quality_.maxSmoke);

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

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.03f, 0.03f, 0.04f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  bool shadowDone = false;
  for (engine::Camera* c : cams) {
    if (c->targetTexture.valid()) {
      const GpuTexture* t = cache_.texture(c->targetTexture);
      if (!t || !t->framebuffer) continue;
      renderCamera(scene, *c, t->width, t->height, t->framebuffer, false);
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
    renderCamera(scene, *c, width, height, 0, withShadow);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  cache_.collect();
}

}  // namespace cs::frontend
