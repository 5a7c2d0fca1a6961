#include "veltarion/util/cancellation.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <stdexcept>
#include <vector>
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

namespace {
// Cancels `token` from another thread shortly after the returned thread starts.
std::thread cancel_soon(const CancellationTokenPtr& token) {
  return std::thread([token] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    token->cancel();
  });
}
}  // namespace

TEST(Cancellation, SleepEndsAtOnceWhenCancelled) {
  auto token = CancellationToken::create();
  CancellationScope scope(token);
  auto canceller = cancel_soon(token);
  auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(sleep_for(std::chrono::seconds(30)), Interrupted);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(is_interrupted()) << "the wait clears the flag it reports";
}

TEST(Cancellation, SleepRunsItsCourseWithoutCancel) {
  EXPECT_NO_THROW(sleep_for(std::chrono::milliseconds(5)));
}

TEST(Cancellation, ResultHolderSharesValueOrErrorWithEveryWaiter) {
  ResultHolder<int> value;
  std::vector<std::thread> waiters;
  std::atomic<int> sum{0};
  for (int i = 0; i < 4; ++i) waiters.emplace_back([&] { sum += value.get(); });
  EXPECT_TRUE(value.complete(7));
  EXPECT_FALSE(value.complete(8)) << "only the first completion counts";
  for (auto& t : waiters) t.join();
  EXPECT_EQ(sum.load(), 28);

  ResultHolder<int> failed;
  failed.fail(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_THROW(failed.get(), std::runtime_error);
  EXPECT_TRUE(failed.wait_for(std::chrono::milliseconds(0)));
}

TEST(Cancellation, ResultHolderWaitIsInterruptible) {
  ResultHolder<int> never;
  EXPECT_FALSE(never.wait_for(std::chrono::milliseconds(5)));
  auto token = CancellationToken::create();
  CancellationScope scope(token);
  auto canceller = cancel_soon(token);
  EXPECT_THROW(never.get(), Interrupted);
  canceller.join();
}

TEST(Cancellation, StartTaskJoinsThroughItsHolderAndRunsUnderItsOwnToken) {
  auto caller = CancellationToken::create();
  CancellationScope scope(caller);
  auto task = start_task([] {
    sleep_for(std::chrono::milliseconds(20));
    return 5;
  });
  caller->cancel();
  EXPECT_THROW(task->get(), Interrupted) << "the caller's join is interrupted";
  EXPECT_EQ(task->get(), 5) << "the task itself was not cancelled";

  auto failing = start_task([] { throw std::logic_error("x"); });
  EXPECT_THROW(failing->get(), std::logic_error);
}

TEST(Cancellation, WakerOwnerMayGoAwayWhileAnotherThreadCancels) {
  // Many short-lived waits against concurrent cancels: a waker must never run after its
  // guard is gone (ThreadSanitizer and ASan catch the use after free this guards against).
  for (int round = 0; round < 200; ++round) {
    auto token = CancellationToken::create();
    std::thread waiter([&] {
      CancellationScope scope(token);
      try {
        sleep_for(std::chrono::microseconds(50));
      } catch (const Interrupted&) {
      }
    });
    token->cancel();
    waiter.join();
  }
}
