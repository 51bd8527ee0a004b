#pragma once
// The HTTPS front of the server: the four account paths, the confirmation link, /date.php and
// /version.php. Requests are served on a thread pool while the caller's thread reads commands.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace cs::server {

class AccountService;

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile;
  std::string keyFile;
  int versionStatus = 1;  // the /version.php reply: 1 = the game is the newest build
  std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;
};

// Largest request body accepted; larger ones get 413 before any handler runs.
inline constexpr std::size_t kMaxRequestBytes = 16 * 1024;

class HttpsServer {
 public:
  HttpsServer(ServerConfig config, AccountService& accounts);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Loads the certificate, binds and starts serving. On failure returns false with `error`.
  bool start(std::string& error);
  void stop();
  int port() const { return port_; }
  // "https://host:port"
  std::string url() const;

 private:
  void routes();

  ServerConfig config_;
  AccountService& accounts_;
  std::unique_ptr<httplib::SSLServer> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace cs::server
