/*
 * Turns a finger or mouse drag on a stick into control values. DroneStickDrag::onFrame claims a
 * pointer that goes down on the base, follows it and moves the handle; after a move it calls Drag
 * on the DroneCanvasC of the same object, which measures the handle against its rest point.
 * Letting go puts the handle back first and then zeroes the values through endDrag. Both
 * components take the rest point on their first frame, so the handle has to be at rest then.
 */
#include "race/drone/drone_canvas.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "race/drone/drone_control.h"

namespace cs {

// With offset 100, 12 becomes 112 and -3 becomes -103. For an offset of 0 or more a raised v stays
// positive, so the second test cannot undo the first.
float droneStickValue(float delta, int offset) {
  float v = delta;
  if (v > 0) v += static_cast<float>(offset);
  if (v < 0) v -= static_cast<float>(offset);
  return v;
}

Vec2 DroneCanvasC::handlePosition() const {
  const auto* r = object().getComponent<engine::UiRect>();
  if (!r) return {};
  return {r->position.x, -r->position.y};
}

void DroneCanvasC::copyStrengths() {
  if (!Drone) return;
  if (const auto* d = Drone->getComponent<DroneControlC>()) {
    ForwardBackward = d->ForwardBackward;
    Tilt = d->Tilt;
    FlyLeftRight = d->FlyLeftRight;
    UpDown = d->UpDown;
  }
}

void DroneCanvasC::onFirstFrame() {
  Vec2 p = handlePosition();
  LstartButton = RButton = LButton = RstartButton = p;
}

void DroneCanvasC::onFrame() {
  LButton = RButton = handlePosition();
  copyStrengths();
}

void DroneCanvasC::Drag() {
  // The drag may come before this frame's refresh; read where the handle is now.
  LButton = RButton = handlePosition();
  if (RL) {
    Rx = droneStickValue(RButton.x - RstartButton.x, FlyLeftRight + 50);
    Ry = droneStickValue(RButton.y - RstartButton.y, UpDown + 50);
  } else {
    Lx = droneStickValue(LButton.x - LstartButton.x, Tilt + 40);
    Ly = droneStickValue(LButton.y - LstartButton.y, ForwardBackward + 40);
  }
}

void DroneCanvasC::endDrag() {
  if (RL) {
    RButton = RstartButton;
    Rx = Ry = 0;
  } else {
    LButton = LstartButton;
    Lx = Ly = 0;
  }
}

namespace {

// The same placement rule as the frontend's layout, against a canvas of `size`.
engine::Rect placed(const engine::UiRect& r, Vec2 canvas) {
  engine::Rect parent{0, 0, canvas.x, canvas.y};
  for (engine::SceneObject* p = r.object().parent(); p; p = p->parent()) {
    if (auto* pr = p->getComponent<engine::UiRect>()) {
      // The recursion has already placed the ancestors above this one, so the walk stops at the
      // nearest UiRect; objects without one are passed over.
      parent = placed(*pr, canvas);
      break;
    }
  }
  return r.placeIn(parent);
}

}  // namespace

engine::UiRect* DroneStickDrag::handle() const {
  return object().getComponent<engine::UiRect>();
}

void DroneStickDrag::onFirstFrame() {
  if (engine::UiRect* h = handle()) rest_ = h->position;
}

void DroneStickDrag::dragTo(Vec2 offset) {
  engine::UiRect* h = handle();
  if (!h) return;
  const float len = offset.length();
  // Shortens the offset but keeps its direction: with radius 110, {220, 0} becomes {110, 0}.
  if (len > radius && len > 0) offset = offset * (radius / len);
  h->position = rest_ + offset;
  if (auto* c = object().getComponent<DroneCanvasC>()) c->Drag();
}

void DroneStickDrag::release() {
  pointer_ = kNone;
  if (engine::UiRect* h = handle()) h->position = rest_;
  if (auto* c = object().getComponent<DroneCanvasC>()) c->endDrag();
}

void DroneStickDrag::onFrame() {
  const engine::Input& input = scene().engine().input();
  const Vec2 screen = input.screenSize();
  // One scale for both axes, from the tighter one; the floor keeps the divisions below finite on a
  // zero-sized screen.
  const float scale =
      std::max(std::min(screen.x / engine::kCanvasWidth, screen.y / engine::kCanvasHeight), 1e-6f);
  const Vec2 canvas{screen.x / scale, screen.y / scale};
  auto toCanvas = [&](Vec2 px) { return Vec2{px.x / scale, (screen.y - px.y) / scale}; };

  if (pointer_ == kNone) {
    // A new finger or a mouse press on the base takes the stick.
    engine::SceneObject* base = object().parent();
    const auto* baseRect = base ? base->getComponent<engine::UiRect>() : nullptr;
    if (!baseRect) return;
    const engine::Rect area = placed(*baseRect, canvas);
    for (const engine::Touch& t : input.touches()) {
      if (t.phase == engine::TouchPhase::Began && area.contains(toCanvas(t.position))) {
        pointer_ = t.fingerId;
        grab_ = toCanvas(t.position);
        return;
      }
    }
    // The mouse is considered only when no touches are reported, so a finger's press is not
    // claimed as a mouse drag.
    if (input.touches().empty() && input.getMouseButtonDown(engine::MouseButton::Left) &&
        area.contains(toCanvas(input.mousePosition()))) {
      pointer_ = kMouse;
      grab_ = toCanvas(input.mousePosition());
    }
    return;
  }

  if (pointer_ == kMouse) {
    if (!input.getMouseButton(engine::MouseButton::Left)) {
      release();
      return;
    }
    // The handle moves by the pointer's travel since the press, so grabbing the base off centre
    // does not make it jump.
    dragTo(toCanvas(input.mousePosition()) - grab_);
    return;
  }
  for (const engine::Touch& t : input.touches()) {
    if (t.fingerId != pointer_) continue;
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
      release();
    } else {
      dragTo(toCanvas(t.position) - grab_);
    }
    return;
  }
  release();  // the finger is gone
}

}  // namespace cs
