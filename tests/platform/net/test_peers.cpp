/*
 * Runs loopback listeners that fail a client on purpose. The constructor opens the socket before
 * starting the thread, so port() is set and connections can queue as soon as it returns; the
 * destructor sets stop_, joins, and only then closes the descriptors the thread was using.
 */
#include "test_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cs::net::testing {

namespace {

int listenLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, 16);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

TcpPeer::TcpPeer(Mode mode) : mode_(mode) {
  listenFd_ = listenLoopback(port_);
  thread_ = std::thread([this] { serve(); });
}

TcpPeer::~TcpPeer() {
  stop_ = true;
  thread_.join();
  for (int fd : held_) ::close(fd);
  ::close(listenFd_);
}

void TcpPeer::serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit lets the loop see stop_ even when nobody connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    if (mode_ == Mode::Silent) {
      held_.push_back(fd);
      continue;
    }
    char buf[4096];
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, 1000) > 0) (void)::read(fd, buf, sizeof buf);
    const char junk[] = "\x00\xff garbage that is no TLS record\r\n\r\n";
    (void)::write(fd, junk, sizeof junk);
    ::close(fd);
  }
}

int closedPort() {
  int port = 0;
  int fd = listenLoopback(port);
  ::close(fd);
  return port;
}

}  // namespace cs::net::testing
