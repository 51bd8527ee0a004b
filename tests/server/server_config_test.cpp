/*
 * Checks how a configuration file becomes command-line options. The first tests hand configArgs
 * bare text and compare the words it produces, or the message it gives for a faulty line. The
 * ServerArgsTest fixture then writes real files to a temporary directory and runs
 * ServerArgs::load, which puts the file's words between the program name and the user's own
 * arguments. That order matters because a later option overrides an earlier one. A default file
 * may be absent, while one chosen with --config must be readable.
 */
#include "server_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../platform/store/temp_dir.h"
#include "platform/core/log.h"

namespace cs::server {
namespace {

using Words = std::vector<std::string>;

TEST(ServerConfig, TurnsLinesIntoCommandLineWords) {
  struct Case {
    const char* text;
    Words words;
  };
  // Space around names and values and a trailing carriage return are dropped, but spaces inside a
  // value stay, so "/etc/my certs/cert.pem" is one word. A switch yields its bare name when it
  // stands alone or says yes, and nothing when it says false.
  const Case cases[] = {
      {"", {}},
      {"# a comment\n\n   ; another\n", {}},
      {"port = 8443\n", {"--port", "8443"}},
      {"  db=/var/lib/countersteer/accounts.db  \r\n",
       {"--db", "/var/lib/countersteer/accounts.db"}},
      {"cert = /etc/my certs/cert.pem\n", {"--cert", "/etc/my certs/cert.pem"}},
      {"auto-confirm\n", {"--auto-confirm"}},
      {"auto-confirm = yes\n", {"--auto-confirm"}},
      {"auto-confirm = false\n", {}},
      {"host = 0.0.0.0\nport = 443", {"--host", "0.0.0.0", "--port", "443"}},
  };
  for (const Case& c : cases) {
    Words out;
    std::string error;
    EXPECT_TRUE(configArgs(c.text, "server.conf", out, error)) << c.text << ": " << error;
    EXPECT_EQ(out, c.words) << c.text;
  }
}

TEST(ServerConfig, NamesTheFileAndLineOfAFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"port = 1\n--host = x\n", "s.conf:2: \"--host\" is not an option name"},
      {"Port = 1\n", "s.conf:1: \"Port\" is not an option name"},
      {"= 1\n", "s.conf:1: \"\" is not an option name"},
      {"\n\nport =\n", "s.conf:3: port has no value"},
      {"config = /tmp/other.conf\n", "s.conf:1: config is only for the command line"},
      {"make-cert = /tmp\n", "s.conf:1: make-cert is only for the command line"},
  };
  for (const Case& c : cases) {
    // The first case has a valid line before the faulty one, so a parser that appended words as it
    // went would leave "--port 1" here.
    Words out = {"untouched"};
    std::string error;
    EXPECT_FALSE(configArgs(c.text, "s.conf", out, error)) << c.text;
    // rfind from position 0 tests for a prefix, which leaves room for a hint after the expected
    // text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    EXPECT_EQ(out, Words{"untouched"});
  }
}

class ServerArgsTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
  }
  bool load(std::vector<std::string> argv, const std::string& defaultFile) {
    std::vector<char*> ptrs;
    for (std::string& a : argv) ptrs.push_back(a.data());
    // The array ends in a null pointer like the one main() receives. Both it and the strings die
    // when this helper returns, so args must hold its own copies for argvWords() to read later.
    ptrs.push_back(nullptr);
    return args.load(static_cast<int>(argv.size()), ptrs.data(), error, defaultFile);
  }
  Words argvWords() {
    Words w;
    for (int i = 0; i < args.argc(); ++i) w.push_back(args.argv()[i]);
    EXPECT_EQ(args.argv()[args.argc()], nullptr);
    return w;
  }

  store::testing::TempDir dir;
  ServerArgs args;
  std::string error;
};

TEST_F(ServerArgsTest, TheFileComesFirstSoTheCommandLineOverridesIt) {
  std::string conf = write("server.conf", "port = 8443\nauto-confirm = true\n");
  ASSERT_TRUE(load({"srv", "--port", "0"}, conf)) << error;
  EXPECT_EQ(argvWords(), (Words{"srv", "--port", "8443", "--auto-confirm", "--port", "0"}));
  EXPECT_EQ(args.optionWords(), (Words{"--port", "8443", "--auto-confirm", "--port", "0"}));
  EXPECT_EQ(args.file(), conf);
}

TEST_F(ServerArgsTest, ConfigPicksAnotherFileAndLeavesTheCommandLine) {
  std::string def = write("default.conf", "port = 1\n");
  std::string other = write("other.conf", "port = 2\n");
  ASSERT_TRUE(load({"srv", "--db", ":memory:", "--config", other}, def)) << error;
  // Port 1 is missing because the chosen file replaces the default one instead of adding to it,
  // and --config and its path are taken out of the words.
  EXPECT_EQ(argvWords(), (Words{"srv", "--port", "2", "--db", ":memory:"}));
  EXPECT_EQ(args.file(), other);

  // An empty one (/dev/null) reads no options, whatever the machine's default holds.
  ASSERT_TRUE(load({"srv", "--config", "/dev/null", "--port", "3"}, def)) << error;
  EXPECT_EQ(argvWords(), (Words{"srv", "--port", "3"}));
}

TEST_F(ServerArgsTest, AMissingOrUnreadableDefaultIsNoFaultButSuchAChosenFileIs) {
  ASSERT_TRUE(load({"srv", "--port", "0"}, dir.file("absent.conf"))) << error;
  EXPECT_EQ(argvWords(), (Words{"srv", "--port", "0"}));
  EXPECT_TRUE(args.file().empty());
  {
    // The capture has to be alive during the load, as the warning about a directory in place of
    // the default file is logged rather than returned.
    log::Capture capture;
    ASSERT_TRUE(load({"srv", "--port", "0"}, dir.path())) << error;
    EXPECT_EQ(argvWords(), (Words{"srv", "--port", "0"}));
    EXPECT_TRUE(capture.contains(dir.path() + " is not a file; going on without it"));
  }

  EXPECT_FALSE(load({"srv", "--config", dir.file("absent.conf")}, ""));
  EXPECT_NE(error.find("no configuration file"), std::string::npos) << error;
  EXPECT_FALSE(load({"srv", "--config"}, ""));
  EXPECT_EQ(error, "--config needs a file");
  EXPECT_FALSE(load({"srv", "--config", dir.path()}, ""));
  EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
}

TEST_F(ServerArgsTest, ABadDefaultFileStopsTheStart) {
  std::string conf = write("server.conf", "port 8443\n");
  EXPECT_FALSE(load({"srv"}, conf));
  // Without an equals sign the whole line counts as the name, so the space makes it invalid.
  EXPECT_EQ(error, conf + ":1: \"port 8443\" is not an option name (write it without the --)");
}

}  // namespace
}  // namespace cs::server
