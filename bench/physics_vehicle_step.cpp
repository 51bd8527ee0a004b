// One car on a track of 300 static colliders: the median fixed step (world and vehicle), against
// Bullet's own raycast vehicle (four wheels) on a world of the same shapes stepped the same way,
// and against that world with the chassis alone. The runs alternate (ours, the peer, ours, ...),
// so a change of the machine's load hits both; each figure is the median of the rounds' medians,
// with their minimum and maximum.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Both cars drive round the oval the same way: steer toward the centre line a few points ahead,
// throttle up to about 60 km/h.
const std::vector<Vec3>& line() {
  // Built on the first call and then reused, since steerToward reads it on every step. Its
  // arguments must match the ovalLine() calls that place the walls, or the cars would steer along
  // a different oval.
  static const std::vector<Vec3> l = bench::ovalLine();
  return l;
}

// Finds the nearest point by a scan of the whole line, then aims three points further on, about 12
// m. The result is the signed angle in radians from the car's heading to that target, where 0 is
// along +z and positive turns toward +x.
float steerToward(Vec3 pos, Vec3 forward) {
  const auto& l = line();
  size_t best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i < l.size(); ++i) {
    const float d = (l[i] - pos).length();
    if (d < bestD) bestD = d, best = i;
  }
  const Vec3 to = l[(best + 3) % l.size()] - pos;
  // The difference of two headings can pass half a turn on the straight that runs toward -z: a
  // target at 3.1 and a heading of -3.1 give 6.2, which the loops below bring to about -0.083.
  // Without them the car would steer hard the wrong way.
  float a = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return std::clamp(a, -0.5f, 0.5f);
}

// In metres per second, about 16.67.
constexpr float kTopSpeed = 60 / 3.6f;

// The engine takes the store and the scene takes the engine, so these members must stay declared
// in this order.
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
    // One simulated second of straight driving, so that timing begins with the car already moving.
    for (int i = 0; i < 60; ++i) scene.physicsStep(kDt);
  }
  // The inputs are set before the physics step that uses them. The line scan falls inside the
  // timed step, as it does for the Bullet car, so it weighs on both sides of the ratio.
  void step() {
    const engine::Transform& t = car->transform();
    car->input.steer = steerToward(t.position(), t.forward());
    car->input.throttle = car->rigidBody()->velocity().length() < kTopSpeed ? 0.6f : 0.0f;
    scene.physicsStep(kDt);
  }
};

// The same shapes straight in Bullet: plane, 300 boxes, one chassis body, two sub-steps; with
// `wheels`, the chassis drives on Bullet's own raycast vehicle (four wheels, the car's sizes).
// `staticBoundsOnce`: the static boxes' bounds are not refreshed each step (Bullet's switch for
// it, with the statics asleep), as our world does.
struct BareWorld {
  // The world is given the addresses of the four members before it, so they have to be declared
  // first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  // Bullet takes half extents: these are half of the 0.8 x 1.0 x 3.0 blocks in buildTrack, and the
  // two must change together.
  btBoxShape block{btVector3(0.4f, 0.5f, 1.5f)};
  btBoxShape chassis{btVector3(0.875f, 0.3f, 2.15f)};
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  explicit BareWorld(bool wheels = false, bool staticBoundsOnce = false) {
    // With this off, Bullet refreshes the bounds of active objects only, so it takes effect
    // together with the sleeping state set on each static below.
    if (staticBoundsOnce) world.setForceUpdateAllAabbs(false);
    auto addStatic = [&](btCollisionShape* s, const btTransform& t) {
      // Static bodies of no mass: Bullet's vehicle only stands on rigid bodies.
      auto o = std::make_unique<btRigidBody>(0, nullptr, s);
      o->setWorldTransform(t);
      // The mask leaves out the static group, so the boxes and the plane form no pairs among
      // themselves.
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      if (staticBoundsOnce) o->setActivationState(ISLAND_SLEEPING);
      statics.push_back(std::move(o));
    };
    addStatic(&plane, btTransform::getIdentity());
    // A temporary scene, built only to read the block poses, so both worlds get the same layout
    // from the same code. It is gone when the constructor ends; the Bullet bodies hold their own
    // copies of the poses.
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
    // Keeps Bullet from putting the chassis to sleep once it slows down, which would make later
    // steps cheaper and spoil the median.
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    // Without wheels this push is the only drive the chassis gets, as step() then applies no
    // force.
    body->setLinearVelocity(btVector3(0, 0, 15));
    // Must come last, because addWheels() already steps the world and needs the statics and the
    // body in it.
    if (wheels) addWheels();
  }
  void addWheels() {
    const vehicle::CarSpec spec;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 35;
    tuning.m_suspensionDamping = 4.4f;
    tuning.m_suspensionCompression = 2.3f;
    tuning.m_frictionSlip = 1.4f;
    // Bullet wants this one in centimetres, while the spec's distance is in metres.
    tuning.m_maxSuspensionTravelCm = spec.suspensionDistance * 100;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    // Right is x, up is y and forward is z, which is why step() reads column 2 of the basis as the
    // heading.
    vehicle->setCoordinateSystem(0, 1, 2);
    // As an action of the world, the vehicle is updated inside stepSimulation and needs no call of
    // its own.
    world.addAction(vehicle.get());
    const float x = spec.track / 2, z = spec.wheelbase / 2;
    for (int i = 0; i < 4; ++i) {
      // Wheels 0 and 1 are at the front, 2 and 3 at the rear, and odd ones on the +x side: i = 1
      // gives (x, -0.1, z), i = 2 gives (-x, -0.1, -z). step() relies on this order to steer 0 and
      // 1 and drive 2 and 3.
      const btVector3 at((i % 2) ? x : -x, -0.1f, i < 2 ? z : -z);
      vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), spec.suspensionDistance,
                        spec.wheelRadius, tuning, i < 2);
    }
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)));
    for (int i = 0; i < 60; ++i) step();
  }
  void step() {
    if (vehicle) {
      const btTransform& t = body->getWorldTransform();
      const btVector3 p = t.getOrigin(), f = t.getBasis().getColumn(2);
      const float steer = steerToward({p.x(), p.y(), p.z()}, {f.x(), f.y(), f.z()});
      const float force = body->getLinearVelocity().length() < kTopSpeed ? 2500.0f : 0.0f;
      vehicle->setSteeringValue(steer, 0);
      vehicle->setSteeringValue(steer, 1);
      vehicle->applyEngineForce(force, 2);
      vehicle->applyEngineForce(force, 3);
    }
    // Zero as the maximum of sub-steps makes Bullet advance by exactly the time passed, so this is
    // two steps of 1/120 s. Otherwise it would collect time toward its own fixed step, and some
    // calls might simulate nothing.
    for (int s = 0; s < 2; ++s) world.stepSimulation(kDt / 2, 0);
  }
};

