#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/options.h"

namespace cs::app {
namespace {

// The installed manual page is written by hand; an option added to --help must reach it too.
TEST(ManualPage, ListsEveryOptionOfTheHelp) {
  std::ifstream in(std::string(COUNTERSTEER_CONTENT_DIR) + "/../packaging/countersteer.6");
  ASSERT_TRUE(in) << "no packaging/countersteer.6";
  std::stringstream page;
  page << in.rdbuf();

  const std::string help = usageText();
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  ASSERT_TRUE(options.count("--headless")) << help;
  for (const std::string& o : options) {
    // roff writes each hyphen of an option as \-.
    std::string roff = std::regex_replace(o, std::regex("-"), "\\-");
    EXPECT_NE(page.str().find(roff), std::string::npos) << o << " is not in countersteer.6";
  }
}

}  // namespace
}  // namespace cs::app
