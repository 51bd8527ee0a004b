/*
 * Fills a scene with everything a short drive needs, using only meshes and textures made in code.
 * ovalLine gives the centre line, and buildRacePreview uses the same points twice: to lay road,
 * kerbs and barriers piece by piece, and as the track line handed to the vehicle manager. The car
 * it builds is registered as the player's and followed by ChaseView, while a second camera draws
 * the track into a texture that the HUD shows. startRacePreview comes after the build and switches
 * the autopilot on.
 */
#pragma once
// A race scene for checking the renderer until the game's own race scenes exist: an oval of
// tarmac with kerbs and barriers on grass, the garage's car model on a drivable car that the
// AI drifts round, a chase camera, a mini-map camera into a texture and a small HUD.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/smoke_emitter.h"
#include "platform/engine/ui.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "scenes/models/car_model.h"
#include "scenes/models/model_kit.h"
#include "scenes/models/wheel_model.h"

namespace cs::frontend::preview {

// Points run up the straight at x 0, round the far bend, back down at x = 2 * radius and round the
// near bend. Each section leaves out its end because the next one starts there, and the first
// point is not repeated, so the caller has to close the loop. With the defaults this is 23 + 32 +
// 23 + 32 = 110 points.
inline std::vector<Vec3> ovalLine(float straight = 90, float radius = 35) {
  std::vector<Vec3> pts;
  for (float z = 0; z < straight; z += 4) pts.push_back({0, 0, z});
  for (int i = 0; i < 32; ++i) {
    float a = kPi * static_cast<float>(i) / 32.0f;
    // Half way, at i = 16, the cosine is 0 and the sine 1, which by default gives x 35, z 125: the
    // far tip of the oval.
    pts.push_back({radius - radius * std::cos(a), 0, straight + radius * std::sin(a)});
  }
  for (float z = straight; z > 0; z -= 4) pts.push_back({2 * radius, 0, z});
  for (int i = 0; i < 32; ++i) {
    float a = kPi * static_cast<float>(i) / 32.0f;
    pts.push_back({radius + radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return pts;
}

// Keeps the camera behind and above the player car, looking a little ahead of it.
class ChaseView : public engine::Component {
 public:
  // Not owned: the object must stay alive as long as this component runs. While it is null the
  // camera stays where it is.
  engine::SceneObject* target = nullptr;
  void onAfterFrame() override {
    if (!target) return;
    const engine::Transform& t = target->transform();
    // The height is added along the world's up, not the car's, so a rolling car does not swing the
    // camera sideways.
    Vec3 back = t.forward() * -6.5f + Vec3{0, 2.4f, 0};
    Vec3 want = t.position() + back;
    // The first frame jumps straight to the wanted place, so the view does not fly in from
    // wherever the camera was created. After that each frame covers 15 percent of the gap: 10
    // behind a standing car becomes 8.5, then 7.225.
    transform().setPosition(first_ ? want : lerp(transform().position(), want, 0.15f));
    first_ = false;
    // Aiming comes after moving, since the direction depends on the position just set.
    transform().lookAt(t.position() + t.forward() * 3 + Vec3{0, 0.6f, 0});
  }

 private:
  bool first_ = true;
};

// Calls shade once per texel, at the texel's centre: in a 64 wide texture x = 0 gives u = 0.5 /
// 64, and u stays below 1. shade is a plain function pointer, so a lambda passed here cannot
// capture anything.
inline engine::TextureHandle paint(engine::TextureRegistry& reg, int w, int h, const char* name,
                                   Color (*shade)(float, float)) {
  engine::TextureHandle handle = reg.create(w, h, name);
  engine::Texture* t = reg.edit(handle);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y,
                  shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
  return handle;
}

// Repeatable noise from 0 to 1: the same x and y give the same value, so the textures come out
// alike each time. Taking away the floor also lifts negative values into range, -0.25 becoming
// 0.75.
inline float hash(float x, float y) {
  float v = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
  return v - std::floor(v);
}

inline void buildRacePreview(engine::Scene& scene) {
  using namespace engine;
  namespace mb = engine::meshes;
  Engine& e = scene.engine();
  TextureRegistry& tex = e.textures();
  MeshRegistry& meshes = e.meshes();
  // Position and rotation are local to the parent, which makes them world values when no parent is
  // given. Each call registers a mesh of its own, and the returned object can take further
  // components, as the barriers do.
  auto put = [&](const std::string& name, Mesh m, MaterialPtr mat, Vec3 at, Quat rot = {},
                 SceneObject* parent = nullptr) -> SceneObject& {
    SceneObject& o = scene.create(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(rot);
    o.addComponent<MeshRenderer>(meshes.add(std::move(m)), std::move(mat));
    return o;
  };

  scene.renderSettings().sky = eveningSky();
  scene.renderSettings().ambient = {0.42f, 0.4f, 0.45f, 1};
  scene.renderSettings().fog = {true, {0.78f, 0.62f, 0.55f, 1}, 60, 420};
  SceneObject& sun = scene.create("Sun");
  sun.transform().setRotation(Quat::euler(28, -40, 0));
  auto& light = sun.addComponent<Light>();
  light.color = {1, 0.86f, 0.7f, 1};
  light.intensity = 1.1f;
  light.castShadows = true;

  auto grass = makeMaterial("Grass", {0.55f, 0.7f, 0.4f, 1});
  grass->setMainTexture(paint(tex, 64, 64, "Grass", [](float u, float v) {
    // Flooring u * 64 turns the texel centre back into its index, so each texel gets one
    // brightness between 0.85 and 1.15.
    float n = 0.85f + 0.3f * hash(std::floor(u * 64), std::floor(v * 64));
    return Color{0.32f * n, 0.45f * n, 0.2f * n, 1};
  }));
  grass->setTextureScale({60, 60});
  grass->setFloat("_Glossiness", 0.1f);
  // Centred on the oval, whose middle is x 35, z 45, and slightly below zero so that the road's
  // top face at 0.02 stays clear of it.
  put("Grass", mb::plane({600, 600}, 4), grass, {35, -0.02f, 45});

  auto asphalt = makeMaterial("Asphalt");
  asphalt->setMainTexture(paint(tex, 64, 64, "Asphalt", [](float u, float v) {
    float n = 0.8f + 0.4f * hash(std::floor(u * 64), std::floor(v * 64));
    return Color{0.25f * n, 0.25f * n, 0.27f * n, 1};
  }));
  asphalt->setTextureScale({1, 6});
  asphalt->setFloat("_Glossiness", 0.35f);
  auto kerb = makeMaterial("Kerb");
  kerb->setMainTexture(paint(tex, 8, 64, "Kerb", [](float, float v) {
    // Eight bands of eight rows each, even ones white and odd ones red. Row 8 has v * 8 = 1.06, so
    // it starts the first red band.
    return (static_cast<int>(v * 8) % 2) ? Color{0.85f, 0.1f, 0.08f, 1}
                                         : Color{0.95f, 0.95f, 0.95f, 1};
  }));
  auto barrier = makeMaterial("Barrier", {0.9f, 0.9f, 0.92f, 1});
  barrier->setFloat("_Glossiness", 0.5f);
  auto tyreWall = makeMaterial("TyreWall", {0.05f, 0.05f, 0.06f, 1});

  // The car drives on this collider: the grass, road and kerbs are only drawn.
  scene.create("Ground").addComponent<physics::PlaneCollider>();
  const auto line = ovalLine();
  const size_t n = line.size();
  const float half = 9;
  for (size_t i = 0; i < n; ++i) {
    // The modulo joins the last point to the first and so closes the loop.
    const Vec3 a = line[i], b = line[(i + 1) % n];
    const Vec3 dir = (b - a).normalized();
    // Each piece reaches 0.3 past both its ends, so neighbours overlap where the line turns. A
    // step of 4 gives a box 4.6 long.
    const float len = distance(a, b) + 0.6f;
    const Quat rot = Quat::lookRotation(dir);
    const Vec3 mid = (a + b) * 0.5f;
    // Points to the inside of the oval: +x on the first straight and -x on the way back. So s = 1
    // builds the inner edge and s = -1 the outer one.
    const Vec3 side = cross(Vec3::up(), dir);
    put("Road", mb::box({2 * half, 0.04f, len}), asphalt, mid + Vec3{0, 0.0f, 0}, rot);
    for (float s : {-1.0f, 1.0f}) {
      // The centre at 9.45 and the width of 0.9 make the kerb start exactly at the road's edge, 9
      // from the centre line.
      put("Kerb", mb::box({0.9f, 0.06f, len}), kerb, mid + side * (s * (half + 0.45f)), rot);
      SceneObject& wall =
          put("Barrier", mb::box({0.5f, 0.9f, len}), (i % 6 == 0) ? tyreWall : barrier,
              mid + side * (s * (half + 4.5f)) + Vec3{0, 0.45f, 0}, rot);
      // Colliders go on even pieces only, 55 of 110 on each side. Multiples of six are even, so
      // the tyre wall pieces all have one.
      if (i % 2 == 0) wall.addComponent<physics::BoxCollider>(Vec3{0.5f, 0.9f, len});
    }
  }

  // The car: the garage's model on a drivable body, drifted round by the AI.
  vehicle::CarSpec spec;
  auto& car = vehicle::buildCar(scene, "PlayerCar", {0, 0.3f, 6});
  auto glass = makeMaterial("Glass", {0.2f, 0.22f, 0.25f, 0.5f});
  glass->setColor("_ReflectColor", {0.8f, 0.9f, 1.0f, 1});
  glass->setShader("transparent");
  auto brake = makeMaterial("Brake", {0.8f, 0.1f, 0.1f, 1});
  scenes::models::ModelKit kit(scene, scenes::models::makeModelMaterials(glass, brake));
  auto body = makeMaterial("CarPaint", {0.85f, 0.12f, 0.1f, 1});
  body->setFloat("_LightThreshold", 0.8f);
  body->setFloat("_Metallic", 0.4f);
  scenes::models::buildCarModel(kit, &car.object(), 0, {}, body, "Body");
  // These must match the names of the wheel objects under the car, as find looks them up. Left and
  // right have to alternate, because the loop picks the side by i % 2.
  const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    auto set =
        scenes::models::buildWheelSet(kit, &car.object(), std::string("Set") + wheelNames[i], {});
    // Each pass builds a left and right pair but keeps one wheel: the left for even i, the right
    // for odd. The other is hidden at the end of the pass.
    SceneObject* w = (i % 2) ? set.right : set.left;
    SceneObject* place = car.object().find(wheelNames[i]);
    if (place) {
      // The parent is set first, so that the zero position means the centre of the wheel's place
      // and not of its set.
      w->setParent(place);
      w->transform().setLocalPosition({});
      if (auto* wc = place->getComponent<vehicle::WheelCollider>()) wc->wheelModel = w;
    }
    (i % 2 ? set.left : set.right)->setActive(false);
  }
  SmokeEmitter& style = car.object().addComponent<SmokeEmitter>();
  style.emitting = false;
  style.color = {0.95f, 0.95f, 0.97f, 0.22f};

  auto& manager = vehicle::VehicleSceneManager::of(scene);
  // The same points the road was laid on, so the manager's line matches what is drawn.
  manager.trackCentreLine = line;
  manager.registerPlayerVehicle(&car);

  SceneObject& camObject = scene.create("ChaseCamera");
  Camera& cam = camObject.addComponent<Camera>();
  cam.fieldOfView = 58;
  cam.farClip = 600;
  camObject.addComponent<ChaseView>().target = &car.object();

  // The mini-map: a camera straight above the track into a texture shown in a corner.
  TextureHandle map = tex.createRenderTarget(256, 256, "MiniMap");
  SceneObject& mapCamObject = scene.create("MapCamera");
  // Above the middle of the centre line, which spans x 0 to 70 and z -35 to 125. The view is
  // orthographic, so the height does not change the scale.
  mapCamObject.transform().setPosition({35, 150, 45});
  mapCamObject.transform().setRotation(Quat::euler(90, 0, 0));
  Camera& mapCam = mapCamObject.addComponent<Camera>();
  mapCam.orthographic = true;
  mapCam.orthographicSize = 85;
  // The frame's RawImage gets this same handle, which is how the camera's picture reaches the HUD.
  mapCam.targetTexture = map;
  mapCam.clear = CameraClear::SolidColor;
  mapCam.clearColor = {0.1f, 0.14f, 0.1f, 1};

  SceneObject& canvas = scene.create("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<UiRect>().stretch();
  SceneObject& mapFrame = scene.create("MapFrame", &canvas);
  // Anchors count from the top left with y downwards, so {1, 1} is the bottom right corner and
  // negative offsets move inwards.
  mapFrame.addComponent<UiRect>().place({1, 1}, {-170, -170}, {300, 300});
  mapFrame.addComponent<RectPanel>().color = {0, 0, 0, 0.55f};
  SceneObject& mapImage = scene.create("MapImage", &mapFrame);
  mapImage.addComponent<UiRect>().stretch(10);
  mapImage.addComponent<RawImage>().texture = map;
  SceneObject& score = scene.create("Score", &canvas);
  score.addComponent<UiRect>().place({0.5f, 0}, {0, 80}, {700, 110});
  score.addComponent<RectPanel>().color = {0.05f, 0.06f, 0.08f, 0.65f};
  SceneObject& scoreText = scene.create("ScoreText", &score);
  scoreText.addComponent<UiRect>().stretch();
  // A fixed sample, like the time below: nothing here updates either text.
  Text& st = scoreText.addComponent<Text>("DRIFT  12 480");
  st.fontSize = 60;
  st.bold = true;
  st.color = {1.0f, 0.62f, 0.15f, 1};
  SceneObject& timer = scene.create("Timer", &canvas);
  timer.addComponent<UiRect>().place({0, 0}, {190, 70}, {320, 80});
  Text& tt = timer.addComponent<Text>("01:24.6");
  tt.fontSize = 52;
  SceneObject& pause = scene.create("Pause", &canvas);
  pause.addComponent<UiRect>().place({1, 0}, {-90, 70}, {110, 110});
  pause.addComponent<Image>().color = {0.12f, 0.13f, 0.16f, 0.9f};
  pause.addComponent<Button>();
  SceneObject& pauseLabel = scene.create("Label", &pause);
  pauseLabel.addComponent<UiRect>().stretch();
  pauseLabel.addComponent<Text>("II").bold = true;
  // The button has no binding here; registering it lets other code find it by this name.
  scene.registry().addObject("preview.pause", pause);
}

// Hands the preview's car to the AI, which drifts it round the oval.
inline void startRacePreview(engine::Scene& scene) {
  vehicle::setAutopilot(scene, true);
}

}  // namespace cs::frontend::preview
