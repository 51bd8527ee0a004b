#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "options.h"
#include "server_config.h"

namespace cs::server {
namespace {

// The installed manual page is written by hand; an option added to the usage must reach it too.
TEST(ServerManualPage, ListsEveryOptionOfTheUsage) {
  std::ifstream in(std::string(COUNTERSTEER_CONTENT_DIR) + "/../packaging/countersteer-server.8");
  ASSERT_TRUE(in) << "no packaging/countersteer-server.8";
  std::stringstream page;
  page << in.rdbuf();

  const std::string usage = std::string(kServerUsage) + kConfigUsage;
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  ASSERT_TRUE(options.count("--config")) << usage;
  for (const std::string& o : options) {
    // roff writes each hyphen of an option as \-.
    std::string roff = std::regex_replace(o, std::regex("-"), "\\-");
    EXPECT_NE(page.str().find(roff), std::string::npos) << o << " is not in countersteer-server.8";
  }
}

}  // namespace
}  // namespace cs::server
