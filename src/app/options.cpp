/*
 * Turns the command line into an Options value and holds the help text. parseOptions() works in
 * two passes: a loop reads the words one by one into `out`, then the finished set is checked for
 * options that exclude each other. The first problem ends the parse with one reason, and `out`
 * then keeps whatever was read before it, so callers should use it only after true.
 */
#include "app/options.h"

#include <charconv>

namespace cs::app {

namespace {
// Accepts a whole number from 0 up and leaves `out` alone otherwise. from_chars stops at the first
// character that does not fit, so "12x" is caught by the end check, while a value too big for int
// is caught by the error code.
bool parseCount(const std::string& text, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
  out = v;
  return true;
}
}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
  out = Options{};
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options taking a value accept both "--name value" and "--name=value".
    std::string name = a;
    std::string value;
    bool inlineValue = false;
    if (a.rfind("--", 0) == 0) {
      // The split is at the first '=', so "--data-dir=a=b" gives the value "a=b".
      if (size_t eq = a.find('='); eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inlineValue = true;
      }
    }
    auto takeValue = [&](std::string& dest) {
      if (inlineValue) {
        dest = value;
      } else if (i + 1 < args.size()) {
        // Advancing the loop's own index keeps the value from being read as an option next. The
        // word is taken whatever it looks like: "--script -" works, and "--script --dev" names a
        // file "--dev".
        dest = args[++i];
      } else {
        return fail(name + " needs a value");
      }
      // An empty value is refused because an empty string in Options means the option was not
      // given.
      if (dest.empty()) return fail(name + " needs a value");
      return true;
    };
    // Tests the flag and not the value, so "--dev=" is refused too.
    auto noValue = [&]() { return inlineValue ? fail(name + " takes no value") : true; };

    if (name == "--help" || name == "-h") {
      if (!noValue()) return false;
      out.help = true;
    } else if (name == "--version") {
      if (!noValue()) return false;
      out.version = true;
    } else if (name == "--headless") {
      if (!noValue()) return false;
      out.headless = true;
    } else if (name == "--dev") {
      if (!noValue()) return false;
      out.dev = true;
    } else if (name == "--script") {
      if (!takeValue(out.script)) return false;
    } else if (name == "--data-dir") {
      if (!takeValue(out.dataDir)) return false;
    } else if (name == "--account-server") {
      if (!takeValue(out.accountServer)) return false;
    } else if (name == "--time-server") {
      if (!takeValue(out.timeServer)) return false;
    } else if (name == "--ca-file") {
      if (!takeValue(out.caFile)) return false;
    } else if (name == "--screenshot") {
      if (!takeValue(out.screenshot)) return false;
    } else if (name == "--verify-run") {
      if (!takeValue(out.verifyRun)) return false;
    } else if (name == "--frames") {
      std::string n;
      if (!takeValue(n)) return false;
      if (!parseCount(n, out.frames))
        return fail("--frames needs a whole number of frames, not " + n);
    } else {
      return fail("unknown option " + a);
    }
  }
  // Help and version skip the combination checks below, but an unknown or malformed word anywhere
  // on the line has already failed in the loop.
  if (out.help || out.version) return true;
  if (!out.verifyRun.empty() && (!out.script.empty() || !out.screenshot.empty()))
    return fail("--verify-run goes alone");
  if (!out.screenshot.empty() && out.headless) return fail("--screenshot needs a window");
  // -1 stands for not given, so an explicit "--frames 0" also conflicts with a script.
  if (out.frames >= 0 && !out.script.empty()) return fail("--frames does not go with --script");
  if (!out.screenshot.empty() && !out.script.empty()) {
    return fail("--screenshot does not go with --script (the script's screenshot command does)");
  }
  return true;
}

// The list is written by hand, separate from the names parseOptions() compares, so a new or
// changed option has to be edited in both places.
std::string usageText() {
  return "Usage: countersteer [OPTIONS]\n"
         "\n"
         "Countersteer, a car-tuning and drift game.\n"
         "\n"
         "Options:\n"
         "  --headless            run without a window\n"
         "  --script FILE         read automation commands from FILE (- for standard input);\n"
         "                        with a window every frame is drawn and `screenshot` works\n"
         "  --data-dir DIR        keep the save, log and settings in DIR\n"
         "                        (default $XDG_DATA_HOME/countersteer or\n"
         "                        ~/.local/share/countersteer)\n"
         "  --dev                 enable the developer tools\n"
         "  --account-server URL  the account server (https://host:port); overrides\n"
         "                        settings.json in the data folder\n"
         "  --time-server URL     the time and version server; overrides settings.json\n"
         "  --ca-file FILE        trusted certificates for the servers (a self-signed one)\n"
         "  --verify-run FILE     drive a recorded run again headless; print run=reproduced\n"
         "                        (exit 0) or run=differs (exit 1) with the replayed score\n"
         "  --screenshot FILE     save a PNG of the window after --frames N frames, then quit\n"
         "  --frames N            frames to run before the screenshot (default 1); with\n"
         "                        --headless and no script: run N frames, then quit\n"
         "  --version             print the version\n"
         "  --help                print this help\n"
         "\n"
         "Exit status: 0 success, 1 a failed expectation or a store that cannot be opened,\n"
         "2 a bad command line or script error.\n";
}

}  // namespace cs::app
