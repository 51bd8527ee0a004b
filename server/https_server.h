#pragma once
// The HTTPS front of the server: the four account paths, the confirmation link, /date.php and
// /version.php. One event loop serves every connection, so no slow or idle client holds a
// thread: each request has a whole-request deadline (header and body), idle keep-alive
// connections close after a few seconds, and each address may hold only so many connections.
// The account paths run on worker threads, their password checks on the bounded hashing pool;
// the date and version replies never wait for either.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace cs::server {

class AccountService;
class Leaderboard;

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile;
  std::string keyFile;
  int versionStatus = 1;  // the /version.php reply: 1 = the game is the newest build
  std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;

  std::chrono::milliseconds handshakeTimeout{5000};
  std::chrono::milliseconds requestDeadline{5000};  // first byte to last byte of one request
  std::chrono::milliseconds idleTimeout{5000};      // a kept-alive connection with no request
  std::chrono::milliseconds writeTimeout{5000};
  int maxConnectionsPerAddress = 16;
  int maxConnections = 2048;
  int maxRequestsPerConnection = 100;
  int ioThreads = 2;
  int workerThreads = 16;        // account requests (store and hashing pool) run here
  int maxPendingRequests = 256;  // account requests waiting for a worker, past which: 503
};

// Largest request body accepted; larger ones get 413 before any handler runs.
inline constexpr std::size_t kMaxRequestBytes = 16 * 1024;
// Largest request header.
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
// Retry-After of a 503.
inline constexpr int kRetryAfterSeconds = 2;

class HttpsServer {
 public:
  HttpsServer(ServerConfig config, AccountService& accounts);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Loads the certificate, binds and starts serving. On failure returns false with `error`.
  bool start(std::string& error);
  void stop();
  // Reads the certificate and key files again (after a renewal); new connections get them. On
  // failure the old ones stay in use and `error` says why.
  bool reloadCertificate(std::string& error);
  int port() const { return port_; }
  // Serves "/leaderboard/submit.php" and "/leaderboard/board.php" too; before start().
  void setLeaderboard(Leaderboard* board) { leaderboard_ = board; }
  // "https://host:port"
  std::string url() const;

  struct Impl;

 private:
  ServerConfig config_;
  AccountService& accounts_;
  std::unique_ptr<Impl> impl_;
  Leaderboard* leaderboard_ = nullptr;
  int port_ = 0;
};

}  // namespace cs::server
