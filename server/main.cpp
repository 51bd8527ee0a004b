// countersteer-server: the account and time server the game talks to, for local play and tests.

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "account_db.h"
#include "account_service.h"
#include "commands.h"
#include "dev_cert.h"
#include "https_server.h"
#include "password_hash.h"
#include "platform/core/log.h"
#include "server_config.h"

namespace {

constexpr const char* kUsage =
    "usage: countersteer-server --cert FILE --key FILE [options]\n"
    "  --cert FILE           certificate (PEM) served for HTTPS\n"
    "  --key FILE            its private key (PEM)\n"
    "  --db FILE             account store (default countersteer-accounts.db; :memory: keeps "
    "none)\n"
    "  --host ADDR           address to listen on (default 127.0.0.1)\n"
    "  --port N              port (default 8443; 0 picks a free one)\n"
    "  --auto-confirm        accounts need no mail confirmation (local play)\n"
    "  --version-status N    reply of /version.php (default 1: the game is the newest)\n"
    "or: countersteer-server --make-cert DIR   writes a self-signed DIR/cert.pem and DIR/key.pem\n"
    "commands on standard input: confirm NAME, ban NAME, unban NAME, help, quit\n";

struct Options {
  cs::server::ServerConfig server;
  std::string db = "countersteer-accounts.db";
  bool autoConfirm = false;
};

bool parseInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size()) return false;
    out = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool parse(int argc, char** argv, Options& o) {
  o.server.port = 8443;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--cert") {
      if (!value(o.server.certFile)) return false;
    } else if (a == "--key") {
      if (!value(o.server.keyFile)) return false;
    } else if (a == "--db") {
      if (!value(o.db)) return false;
    } else if (a == "--host") {
      if (!value(o.server.host)) return false;
    } else if (a == "--port") {
      if (!value(v) || !parseInt(v, o.server.port) || o.server.port < 0 || o.server.port > 65535)
        return false;
    } else if (a == "--version-status") {
      if (!value(v) || !parseInt(v, o.server.versionStatus)) return false;
    } else if (a == "--auto-confirm") {
      o.autoConfirm = true;
    } else {
      return false;
    }
  }
  return !o.server.certFile.empty() && !o.server.keyFile.empty();
}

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
  if (!args.load(argc, argv, configError)) {
    std::cerr << "countersteer-server: " << configError << "\n";
    return 2;
  }
  Options options;
  if (!parse(args.argc(), args.argv(), options)) {
    std::cerr << kUsage << cs::server::kConfigUsage;
    if (!args.file().empty()) std::cerr << "(options read from " << args.file() << " too)\n";
    return 2;
  }
  if (!args.file().empty()) cs::log::info("options from ", args.file());
  if (!cs::server::initCrypto()) {
    std::cerr << "countersteer-server: libsodium cannot start\n";
    return 1;
  }

  // Signals are taken by one thread with sigwait, so every other thread must block them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    cs::server::AccountDb db(options.db);
    cs::server::AccountService accounts(db, {options.autoConfirm});
    cs::server::HttpsServer server(options.server, accounts);
    std::string error;
    if (!server.start(error)) {
      std::cerr << "countersteer-server: " << error << "\n";
      return 1;
    }
    std::cout << "listening on " << options.server.host << ":" << server.port() << std::endl;
    cs::log::info("account store ", options.db, ", ", db.count(), " accounts",
                  options.autoConfirm ? ", accounts confirmed at once" : "");

    std::thread([stopSignals] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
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
    stopCv.wait(lock, [] { return stopRequested; });
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "countersteer-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
