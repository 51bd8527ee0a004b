#pragma once
// A self-signed certificate for local play and tests, made with the openssl command line.

#include <string>

namespace cs::server {

struct CertFiles {
  std::string cert;  // also the CA file the game trusts
  std::string key;
};

// Writes cert.pem and key.pem into `dir` (created if needed), valid for the names given in
// openssl's subjectAltName form. Returns false with `error` on failure.
bool makeSelfSignedCert(const std::string& dir, CertFiles& out, std::string& error,
                        const std::string& altNames = "IP:127.0.0.1,DNS:localhost");

}  // namespace cs::server
