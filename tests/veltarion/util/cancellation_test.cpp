#include "veltarion/util/cancellation.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using namespace veltarion::util;

TEST(Cancellation, CheckThrowsOnceAndClears) {
  auto token = CancellationToken::create();
  CancellationScope scope(token);
  EXPECT_NO_THROW(check_interrupted());
  token->cancel();
  EXPECT_TRUE(is_interrupted());
  EXPECT_THROW(check_interrupted(), Interrupted);
  EXPECT_NO_THROW(check_interrupted());
}

TEST(Cancellation, ScopeRestoresThePreviousToken) {
  auto outer = current_token();
  {
    CancellationScope scope(CancellationToken::create());
    current_token()->cancel();
    EXPECT_TRUE(is_interrupted());
  }
  EXPECT_EQ(current_token(), outer);
  EXPECT_FALSE(is_interrupted());
}

TEST(Cancellation, WakerEndsABlockingWaitFromAnotherThread) {
  auto token = CancellationToken::create();
  std::mutex m;
  std::condition_variable cv;
  bool woke = false;
  std::thread waiter([&] {
    CancellationScope scope(token);
    WakeOnCancel wake([&] {
      std::lock_guard lock(m);
      cv.notify_all();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return is_interrupted(); });
    woke = true;
  });
  token->cancel();
  waiter.join();
  EXPECT_TRUE(woke);
}

TEST(Cancellation, WakerAddedAfterCancelRunsAtOnce) {
  auto token = CancellationToken::create();
  token->cancel();
  bool ran = false;
  token->add_waker([&] { ran = true; });
  EXPECT_TRUE(ran);
}
