#include "https_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "account_db.h"
#include "account_service.h"
#include "dev_cert.h"

namespace cs::server {
namespace {

TEST(HttpsServer, BoundsRequestSizesAndServesOnlyItsPaths) {
  auto dir = std::filesystem::temp_directory_path() / ("cs-server-" + std::to_string(::getpid()));
  CertFiles cert;
  std::string error;
  ASSERT_TRUE(makeSelfSignedCert(dir.string(), cert, error)) << error;
  AccountDb db(":memory:");
  AccountService accounts(db, {true, HashCost::minimal()});
  ServerConfig config;
  config.certFile = cert.cert;
  config.keyFile = cert.key;
  HttpsServer server(config, accounts);
  ASSERT_TRUE(server.start(error)) << error;
  EXPECT_GT(server.port(), 0);

  httplib::SSLClient client("127.0.0.1", server.port());
  client.set_ca_cert_path(cert.cert.c_str());
  client.enable_server_certificate_verification(true);

  // A form of 9 000 bytes is within the 16 KiB body limit; its profile is what is too large.
  std::string bigProfile = "{\"a\":\"" + std::string(9000, 'x') + "\"}";
  httplib::Params big{{"Name", "bob"}, {"Pass", "secret1"}, {"Json", bigProfile}, {"Mail", "b@x"}};
  auto r = client.Post("/account/register.php", big);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "The profile is too large");
  r = client.Post("/account/register.php", std::string(kMaxRequestBytes + 1, 'a'), "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);
  EXPECT_EQ(db.count(), 0);

  r = client.Post(
      "/account/register.php",
      httplib::Params{{"Name", "bob"}, {"Pass", "secret1"}, {"Json", "{}"}, {"Mail", "b@x"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "101");
  EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
  r = client.Get("/account/login.php");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404) << "account paths take posts only";
  r = client.Get("/account/../../etc/passwd");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);

  server.stop();
  EXPECT_FALSE(client.Get("/date.php")) << "stopped means stopped";
  std::filesystem::remove_all(dir);
}

TEST(HttpsServer, RefusesToStartWithoutAUsableCertificate) {
  AccountDb db(":memory:");
  AccountService accounts(db, {true, HashCost::minimal()});
  ServerConfig config;
  config.certFile = "/nonexistent/cert.pem";
  config.keyFile = "/nonexistent/key.pem";
  HttpsServer server(config, accounts);
  std::string error;
  EXPECT_FALSE(server.start(error));
  EXPECT_NE(error.find("certificate"), std::string::npos);
}

}  // namespace
}  // namespace cs::server
