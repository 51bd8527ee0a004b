#pragma once
// The server's options, from the command line (or anything else that yields the same words, such
// as a configuration file read into arguments before the command line's own).

#include <string>
#include <vector>

#include "account_service.h"
#include "https_server.h"
#include "run_verifier.h"

namespace cs::server {

struct ServerOptions {
  ServerOptions() { server.port = 8443; }
  ServerConfig server;
  std::string db = "countersteer-accounts.db";
  AccountOptions accounts;
  VerifierConfig verifier;
};

extern const char* const kServerUsage;

// Later words override earlier ones. False with `error` on an unknown option or a bad value.
bool parseServerOptions(const std::vector<std::string>& args, ServerOptions& o, std::string& error);

}  // namespace cs::server
