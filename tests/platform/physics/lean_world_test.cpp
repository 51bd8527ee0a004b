#include "platform/physics/lean_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace cs::physics {
namespace {

// One Bullet world of either kind with the same things in it: a ground plane and a row of
// sleeping static boxes, boxes dropped on them, and a kinematic paddle swept through them.
template <typename World>
struct Rig {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btRigidBody> paddle;

  Rig() {
    world.setForceUpdateAllAabbs(false);
    addStatic(&plane, {0, 0, 0});
    for (int i = 0; i < 40; ++i)
      addStatic(&box, {static_cast<float>(i % 8) * 1.5f, 0.5f, i / 8 * 1.5f});
    for (int i = 0; i < 6; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box,
                                                    btVector3(0.2f, 0.2f, 0.2f));
      info.m_startWorldTransform.setOrigin({static_cast<float>(i) * 1.3f + 0.3f, 3.0f + i, 1.6f});
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &box);
    info.m_startWorldTransform.setOrigin({-2, 1.5f, 1.6f});
    paddle = std::make_unique<btRigidBody>(info);
    paddle->setCollisionFlags(paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    paddle->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(paddle.get());
  }
  ~Rig() {
    for (auto& b : bodies)
      if (b) world.removeRigidBody(b.get());
    world.removeRigidBody(paddle.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }

  void addStatic(btCollisionShape* shape, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->getWorldTransform().setOrigin(at);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }

  void step(int n) {
    btTransform t = paddle->getWorldTransform();
    // Swept through the boxes, then lifted away so that they can settle and sleep.
    t.setOrigin(t.getOrigin() + (n < 250 ? btVector3(0.05f, 0, 0) : btVector3(0, 0.05f, 0)));
    paddle->setWorldTransform(t);
    // Joining and leaving mid-run: a box under the falling ones, a static taken out, a body gone.
    if (n == 90) addStatic(&box, {3.0f, 1.5f, 1.6f});
    if (n == 140) {
      world.removeCollisionObject(statics[5].get());
      statics.erase(statics.begin() + 5);
    }
    if (n == 200) {
      world.removeRigidBody(bodies[2].get());
      bodies[2].reset();
    }
    world.stepSimulation(1.0f / 120, 0);
  }
};

// Every body's pose and velocity, bit for bit.
template <typename World>
std::vector<float> stateOf(const Rig<World>& r) {
  std::vector<float> out;
  auto put = [&out](const btVector3& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); };
  for (const auto& b : r.bodies) {
    if (!b) continue;
    put(b->getWorldTransform().getOrigin());
    for (int i = 0; i < 3; ++i) put(b->getWorldTransform().getBasis()[i]);
    put(b->getLinearVelocity());
    put(b->getAngularVelocity());
    out.push_back(static_cast<float>(b->getActivationState()));
  }
  return out;
}

TEST(LeanWorld, StepsExactlyAsBulletsOwnWorldWhileThingsJoinAndLeave) {
  auto plain = std::make_unique<Rig<btDiscreteDynamicsWorld>>();
  auto lean = std::make_unique<Rig<LeanWorld>>();
  int contacts = 0;
  for (int n = 0; n < 900; ++n) {
    plain->step(n);
    lean->step(n);
    const auto a = stateOf(*plain), b = stateOf(*lean);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "step " << n;
    ASSERT_EQ(plain->dispatcher.getNumManifolds(), lean->dispatcher.getNumManifolds());
    contacts = std::max(contacts, lean->dispatcher.getNumManifolds());
  }
  // The run is worth comparing: boxes landed on statics and on each other, and some slept.
  EXPECT_GE(contacts, 6);
  int asleep = 0;
  for (const auto& b : lean->bodies) asleep += b && b->getActivationState() == ISLAND_SLEEPING;
  EXPECT_GT(asleep, 0);
}

}  // namespace
}  // namespace cs::physics
