/*
 * Drains SDL's event queue once per pump() and turns it into calls on engine::Input. Each event
 * goes through handle(), which updates keys, pointer, touches and text at once but only adds up
 * mouse motion. After the queue is empty, pump() writes the summed motion and the state of the
 * first open gamepad as axes. Positions leave here in drawable pixels with y growing upwards,
 * while SDL's grow downwards. Close and minimise requests are kept as flags for the owner to read
 * between pumps.
 */
#include "frontend/input_pump.h"

#include <algorithm>
#include <cmath>

#include "frontend/gl_window.h"
#include "platform/engine/input.h"

namespace cs::frontend {

using engine::Key;

engine::Key keyFromScancode(SDL_Scancode code) {
  // The range arithmetic relies on both enums listing the letters without gaps: SDL_SCANCODE_D is
  // 3 past A, so it gives the key 3 past Key::A. Reordering Key would silently remap keys here.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL places 0 after 9, so the run covers 1 to 9 and the switch below handles 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    default:
      return Key::None;
  }
}

namespace {

// Gamepad buttons that stand for keys: pause, change camera, look back.
Key keyFromPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::C;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::B;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::E;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::Q;
    default:
      return Key::None;
  }
}

// Maps a raw stick value to -1..1 with a dead zone. Subtracting the dead zone and dividing by the
// rest makes the output start from 0 at its edge instead of jumping: 16384 is about 0.5, which
// gives (0.5 - 0.15) / 0.85, or about 0.41. The clamp catches -32768, which divides to slightly
// below -1.
float stick(Sint16 v) {
  const float f = static_cast<float>(v) / 32767.0f;
  const float dead = 0.15f;
  if (std::fabs(f) < dead) return 0;
  return std::clamp((f - std::copysign(dead, f)) / (1 - dead), -1.0f, 1.0f);
}

}  // namespace

InputPump::InputPump(GlWindow& window) : window_(window) {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Touches arrive once, as touches: no copies as mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_StartTextInput();
}

InputPump::~InputPump() {
  // The controllers are closed while their subsystem is still running.
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vec2 InputPump::toPixels(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_.sdl(), &ww, &wh);
  // A high-density display has more drawable pixels than window units. With an 800x600 window over
  // 1600x1200 pixels, the point (100, 50) becomes (200, 1100). The max keeps a zero-sized window
  // from dividing by zero.
  const float sx = static_cast<float>(window_.width()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(window_.height()) / static_cast<float>(std::max(wh, 1));
  return {x * sx, static_cast<float>(window_.height()) - y * sy};
}

void InputPump::handle(const SDL_Event& e, engine::Input& in) {
  switch (e.type) {
    case SDL_QUIT:
      close_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_ = true;
      // A key released while another window has the focus may not be reported here, so the state
      // is reset at once rather than left waiting for a key-up.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.reset();
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimized_ = false;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Dropping repeats makes a held key count as one press, and also keeps a held F11 from
      // flipping the screen mode over and over.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      // F11 and Alt+Enter switch between a window and the full screen.
      if (down &&
          (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
           (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        // The press ends here and does not reach the game. The matching key-up still goes through
        // setKey as a release.
        window_.toggleFullscreen();
        break;
      }
      const Key k = keyFromScancode(e.key.keysym.scancode);
      if (k != Key::None) in.setKey(k, down);
      break;
    }
    case SDL_TEXTINPUT:
      in.addTypedText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.setMousePosition(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      // Several motion events can arrive in one pump, so they are summed. The y part is subtracted
      // because SDL counts downwards.
      mouseDx_ += static_cast<float>(e.motion.xrel);
      mouseDy_ -= static_cast<float>(e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      in.setMousePosition(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) in.setMouseButton(engine::MouseButton::Left, down);
      if (e.button.button == SDL_BUTTON_RIGHT) in.setMouseButton(engine::MouseButton::Right, down);
      if (e.button.button == SDL_BUTTON_MIDDLE)
        in.setMouseButton(engine::MouseButton::Middle, down);
      break;
    }
    case SDL_MOUSEWHEEL:
      in.addMouseScroll(e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as 0..1 fractions of the window, so they scale by the drawable
      // size without toPixels. At a height of 800, a y of 0.25 from the top becomes 600 from the
      // bottom.
      const Vec2 p{e.tfinger.x * static_cast<float>(window_.width()),
                   (1 - e.tfinger.y) * static_cast<float>(window_.height())};
      const int id = static_cast<int>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) in.touchBegan(id, p);
      if (e.type == SDL_FINGERMOTION) in.touchMoved(id, p);
      if (e.type == SDL_FINGERUP) in.touchEnded(id);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, "which" is a device index; for a removed one it is an instance id, so
      // the removal below compares joystick ids instead. A controller that fails to open is not
      // stored.
      if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(pads_, [&](SDL_GameController* p) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which)
          return false;
        SDL_GameControllerClose(p);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = keyFromPadButton(e.cbutton.button);
      if (k != Key::None) in.setKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void InputPump::pump(engine::Input& in) {
  // The motion sums cover a single pump, so a pump without mouse events reports zero.
  mouseDx_ = mouseDy_ = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, in);
  in.setScreenSize({static_cast<float>(window_.width()), static_cast<float>(window_.height())});
  in.setAxis(engine::kAxisMouseX, mouseDx_ * 0.1f);
  in.setAxis(engine::kAxisMouseY, mouseDy_ * 0.1f);
  // The first gamepad drives: left stick steers, triggers are throttle and brake.
  float steer = 0, vertical = 0, handbrake = 0, brake = 0;
  if (!pads_.empty()) {
    SDL_GameController* p = pads_.front();
    steer = stick(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX));
    const float gas = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f;
    brake = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.0f;
    vertical = std::clamp(gas, 0.0f, 1.0f);
    handbrake = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f;
    // The button overrides a partly pressed trigger with full brake.
    if (SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_B)) brake = 1;
  }
  // A script that drives holds the axes; the pad takes them back when it stops.
  if (in.driveAxesHeld()) return;
  // Without a gamepad these values are still zero, so the four axes are cleared rather than left
  // at the last pad's position.
  in.setAxis(engine::kAxisHorizontal, steer);
  in.setAxis(engine::kAxisVertical, vertical);
  in.setAxis(engine::kAxisHandbrake, handbrake);
  in.setAxis(engine::kAxisBrake, std::clamp(brake, 0.0f, 1.0f));
}

}  // namespace cs::frontend
