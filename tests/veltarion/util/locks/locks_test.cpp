#include "veltarion/util/locks/locks.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/processes.hpp"

using namespace veltarion::util;
using namespace veltarion::util::locks;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool appears_within(const fs::path& p, std::chrono::milliseconds bound) {
  auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(p)) return true;
    std::this_thread::sleep_for(5ms);
  }
  return fs::exists(p);
}

// Another process holding (or trying) a lock: this test binary run again on the helper test
// below, which acts only when its environment asks it to.
struct LockHelper {
  fs::path ready, release;
  processes::Child child;

  static LockHelper start(const vx_test::TempDir& dir, const fs::path& lock, bool shared, bool try_only,
                          const std::string& name) {
    processes::ShOptions o;
    o.env = {{"VX_LOCK_HELPER_FILE", lock.string()},
             {"VX_LOCK_HELPER_SHARED", shared ? "1" : "0"},
             {"VX_LOCK_HELPER_TRY", try_only ? "1" : "0"},
             {"VX_LOCK_HELPER_READY", (dir.path() / (name + ".ready")).string()},
             {"VX_LOCK_HELPER_RELEASE", (dir.path() / (name + ".release")).string()}};
    o.out = processes::Discard{};
    auto child = processes::Child::start(
        o, {"/proc/self/exe", "--gtest_filter=FileLockHelper.HoldsTheLockWhenAsked"});
    return LockHelper{dir.path() / (name + ".ready"), dir.path() / (name + ".release"), std::move(child)};
  }
  void let_go() {
    std::ofstream(release) << "go";
    EXPECT_EQ(child.wait().exit, 0) << child.wait().err;
  }
};

}  // namespace

// Not a test of its own: the body of the helper process above.
TEST(FileLockHelper, HoldsTheLockWhenAsked) {
  const char* file = std::getenv("VX_LOCK_HELPER_FILE");
  if (!file) return;
  bool shared = std::string(std::getenv("VX_LOCK_HELPER_SHARED")) == "1";
  bool try_only = std::string(std::getenv("VX_LOCK_HELPER_TRY")) == "1";
  fs::path ready = std::getenv("VX_LOCK_HELPER_READY");
  fs::path release = std::getenv("VX_LOCK_HELPER_RELEASE");
  auto lock = file_lock(file);
  std::optional<Hold> hold;
  if (try_only)
    hold = lock->try_acquire(shared);
  else
    hold = lock->acquire(shared);
  // Written whole before it appears, so the test never reads half a word.
  std::ofstream(ready.string() + ".tmp") << (hold ? "granted" : "refused");
  fs::rename(ready.string() + ".tmp", ready);
  ASSERT_TRUE(appears_within(release, 20000ms));
}

TEST(StampedLock, TryAcquireFollowsReadersAndWriter) {
  auto l = stamped_lock();
  auto r1 = l->try_acquire(true);
  ASSERT_TRUE(r1);
  EXPECT_TRUE(l->try_acquire(true)) << "shared holds coexist";
  EXPECT_FALSE(l->try_acquire(false)) << "no exclusive hold while a shared one is open";
  r1->close();
  auto w = l->try_acquire(false);
  ASSERT_TRUE(w);
  EXPECT_FALSE(l->try_acquire(true));
  EXPECT_FALSE(l->try_acquire(false));
  w->close();
  w->close();  // a second close changes nothing
  EXPECT_TRUE(l->try_acquire(false));
}

TEST(StampedLock, WaitingAcquireIsNotEndedByCancellation) {
  auto l = stamped_lock();
  auto held = l->acquire(false);
  std::atomic<bool> got{false}, still_cancelled{false};
  auto token = CancellationToken::create();
  std::thread waiter([&] {
    CancellationScope scope(token);
    auto h = l->acquire(false);
    got = true;
    still_cancelled = is_interrupted();
  });
  std::this_thread::sleep_for(20ms);
  token->cancel();
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(got.load());
  held.close();
  waiter.join();
  EXPECT_TRUE(got.load());
  EXPECT_TRUE(still_cancelled.load()) << "the cancellation waits for the next interruptible step";
}

