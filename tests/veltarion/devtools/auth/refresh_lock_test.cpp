/*
 * Checks that with_file_lock lets one caller at a time run its function, whether the rival is a
 * thread of this process or another holder of the file's lock. It passes on the function's result
 * or exception and releases the lock in both cases. The lock file is created when absent, and its
 * content is left alone. A second use on the same thread is refused at once, since waiting for
 * itself would never end.
 */
#include "veltarion/devtools/auth/refresh_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include "support/temp_dir.hpp"

namespace veltarion::devtools::auth {
namespace {

using namespace std::chrono_literals;

TEST(WithFileLock, SerialisesThreadsAcrossSpellingsOfOnePath) {
  vx_test::TempDir dir;
  const auto absolute = dir.path() / "slot.lock";
  // The same file under a different path text, so a lock keyed on the raw string would let both
  // threads in.
  const auto other_spelling = dir.path() / "." / "slot.lock";
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  auto work = [&](const std::filesystem::path& p) {
    for (int i = 0; i < 20; ++i) {
      with_file_lock(p, [&] {
        // If both threads were inside together, the second increment would give 2 and most would
        // keep it. The short sleep makes such an overlap likely to show.
        const int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(1ms);
        --inside;
      });
    }
  };
  std::thread a(work, absolute);
  std::thread b(work, other_spelling);
  a.join();
  b.join();
  EXPECT_EQ(most.load(), 1);
}

TEST(WithFileLock, WaitsForALockHeldElsewhere) {
  vx_test::TempDir dir;
  const auto lock = dir.write("slot.lock", "keep me");
  // Another open file description stands for another process: its lock conflicts with ours.
  int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
  // The zeroed fields matter: a length of 0 locks through to the end of the file, and F_OFD_SETLK
  // requires l_pid to be 0.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  std::atomic<bool> ran{false};
  // The comma expression sets the flag and then returns 7, which shows that the function's result
  // is passed through.
  auto waiter = std::async(std::launch::async, [&] { return with_file_lock(lock, [&] { return ran = true, 7; }); });
  EXPECT_EQ(waiter.wait_for(100ms), std::future_status::timeout);
  EXPECT_FALSE(ran);
  ::close(fd);
  // Closing the descriptor dropped its lock, which lets the waiter in.
  EXPECT_EQ(waiter.get(), 7);
  EXPECT_EQ(vx_test::read_file(lock), "keep me");
}

TEST(WithFileLock, FailureReleasesAndTheFileStays) {
  vx_test::TempDir dir;
  const auto lock = dir.path() / "new.lock";
  EXPECT_THROW(with_file_lock(lock, []() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_TRUE(std::filesystem::exists(lock));
  EXPECT_EQ(std::filesystem::file_size(lock), 0u);
  // Runs on another thread with a time limit, so a lock left behind by the exception shows as a
  // failed wait.
  auto other = std::async(std::launch::async, [&] { return with_file_lock(lock, [] { return 1; }); });
  ASSERT_EQ(other.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(other.get(), 1);
  // The file is created when needed, but its folder is not.
  EXPECT_THROW(with_file_lock(dir.path() / "missing" / "x.lock", [] {}), std::filesystem::filesystem_error);
}

TEST(WithFileLock, NestedUseOnOneThreadFailsWithoutHanging) {
  vx_test::TempDir dir;
  const auto lock = dir.path() / "slot.lock";
  const int result = with_file_lock(lock, [&] {
    // The inner call throws at once, and the outer one still holds its lock and finishes with 5.
    EXPECT_THROW(with_file_lock(lock, [] {}), NestedFileLockError);
    return 5;
  });
  EXPECT_EQ(result, 5);
  EXPECT_NO_THROW(with_file_lock(lock, [] {}));
}

}  // namespace
}  // namespace veltarion::devtools::auth
