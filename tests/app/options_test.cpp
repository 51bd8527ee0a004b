/*
 * Checks the two text parsers the program is driven by, parseOptions for the command line and
 * splitScriptLine for one script line, on accepted and refused input.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script_line.h"

namespace cs::app {
namespace {

TEST(Options, ParsesTheCommandLine) {
  Options o;
  std::string why;
  ASSERT_TRUE(
      parseOptions({"--headless", "--script", "run.txt", "--data-dir=/tmp/x", "--dev"}, o, &why))
      << why;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.script, "run.txt");
  EXPECT_EQ(o.dataDir, "/tmp/x");

  // Parses into the same o, which still holds headless and a script. Both clash with --screenshot
  // in the test below, so this passes only if earlier values do not count.
  ASSERT_TRUE(parseOptions({"--screenshot", "shot.png", "--frames", "30"}, o, &why)) << why;
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.frames, 30);
}

TEST(Options, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--script"},
      {"--script", "x", "--screenshot", "y.png"},  // a script takes its own screenshots
      {"--headless", "--screenshot", "x.png"},
      {"--frames", "ten"},
      {"--frames", "-3"},
      {"--headless=yes"},
      {"--data-dir="},
      {"--headless", "--script", "x", "--frames", "3"},
      {"extra"},
  };
  for (const auto& args : bad) {
    // Fresh for each case, so a message left by the previous one cannot satisfy the check on why.
    Options o;
    std::string why;
    EXPECT_FALSE(parseOptions(args, o, &why)) << args[0];
    EXPECT_FALSE(why.empty()) << args[0];
  }
}

TEST(ScriptLine, SplitsWordsQuotesAndComments) {
  std::vector<ScriptWord> w;
  std::string why;
  ASSERT_TRUE(splitScriptLine("  type  Nick \"a \\\"b\\\" c\"  # the rest goes", w, &why));
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].text, "a \"b\" c");
  EXPECT_TRUE(w[2].quoted);
  EXPECT_FALSE(w[1].quoted);

  ASSERT_TRUE(splitScriptLine("expect X \"\"", w, &why));
  // Still three after a second call on the same vector: the words are replaced, not appended.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].text, "");
  ASSERT_TRUE(splitScriptLine("press paint.swatch#3", w, &why));
  EXPECT_EQ(w[1].text, "paint.swatch#3");  // '#' starts a comment only at a word's start

  // In turn: a quote never closed, text touching a closing quote, and an unknown escape.
  for (const char* broken : {"text \"open", "text \"a\"b", "text \"bad \\q\""}) {
    EXPECT_FALSE(splitScriptLine(broken, w, &why)) << broken;
  }
}

}  // namespace
}  // namespace cs::app
