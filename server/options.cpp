/*
 * Walks the words from left to right and writes each value straight into the caller's
 * ServerOptions, so options that are not named keep the values they came with. An option that
 * takes a value consumes the following word as well. The first error ends the walk with a message,
 * and fields set before it stay changed. The certificate and key are checked only after the last
 * word, since they may stand anywhere in the list.
 */
#include "options.h"

namespace cs::server {

// The defaults in this text are written by hand, so a changed default, such as port 8443 in
// ServerOptions, has to be changed here too.
const char* const kServerUsage =
    "usage: countersteer-server --cert FILE --key FILE [options]\n"
    "  --cert FILE           certificate (PEM) served for HTTPS (SIGHUP reads it again)\n"
    "  --key FILE            its private key (PEM)\n"
    "  --db FILE|URI         account store: a SQLite file (default countersteer-accounts.db;\n"
    "                        :memory: keeps none) or postgresql://… shared by several instances\n"
    "  --host ADDR           address to listen on (default 127.0.0.1)\n"
    "  --port N              port (default 8443; 0 picks a free one)\n"
    "  --auto-confirm        accounts need no mail confirmation (local play)\n"
    "  --log-confirm-links   log the confirmation link (mail address and token) of a registration\n"
    "  --version-status N    reply of /version.php (default 1: the game is the newest)\n"
    "  --max-connections-per-address N   (default 16)\n"
    "  --max-registrations-per-minute N  per address (default 5)\n"
    "  --max-auth-per-minute N           password-checked requests per address (default 60)\n"
    "  --hash-threads N      password checks at once, 64 MiB each (default 4)\n"
    "  --verifier PROGRAM    the game program that re-drives submitted runs; with it the\n"
    "                        server keeps leaderboards (default: none, leaderboards off)\n"
    "or: countersteer-server --make-cert DIR   writes a self-signed DIR/cert.pem and DIR/key.pem\n"
    "commands on standard input: confirm NAME, ban NAME, unban NAME, help, quit\n";

namespace {

// Accepts the text only when all of it is a number: "80a" parses as 80 but uses 2 of 3 characters
// and is refused. Text without a number, or beyond the range of int, makes stoi throw and ends as
// false. `out` is written only on success.
bool parseInt(const std::string& text, int& out, int min, int max) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size() || v < min || v > max) return false;
    out = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool parseServerOptions(const std::vector<std::string>& args, ServerOptions& o,
                        std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so the loop does not take it for an option next. The following
    // word is used whatever it looks like, even when it starts with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Adds the permitted range to the message: "--port 70000" gives "--port: not a number from 0
    // to 65535".
    auto number = [&](int& out, int min, int max) {
      std::string v;
      if (!value(v)) return false;
      if (!parseInt(v, out, min, max)) {
        error = a + ": not a number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--cert") {
      ok = value(o.server.certFile);
    } else if (a == "--key") {
      ok = value(o.server.keyFile);
    } else if (a == "--db") {
      ok = value(o.db);
    } else if (a == "--host") {
      ok = value(o.server.host);
    } else if (a == "--port") {
      ok = number(o.server.port, 0, 65535);
    } else if (a == "--version-status") {
      ok = number(o.server.versionStatus, -1000000, 1000000);
    } else if (a == "--auto-confirm") {
      o.accounts.autoConfirm = true;
    } else if (a == "--log-confirm-links") {
      o.accounts.logConfirmLinks = true;
    } else if (a == "--max-connections-per-address") {
      ok = number(o.server.maxConnectionsPerAddress, 1, 100000);
    } else if (a == "--max-registrations-per-minute") {
      ok = number(o.accounts.limits.registrationsPerMinute, 0, 100000000);
    } else if (a == "--max-auth-per-minute") {
      ok = number(o.accounts.limits.authPerMinute, 0, 100000000);
    } else if (a == "--verifier") {
      ok = value(o.verifier.program);
    } else if (a == "--hash-threads") {
      // At the 64 MiB per check named in the usage text, the upper bound of 64 threads comes to 4
      // GiB.
      ok = number(o.accounts.hashThreads, 1, 64);
    } else {
      error = "unknown option " + a;
      ok = false;
    }
    if (!ok) return false;
  }
  // An empty value given explicitly counts as missing here.
  if (o.server.certFile.empty() || o.server.keyFile.empty()) {
    error = "--cert and --key are needed";
    return false;
  }
  return true;
}

}  // namespace cs::server
