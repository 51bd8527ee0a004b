#include "https_server.h"

#include <httplib.h>
#include <signal.h>

#include "account_service.h"
#include "platform/core/log.h"
#include "secret.h"
#include "time_service.h"

namespace cs::server {

namespace {

// The request is ours once handled: its copies of the password are wiped before the library
// frees them (it hands handlers a const view of an object it owns and does not reuse).
void wipeRequest(const httplib::Request& req) {
  auto& r = const_cast<httplib::Request&>(req);
  wipe(r.body);
  for (auto& [name, value] : r.params) wipe(value);
}

Form formOf(const httplib::Request& req) {
  Form f;
  for (const auto& [name, value] : req.params) f.emplace(name, value);
  return f;
}

void wipeForm(Form& f) {
  for (auto& [name, value] : f) wipe(value);
}

using FormHandler = std::string (AccountService::*)(const Form&);

}  // namespace

HttpsServer::HttpsServer(ServerConfig config, AccountService& accounts)
    : config_(std::move(config)), accounts_(accounts) {}

HttpsServer::~HttpsServer() {
  stop();
}

std::string HttpsServer::url() const {
  return "https://" + config_.host + ":" + std::to_string(port_);
}

void HttpsServer::routes() {
  auto account = [this](FormHandler handler, const char* type) {
    return [this, handler, type](const httplib::Request& req, httplib::Response& res) {
      Form form = formOf(req);
      wipeRequest(req);
      std::string body = (accounts_.*handler)(form);
      wipeForm(form);
      res.set_header("Cache-Control", "no-store");
      res.set_content(body, type);
    };
  };
  const char* text = "text/plain; charset=utf-8";
  http_->Post("/account/register.php", account(&AccountService::registerAccount, text));
  http_->Post("/account/login.php", account(&AccountService::login, text));
  http_->Post("/account/LoadData.php", account(&AccountService::loadData, "application/json"));
  http_->Post("/account/UserInfo.php", account(&AccountService::saveProfile, text));
  http_->Get("/account/confirm.php",
             [this, text](const httplib::Request& req, httplib::Response& res) {
               res.set_content(accounts_.confirmLink(req.get_param_value("token")), text);
             });
  http_->Get("/date.php", [this, text](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(dateReply(config_.clock()), text);
  });
  http_->Get("/version.php", [this, text](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(config_.versionStatus), text);
  });
}

bool HttpsServer::start(std::string& error) {
  // A peer that hangs up mid-reply must not end the process.
  signal(SIGPIPE, SIG_IGN);
  http_ = std::make_unique<httplib::SSLServer>(config_.certFile.c_str(), config_.keyFile.c_str());
  if (!http_->is_valid()) {
    error = "cannot load the certificate " + config_.certFile + " and key " + config_.keyFile;
    http_.reset();
    return false;
  }
  http_->set_tcp_nodelay(true);
  http_->set_payload_max_length(kMaxRequestBytes);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // Clients keep their connection for many requests: a new TLS handshake costs the game a frame.
  http_->set_keep_alive_max_count(100);
  http_->set_keep_alive_timeout(5);
  routes();
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
  } else {
    port_ = http_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
    http_.reset();
    port_ = 0;
    return false;
  }
  accounts_.setPublicUrl(url());
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // stop() only takes effect once the loop runs, so wait for it.
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void HttpsServer::stop() {
  if (!http_) return;
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

}  // namespace cs::server
