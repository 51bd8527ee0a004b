/*
 * Exercises the physics world through real scenes: falling, forces, triggers, collisions, casts,
 * compound bodies, teleports and repeatability. A test builds its objects in a TestScene, calls
 * start(), then advances in fixed steps of 1/60 s and reads the outcome from transforms, rigid
 * bodies, a Listener's events or casts. Expected numbers come from textbook mechanics, with
 * tolerances that leave room for the error of stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "test_scene.h"

namespace cs::physics {
namespace {

using engine::SceneObject;
using testing::TestScene;

// A plane with no RigidBody, so it stays put. Its surface is at y = 0, which is why a unit box
// comes to rest with its centre at 0.5.
SceneObject& ground(TestScene& t) {
  SceneObject& g = t.create("Ground");
  g.addComponent<PlaneCollider>();
  return g;
}

// Size is the full edge length, not the half extent. A mass of 0 adds no RigidBody at all, which
// leaves a fixed obstacle; callers that fetch the RigidBody afterwards need a positive mass.
SceneObject& box(TestScene& t, const char* name, Vec3 pos, Vec3 size = Vec3::one(),
                 float mass = 1.0f) {
  SceneObject& o = t.create(name);
  o.transform().setPosition(pos);
  o.addComponent<BoxCollider>(size);
  if (mass > 0) o.addComponent<RigidBody>().setMass(mass);
  return o;
}

// Records what a scene object hears.
struct Listener : engine::Component {
  std::vector<std::string> events;
  engine::Collision lastCollision;
  void onTriggerEnter(SceneObject& other) override { events.push_back("enter " + other.name()); }
  void onTriggerExit(SceneObject& other) override { events.push_back("exit " + other.name()); }
  void onCollision(const engine::Collision& c) override {
    events.push_back("hit " + c.other->name());
    lastCollision = c;
  }
};

TEST(PhysicsWorld, BoxFallsOntoGroundAndRestsThere) {
  TestScene t;
  ground(t);
  SceneObject& b = box(t, "Box", {0, 3, 0});
  t.start();
  t.seconds(0.5f);
  // Half a second of free fall covers 0.5 * 9.81 * 0.25 = 1.23 m, so the box should be near 1.77;
  // the bound of 1.97 only proves that it is not being held up or slowed.
  EXPECT_LT(b.transform().position().y, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f);  // falling freely
  t.seconds(3);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b.getComponent<RigidBody>()->velocity().length(), 0.0f, 0.05f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  bool relative;
  Vec3 expectVelocity;  // after one second of the force held every step (or one impulse)
  bool once;
};

TEST(PhysicsWorld, ForceModesMoveABodyAsTheirUnitsSay) {
  const ForceCase cases[] = {
      {"force", ForceMode::Force, false, {2, 0, 0}, false},                // 4 N on 2 kg
      {"acceleration", ForceMode::Acceleration, false, {4, 0, 0}, false},  // 4 m/s²
      {"impulse", ForceMode::Impulse, false, {2, 0, 0}, true},             // 4 N·s
      {"velocity change", ForceMode::VelocityChange, false, {4, 0, 0}, true},
      {"own axes", ForceMode::Force, true, {0, 0, 2}, false},  // yawed -90°: own x is world +z
  };
  for (const ForceCase& c : cases) {
    TestScene t;
    SceneObject& b = box(t, "Box", {0, 10, 0}, Vec3::one(), 2.0f);
    if (c.relative) b.transform().setRotation(Quat::euler(0, -90, 0));
    auto& rb = *b.getComponent<RigidBody>();
    // Without this the fall would show up in v.y, which is expected to stay 0 in each case.
    rb.setUseGravity(false);
    t.start();
    // Sixty steps of 1/60 s make the one second the expected velocities assume: 4 N on 2 kg is 2
    // m/s², hence 2 m/s.
    for (int i = 0; i < 60; ++i) {
      // Impulse and VelocityChange act in full on each call, so they are given on the first step
      // only. Held for 60 steps, the velocity change of 4 would add up to 240 m/s.
      if (!c.once || i == 0) {
        if (c.relative) {
          rb.addRelativeForce({4, 0, 0}, c.mode);
        } else {
          rb.addForce({4, 0, 0}, c.mode);
        }
      }
      t.step();
    }
    Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expectVelocity.x, 0.02f) << c.name;
    EXPECT_NEAR(v.y, c.expectVelocity.y, 0.02f) << c.name;
    EXPECT_NEAR(v.z, c.expectVelocity.z, 0.02f) << c.name;
  }
}

TEST(PhysicsWorld, TorqueSpinsAndDragSlows) {
  TestScene t;
  SceneObject& b = box(t, "Box", {0, 10, 0});
  auto& rb = *b.getComponent<RigidBody>();
  rb.setUseGravity(false);
  // Angular drag would eat into the spin and the 3 rad/s worked out below would not be reached.
  rb.setAngularDrag(0);
  t.start();
  for (int i = 0; i < 30; ++i) {
    rb.addRelativeTorque({0, 1, 0});
    t.step();
  }
  // A unit cube of 1 kg has I = 1/6 about each axis: half a second of 1 N·m gives 3 rad/s.
  EXPECT_NEAR(rb.angularVelocity().y, 3.0f, 0.05f);
  float yawBefore = b.transform().eulerAngles().y;
  // No torque is added for this step: the yaw changes because the body keeps the spin it already
  // has.
  t.step();
  EXPECT_NE(b.transform().eulerAngles().y, yawBefore);

  rb.setDrag(1.0f);
  rb.setVelocity({10, 0, 0});
  t.seconds(1);
  // Drag is a rate per second that decays the velocity exponentially: with drag 1, 10 m/s falls to
  // 10/e, about 3.68, after one second.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::exp(-1.0f), 0.1f);
}

TEST(PhysicsWorld, TriggerReportsEnterAndLeaveOnceEachToBothSides) {
  TestScene t;
  SceneObject& zone = t.create("Zone");
  // The zone spans x = -1 to 1 and the car is 1 wide, so they overlap while the car's centre is
  // between -1.5 and 1.5. At 5 m/s that lasts 0.6 s, about 36 steps, during which no further event
  // may arrive.
  zone.addComponent<BoxCollider>(Vec3{2, 2, 2}).setTrigger(true);
  auto& zoneEar = zone.addComponent<Listener>();
  SceneObject& car = box(t, "Car", {-5, 0, 0});
  car.setTag("Car");
  auto& carEar = car.addComponent<Listener>();
  auto& rb = *car.getComponent<RigidBody>();
  rb.setUseGravity(false);
  rb.setVelocity({5, 0, 0});
  t.start();
  t.seconds(3);  // from x = -5 to x = 10, through the zone

  EXPECT_EQ(zoneEar.events, (std::vector<std::string>{"enter Car", "exit Car"}));
  EXPECT_EQ(carEar.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f);  // a trigger does not push
}

TEST(PhysicsWorld, CollisionCarriesImpactVelocityAndNormal) {
  TestScene t;
  SceneObject& g = ground(t);
  auto& groundEar = g.addComponent<Listener>();
  // The 0.5 is half the box's height, so its underside starts 1.25 m up. It lands after about 0.5
  // s, and the rest of the 1.5 s run would expose hits repeated while it lies there.
  SceneObject& b = box(t, "Box", {0, 0.5f + 1.25f, 0});
  auto& boxEar = b.addComponent<Listener>();
  t.start();
  t.seconds(1.5f);

  ASSERT_EQ(boxEar.events, std::vector<std::string>{"hit Ground"});  // once, not every step
  ASSERT_EQ(groundEar.events, std::vector<std::string>{"hit Box"});
  // Dropped from 1.25 m: about 5 m/s downward at impact.
  const engine::Collision& c = boxEar.lastCollision;
  // sqrt(2 * 9.81 * 1.25) is 4.95 m/s. The listener gets the velocity from before the contact
  // stopped the box; one read afterwards would be close to 0.
  EXPECT_NEAR(c.relativeVelocity.y, -5.0f, 0.4f);
  EXPECT_NEAR(c.contactNormal.y, 1.0f, 0.01f);  // from the ground toward the box
  EXPECT_NEAR(groundEar.lastCollision.contactNormal.y, -1.0f, 0.01f);
  EXPECT_NEAR(c.contactPoint.y, 0.0f, 0.05f);
}

TEST(PhysicsWorld, RayAndLineCastsFindTheNearestAllowedCollider) {
  TestScene t;
  // Everything lies along +z: the mover around the origin, the trigger at 2, Near with its front
  // face at 4.5 and Far with its front face at 9.5. Near and Far have mass 0 and so no body.
  SceneObject& nearBox = box(t, "Near", {0, 0, 5}, Vec3::one(), 0);
  box(t, "Far", {0, 0, 10}, Vec3::one(), 0);
  SceneObject& zone = t.create("Zone");
  zone.transform().setPosition({0, 0, 2});
  zone.addComponent<BoxCollider>().setTrigger(true);
  SceneObject& mover = box(t, "Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  mover.getComponent<RigidBody>()->setUseGravity(false);
  t.start();

  RaycastHit hit;
  CastFilter solid;
  solid.triggers = QueryTriggers::Ignore;
  // The rays below start inside the mover's own box, so its body is left out.
  solid.ignoreBody = mover.getComponent<RigidBody>();
  // The direction has length 2 on purpose: distance is still measured in world units, 4.5 and not
  // 2.25.
  ASSERT_TRUE(t.world().raycast({0, 0, 0}, {0, 0, 2}, hit, kInfinity, solid));
  EXPECT_EQ(hit.object, &nearBox);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // Triggers count unless ignored; the body itself unless excluded.
  ASSERT_TRUE(t.world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity,
                                CastFilter{kAllLayers, QueryTriggers::Collide, solid.ignoreBody}));
  EXPECT_EQ(hit.object, &zone);
  // With no filter passed, the defaults apply and the mover is not excluded. Starting at z = -3,
  // the ray meets its near face at -0.25 before anything else.
  ASSERT_TRUE(t.world().raycast({0, 0, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object, &mover);
  EXPECT_EQ(hit.rigidBody, mover.getComponent<RigidBody>());

  // A masked layer is looked through; a short ray stops before anything.
  nearBox.setLayer(8);
  CastFilter noEight = solid;
  noEight.layers = kAllLayers & ~layerBit(8);
  ASSERT_TRUE(t.world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, noEight));
  EXPECT_EQ(hit.object->name(), "Far");
  EXPECT_FALSE(t.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f, solid));
  // linecast takes an end point, not a direction. Ending at z = 4 it stops short of Near's face at
  // 4.5; ending at 6 it passes through that face.
  EXPECT_FALSE(t.world().linecast({0, 0, 0}, {0, 0, 4}, hit, solid));
  EXPECT_TRUE(t.world().linecast({0, 0, 0}, {0, 0, 6}, hit, solid));
  // "Ignore Raycast" is out of the default mask.
  nearBox.setLayer(kIgnoreRaycastLayer);
  ASSERT_TRUE(t.world().linecast({0, 0, 0}, {0, 0, 20}, hit, solid));
  EXPECT_EQ(hit.object->name(), "Far");

  // A hidden object's collider leaves the world.
  zone.setActive(false);
  // The ray has to land on something further along as well, so a world that answered nothing would
  // not pass.
  ASSERT_TRUE(t.world().raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity,
                                CastFilter{kAllLayers, QueryTriggers::Collide, solid.ignoreBody}));
  EXPECT_NE(hit.object, &zone);
}

// The wheels' batch: every ray answers exactly as it would alone, the same collider too where
// two surfaces lie on each other (a mesh floor on the ground plane), triggers, layers, the
// excluded body and rays that reach nothing included.
TEST(PhysicsWorld, CastsInABatchAnswerExactlyAsSingleCasts) {
  TestScene t;
  ground(t);
  SceneObject& floor = t.create("Floor");
  // The mesh lies at y = 0, exactly on the ground plane, so a downward ray finds two surfaces at
  // the same distance and the batch must break the tie as a single cast does. Both triangles are
  // wound so that the cross product of their edges points up, toward the rays.
  floor.addComponent<MeshCollider>().setMesh(
      {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 3, 2, 0, 2, 1});
  box(t, "Kerb", {1.2f, 0.1f, 0.3f}, {0.6f, 0.2f, 0.6f}, 0);
  box(t, "Masked", {-1.0f, 0.2f, -1.0f}, {0.5f, 0.4f, 0.5f}, 0).setLayer(8);
  SceneObject& zone = t.create("Zone");
  zone.transform().setPosition({0.9f, 0.3f, -0.8f});
  zone.addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}).setTrigger(true);
  SceneObject& chassis = box(t, "Chassis", {0, 0.9f, 0}, {1.6f, 0.4f, 3.8f});
  chassis.getComponent<RigidBody>()->setUseGravity(false);
  t.start();

  const RigidBody* own = chassis.getComponent<RigidBody>();
  // The order matters: filters[3] is used again after the loop because it admits triggers, every
  // layer and the chassis.
  const std::vector<CastFilter> filters = {
      {kAllLayers, QueryTriggers::Ignore, own},
      {kAllLayers, QueryTriggers::Collide, own},
      {kAllLayers & ~layerBit(8), QueryTriggers::Ignore, own},
      {kAllLayers, QueryTriggers::Collide, nullptr},
  };
  std::vector<RayQuery> rays;
  // Sixteen rays drop from y = 0.7 with a reach of 0.9, enough for the floor at 0. At x = 1.2, z =
  // 0.3 the kerb's top at 0.2 ends the ray after 0.5; at x = -1, z = -1 the masked box's top at
  // 0.4 ends it after 0.3.
  for (float x : {-1.0f, -0.8f, 0.9f, 1.2f})
    for (float z : {-1.0f, -0.8f, 0.3f, 1.4f}) rays.push_back({{x, 0.7f, z}, {0, -1, 0}, 0.9f});
  rays.push_back({{0, 0.7f, 0}, {0, -2, 0}, kInfinity});  // endless, not unit length
  rays.push_back({{0, 0.7f, 0}, {0, -1, 0}, 0.1f});       // stops short of the ground
  rays.push_back({{0, 0.7f, 0}, {0, 0, 0}, 1.0f});        // no direction
  // This one is slanted and starts beyond the mesh's edge at 20, so only the plane is under it. It
  // lands at (31.5, 0, 31), about 5.3 away and within its reach of 9.
  rays.push_back({{30, 5.0f, 30}, {0.3f, -1, 0.2f}, 9.0f});
  rays.push_back({{0.2f, 2.0f, 0.5f}, {0, -1, 0}, 3.0f});  // onto the roof, unless excluded
  for (const CastFilter& f : filters) {
    std::vector<RayAnswer> batch(rays.size());
    t.world().raycastAll(rays, batch, f);
    for (size_t i = 0; i < rays.size(); ++i) {
      RaycastHit alone;
      const bool hit =
          t.world().raycast(rays[i].origin, rays[i].direction, alone, rays[i].maxDistance, f);
      ASSERT_EQ(batch[i].hit, hit) << "ray " << i;
      if (!hit) continue;
      EXPECT_EQ(batch[i].nearest.collider, alone.collider) << "ray " << i;
      // Exact comparison, not EXPECT_NEAR: a batch that differs in the last bit counts as a
      // different answer.
      EXPECT_EQ(batch[i].nearest.point, alone.point) << "ray " << i;
      EXPECT_EQ(batch[i].nearest.normal, alone.normal) << "ray " << i;
      EXPECT_EQ(batch[i].nearest.distance, alone.distance) << "ray " << i;
      EXPECT_EQ(batch[i].nearest.rigidBody, alone.rigidBody) << "ray " << i;
    }
  }
  // The batch saw the kerb, the trigger and the masked box somewhere: the table is not all ground.
  std::vector<RayAnswer> batch(rays.size());
  t.world().raycastAll(rays, batch, filters[3]);
  std::vector<std::string> met;
  for (const RayAnswer& a : batch)
    if (a.hit) met.push_back(a.nearest.object->name());
  for (const char* name : {"Kerb", "Zone", "Masked", "Chassis"})
    EXPECT_NE(std::find(met.begin(), met.end(), name), met.end()) << name;
}

TEST(PhysicsWorld, ChildCollidersMoveWithTheirBodyAndMeshesCollide) {
  TestScene t;
  SceneObject& floor = t.create("Floor");
  floor.addComponent<MeshCollider>().setMesh(
      {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 3, 2, 0, 2, 1});
  SceneObject& root = t.create("Root");
  root.transform().setPosition({0, 2, 0});
  // The body sits on the root, which has no collider of its own; the boxes on its two children act
  // as that body's shape.
  root.addComponent<RigidBody>().setMass(10);
  SceneObject& arm = t.create("Arm", &root);
  arm.transform().setLocalPosition({3, 0, 0});
  arm.addComponent<BoxCollider>();
  SceneObject& core = t.create("Core", &root);
  core.addComponent<BoxCollider>();
  t.start();
  t.seconds(3);

  // Resting on the mesh on its two boxes, the arm still three metres out.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(arm.transform().position().x - root.transform().position().x, 3.0f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(t.world().raycast(arm.transform().position() + Vec3{0, 5, 0}, {0, -1, 0}, hit));
  // The hit names the child that carries the collider, while rigidBody is the parent's body that
  // moves it.
  EXPECT_EQ(hit.object, &arm);
  EXPECT_EQ(hit.rigidBody, root.getComponent<RigidBody>());
  EXPECT_EQ(hit.collider->attachedRigidBody(), root.getComponent<RigidBody>());
}

TEST(PhysicsWorld, MovingABodyFromCodeTeleportsItAndKeepsItsVelocity) {
  TestScene t;
  SceneObject& b = box(t, "Box", {0, 10, 0});
  auto& rb = *b.getComponent<RigidBody>();
  rb.setUseGravity(false);
  rb.setVelocity({1, 0, 0});
  t.start();
  t.step(10);
  b.transform().setPosition({100, 10, 0});
  t.step();
  // The step starts from the new place and adds 1/60 m at the kept 1 m/s. Had the jump been taken
  // as motion, the velocity would be near 6000 m/s.
  EXPECT_NEAR(b.transform().position().x, 100.0f + 1.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

// Two runs of the same tumbling pile must agree to the bit.
TEST(PhysicsWorld, SameInputsGiveTheSameTrajectory) {
  auto run = [] {
    TestScene t;
    ground(t);
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
      // Each box is shifted sideways and turned a little differently from the one below, so the
      // stack topples and makes many contacts, where any dependence on order would show.
      SceneObject& b = box(t, "Box", {0.3f * static_cast<float>(i % 2), 0.6f + 1.1f * i, 0.1f * i});
      b.transform().setRotation(Quat::euler(10.0f * i, 20.0f * i, 5.0f));
      bodies.push_back(b.getComponent<RigidBody>());
    }
    t.start();
    for (int i = 0; i < 240; ++i) {
      bodies[0]->addForce({3, 0, 1});
      t.step();
    }
    // Poses are copied out as seven floats per body, 42 in all, because the scene and its bodies
    // are gone once the lambda returns.
    std::vector<float> pose;
    for (RigidBody* b : bodies) {
      Vec3 p = b->object().transform().position();
      Quat q = b->object().transform().rotation();
      pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return pose;
  };
  // Vector equality has no tolerance, and a NaN in a pose fails it too, since NaN is not equal to
  // itself.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace cs::physics
