/*
 * Checks the folder watch that reports changes to credential slots. start takes a folder, a quiet
 * time in milliseconds and a callback; changes to slot files are gathered into one call, and the
 * returned function ends the watch. Most of the tests use real files and real time, so they wait
 * with a limit for calls that must come and sleep for a while to show that others do not. Calls
 * carries the count between the watcher and the test.
 */
#include "veltarion/devtools/auth/watcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.hpp"

namespace veltarion::devtools::auth::watcher {
namespace {

namespace nw = ide::watch::native_watcher;
using namespace std::chrono_literals;

TEST(CredentialsWatch, OnlySlotFilesCount) {
  struct Case {
    const char* name;
    bool slot;
  };
  // A slot file ends in .json and does not start with vx-cred-, the prefix of a file still being
  // written. The bare name json shows that the dot is required.
  for (const Case& c : std::vector<Case>{{"abc.json", true},
                                         {"vx-cred-123.json", false},
                                         {"abc.json.lock", false},
                                         {"abc.lock", false},
                                         {".storage-key", false},
                                         {"json", false}}) {
    EXPECT_EQ(slot_file(c.name), c.slot) << c.name;
  }
}

// Counts callbacks under a mutex, as they may arrive on a different thread from the test's.
struct Calls {
  std::mutex mutex;
  std::condition_variable cv;
  int count = 0;
  void add() {
    std::lock_guard lock(mutex);
    ++count;
    cv.notify_all();
  }
  int value() {
    std::lock_guard lock(mutex);
    return count;
  }
  // Returns the count on a timeout too, so the caller's comparison decides. A result above n
  // reveals surplus calls.
  int wait_for_at_least(int n, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, limit, [&] { return count >= n; });
    return count;
  }
};

void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

TEST(CredentialsWatch, ABurstOfSlotChangesCallsBackOnceAndOtherFilesNever) {
  vx_test::TempDir dir;
  Calls calls;
  auto stop = start(dir.path(), kDefaultDebounceMs, [&] { calls.add(); });
  touch(dir.path() / "vx-cred-1.json");
  touch(dir.path() / "a.json.lock");
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(calls.value(), 0);

  for (int i = 0; i < 5; ++i) touch(dir.path() / "a.json");
  EXPECT_EQ(calls.wait_for_at_least(1, 5000ms), 1);
  // The pause gives a second call for the same burst time to show up before the count is checked
  // again.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(calls.value(), 1);

  // Removing a slot file is also a change, as happens when another process signs out.
  std::filesystem::remove(dir.path() / "a.json");
  EXPECT_EQ(calls.wait_for_at_least(2, 5000ms), 2);

  stop();
  // Stopping a second time must do no harm, and a slot file created afterwards must not raise the
  // count.
  stop();
  touch(dir.path() / "b.json");
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(calls.value(), 2);
}

TEST(CredentialsWatch, AFailingCallbackIsLoggedAndLaterChangesCallAgain) {
  vx_test::TempDir dir;
  Calls calls;
  auto stop = start(dir.path(), 20, [&] {
    calls.add();
    throw std::runtime_error("boom");
  });
  touch(dir.path() / "a.json");
  ASSERT_EQ(calls.wait_for_at_least(1, 5000ms), 1);
  // The pause is ten times the 20 ms quiet time, so the next write starts a burst of its own and
  // is not merged with the first.
  std::this_thread::sleep_for(200ms);
  touch(dir.path() / "a.json");
  EXPECT_EQ(calls.wait_for_at_least(2, 5000ms), 2);
  stop();
}

// Reports its failure from inside watch_async, before that call returns, and records whether it
// was closed.
struct FailingWatcher : nw::DirectoryWatcher {
  bool closed = false;
  void watch_async(std::function<void(std::exception_ptr)> finished) override {
    finished(std::make_exception_ptr(std::runtime_error("no watches left")));
  }
  void close() override { closed = true; }
};

TEST(CredentialsWatch, ARegistrationFailureIsRaisedToTheCaller) {
  auto failing = std::make_shared<FailingWatcher>();
  auto factory = [&](std::vector<std::filesystem::path>, nw::ChangeListener, nw::Visitor) { return failing; };
  // The error handed to finished must come out of start itself, and the watcher must be closed
  // first, as the caller gets no stop function when start throws.
  EXPECT_THROW(start("/tmp", 10, [] {}, factory), std::runtime_error);
  EXPECT_TRUE(failing->closed);
  EXPECT_THROW(start("", 10, [] {}, factory), std::invalid_argument);
}

}  // namespace
}  // namespace veltarion::devtools::auth::watcher
