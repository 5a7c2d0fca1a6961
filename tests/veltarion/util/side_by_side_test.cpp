#include "veltarion/util/side_by_side.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"

using namespace veltarion::util;

namespace {

// Waits, as long-running work does, until the thread's token is cancelled.
void until_interrupted() {
  for (;;) sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(SideBySide, BothPartsRunAtOnceTheHelperOnAThreadOfItsOwn) {
  const CancellationScope scope(CancellationToken::create());
  std::atomic<bool> beside_started{false};
  std::atomic<bool> here_done{false};
  std::thread::id beside_thread;
  side_by_side(
      [&] {
        beside_thread = std::this_thread::get_id();
        beside_started = true;
        // Returns only once `here` has run: the two overlap.
        while (!here_done) std::this_thread::yield();
      },
      [&] {
        while (!beside_started) std::this_thread::yield();
        here_done = true;
      });
  EXPECT_NE(beside_thread, std::this_thread::get_id());
  EXPECT_FALSE(is_interrupted());
}

TEST(SideBySide, AFailureOfTheHelperReachesTheCallerOnceBothEnded) {
  bool here_ran = false;
  EXPECT_THROW(side_by_side([] { throw std::runtime_error("beside"); }, [&] { here_ran = true; }),
               std::runtime_error);
  EXPECT_TRUE(here_ran);
  // The helper's interruption is the caller's too, and is answered once.
  const CancellationScope scope(CancellationToken::create());
  EXPECT_THROW(side_by_side([] { throw Interrupted(); }, [] {}), Interrupted);
}

// A failure here stops the helper's work rather than waiting for it, and the interruption that
// caused there is not what the caller sees.
TEST(SideBySide, AFailureHereStopsTheHelperAndIsTheOneRethrown) {
  const CancellationScope scope(CancellationToken::create());
  std::atomic<bool> helper_stopped{false};
  try {
    side_by_side(
        [&] {
          try {
            until_interrupted();
          } catch (const Interrupted&) {
            helper_stopped = true;
            throw;
          }
        },
        [] { throw std::logic_error("here"); });
    FAIL() << "nothing thrown";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "here");
  }
  EXPECT_TRUE(helper_stopped);
  EXPECT_FALSE(is_interrupted());
}

// Cancelling the caller, or its time limit, reaches the helper, and the caller's token is clear
// once the interruption reached it.
TEST(SideBySide, TheCallersCancellationAndTimeLimitStopTheHelper) {
  {
    const CancellationScope scope(CancellationToken::create());
    const CancellationTokenPtr caller = current_token();
    EXPECT_THROW(side_by_side(until_interrupted, [&] { caller->cancel(); }), Interrupted);
    EXPECT_FALSE(is_interrupted());
  }
  {
    const CancellationScope scope(CancellationToken::create());
    current_token()->cancel();  // before the call: the helper starts cancelled
    EXPECT_THROW(side_by_side(until_interrupted, [] {}), Interrupted);
    EXPECT_FALSE(is_interrupted());
  }
  const int answer = call_with_timeout(
      20,
      [] {
        side_by_side(until_interrupted, [] {});
        return 0;
      },
      [](const Interrupted&) { return 7; });
  EXPECT_EQ(answer, 7);
}
