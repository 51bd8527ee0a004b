/*
 * Checks the text rules for form bodies and addresses by calling the functions directly; no
 * request is sent.
 */
#include <gtest/gtest.h>

#include "platform/net/curl_http_client.h"
#include "platform/net/url.h"

namespace cs::net {
namespace {

TEST(FormEncoding, PercentEncodesEveryByteOutsideTheUnreservedSet) {
  struct Case {
    FormFields fields;
    std::string body;
  };
  // A space becomes %20 and a literal plus %2B, so the two cannot be confused. Other text is
  // escaped by UTF-8 byte: five Cyrillic letters give ten escapes. An empty value keeps its name
  // and equals sign.
  const Case cases[] = {
      {{{"Name", "bob"}, {"Pass", "secret1"}}, "Name=bob&Pass=secret1"},
      {{{"Pass", "a&b=c d+e%"}}, "Pass=a%26b%3Dc%20d%2Be%25"},
      {{{"Name", "Дрифт"}}, "Name=%D0%94%D1%80%D0%B8%D1%84%D1%82"},
      {{{"Json", "{\"Coins\":5}"}}, "Json=%7B%22Coins%22%3A5%7D"},
      {{{"Mail", ""}, {"Name", "a-b_c.d~"}}, "Mail=&Name=a-b_c.d~"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(encodeForm(c.fields), c.body);
}

TEST(Url, HttpsOnlyAndPathsAndJoining) {
  EXPECT_TRUE(isHttpsUrl("https://127.0.0.1:8443/date.php"));
  EXPECT_TRUE(isHttpsUrl("HTTPS://example.org"));
  EXPECT_FALSE(isHttpsUrl("http://127.0.0.1/date.php"));
  EXPECT_FALSE(isHttpsUrl("https://"));
  EXPECT_FALSE(isHttpsUrl("ftp://x"));
  EXPECT_FALSE(isHttpsUrl(""));

  // Host, port, query and fragment are all cut away, leaving the path alone.
  EXPECT_EQ(urlPath("https://h:1/account/login.php?x=1#f"), "/account/login.php");
  EXPECT_EQ(urlPath("https://h:1"), "/");
  EXPECT_EQ(urlPath("/date.php"), "/date.php");

  // Joining leaves exactly one slash, whether both parts bring one or neither does.
  EXPECT_EQ(joinUrl("https://h:1/", "/date.php"), "https://h:1/date.php");
  EXPECT_EQ(joinUrl("https://h:1", "account/login.php"), "https://h:1/account/login.php");
  // With no base the result stays empty instead of becoming a bare path that looks usable.
  EXPECT_EQ(joinUrl("", "/date.php"), "");
}

}  // namespace
}  // namespace cs::net
