#pragma once
// Small misbehaving peers on 127.0.0.1 for the client's failure paths.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cs::net::testing {

// A plain TCP listener. Garbage: answers whatever arrives with bytes that are not TLS and
// hangs up. Silent: accepts and never says a word.
class TcpPeer {
 public:
  enum class Mode { Garbage, Silent };
  explicit TcpPeer(Mode mode);
  ~TcpPeer();
  int port() const { return port_; }

 private:
  void serve();
  Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace cs::net::testing
