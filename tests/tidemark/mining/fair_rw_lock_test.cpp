// The fair admission lock: arrival order, re-entry and cancellation.
#include "tidemark/mining/fair_rw_lock.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "veltarion/util/cancellation.hpp"

namespace tidemark::mining {
namespace {

void wait_until_queued(const FairRwLock& lock, std::size_t n) {
  while (lock.queued() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(FairRwLock, QueuedExclusiveRequestBlocksLaterSharedOnes) {
  FairRwLock lock;
  lock.lock_shared();
  std::atomic<int> step{0};
  std::thread writer([&] {
    ExclusiveAdmission hold(lock);
    step = 1;
  });
  wait_until_queued(lock, 1);
  std::thread reader([&] {
    SharedAdmission hold(lock);
    EXPECT_EQ(step.load(), 1);  // admitted only after the writer
    step = 2;
  });
  wait_until_queued(lock, 2);
  EXPECT_EQ(step.load(), 0);
  lock.unlock_shared();
  writer.join();
  reader.join();
  EXPECT_EQ(step.load(), 2);
}

TEST(FairRwLock, SharedHoldsRunTogether) {
  FairRwLock lock;
  SharedAdmission a(lock);
  std::thread other([&] { SharedAdmission b(lock); });  // would hang if shared holds excluded each other
  other.join();
}

TEST(FairRwLock, ReentryAndRefusedUpgrade) {
  FairRwLock lock;
  lock.lock_shared();
  std::thread writer([&] { ExclusiveAdmission hold(lock); });
  wait_until_queued(lock, 1);
  lock.lock_shared();  // a thread that holds shared admission is not queued behind the writer
  lock.unlock_shared();
  EXPECT_THROW(lock.lock(), std::logic_error);
  lock.unlock_shared();
  writer.join();

  lock.lock();
  lock.lock();
  lock.lock_shared();
  lock.unlock_shared();
  lock.unlock();
  lock.unlock();
  SharedAdmission free_again(lock);
}

TEST(FairRwLock, CancelledWaitLeavesTheQueue) {
  FairRwLock lock;
  lock.lock();
  auto token = veltarion::util::CancellationToken::create();
  std::atomic<bool> interrupted{false};
  std::thread waiter([&] {
    veltarion::util::CancellationScope scope(token);
    try {
      lock.lock_shared();
    } catch (const veltarion::util::Interrupted&) {
      interrupted = true;
    }
  });
  wait_until_queued(lock, 1);
  token->cancel();
  waiter.join();
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(lock.queued(), 0u);
  lock.unlock();
  std::thread other([&] { SharedAdmission hold(lock); });  // nobody is left in front of it
  other.join();
}

}  // namespace
}  // namespace tidemark::mining
