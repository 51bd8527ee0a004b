#include "frontend/smoke_particles.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/smoke_emitter.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/wheel_collider.h"

namespace cs::frontend {

namespace {

// Wheels smoke once they slide this much.
constexpr float kSkidThreshold = 0.35f;
constexpr float kSmokeSlideSpeed = 2.0f;  // m/s of tyre or car speed before a slip smokes

Color linear(Color c) {
  // The shaders work in a gamma of 2: squares in, square roots out.
  auto f = [](float v) { return std::max(v, 0.0f) * std::max(v, 0.0f); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

}  // namespace

float SmokeParticles::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void SmokeParticles::clear() {
  particles_.clear();
  carry_.clear();
}

void SmokeParticles::emit(const void* source, Vec3 at, Vec3 velocity, float spread, float rate,
                          float life, float size0, float size1, Color color, float dt,
                          int maxParticles) {
  float& owed = carry_[source];
  seen_[source] = 1;
  owed += rate * density_ * dt;
  if (density_ < 1) {
    // One puff stands for 1/density of them, a little wider and thicker: as opaque as the
    // stack of them its extra width does not already make up for.
    const float grow = std::pow(density_, -0.25f);
    color.a = 1 - std::pow(1 - clamp01(color.a), 1 / (density_ * grow * grow));
    size0 *= grow;
    size1 *= grow;
  }
  while (owed >= 1) {
    owed -= 1;
    if (static_cast<int>(particles_.size()) >= maxParticles) continue;
    SmokeParticle p;
    p.position = at + Vec3{random() - 0.5f, random() * 0.2f, random() - 0.5f} * 0.3f;
    p.velocity = velocity + Vec3{random() - 0.5f, random() - 0.5f, random() - 0.5f} * (2 * spread);
    p.life = life * (0.75f + 0.5f * random());
    p.startSize = size0 * (0.8f + 0.4f * random());
    p.endSize = size1 * (0.8f + 0.4f * random());
    p.color = color;
    p.emitter = emitterSource_;
    particles_.push_back(p);
  }
}

void SmokeParticles::update(engine::Scene& scene, float dt, int maxParticles, float density) {
  if (dt <= 0) return;
  density_ = std::clamp(density, 0.05f, 1.0f);
  seen_.clear();
  std::unordered_set<const void*> shown;
  for (engine::SmokeEmitter* e : scene.componentsOfType<engine::SmokeEmitter>()) {
    if (!e->isActiveAndEnabled()) continue;
    shown.insert(e);
    if (!e->emitting || e->strength <= 0) continue;
    const engine::Transform& t = e->transform();
    emitterSource_ = e;
    emit(e, t.transformPoint(e->offset), e->velocity, e->spread, e->rate * clamp01(e->strength),
         e->lifetime, e->startSize, e->endSize, linear(e->tint()), dt, maxParticles);
  }
  emitterSource_ = nullptr;
  std::erase_if(particles_,
                [&shown](const SmokeParticle& p) { return p.emitter && !shown.count(p.emitter); });
  for (vehicle::WheelCollider* w : scene.componentsOfType<vehicle::WheelCollider>()) {
    if (!w->isActiveAndEnabled() || !w->isGrounded || w->skid <= kSkidThreshold) continue;
    // A slip that moves no rubber over the road (a held car settling on its locked wheels, a
    // bounce on landing) makes no smoke: the tyre must spin or the car must slide.
    {
      auto* body = w->object().getComponentInParent<physics::RigidBody>();
      Vec3 v = body ? body->pointVelocity(w->contactPoint) : Vec3{};
      v -= w->contactNormal * dot(v, w->contactNormal);
      if (std::fabs(w->angularVelocity * w->radius) < kSmokeSlideSpeed &&
          v.length() < kSmokeSlideSpeed)
        continue;
    }
    // A smoke emitter on the car (emitting or not) gives the colour of its wheels' smoke.
    Color tint{1, 1, 1, 0.2f};
    if (auto* style = w->object().getComponentInParent<engine::SmokeEmitter>())
      tint = style->tint();
    const float k = clamp01((w->skid - kSkidThreshold) * 2.5f);
    Color c = linear(tint);
    c.a = std::min(c.a * 1.8f, 0.7f);  // a wheel's puffs are thicker than a preview's haze
    emit(w, w->contactPoint + Vec3{0, 0.15f, 0}, {0, 0.6f, 0}, 0.9f, 70 * k, 2.4f, 0.6f, 3.8f, c,
         dt, maxParticles);
  }
  for (auto it = carry_.begin(); it != carry_.end();) {
    it = seen_.count(it->first) ? std::next(it) : carry_.erase(it);
  }

  const float drag = std::exp(-1.6f * dt);
  for (SmokeParticle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * drag + Vec3{0, 0.25f * dt, 0};
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const SmokeParticle& p) { return p.age >= p.life; });
}

void SmokeParticles::buildVertices(std::vector<float>& out) const {
  out.clear();
  out.reserve(particles_.size() * 48);
  for (const SmokeParticle& p : particles_) {
    const float t = clamp01(p.age / p.life);
    const float size = p.startSize + (p.endSize - p.startSize) * std::sqrt(t);
    const float fade = std::min(t * 8.0f, 1.0f) * (1 - t) * (1 - t);
    const float v[8] = {p.position.x, p.position.y, p.position.z, size,
                        p.color.r,    p.color.g,    p.color.b,    p.color.a * fade};
    for (int i = 0; i < 6; ++i) out.insert(out.end(), v, v + 8);
  }
}

}  // namespace cs::frontend
