/*
 * Exercises the concurrency helpers with real threads and short real delays: one shared object per
 * key, delayed tasks, time limits on calls, merged bursts of calls and thread names. The
 * time-limit tests turn on the interruption state of the calling thread, which sleep_for notices
 * and std::this_thread::sleep_for does not. A limit that fires interrupts the body, its handler
 * supplies the result and the state is clear again afterwards, while an interruption from
 * elsewhere passes through as an exception. The ten-second waits in the bodies are there to be cut
 * short.
 */
#include "veltarion/util/concurrent.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace veltarion::util;
using namespace std::chrono_literals;

namespace {
// Builds a new vector on each call, so equal arguments give equal keys made apart. Each Singleton
// test uses its own marker, so that no test finds an object requested by another.
Value key_of(const char* marker, const char* path) {
  return Value::vector({Value::keyword(marker), Value(path)});
}
}  // namespace

TEST(Singleton, ConcurrentFirstRequestsShareOneObjectMadeOnce) {
  std::atomic<int> made{0};
  std::vector<std::shared_ptr<int>> got(8);
  // Holds the eight threads back until the last one has arrived, so that their requests overlap.
  std::latch start(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      got[i] = singleton<int>(key_of("test/concurrent", "/p"), [&] {
        ++made;
        // Keeps the factory busy while the other seven requests come in; a quick factory could
        // finish before they ask and hide a second creation.
        std::this_thread::sleep_for(5ms);
        return new int(42);
      });
    });
  // Each thread writes only its own slot of got, so joining is all that is needed before reading
  // it.
  for (auto& t : threads) t.join();
  EXPECT_EQ(made.load(), 1);
  for (auto& g : got) EXPECT_EQ(g.get(), got[0].get());
}

TEST(Singleton, EqualKeysBuiltApartShareAndDroppedObjectsAreReplaced) {
  auto a = singleton<int>(key_of("test/equal", "/x"), [] { return new int(1); });
  auto b = singleton<int>(key_of("test/equal", "/x"), [] { return new int(2); });
  EXPECT_EQ(a.get(), b.get());
  // Both handles have to go: with b still held, the third request would return the object holding
  // 1.
  a.reset();
  b.reset();
  auto c = singleton<int>(key_of("test/equal", "/x"), [] { return new int(3); });
  EXPECT_EQ(*c, 3) << "once nobody holds the object, the next request makes a new one";
}

