/*
 * Checks the scripted HTTP client that lets other code be tested without a network. Replies are
 * scripted by path, requests wait in a queue, and poll runs their callbacks, so a test decides
 * when results arrive. Sent requests stay recorded and can be examined afterwards. The cancelling
 * tests make sure that a dropped request stays silent, even when it is dropped during delivery.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/fake_http_client.h"

namespace cs::net {
namespace {

constexpr const char* kLogin = "https://acc.test/account/login.php";

TEST(FakeHttpClient, RepliesArriveOnPollInOrderAndRequestsAreRecorded) {
  FakeHttpClient client;
  // The single reply is used up before the permanent one applies, so the first login gets "1" and
  // the second "0".
  client.replyOnce("/account/login.php", "1");
  client.replyAlways("/account/login.php", "0");
  std::vector<std::string> got;
  auto record = [&](const Response& r) { got.push_back(r.ok ? r.body : "error:" + r.error); };

  client.postForm(kLogin, {{"Name", "bob"}, {"Pass", "secret1"}}, record);
  client.postForm(kLogin, {{"Name", "bob"}}, record);
  client.get("https://acc.test/date.php", record);
  client.get("http://acc.test/date.php", record);
  EXPECT_TRUE(got.empty()) << "a callback never runs inside the request call";
  // The refused plain http request counts too: its error waits for poll like any other result.
  EXPECT_EQ(client.pending(), 4u);

  client.poll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "1");
  EXPECT_EQ(got[1], "0");
  EXPECT_EQ(got[2], "error:no scripted reply for /date.php");
  EXPECT_EQ(got[3], "error:refused: only https addresses are allowed");
  EXPECT_EQ(client.pending(), 0u);

  const auto* last = client.lastRequest("/account/login.php");
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->post);
  EXPECT_EQ(FakeHttpClient::field(client.requests()[0], "Pass"), "secret1");
  // The last login request had no password field. A missing field gives nullopt, which differs
  // from a field with an empty value.
  EXPECT_EQ(FakeHttpClient::field(*last, "Pass"), std::nullopt);
}

TEST(FakeHttpClient, CancelledRequestsNeverCallBack) {
  FakeHttpClient client;
  client.replyAlways("/account/login.php", "1");
  int calls = 0;
  auto count = [&](const Response&) { ++calls; };

  // Cancel by id, by owner (a group going away) and everything, while held in flight.
  client.hold(true);
  RequestId a = client.postForm(kLogin, {}, count);
  {
    // Leaving this scope destroys the group, which cancels the request made through it.
    RequestGroup group(client);
    group.postForm(kLogin, {}, count);
  }
  client.postForm(kLogin, {}, count);
  client.cancel(a);
  // Of three held requests, one was cancelled by id and one by its group, so one remains.
  EXPECT_EQ(client.pending(), 1u);
  client.release();
  client.poll();
  EXPECT_EQ(calls, 1);

  client.postForm(kLogin, {}, count);
  client.cancelAll();
  client.poll();
  EXPECT_EQ(calls, 1);
}

TEST(FakeHttpClient, ACallbackMayCancelTheRestOfItsBatchAndStartNewRequests) {
  FakeHttpClient client;
  client.replyAlways("/account/login.php", "1");
  std::vector<int> order;
  // Held by pointer so that the first callback can destroy the group while poll is still
  // delivering.
  auto owner = std::make_unique<RequestGroup>(client);
  client.postForm(kLogin, {}, [&](const Response&) {
    order.push_back(1);
    owner.reset();  // the owner of the next result dies while results are being delivered
    client.postForm(kLogin, {}, [&](const Response&) { order.push_back(3); });
  });
  owner->postForm(kLogin, {}, [&](const Response&) { order.push_back(2); });
  // Request 2 was already waiting in this batch but its owner is gone, and request 3 was started
  // during delivery and waits for the next poll.
  client.poll();
  EXPECT_EQ(order, (std::vector<int>{1}));
  client.poll();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace cs::net
