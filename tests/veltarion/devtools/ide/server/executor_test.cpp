#include "veltarion/devtools/ide/server/executor.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "support/log_capture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::server {
namespace {

using namespace std::chrono_literals;

std::string current_thread_name() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Waits until `done()` holds, for at most ten seconds.
template <class Pred>
bool eventually(Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(RequestExecutor, BodiesInFlightTogetherRunOnTheirOwnNamedThreads) {
  RequestExecutor executor;
  std::mutex m;
  std::condition_variable cv;
  int started = 0;
  std::set<std::thread::id> threads;
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    executor.submit([&] {
      std::unique_lock lock(m);
      ++started;
      threads.insert(std::this_thread::get_id());
      names.insert(current_thread_name());
      cv.notify_all();
      // Each body waits for the others: with any bound below three this never ends.
      cv.wait_for(lock, 10s, [&] { return started == 3; });
    });
  }
  std::unique_lock lock(m);
  ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return started == 3; }));
  EXPECT_EQ(threads.size(), 3u);
  EXPECT_EQ(names, std::set<std::string>{"vx-ide-request"});
}

TEST(RequestExecutor, IdleThreadsEndAndTheNextBodyGetsANewOne) {
  RequestExecutor executor(30ms);
  std::atomic<int> runs{0};
  executor.submit([&] { ++runs; });
  ASSERT_TRUE(eventually([&] { return runs == 1; }));
  ASSERT_TRUE(eventually([&] { return executor.thread_count() == 0; }));
  executor.submit([&] { ++runs; });
  EXPECT_TRUE(eventually([&] { return runs == 2; }));
}

TEST(RequestExecutor, AFailingTaskLeavesTheExecutorWorking) {
  RequestExecutor executor;
  std::atomic<bool> ran{false};
  executor.submit([] { throw std::runtime_error("boom"); });
  executor.submit([&] { ran = true; });
  EXPECT_TRUE(eventually([&] { return ran.load(); }));
}

// Past its bound the executor queues: every body still runs, on no more threads than the bound.
TEST(RequestExecutor, BodiesBeyondTheBoundWaitForAThreadAndAllRun) {
  RequestExecutor executor(60s, "bounded", 3);
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> ran{0};
  for (int i = 0; i < 40; ++i) {
    executor.submit([&] {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return open; });
      ++ran;
    });
  }
  ASSERT_TRUE(eventually([&] { return executor.thread_count() == 3; }));
  EXPECT_EQ(ran, 0);
  {
    std::lock_guard lock(m);
    open = true;
  }
  cv.notify_all();
  EXPECT_TRUE(eventually([&] { return ran == 40; }));
  EXPECT_EQ(executor.peak_thread_count(), 3u);
  EXPECT_GE(request_thread_bound(), kMinRequestThreads);
}

// Bodies of one key run one at a time in submission order; another key does not wait for them.
TEST(SerialLanes, OneKeysBodiesRunInOrderAndOtherKeysBesideThem) {
  auto executor = std::make_shared<RequestExecutor>(50ms, "lanes", 4);
  SerialLanes lanes(executor);
  std::mutex m;
  std::condition_variable cv;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  bool other_ran = false;
  lanes.submit("a", [&] {
    // The first body of "a" holds its lane until a body of "b" has run.
    std::unique_lock lock(m);
    cv.wait_for(lock, 10s, [&] { return other_ran; });
    order.push_back(0);
  });
  for (int i = 1; i < 30; ++i) {
    lanes.submit("a", [&, i] {
      if (running.fetch_add(1) != 0) ++overlaps;
      std::this_thread::sleep_for(100us);
      {
        std::lock_guard lock(m);
        order.push_back(i);
      }
      running.fetch_sub(1);
      if (i == 7) throw std::runtime_error("one body fails");
    });
  }
  lanes.submit("b", [&] {
    std::lock_guard lock(m);
    other_ran = true;
    cv.notify_all();
  });
  ASSERT_TRUE(eventually([&] { return lanes.busy_lanes() == 0; }));
  // Every task (and what it holds of the lanes) is gone once the idle threads have ended.
  ASSERT_TRUE(eventually([&] { return executor->thread_count() == 0; }));
  std::vector<int> expected(30);
  for (int i = 0; i < 30; ++i) expected[i] = i;
  std::lock_guard lock(m);
  EXPECT_TRUE(other_ran);
  EXPECT_EQ(order, expected);
  EXPECT_EQ(overlaps, 0);
}

