/*
 * Turns raw key, mouse, axis and touch events into state the game can poll during a frame. Setters
 * change the held state and mark an edge only on a real change; the getters just read. Edges,
 * scroll, typed text and finished touches pile up until endFrame clears them, so it must run after
 * the game has read the frame. reset also drops what is held, for when releases may never arrive.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>

namespace cs::engine {

namespace {
// Indexed by the value of Key, so the entries must stand in the same order as the enum.
constexpr std::string_view kKeyNames[] = {"None",        "A",
                                          "B",           "C",
                                          "D",           "E",
                                          "F",           "G",
                                          "H",           "I",
                                          "J",           "K",
                                          "L",           "M",
                                          "N",           "O",
                                          "P",           "Q",
                                          "R",           "S",
                                          "T",           "U",
                                          "V",           "W",
                                          "X",           "Y",
                                          "Z",           "0",
                                          "1",           "2",
                                          "3",           "4",
                                          "5",           "6",
                                          "7",           "8",
                                          "9",           "F1",
                                          "F2",          "F3",
                                          "F4",          "F5",
                                          "F6",          "F7",
                                          "F8",          "F9",
                                          "F10",         "F11",
                                          "F12",         "Space",
                                          "Return",      "Escape",
                                          "Backspace",   "Tab",
                                          "LeftShift",   "RightShift",
                                          "LeftControl", "RightControl",
                                          "LeftAlt",     "RightAlt",
                                          "Up",          "Down",
                                          "Left",        "Right"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

size_t index(Key k) {
  auto i = static_cast<size_t>(k);
  // Out-of-range values, including negative ones that turn huge in the cast, share slot 0 with
  // None, which setKey never sets.
  return i < static_cast<size_t>(Key::Count) ? i : 0;
}
size_t index(MouseButton b) {
  auto i = static_cast<size_t>(b);
  return i < 3 ? i : 0;
}
bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string_view keyName(Key key) {
  return kKeyNames[index(key)];
}

Key keyFromName(std::string_view name) {
  // Starts past "None", which ends up as Key::None anyway.
  for (size_t i = 1; i < std::size(kKeyNames); ++i) {
    if (equalNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
  }
  return Key::None;
}

bool Input::getKey(Key key) const {
  return key != Key::None && held_[index(key)];
}
bool Input::getKeyDown(Key key) const {
  return key != Key::None && down_[index(key)];
}
bool Input::getKeyUp(Key key) const {
  return key != Key::None && up_[index(key)];
}
bool Input::anyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

void Input::setKey(Key key, bool down) {
  if (key == Key::None || key == Key::Count) return;
  size_t i = index(key);
  // A repeated down event for a held key makes no new edge.
  if (held_[i] == down) return;
  // A press and release within one frame leaves held false but both edges set, so getKeyDown still
  // sees a quick tap.
  held_[i] = down;
  (down ? down_ : up_)[i] = true;
}

float Input::getAxis(std::string_view name) const {
  // The map's std::less<> comparator allows this lookup without building a std::string.
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

bool Input::getMouseButton(MouseButton b) const {
  return mouseHeld_[index(b)];
}
bool Input::getMouseButtonDown(MouseButton b) const {
  return mouseDown_[index(b)];
}
bool Input::getMouseButtonUp(MouseButton b) const {
  return mouseUp_[index(b)];
}
void Input::setMouseButton(MouseButton b, bool down) {
  // Unlike keys, slot 0 is a real button here: an out-of-range value counts as Left.
  size_t i = index(b);
  if (mouseHeld_[i] == down) return;
  mouseHeld_[i] = down;
  (down ? mouseDown_ : mouseUp_)[i] = true;
}

void Input::touchBegan(int fingerId, Vec2 position) {
  // A finger id already in the list starts over in its slot, so touches_ holds at most one entry
  // per finger.
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) {
      t = Touch{fingerId, position, {}, TouchPhase::Began};
      return;
    }
  }
  touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
}

void Input::touchMoved(int fingerId, Vec2 position) {
  for (Touch& t : touches_) {
    if (t.fingerId != fingerId) continue;
    // Several moves in one frame add up: x going from 10 to 14 and then 20 gives a delta of 10.
    t.deltaPosition = t.deltaPosition + (position - t.position);
    t.position = position;
    // A finger that began this frame still reports Began.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    return;
  }
}

void Input::touchEnded(int fingerId, bool canceled) {
  for (Touch& t : touches_) {
    // The touch stays in the list until endFrame, so the game gets a frame in which to see that it
    // ended.
    if (t.fingerId == fingerId) t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

void Input::endFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  scroll_ = 0;
  typed_.clear();
  // Must come before the loop below, which would turn ended touches into Stationary ones that
  // never leave.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

void Input::reset() {
  // Cleared directly rather than through setKey, so no up edges are reported. Mouse position,
  // screen size and the drive hold are left as they are.
  held_.fill(false);
  mouseHeld_.fill(false);
  // A script's drive outlasts a lost focus.
  std::map<std::string, float, std::less<>> kept;
  if (driveAxesHeld_) {
    for (const char* a : {kAxisHorizontal, kAxisVertical, kAxisHandbrake, kAxisBrake}) {
      // Reads the old map, which is replaced only afterwards; a drive axis that was never set is
      // kept as 0.
      kept[a] = getAxis(a);
    }
  }
  axes_ = std::move(kept);
  touches_.clear();
  // Clears the edges, scroll and typed text too, so nothing from before the reset is left for the
  // next read.
  endFrame();
}

}  // namespace cs::engine
