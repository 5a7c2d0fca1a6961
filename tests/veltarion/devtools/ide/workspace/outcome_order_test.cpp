/*
 * Checks that an outcome is sent only while no later review of the same path has been sent. A
 * review enters its path, offers its outcome with its sequence number and leaves; the path is
 * tracked until the last leave. The first test replays finishing orders from a table, the second
 * checks that roots and paths are kept apart.
 */
#include "veltarion/devtools/ide/workspace/outcome_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using veltarion::devtools::ide::workspace::outcome_order::Leaves;
using veltarion::devtools::ide::workspace::outcome_order::OutcomeOrder;

struct OrderCase {
  const char* name;
  std::vector<std::int64_t> finished;  // enqueue sequences of one path's reviews, as they finish
  std::vector<std::int64_t> sent;
};

TEST(OutcomeOrder, AnOutcomeIsSentOnlyWhileNoLaterReviewOfItsPathHasBeenSent) {
  const std::vector<OrderCase> cases = {
      {"in queue order", {1, 2, 3}, {1, 2, 3}},
      {"the later first", {2, 1}, {2}},
      {"one overtaken of three", {1, 3, 2}, {1, 3}},
      {"the last first", {3, 1, 2}, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OutcomeOrder order;
    // All reviews enter before the first one leaves. For the order 2, 1 the path would otherwise
    // be untracked once 2 left, and 1 would be sent after it.
    for (std::size_t i = 0; i < c.finished.size(); ++i) order.enter("/r", "a.java");
    std::vector<std::int64_t> sent;
    for (std::int64_t sequence : c.finished) {
      bool ran = order.send_if_latest("/r", "a.java", sequence, [&] { sent.push_back(sequence); });
      EXPECT_EQ(ran, !sent.empty() && sent.back() == sequence);
      order.leave("/r", "a.java");
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(order.tracked(), 0u);
  }
}

TEST(OutcomeOrder, PathsAndRepositoriesAreOrderedApartAndUntrackedOnesAlwaysSent) {
  OutcomeOrder order;
  for (const char* root : {"/r", "/s"}) order.enter(root, "a.java");
  order.enter("/r", "b.java");
  std::vector<std::string> sent;
  auto send = [&](const char* root, const char* path, std::int64_t sequence) {
    order.send_if_latest(root, path, sequence, [&] { sent.push_back(std::string(root) + " " + path); });
  };
  send("/r", "a.java", 9);
  send("/s", "a.java", 4);
  send("/r", "b.java", 5);
  send("/r", "c.java", 1);  // never entered
  EXPECT_EQ(sent, (std::vector<std::string>{"/r a.java", "/s a.java", "/r b.java", "/r c.java"}));
  // Sending for c.java did not start tracking it.
  EXPECT_EQ(order.tracked(), 3u);
  {
    Leaves done(&order, "/r", "b.java");
    // Leaves calls leave when its scope ends, unless keep() was called.
    Leaves kept(&order, "/r", "a.java");
    kept.keep();
  }
  EXPECT_EQ(order.tracked(), 2u) << "b.java left, a.java is still entered";
}

}  // namespace