TEST(InFlight, IsIdleOnlyOnceEveryBodyHasLeft) {
  InFlight in_flight;
  EXPECT_TRUE(in_flight.wait_idle(0ms));
  in_flight.enter();
  in_flight.enter();
  in_flight.leave();
  EXPECT_FALSE(in_flight.wait_idle(10ms));
  std::thread later([&] { in_flight.leave(); });
  EXPECT_TRUE(in_flight.wait_idle(10s));
  later.join();
}

struct FailureCase {
  const char* name;
  std::function<void()> raise;
  std::string message;
};

TEST(InternalError, AnswersWithTheFailuresOwnMessageAndNoData) {
  const std::vector<FailureCase> cases = {
      {"plain", [] { throw std::runtime_error("repo-root and path are required"); }, "repo-root and path are required"},
      {"empty message", [] { throw std::runtime_error(""); }, ""},
      {"with data", [] { throw ErrorWithData("Repository is not watched", {{"repo-root", "/r"}}); },
       "Repository is not watched"},
      {"user-facing", [] { throw_at_user("Missing file-name", {{"exit-code", 3}}); }, "Missing file-name"},
      {"not an exception", [] { throw 42; }, "Internal error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vx_test::LogCapture log(spdlog::level::trace);
    const rpcwire::Json answer = guarded([&]() -> rpcwire::Json {
      c.raise();
      return "unreached";
    });
    EXPECT_EQ(answer, (rpcwire::Json{{"jsonrpc", "2.0"},
                                     {"id", nullptr},
                                     {"error", {{"code", -32603}, {"message", c.message}}}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("error|", 0), 0u) << log.lines()[0];
  }
}

TEST(InternalError, ABodysValuePassesUnchangedAndAnInterruptionIsNotAnswered) {
  EXPECT_EQ(guarded([] { return rpcwire::Json{{"error", nullptr}, {"x", 1}}; }),
            (rpcwire::Json{{"error", nullptr}, {"x", 1}}));
  EXPECT_THROW(guarded([]() -> rpcwire::Json { throw util::Interrupted(); }), util::Interrupted);
}

TEST(SubmitNotification, RunsOnARequestThreadAndAFailureGoesNoFurther) {
  std::mutex m;
  std::condition_variable cv;
  std::string name;
  auto in_flight = std::make_shared<InFlight>();
  submit_notification("/r", [] { throw std::runtime_error("watch failed"); }, in_flight);
  submit_notification(
      "/r",
      [&] {
        std::lock_guard lock(m);
        name = current_thread_name();
        cv.notify_all();
      },
      in_flight);
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return !name.empty(); }));
  }
  EXPECT_EQ(name, "vx-ide-request");
  // Counted until each has ended, its failure's log line included.
  EXPECT_TRUE(in_flight->wait_idle(10s));
}

// What a body holds (in the server, its runtime) is gone by the time the wait for idle ends:
// the waiter goes on to destroy what it owns and to end the process, and the detached thread
// must not be the one that destroys the body's part of it later.
TEST(SubmitNotification, ABodysCapturesAreGoneWhenTheWaitForIdleEnds) {
  struct Held {
    std::atomic<bool>* gone = nullptr;
    ~Held() {
      // Slow enough that a thread letting go after the body has left is caught at it.
      std::this_thread::sleep_for(50ms);
      *gone = true;
    }
  };
  std::atomic<bool> gone{false};
  auto in_flight = std::make_shared<InFlight>();
  auto held = std::make_shared<Held>();
  held->gone = &gone;
  // The body is its only owner.
  submit_notification("/r", [held = std::move(held)] {}, in_flight);
  ASSERT_TRUE(in_flight->wait_idle(10s));
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace veltarion::devtools::ide::server
