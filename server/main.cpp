// countersteer-server: the account and time server the game talks to, for local play and tests.

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "account_db.h"
#include "account_service.h"
#include "commands.h"
#include "dev_cert.h"
#include "https_server.h"
#include "leaderboard.h"
#include "options.h"
#include "password_hash.h"
#include "platform/core/log.h"
#include "server_config.h"
#include "sql_backend.h"

namespace {

// Guards stopRequested, which the signal thread or the console thread sets and main waits for. The
// flag is never cleared, so a stop asked for before main begins to wait is not lost.
std::mutex stopMutex;
std::condition_variable stopCv;
bool stopRequested = false;

void requestStop() {
  std::lock_guard lock(stopMutex);
  stopRequested = true;
  stopCv.notify_all();
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before any configuration is read, so a certificate can be made where no valid options
  // exist yet. It matches only when DIR is the sole other argument.
  if (argc == 3 && std::string(argv[1]) == "--make-cert") {
    cs::server::CertFiles files;
    std::string error;
    if (!cs::server::makeSelfSignedCert(argv[2], files, error)) {
      std::cerr << "countersteer-server: " << error << "\n";
      return 1;
    }
    std::cout << "certificate " << files.cert << "\nkey " << files.key << std::endl;
    return 0;
  }
  // /etc/countersteer/server.conf (or --config FILE) first, so the command line overrides it.
  cs::server::ServerArgs args;
  std::string configError;
  // Exit status 2 means a bad configuration file or option; a failure after that point ends with
  // 1.
  if (!args.load(argc, argv, configError)) {
    std::cerr << "countersteer-server: " << configError << "\n";
    return 2;
  }
  cs::server::ServerOptions options;
  std::string optionError;
  if (!cs::server::parseServerOptions(args.optionWords(), options, optionError)) {
    std::cerr << "countersteer-server: " << optionError << "\n"
              << cs::server::kServerUsage << cs::server::kConfigUsage;
    if (!args.file().empty()) std::cerr << "(options read from " << args.file() << " too)\n";
    return 2;
  }
  if (!args.file().empty()) cs::log::info("options from ", args.file());
  // Comes before the account service is built, because libsodium must be initialised before hashes
  // and tokens are made.
  if (!cs::server::initCrypto()) {
    std::cerr << "countersteer-server: libsodium cannot start\n";
    return 1;
  }

  // Signals are taken by one thread with sigwait, so every other thread must block them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // A new thread inherits the mask of its creator, so this has to precede every thread started
  // below. A thread that left SIGTERM unblocked could receive it, and the default action would end
  // the process without server.stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    cs::server::AccountDb db(options.db);
    cs::server::AccountService accounts(db, options.accounts);
    cs::server::HttpsServer server(options.server, accounts);
    cs::server::RunVerifier verifier(options.verifier);
    // Both stay empty when no verifier program is configured, and the server is then given no
    // leaderboard. The leaderboard holds references to the score store, so the store is filled
    // first.
    std::optional<cs::server::ScoreDb> scores;
    std::optional<cs::server::Leaderboard> leaderboard;
    if (verifier.enabled()) {
      scores.emplace(options.db);
      leaderboard.emplace(*scores, db, accounts, verifier);
      // Set before start(), so the leaderboard is in place when the first request arrives.
      server.setLeaderboard(&*leaderboard);
    }
    std::string error;
    if (!server.start(error)) {
      std::cerr << "countersteer-server: " << error << "\n";
      return 1;
    }
    // The port is asked of the server because option 0 lets the system pick one. The flush lets a
    // program reading this output through a pipe see the line at once.
    std::cout << "listening on " << options.server.host << ":" << server.port() << std::endl;
    cs::log::info("account store ", cs::server::redactedTarget(options.db), ", ", db.count(),
                  " accounts", options.accounts.autoConfirm ? ", accounts confirmed at once" : "");

    // SIGHUP: a renewed certificate is picked up without a restart.
    std::thread([stopSignals, &server, &options] {
      for (;;) {
        int sig = 0;
        if (sigwait(&stopSignals, &sig) != 0) continue;
        // SIGHUP goes round the loop again after the reload, whether it worked or not; SIGINT and
        // SIGTERM leave it and stop the server.
        if (sig != SIGHUP) break;
        std::string why;
        if (server.reloadCertificate(why)) {
          cs::log::info("certificate reloaded from ", options.server.certFile);
        } else {
          cs::log::error("certificate not reloaded, the old one stays in use: ", why);
        }
      }
      requestStop();
    }).detach();
    // Without a terminal (end of input) the server keeps serving until a signal.
    std::thread([&accounts] {
      std::string line;
      while (std::getline(std::cin, line)) {
        cs::server::CommandResult r = cs::server::runCommand(line, accounts);
        if (!r.output.empty()) std::cout << r.output << std::endl;
        if (r.quit) {
          requestStop();
          return;
        }
      }
    }).detach();

    std::unique_lock lock(stopMutex);
    // The predicate covers spurious wake-ups as well as a stop that was requested before this
    // line.
    stopCv.wait(lock, [] { return stopRequested; });
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "countersteer-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