TEST(LockSingleton, ExclusiveHoldOfAKeyExcludesOtherThreadsUntilClosed) {
  Value key = Value::vector({Value::keyword("test/lock-singleton"), "durations.log"});
  auto hold = lock_singleton(key);  // exclusive by default, and nothing else references the lock
  std::atomic<bool> got{false};
  std::thread other([&] {
    auto h = lock_singleton(Value::vector({Value::keyword("test/lock-singleton"), "durations.log"}));
    got = true;
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(got.load());
  hold.close();
  other.join();
  EXPECT_TRUE(got.load());

  auto s1 = lock_singleton(key, true);
  auto s2 = lock_singleton(key, true);
  EXPECT_TRUE(s1.is_open() && s2.is_open()) << "shared holds of one key coexist";
}

TEST(FileLock, SharedHoldsCoexistAndExclusiveWaitsForAll) {
  vx_test::TempDir dir;
  auto f = dir.path() / "a.lck";
  auto s1 = lock_file(f, true);
  auto s2 = lock_file(f, true);
  EXPECT_FALSE(file_lock(f)->try_acquire(false)) << "no exclusive hold while shared holds are open";
  std::atomic<bool> got{false};
  std::thread writer([&] {
    auto w = lock_file(f, false);
    got = true;
  });
  std::this_thread::sleep_for(20ms);
  s1.close();
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(got.load());
  s2.close();
  writer.join();
  EXPECT_TRUE(got.load());
}

TEST(FileLock, LockFileIsCreatedEmptyKeptAndNeverTruncated) {
  vx_test::TempDir dir;
  auto fresh = dir.path() / "fresh.lck";
  lock_file(fresh, false).close();
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(fs::file_size(fresh), 0u);
  auto kept = dir.write("kept.lck", "content");
  lock_file(kept, false).close();
  EXPECT_EQ(vx_test::read_file(kept), "content");
  EXPECT_THROW(lock_file(dir.path() / "no-such-dir" / "x.lck", false), fs::filesystem_error);
  // A failed acquisition leaves the lock usable.
  EXPECT_THROW(lock_file(dir.path() / "no-such-dir" / "x.lck", true), fs::filesystem_error);
}

TEST(FileLock, APrivateLockFileIsCreatedOwnerOnlyAndAnOrdinaryOneKeepsTheUmask) {
  vx_test::TempDir dir;
  const mode_t old_mask = ::umask(022);
  lock_file(dir.path() / "private.lock", false, 0600).close();
  lock_file(dir.path() / "cache.lock", false).close();
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "private.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir.path() / "cache.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FileLock, TwoPathTextsForOneFileShareOneLock) {
  vx_test::TempDir dir;
  fs::create_directories(dir.path() / "sub");
  auto plain = dir.path() / "one.lck";
  auto winding = dir.path() / "sub" / ".." / "." / "one.lck";
  EXPECT_EQ(file_lock_key(plain), file_lock_key(winding));
  auto hold = lock_file(plain, false);
  EXPECT_FALSE(file_lock(winding)->try_acquire(true)) << "the other text finds the same, held lock";
  hold.close();
  EXPECT_TRUE(file_lock(winding)->try_acquire(false));
}

TEST(FileLock, ExclusiveHoldOfAnotherProcessMakesUsWaitAndTryFail) {
  vx_test::TempDir dir;
  auto f = dir.path() / "shared.lck";
  {
    auto ours = lock_file(f, false);
    auto helper = LockHelper::start(dir, f, false, false, "waiter");
    EXPECT_FALSE(appears_within(helper.ready, 300ms)) << "the other process waits for our hold";
    ours.close();
    ASSERT_TRUE(appears_within(helper.ready, 10000ms));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file_lock(f)->try_acquire(true)) << "a try fails at once while the other holds it";
    EXPECT_FALSE(file_lock(f)->try_acquire(false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    helper.let_go();
  }
  EXPECT_TRUE(file_lock(f)->try_acquire(false)) << "free again once the other process let go";
}

TEST(FileLock, SharedHoldersOfTwoProcessesCoexist) {
  vx_test::TempDir dir;
  auto f = dir.path() / "readers.lck";
  auto ours = lock_file(f, true);
  auto helper = LockHelper::start(dir, f, true, false, "reader");
  ASSERT_TRUE(appears_within(helper.ready, 10000ms)) << "a shared hold of ours lets the other read";
  ours.close();
  EXPECT_FALSE(file_lock(f)->try_acquire(false)) << "the other process still reads";
  helper.let_go();
}

TEST(FileLock, SharedTryOfAnotherProcessFollowsOurHoldAtOnce) {
  struct Case {
    bool ours_shared;
    const char* expected;
  } cases[] = {{true, "granted"}, {false, "refused"}};
  for (auto& c : cases) {
    vx_test::TempDir dir;
    auto f = dir.path() / "busy.lck";
    auto ours = lock_file(f, c.ours_shared);
    auto helper = LockHelper::start(dir, f, true, true, "try");
    ASSERT_TRUE(appears_within(helper.ready, 10000ms));
    EXPECT_EQ(vx_test::read_file(helper.ready), c.expected) << "ours shared: " << c.ours_shared;
    helper.let_go();
  }
}

TEST(FileLock, WaitForAnotherProcessEndsAtOnceWhenCancelled) {
  vx_test::TempDir dir;
  auto f = dir.path() / "cancel.lck";
  auto helper = LockHelper::start(dir, f, false, false, "holder");
  ASSERT_TRUE(appears_within(helper.ready, 10000ms));
  auto token = CancellationToken::create();
  std::thread canceller([&] {
    std::this_thread::sleep_for(50ms);
    token->cancel();
  });
  {
    CancellationScope scope(token);
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(lock_file(f, true), Interrupted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  }
  canceller.join();
  helper.let_go();
  EXPECT_TRUE(file_lock(f)->try_acquire(false)) << "the cancelled wait gave back what it took";
}
