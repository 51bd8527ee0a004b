#pragma once
// What the player is doing with keys, mouse, touch screen and the named axes. The frontend (or
// the automation script) writes it before and during step 1 of a frame; the game's rules read it.
// Edges (down this frame, up this frame) last for exactly one frame.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace cs::engine {

// The engine's own key codes, independent of any window library.
enum class Key {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Up,
  Down,
  Left,
  Right,
  Count
};

// Short readable name ("W", "Space", "Escape"); "None" for out of range.
std::string_view keyName(Key key);
// The key with that name (case-insensitive), or Key::None.
Key keyFromName(std::string_view name);

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels of the window, origin bottom-left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Axis names the game reads.
inline constexpr const char* kAxisHorizontal = "Horizontal";
inline constexpr const char* kAxisVertical = "Vertical";
inline constexpr const char* kAxisHandbrake = "Handbrake";
inline constexpr const char* kAxisBrake = "Brake";
inline constexpr const char* kAxisMouseX = "Mouse X";
inline constexpr const char* kAxisMouseY = "Mouse Y";

class Input {
 public:
  // Keys.
  bool getKey(Key key) const;      // held
  bool getKeyDown(Key key) const;  // went down this frame
  bool getKeyUp(Key key) const;    // went up this frame
  bool anyKey() const;
  void setKey(Key key, bool down);

  // Named axes; an unknown axis reads 0.
  float getAxis(std::string_view name) const;
  void setAxis(std::string_view name, float value);
  void clearAxes() { axes_.clear(); }
  // A script's `drive` holds the driving axes until the next `drive` or `autopilot`: the
  // window's pump leaves them alone meanwhile (keys still reach the game).
  void holdDriveAxes(bool on) { driveAxesHeld_ = on; }
  bool driveAxesHeld() const { return driveAxesHeld_; }

  // Mouse, in window pixels with the origin at the bottom left.
  Vec2 mousePosition() const { return mousePosition_; }
  void setMousePosition(Vec2 p) { mousePosition_ = p; }
  bool getMouseButton(MouseButton b) const;
  bool getMouseButtonDown(MouseButton b) const;
  bool getMouseButtonUp(MouseButton b) const;
  void setMouseButton(MouseButton b, bool down);
  float mouseScroll() const { return scroll_; }
  void addMouseScroll(float amount) { scroll_ += amount; }

  // Touches: a finger goes Began, then Moved or Stationary, then Ended (or Canceled).
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  void touchBegan(int fingerId, Vec2 position);
  void touchMoved(int fingerId, Vec2 position);
  void touchEnded(int fingerId, bool canceled = false);

  // The window's size in pixels, for turning pointer positions into canvas places; the
  // reference canvas size when no window has said otherwise.
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // Text typed this frame (for focused input fields).
  const std::string& typedText() const { return typed_; }
  void addTypedText(std::string_view text) { typed_ += text; }

  // The engine calls this at the end of each frame: edges, scroll and typed text are cleared,
  // ended touches drop out and the others become Stationary until they move again.
  void endFrame();
  // Everything released (window lost focus, scene test reset).
  void reset();

 private:
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::map<std::string, float, std::less<>> axes_;
  Vec2 mousePosition_;
  std::array<bool, 3> mouseHeld_{};
  std::array<bool, 3> mouseDown_{};
  std::array<bool, 3> mouseUp_{};
  float scroll_ = 0;
  std::vector<Touch> touches_;
  Vec2 screenSize_{1920, 1080};
  std::string typed_;
  bool driveAxesHeld_ = false;
};

}  // namespace cs::engine
