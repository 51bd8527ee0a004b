#pragma once
// A slow client on loopback: it completes the TLS handshake, then sends a request's header one
// line at a time, as slowly as it likes. Used by the slow-client test and the load benchmark.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace cs::bench {

class TlsDrip {
 public:
  explicit TlsDrip(int port) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    connected_ = SSL_connect(ssl_) == 1;
  }
  ~TlsDrip() {
    if (ssl_) SSL_free(ssl_);
    if (fd_ >= 0) ::close(fd_);
    SSL_CTX_free(ctx_);
  }
  TlsDrip(const TlsDrip&) = delete;
  TlsDrip& operator=(const TlsDrip&) = delete;

  bool connected() const { return connected_; }
  // False once the server has closed the connection.
  bool send(const std::string& text) {
    if (!connected_) return false;
    connected_ = SSL_write(ssl_, text.data(), static_cast<int>(text.size())) > 0;
    return connected_;
  }
  // What the server sent next (up to 4 KiB); empty once it has closed.
  std::string receive() {
    char buf[4096];
    int n = connected_ ? SSL_read(ssl_, buf, sizeof buf) : 0;
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  // The start of a request whose header never ends.
  bool begin() { return send("POST /account/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"); }
  bool drip() { return send("X-Slow: 1\r\n"); }

 private:
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace cs::bench
