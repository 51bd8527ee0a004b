#pragma once
// The account server as the player runs it: the countersteer-server program in a child
// process, on a free port of 127.0.0.1, with its operator commands on standard input.

#include <sys/types.h>

#include <string>
#include <vector>

namespace cs::test {

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // `countersteer-server --make-cert DIR`: DIR/cert.pem and DIR/key.pem.
  static bool makeCert(const std::string& dir, std::string& error);

  // Starts the server with the certificate of `certDir` and `extraArgs`, on --port 0, and waits
  // for its "listening on 127.0.0.1:PORT" line. Its log goes to `logFile`.
  bool start(const std::string& certDir, const std::vector<std::string>& extraArgs,
             const std::string& logFile, std::string& error);
  // One operator command ("confirm NAME", "ban NAME"); returns the line it printed.
  std::string command(const std::string& line);
  void stop();
  // Sends `sig` (SIGHUP: read the certificate again) to the server.
  void signal(int sig);

  int port() const { return port_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  bool readLine(std::string& line, int timeoutMs);

  pid_t pid_ = -1;
  int in_ = -1;   // the server's standard input
  int out_ = -1;  // its standard output
  std::string buffered_;
  int port_ = 0;
};

}  // namespace cs::test
