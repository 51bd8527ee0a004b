/*
 * Makes a certificate and its key by running openssl as a child process and waiting for it. The
 * file paths are filled in before the run, so they are set even when it fails.
 */
#include "dev_cert.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace cs::server {

namespace {

// Runs a program without a shell, its output silenced; true when it exits 0.
bool run(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid < 0) return false;
  // The child leaves by _exit, not exit, so it doesn't flush stdio buffers copied from the parent
  // or run its exit handlers.
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait; trying again keeps the child from being left unreaped.
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool makeSelfSignedCert(const std::string& dir, CertFiles& out, std::string& error,
                        const std::string& altNames) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  out.cert = (fs::path(dir) / "cert.pem").string();
  out.key = (fs::path(dir) / "key.pem").string();
  if (!run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-days", "365", "-subj", "/CN=countersteer-local", "-addext",
            "subjectAltName=" + altNames, "-keyout", out.key, "-out", out.cert})) {
    error = "openssl could not make a certificate in " + dir + " (is openssl installed?)";
    return false;
  }
  // -nodes leaves the key without a passphrase, so access is narrowed to the owner.
  fs::permissions(out.key, fs::perms::owner_read | fs::perms::owner_write, ec);
  return true;
}

}  // namespace cs::server