// Works on any type with a step(), and steps must be at least 1. The world is not reset, so each
// call carries on from where the car was left.
template <typename World>
double medianMicros(World& w, int steps) {
  std::vector<double> t(static_cast<size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    auto a = std::chrono::steady_clock::now();
    w.step();
    auto b = std::chrono::steady_clock::now();
    t[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(b - a).count();
  }
  // Only the middle element has to be in place, so a full sort is not needed. For 400 steps that
  // is index 200, the upper of the two middle values.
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

void BM_BulletRaycastVehicleStep(benchmark::State& state) {
  BareWorld w(true);
  for (auto _ : state) w.step();
}
BENCHMARK(BM_BulletRaycastVehicleStep)->Unit(benchmark::kMicrosecond);

struct Spread {
  double median = 0, min = 0, max = 0;
};

// Takes a copy because it sorts, and needs at least one value; main() ensures that by raising
// rounds to 1 or more. With 15 rounds the median is index 7.
Spread spreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

void print(const char* what, const Spread& s, const char* unit) {
  std::printf("%s: median %.2f%s (min %.2f, max %.2f)\n", what, s.median, unit, s.min, s.max);
}

}  // namespace

int main(int argc, char** argv) {
  cs::log::setStderr(false);
  int rounds = 15;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
  }
  {
    CarWorld car;
    // The worlds are built once and keep running through all rounds, so their set-up is never
    // timed.
    BareWorld peer(true), peerTuned(true, true), bare;
    std::vector<double> ours, theirs, theirsTuned, chassis, ratio, ratioTuned;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(medianMicros(car, 400));
      theirs.push_back(medianMicros(peer, 400));
      theirsTuned.push_back(medianMicros(peerTuned, 400));
      chassis.push_back(medianMicros(bare, 400));
      // Dividing within a round cancels load that slows both runs alike: 30 us against 20 us is
      // 1.5, and so is 60 against 40. The spread is then taken over these ratios, not over a ratio
      // of medians.
      ratio.push_back(ours.back() / theirs.back());
      ratioTuned.push_back(ours.back() / theirsTuned.back());
    }
    std::printf("%d paired rounds of 400 fixed steps, 300 static colliders\n", rounds);
    print("our fixed step (world and vehicle)", spreadOf(ours), " us");
    print("Bullet's raycast vehicle, four wheels, same world", spreadOf(theirs), " us");
    print("  the same with static bounds kept", spreadOf(theirsTuned), " us");
    print("bare Bullet step of the same world (chassis only)", spreadOf(chassis), " us");
    print("ratio ours / Bullet's raycast vehicle", spreadOf(ratio), "");
    print("ratio ours / Bullet's raycast vehicle, static bounds kept", spreadOf(ratioTuned), "");
    // Shows whether both cars were still driving at a similar speed at the end, without which the
    // step times would not compare like with like.
    std::printf("(our car at %.0f km/h, Bullet's at %.0f km/h)\n",
                static_cast<double>(car.car->rigidBody()->velocity().length() * 3.6f),
                static_cast<double>(peer.vehicle->getCurrentSpeedKmHour()));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
