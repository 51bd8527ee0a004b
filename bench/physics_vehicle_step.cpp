// One car on a track of 300 static colliders: the median fixed step (world and vehicle),
// against a bare Bullet world of the same shapes stepped the same way.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "physics_track.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace cs;
constexpr float kDt = 1.0f / 60.0f;

struct CarWorld {
  store::MemoryStore store;
  engine::Engine engine{store};
  engine::Scene scene{engine, 1};
  vehicle::VehicleController* car = nullptr;
  CarWorld() {
    bench::buildTrack(scene, bench::ovalLine());
    car = &vehicle::buildCar(scene, "Car", {0, 0.2f, 0});
    scene.start();
    scene.firstFrames();
    car->input.throttle = 0.6f;
    car->input.steer = 0.1f;
    for (int i = 0; i < 60; ++i) scene.physicsStep(kDt);
  }
  void step() {
    car->input.steer = car->transform().position().x > 30 ? -0.2f : 0.2f;
    scene.physicsStep(kDt);
  }
};

// The same shapes straight in Bullet: plane, 300 boxes, one chassis body, two sub-steps.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  btBoxShape block{btVector3(0.4f, 0.5f, 1.5f)};
  btBoxShape chassis{btVector3(0.875f, 0.3f, 2.15f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::unique_ptr<btRigidBody> body;
  BareWorld() {
    auto addStatic = [&](btCollisionShape* s, const btTransform& t) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(s);
      o->setWorldTransform(t);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics.push_back(std::move(o));
    };
    addStatic(&plane, btTransform::getIdentity());
    store::MemoryStore store;
    engine::Engine engine{store};
    engine::Scene scene{engine, 1};
    bench::buildTrack(scene, bench::ovalLine());
    for (const auto& o : scene.objects()) {
      if (o->name() != "Block") continue;
      Vec3 p = o->transform().position();
      Quat q = o->transform().rotation();
      addStatic(&block, btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
    }
    btVector3 inertia;
    chassis.calculateLocalInertia(1250, inertia);
    body = std::make_unique<btRigidBody>(1250, nullptr, &chassis, inertia);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    body->setLinearVelocity(btVector3(0, 0, 15));
  }
  void step() {
    for (int s = 0; s < 2; ++s) world.stepSimulation(kDt / 2, 0);
  }
};

template <typename World>
double medianMicros(World& w, int steps) {
  std::vector<double> t(static_cast<size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    auto a = std::chrono::steady_clock::now();
    w.step();
    auto b = std::chrono::steady_clock::now();
    t[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(b - a).count();
  }
  std::nth_element(t.begin(), t.begin() + steps / 2, t.end());
  return t[static_cast<size_t>(steps / 2)];
}

void BM_CarFixedStep(benchmark::State& state) {
  CarWorld w;
  for (auto _ : state) w.step();
}
BENCHMARK(BM_CarFixedStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld w;
  for (auto _ : state) w.step();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  cs::log::setStderr(false);
  {
    CarWorld car;
    BareWorld bare;
    double c = medianMicros(car, 3000);
    double b = medianMicros(bare, 3000);
    std::printf("car fixed step (world and vehicle), 300 static colliders: median %.1f us\n", c);
    std::printf("bare Bullet step of the same world: median %.1f us\n", b);
    std::printf("ratio: %.2f\n", c / b);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