TEST(Singleton, FailingOrNullFactoryLeavesNoEntry) {
  // The throwing, null and working factories use the same key in turn, so an entry left by one of
  // the first two would show up in the next request.
  EXPECT_THROW(singleton<int>(key_of("test/fail", "/f"), []() -> int* { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_EQ(singleton<int>(key_of("test/fail", "/f"), []() -> int* { return nullptr; }), nullptr);
  auto v = singleton<int>(key_of("test/fail", "/f"), [] { return new int(5); });
  EXPECT_EQ(*v, 5);
}

TEST(Timer, RunsTasksInDueOrderAndSkipsCancelledOnes) {
  std::mutex m;
  std::vector<int> order;
  ResultHolder<int> done;
  auto record = [&](int i) {
    std::lock_guard lock(m);
    order.push_back(i);
  };
  // Far apart, so a slow scheduling thread cannot swap two due times.
  schedule(300ms, [&] { record(3); done.complete(0); });
  auto cancelled = schedule(100ms, [&] { record(99); });
  schedule(200ms, [&] { record(2); });
  // Submitted last but due first, so the expected order 1, 2, 3 can come only from the due times.
  schedule(0ms, [&] { record(1); });
  cancelled->cancel();
  // Completed by the task due last, after it has recorded its 3, so the list is full once this
  // returns.
  done.get();
  std::lock_guard lock(m);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_THROW(schedule(-1ms, [] {}), std::invalid_argument);
}

TEST(TimeLimit, FastCallKeepsItsValueAndLeavesNoInterruption) {
  int v = call_with_timeout(1000, [] { return 7; }, [](const Interrupted&) { return -1; });
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(is_interrupted());
}

TEST(TimeLimit, SlowWaitGetsTheTimeoutValue) {
  // A limit of 0 is accepted and counts as used up, while 20 runs out during the wait.
  for (std::int64_t limit : {0, 20}) {
    int v = call_with_timeout(limit, [] {
      sleep_for(10s);
      return 1;
    }, [](const Interrupted&) { return -1; });
    EXPECT_EQ(v, -1) << limit;
    EXPECT_FALSE(is_interrupted());
  }
}

TEST(TimeLimit, CallIgnoringItsLimitReturnsNormally) {
  // The limit of 1 ms passes during the 20 ms sleep, but nothing in the body notices it. The
  // finished value 3 wins over the handler's -1, and the late interruption must not stay behind on
  // the thread.
  int v = call_with_timeout(1, [] {
    std::this_thread::sleep_for(20ms);  // not interruptible
    return 3;
  }, [](const Interrupted&) { return -1; });
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(is_interrupted());
}

TEST(TimeLimit, ForeignInterruptionAndOtherErrorsPassThrough) {
  // The body throws Interrupted long before its 1000 ms are over, so it is not taken for a
  // time-out and the handler is not used.
  EXPECT_THROW(call_with_timeout(1000, []() -> int { throw Interrupted(); },
                                 [](const Interrupted&) { return -1; }),
               Interrupted);
  EXPECT_THROW(call_with_timeout(1000, []() -> int { throw std::runtime_error("e"); },
                                 [](const Interrupted&) { return -1; }),
               std::runtime_error);
  EXPECT_THROW(call_with_timeout(-1, [] { return 1; }, [](const Interrupted&) { return -1; }),
               std::invalid_argument);
}

TEST(TimeLimit, CancellingTheCallerReachesTheCallAndStaysSet) {
  auto token = CancellationToken::create();
  // Ties the token to this thread for the rest of the test, so cancelling it from the other thread
  // interrupts the call below after about 20 ms, well within its own limit of 10000.
  CancellationScope scope(token);
  std::thread canceller([&] {
    std::this_thread::sleep_for(20ms);
    token->cancel();
  });
  EXPECT_THROW(call_with_timeout(10000, [] {
    sleep_for(10s);
    return 1;
  }, [](const Interrupted&) { return -1; }), Interrupted);
  canceller.join();
  EXPECT_TRUE(is_interrupted()) << "the caller's cancellation is not swallowed";
}

TEST(TimeLimit, OnlyTheOuterLimitFires) {
  int inner_timeouts = 0;
  int v = call_with_timeout(30, [&] {
    // After 30 ms the outer limit interrupts the inner wait. The inner call, with 10000 ms to go,
    // must let that interruption pass without running its handler, or v would be -2.
    return call_with_timeout(10000, [] {
      sleep_for(10s);
      return 1;
    }, [&](const Interrupted&) { ++inner_timeouts; return -2; });
  }, [](const Interrupted&) { return -1; });
  EXPECT_EQ(v, -1);
  EXPECT_EQ(inner_timeouts, 0);
}

TEST(TimeLimit, MemoHookMarksInterruptionsOnlyWhereALimitFired) {
  auto plain = std::make_exception_ptr(Interrupted());
  EXPECT_EQ(memo_timeout(Value(), plain), plain) << "no limit fired on this thread";
  auto other = std::make_exception_ptr(std::runtime_error("x"));
  bool marked = false;
  // The limit of 0 makes the wait throw, so the hook runs in the catch block with a fired limit.
  // There it still hands other errors back unchanged and turns only the interruption into
  // PropagatedTimeout.
  call_with_timeout(0, [&] {
    try {
      sleep_for(10s);
    } catch (const Interrupted&) {
      EXPECT_EQ(memo_timeout(Value(), other), other);
      try {
        std::rethrow_exception(memo_timeout(Value(), std::current_exception()));
      } catch (const PropagatedTimeout&) {
        marked = true;
      }
    }
    return 0;
  }, [](const Interrupted&) { return 0; });
  EXPECT_TRUE(marked);
  int v = call_with_timeout(10000, []() -> int { throw PropagatedTimeout(); },
                            [](const Interrupted&) { return -5; });
  EXPECT_EQ(v, -5) << "a time-out seen through a memo counts as the waiter's own";
}

TEST(Debounce, BurstBecomesOneCallWithTheFirstArguments) {
  std::atomic<int> calls{0};
  // The calls f(2) and f(3) fall into the 300 ms window opened by f(1), so they get its holder and
  // their arguments are dropped: the result is 1 * 10 = 10.
  auto f = with_delay_single<int, int>(std::function<int(int)>([&](int x) {
    ++calls;
    return x * 10;
  }), 300ms);
  auto h1 = f(1);
  std::this_thread::sleep_for(10ms);
  auto h2 = f(2);
  auto h3 = f(3);
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(h1, h3);
  EXPECT_EQ(h1->get(), 10);
  EXPECT_EQ(calls.load(), 1);

  auto h4 = f(4);
  EXPECT_NE(h4, h1) << "a call after the burst ended opens a new one";
  EXPECT_EQ(h4->get(), 40);
  EXPECT_EQ(calls.load(), 2);
}

TEST(Debounce, ErrorGoesToTheHolderAndLaterBurstsWork) {
  std::atomic<bool> fail{true};
  auto f = with_delay_single<int>(std::function<int()>([&]() -> int {
    if (fail) throw std::runtime_error("boom");
    return 1;
  }), 0ms);
  // The function's exception comes out of get() on the holder, not out of the call to f.
  EXPECT_THROW(f()->get(), std::runtime_error);
  fail = false;
  EXPECT_EQ(f()->get(), 1);
}

TEST(ThreadName, ScopesComposeAndRestoreOnError) {
  // Runs in a thread of its own, so the name of the thread running the tests is left alone.
  std::thread([] {
    set_current_thread_name("worker");
    with_thread_name_suffix("outer", [] {
      EXPECT_EQ(current_thread_name(), "worker__outer");
      with_thread_name_suffix("inner", [] { EXPECT_EQ(current_thread_name(), "worker__outer__inner"); });
      EXPECT_EQ(current_thread_name(), "worker__outer");
    });
    EXPECT_THROW(with_thread_name("parsing a.java", []() -> int {
                   // The body changes the name itself before throwing, so the old name must have
                   // been saved on entry.
                   set_current_thread_name("renamed by body");
                   throw std::runtime_error("x");
                 }),
                 std::runtime_error);
    EXPECT_EQ(current_thread_name(), "worker");
    with_thread_name_suffix_unix_time("f", [] {
      auto n = current_thread_name();
      // The time in the middle differs from run to run, so only the start and the end of the name
      // are compared.
      EXPECT_EQ(n.rfind("worker___unix-time-millis_", 0), 0u) << n;
      EXPECT_EQ(n.substr(n.size() - 3), "__f");
    });
  }).join();
}
