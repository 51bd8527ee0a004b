/*
 * Plays the game from a script. The run loop splits each line into words and hands them to one
 * dispatcher, which handles short commands itself and passes the others to a handler. Each command
 * yields an outcome: go on, stop on an error, or end. A failed expectation is only counted and the
 * script goes on, whereas a malformed command, an unknown name or a control the player could not
 * use stops it. Game time advances only through the frames and seconds commands, so the effect of
 * other commands that needs a frame shows after one of those.
 */
#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/game.h"
#include "app/pref_format.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"

namespace cs::app {

namespace {

// Takes the text only if strtod uses all of it and the result is finite: "1.5x", "inf" and an
// empty text fail. `out` is untouched on failure.
bool parseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// from_chars reports overflow and takes no leading plus sign, so "+5" fails, as does "5x".
bool parseLong(const std::string& text, long& out) {
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// Parsing straight into 32 bits refuses 2147483648 instead of wrapping it.
bool parseInt32(const std::string& text, int32_t& out) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// Only the exact lower-case words count. For any other text cmdCall goes on to try a number and
// then an object name.
bool parseBool(const std::string& text, bool& out) {
  if (text == "true") {
    out = true;
  } else if (text == "false") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// The words from `from` on, joined by one blank: the free text of expect and type.
std::string restOf(const std::vector<ScriptWord>& w, size_t from) {
  // Several blanks between plain words become one; text that needs them exact has to be quoted.
  // When `from` is past the last word the result is empty.
  std::string s;
  for (size_t i = from; i < w.size(); ++i) {
    if (i > from) s += ' ';
    s += w[i].text;
  }
  return s;
}

std::string boolText(bool b) {
  return b ? "true" : "false";
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game, std::ostream& out, std::ostream& err)
    : game_(game), out_(out), err_(err), frameTime_(Game::kDefaultFrameTime) {}

bool ScriptRunner::stopRequested() const {
  // With no check set, the empty function tests false and nothing is called.
  return stopCheck_ && stopCheck_();
}

engine::Scene* ScriptRunner::scene() const {
  return game_.engine().scene();
}

// Returns the Error outcome so a handler can print and leave in one statement. It does not touch
// the failure count, which is for expectations alone.
ScriptRunner::Outcome ScriptRunner::error(const std::string& message) {
  err_ << "line " << line_ << ": " << message << '\n';
  return Outcome::Error;
}

int ScriptRunner::runText(std::string_view script) {
  std::istringstream in{std::string(script)};
  return run(in);
}

int ScriptRunner::run(std::istream& script) {
  bool scriptError = false;
  std::string text;
  std::vector<ScriptWord> words;
  // The stop tests come before getline, so no further line is read once the engine has stopped or
  // a signal has arrived.
  while (game_.engine().running() && !stopRequested() && std::getline(script, text)) {
    // Blank and comment lines count too, so the number in a message matches the script's own line.
    ++line_;
    std::string why;
    if (!splitScriptLine(text, words, &why)) {
      error(why);
      scriptError = true;
      break;
    }
    if (words.empty()) continue;
    Outcome o = execute(words);
    if (o == Outcome::Error) {
      scriptError = true;
      break;
    }
    if (o == Outcome::End) break;
  }
  out_.flush();
  // Whatever ended the run, the game leaves the way it does when the player quits.
  game_.engine().requestQuit();
  // A script error outranks failed expectations: a run with both returns 2.
  if (scriptError) return 2;
  if (failures_ > 0) {
    err_ << failures_ << (failures_ == 1 ? " expectation" : " expectations") << " failed\n";
    return 1;
  }
  return 0;
}

void ScriptRunner::runFrames(long count) {
  engine::Engine& e = game_.engine();
  // The conditions are tested before each frame, so a quit or a signal cuts a long count short.
  for (long i = 0; i < count && e.running() && !stopRequested(); ++i) e.runFrame(frameTime_);
}

void ScriptRunner::runSeconds(double seconds) {
  engine::Engine& e = game_.engine();
  double start = e.time().unscaledTime;
  // Frames of the set length until the time has passed; float steps make an exact end fragile.
  while (e.running() && !stopRequested() && e.time().unscaledTime - start + 1e-6 < seconds) {
    e.runFrame(frameTime_);
  }
}

engine::SceneObject* ScriptRunner::object(const std::string& name) {
  engine::Scene* s = scene();
  // Having no scene ends the same way as an unknown name. Callers return Outcome::Error
  // themselves, without a second message.
  engine::SceneObject* obj = s ? s->registry().object(name) : nullptr;
  if (!obj) error("unknown name " + name);
  return obj;
}

std::string ScriptRunner::textOf(engine::SceneObject& obj, bool* found) const {
  *found = true;
  // The object's own text comes first, then an input field's content, then a text among its
  // children, so naming a button can give its label. `found` tells an empty text from no text at
  // all.
  if (auto* t = obj.getComponent<engine::Text>()) return t->text;
  if (auto* f = obj.getComponent<engine::InputField>()) return f->text();
  if (auto* t = obj.getComponentInChildren<engine::Text>(true)) return t->text;
  *found = false;
  return {};
}

ScriptRunner::Outcome ScriptRunner::execute(const std::vector<ScriptWord>& w) {
  // `w` must not be empty; the run loop skips lines without words.
  const std::string& cmd = w[0].text;
  // Counts the words after the command: `frames 10` has one, so args(1, 1) holds.
  auto args = [&](size_t lo, size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
  auto usage = [&](const char* form) { return error(std::string("usage: ") + form); };
  engine::Engine& e = game_.engine();

  if (cmd == "frames") {
    long n = 0;
    if (!args(1, 1) || !parseLong(w[1].text, n) || n < 0) return usage("frames N");
    runFrames(n);
  } else if (cmd == "seconds") {
    double s = 0;
    if (!args(1, 1) || !parseDouble(w[1].text, s) || s < 0) return usage("seconds S");
    runSeconds(s);
  } else if (cmd == "dt") {
    double s = 0;
    // Zero is refused because runSeconds waits for time to pass, and frames of no length would not
    // bring it closer. The new length holds for later frames and seconds commands until the next
    // dt.
    if (!args(1, 1) || !parseDouble(w[1].text, s) || s <= 0 || s > 10) {
      return usage("dt S (0 < S <= 10)");
    }
    frameTime_ = static_cast<float>(s);
  } else if (cmd == "press") {
    return cmdPress(w);
  } else if (cmd == "slide") {
    return cmdSlide(w);
  } else if (cmd == "type") {
    return cmdType(w);
  } else if (cmd == "call") {
    return cmdCall(w);
  } else if (cmd == "text") {
    return cmdText(w, false);
  } else if (cmd == "expect") {
    return cmdText(w, true);
  } else if (cmd == "visible") {
    return cmdVisible(w, false);
  } else if (cmd == "expect-visible") {
    return cmdVisible(w, true);
  } else if (cmd == "field") {
    return cmdField(w);
  } else if (cmd == "scene") {
    if (!args(0, 0)) return usage("scene");
    // -1 stands for no scene.
    out_ << "scene=" << (scene() ? scene()->number() : -1) << '\n';
  } else if (cmd == "set-pref") {
    return cmdSetPref(w);
  } else if (cmd == "del-pref") {
    if (!args(1, 1)) return usage("del-pref KEY");
    game_.store().deleteKey(w[1].text);
  } else if (cmd == "pref") {
    return cmdPref(w);
  } else if (cmd == "dump-prefs") {
    return cmdDumpPrefs(w);
  } else if (cmd == "drive") {
    return cmdDrive(w);
  } else if (cmd == "autopilot") {
    return cmdAutopilot(w);
  } else if (cmd == "pause") {
    if (!args(0, 0)) return usage("pause");
    e.setPaused(true);
  } else if (cmd == "resume") {
    if (!args(0, 0)) return usage("resume");
    e.setPaused(false);
  } else if (cmd == "names") {
    // The numbers 0, 1 and 2 pick the usage text and the registry list in cmdList, so the two must
    // agree.
    return cmdList(w, 0);
  } else if (cmd == "ops") {
    return cmdList(w, 1);
  } else if (cmd == "fields") {
    return cmdList(w, 2);
  } else if (cmd == "screenshot") {
    return cmdScreenshot(w);
  } else if (cmd == "quit") {
    if (!args(0, 0)) return usage("quit");
    return Outcome::End;
  } else {
    return error("unknown command " + cmd);
  }
  // Reached by the commands handled inline; the others have already returned their handler's
  // outcome.
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdPress(const std::vector<ScriptWord>& w) {
  if (w.size() != 2) return error("usage: press NAME");
  engine::SceneObject* obj = object(w[1].text);
  if (!obj) return Outcome::Error;
  engine::Widget* target = nullptr;
  // An object can hold several components, so the search passes over those that are not pressable
  // widgets and takes the first that is.
  for (const auto& c : obj->components()) {
    auto* widget = dynamic_cast<engine::Widget*>(c.get());
    if (widget && widget->pressable()) {
      target = widget;
      break;
    }
  }
  if (!target) return error(w[1].text + " is not something a player can press");
  // The player can only click what is on screen and enabled.
  if (!target->visible()) return error("cannot press " + w[1].text + ": it is hidden");
  if (!target->interactable) return error("cannot press " + w[1].text + ": it is not interactable");
  target->pressAsPlayer();
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdSlide(const std::vector<ScriptWord>& w) {
  double v = 0;
  // The number is checked before the name is looked up, so a bad value gives the usage line even
  // when the name is unknown too.
  if (w.size() != 3 || !parseDouble(w[2].text, v)) return error("usage: slide NAME VALUE");
  engine::SceneObject* obj = object(w[1].text);
  if (!obj) return Outcome::Error;
  auto* slider = obj->getComponent<engine::Slider>();
  if (!slider) return error(w[1].text + " is not a slider");
  if (!slider->visible()) return error("cannot slide " + w[1].text + ": it is hidden");
  if (!slider->interactable) return error("cannot slide " + w[1].text + ": it is not interactable");
  slider->setValueAsPlayer(static_cast<float>(v));
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdType(const std::vector<ScriptWord>& w) {
  if (w.size() < 2) return error("usage: type NAME TEXT");
  engine::SceneObject* obj = object(w[1].text);
  if (!obj) return Outcome::Error;
  auto* field = obj->getComponent<engine::InputField>();
  if (!field) return error(w[1].text + " is not an input field");
  if (!field->visible()) return error("cannot type into " + w[1].text + ": it is hidden");
  if (!field->interactable) {
    return error("cannot type into " + w[1].text + ": it is not interactable");
  }
  // `type NAME` with nothing after it passes an empty text, which is why two words are enough
  // above.
  field->setTextAsPlayer(restOf(w, 2));
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdCall(const std::vector<ScriptWord>& w) {
  if (w.size() < 2) return error("usage: call Component.Operation [ARG ...]");
  engine::Scene* s = scene();
  const engine::Operation* op = s ? s->registry().operation(w[1].text) : nullptr;
  if (!op) return error("unknown operation " + w[1].text);
  std::vector<engine::Arg> values;
  for (size_t i = 2; i < w.size(); ++i) {
    const ScriptWord& a = w[i];
    double d = 0;
    bool b = false;
    // The order of these tests decides an argument's type. Quoted words are text whatever they
    // contain, so "5" is text while 5 is a number; an object whose name reads as a number or as
    // true or false cannot be passed by name. `s` is not null here, because `op` was found through
    // it.
    if (a.quoted) {
      values.emplace_back(a.text);
    } else if (parseBool(a.text, b)) {
      values.emplace_back(b);
    } else if (parseDouble(a.text, d)) {
      values.emplace_back(d);
    } else if (engine::SceneObject* obj = s->registry().object(a.text)) {
      values.emplace_back(obj);
    } else {
      return error("unknown name " + a.text + " (quote a text argument)");
    }
  }
  // Copy: the operation may load a scene or re-register itself.
  engine::Operation call = *op;
  // Runs only after each argument has been resolved, so an unknown name leaves the operation
  // uncalled.
  call(engine::Args(std::move(values)));
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdText(const std::vector<ScriptWord>& w, bool expect) {
  // expect takes any number of words after the name, while text takes the name alone.
  if (expect ? w.size() < 3 : w.size() != 2) {
    return error(expect ? "usage: expect NAME TEXT" : "usage: text NAME");
  }
  engine::SceneObject* obj = object(w[1].text);
  if (!obj) return Outcome::Error;
  bool found = false;
  std::string actual = textOf(*obj, &found);
  if (!found) return error(w[1].text + " shows no text");
  // Printed for expect as well, before the comparison, so the output holds the actual value
  // whether or not it matched.
  out_ << w[1].text << '=' << actual << '\n';
  if (expect) {
    // Plain words are joined by one blank, so a text with double blanks or a line break matches
    // only if the script quotes it, using \n for the break.
    std::string wanted = restOf(w, 2);
    if (actual != wanted) {
      // Only counted: the outcome stays Next, and the run returns 1 at its end.
      ++failures_;
      err_ << "line " << line_ << ": expected " << w[1].text << '=' << wanted << ", got " << actual
           << '\n';
    }
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdVisible(const std::vector<ScriptWord>& w, bool expect) {
  bool wanted = false;
  // parseBool fills `wanted` as part of the check, so a word other than true or false gives the
  // usage line.
  if (expect ? (w.size() != 3 || !parseBool(w[2].text, wanted)) : w.size() != 2) {
    return error(expect ? "usage: expect-visible NAME true|false" : "usage: visible NAME");
  }
  engine::SceneObject* obj = object(w[1].text);
  if (!obj) return Outcome::Error;
  // Asks the object, not a widget, so this works for objects without one. It is a different test
  // from the visible() that press, slide and type make.
  bool actual = obj->activeInHierarchy();
  out_ << w[1].text << '=' << boolText(actual) << '\n';
  if (expect && actual != wanted) {
    ++failures_;
    err_ << "line " << line_ << ": expected " << w[1].text << '=' << boolText(wanted) << ", got "
         << boolText(actual) << '\n';
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdField(const std::vector<ScriptWord>& w) {
  if (w.size() != 2) return error("usage: field Component.field");
  engine::Scene* s = scene();
  const engine::FieldGetter* f = s ? s->registry().field(w[1].text) : nullptr;
  // An unknown field stops the script, unlike an absent preference, which cmdPref prints as a
  // value.
  if (!f) return error("unknown field " + w[1].text);
  out_ << w[1].text << '=' << (*f)() << '\n';
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdSetPref(const std::vector<ScriptWord>& w) {
  // The value is exactly one word, so a string with blanks has to be quoted.
  if (w.size() != 4) return error("usage: set-pref int|float|string KEY VALUE");
  const std::string& type = w[1].text;
  const std::string& key = w[2].text;
  const std::string& value = w[3].text;
  store::PreferenceStore& st = game_.store();
  if (type == "int") {
    int32_t v = 0;
    if (!parseInt32(value, v)) return error("not a 32-bit integer: " + value);
    st.setInt(key, v);
  } else if (type == "float") {
    double v = 0;
    if (!parseDouble(value, v)) return error("not a number: " + value);
    // Parsed as a double and then narrowed, so the store gets the nearest float: 0.1 reads back
    // through pref as 0.100000001.
    st.setFloat(key, static_cast<float>(v));
  } else if (type == "string") {
    st.setString(key, value);
  } else {
    return error("usage: set-pref int|float|string KEY VALUE");
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdPref(const std::vector<ScriptWord>& w) {
  if (w.size() != 2) return error("usage: pref KEY");
  // Searches the entries instead of asking for a value by type, because the entry carries the type
  // that formatting needs.
  for (const store::Entry& e : game_.store().entries()) {
    if (e.key == w[1].text) {
      out_ << e.key << '=' << formatEntryValue(e) << '\n';
      return Outcome::Next;
    }
  }
  // A missing key is a normal answer, so a script can show that a preference was never set or has
  // been deleted.
  out_ << w[1].text << "=<absent>\n";
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdDumpPrefs(const std::vector<ScriptWord>& w) {
  if (w.size() > 2) return error("usage: dump-prefs [FILE]");
  std::string dump = dumpPreferences(game_.store());
  if (w.size() == 1) {
    out_ << dump;
    return Outcome::Next;
  }
  std::ofstream file(w[1].text, std::ios::binary | std::ios::trunc);
  file << dump;
  // Closed before the check, because buffered data may reach the disk only now and a failure then
  // still sets the stream's error state.
  file.close();
  if (!file) return error("cannot write " + w[1].text);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdDrive(const std::vector<ScriptWord>& w) {
  const char* form = "usage: drive THROTTLE STEER HANDBRAKE [BRAKE] (steer -1..1, others 0..1)";
  if (w.size() != 4 && w.size() != 5) return error(form);
  // BRAKE may be left out and then stays 0: `drive 1 -0.5 0` gives 1, -0.5, 0, 0.
  double v[4] = {0, 0, 0, 0};
  for (size_t i = 1; i < w.size(); ++i) {
    if (!parseDouble(w[i].text, v[i - 1])) return error(form);
  }
  auto within = [](double x, double lo, double hi) { return x >= lo && x <= hi; };
  // All four values are checked before an axis is set, so a refused command leaves the input as it
  // was.
  if (!within(v[0], 0, 1) || !within(v[1], -1, 1) || !within(v[2], 0, 1) || !within(v[3], 0, 1)) {
    return error(form);
  }
  engine::Input& in = game_.engine().input();
  in.setAxis(engine::kAxisVertical, static_cast<float>(v[0]));
  in.setAxis(engine::kAxisHorizontal, static_cast<float>(v[1]));
  in.setAxis(engine::kAxisHandbrake, static_cast<float>(v[2]));
  in.setAxis(engine::kAxisBrake, static_cast<float>(v[3]));
  // Stays on until an autopilot command, on or off, releases it.
  in.holdDriveAxes(true);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdAutopilot(const std::vector<ScriptWord>& w) {
  bool on = false;
  if (w.size() != 2 || (w[1].text != "on" && w[1].text != "off")) {
    return error("usage: autopilot on|off");
  }
  on = w[1].text == "on";
  // Done for both on and off, and before the lookup, so axes held by an earlier drive are released
  // even in a scene without an autopilot.
  game_.engine().input().holdDriveAxes(false);
  engine::Scene* s = scene();
  const engine::Operation* op = s ? s->registry().operation(engine::kAutopilotOperation) : nullptr;
  // Not an error: the line is printed and the script goes on.
  if (!op) {
    out_ << "autopilot: there is no autopilot in this scene\n";
    return Outcome::Next;
  }
  // Copied for the same reason as in cmdCall: the operation may change the registry that holds it.
  engine::Operation call = *op;
  call(engine::Args({engine::Arg(on)}));
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdList(const std::vector<ScriptWord>& w, int kind) {
  // Indexed by `kind`, in the same order as the choice of list below.
  static const char* forms[] = {"usage: names [PREFIX]", "usage: ops [PREFIX]",
                                "usage: fields [PREFIX]"};
  if (w.size() > 2) return error(forms[kind]);
  engine::Scene* s = scene();
  // Without a scene there is nothing to list, and the script goes on.
  if (!s) return Outcome::Next;
  std::string prefix = w.size() == 2 ? w[1].text : std::string();
  const engine::Registry& r = s->registry();
  std::vector<std::string> names = kind == 0   ? r.objectNames(prefix)
                                   : kind == 1 ? r.operationNames(prefix)
                                               : r.fieldNames(prefix);
  for (const std::string& n : names) out_ << n << '\n';
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::cmdScreenshot(const std::vector<ScriptWord>& w) {
  if (w.size() != 2) return error("usage: screenshot FILE");
  engine::Application& app = game_.engine().app();
  // Asked first, so a headless run gets this message instead of a failed attempt. Either failure
  // stops the script.
  if (!app.canScreenshot()) return error("screenshot needs a window; this run is headless");
  std::string why;
  if (!app.screenshot(w[1].text, &why)) return error("screenshot failed: " + why);
  return Outcome::Next;
}

}  // namespace cs::app
