/*
 * Exercises EventQueue, which collects submitted entries on its own thread and hands them to a
 * handler in batches. A batch closes after a quiet pause or at a deadline, and a predicate may
 * hold it back for a limited time. The handler runs on the queue's thread, so what it shares with
 * the test is guarded by a mutex, an atomic or a CompletionSignal. Tests wait with a time bound,
 * so a lost batch shows up as a failure and not as a hang.
 */
#include "veltarion/devtools/ide/watch/eventq.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/log_capture.hpp"
#include "veltarion/util/concurrent.hpp"

namespace veltarion::devtools::ide::watch::eventq {
namespace {

using namespace std::chrono_literals;
using Queue = EventQueue<int>;

// Records the batches a queue hands over and lets a test await them with a bound.
struct Recorder {
  // Guards both vectors below, which the handler fills on the queue's thread while the test reads
  // them.
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::vector<int>> batches;
  std::vector<std::string> thread_names;

  // The returned function keeps a pointer to this object, so a Recorder has to outlive its queue;
  // the tests declare it first for that reason.
  Queue::Handler handler() {
    return [this](std::vector<int> batch) {
      std::lock_guard lock(mutex);
      batches.push_back(std::move(batch));
      thread_names.push_back(util::current_thread_name());
      cv.notify_all();
    };
  }
  // Counts all batches since the beginning, not new ones: after await(1), await(2) waits for one
  // more. It returns at once if the count is already reached, and false when the limit runs out.
  bool await(std::size_t count, std::chrono::milliseconds limit = 5000ms) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, limit, [&] { return batches.size() >= count; });
  }
  // Returns a copy made under the lock, so a test can look at it while further batches arrive.
  std::vector<std::vector<int>> snapshot() {
    std::lock_guard lock(mutex);
    return batches;
  }
};

// The quiet pause is shorter than the deadline, so a single entry is due after about 20 ms and not
// 60.
Options fast() {
  Options o;
  o.debounce_ms = 20;
  o.max_batch_delay_ms = 60;
  return o;
}

TEST(EventQueue, EntriesSubmittedBeforeStartArriveAsOneBatchOnTheNamedThread) {
  Recorder rec;
  auto q = Queue::create("git-watch-events", fast());
  EXPECT_EQ(q->status(), Status::created);
  // The result has two levels: true means the entry was taken, while an empty optional is what a
  // stopped queue gives, as later tests show.
  EXPECT_EQ(q->submit(1), std::optional<bool>(true));
  EXPECT_EQ(q->submit(2), std::optional<bool>(true));
  q->start(rec.handler());
  ASSERT_TRUE(rec.await(1));
  EXPECT_EQ(rec.snapshot()[0], (std::vector<int>{1, 2}));
  // The logical name keeps all 16 characters although the OS name is cut at 15.
  EXPECT_EQ(rec.thread_names[0], "git-watch-events");
  q->stop();
  EXPECT_EQ(q->status(), Status::stopped);
  EXPECT_TRUE(q->stopped().is_set());
}

TEST(EventQueue, AnIsolatedEntryIsABatchOfOneAndLaterEntriesFormTheNextBatch) {
  Recorder rec;
  auto q = Queue::create("q", fast());
  q->start(rec.handler());
  q->submit(7);
  ASSERT_TRUE(rec.await(1));
  // Submitted only after the first batch has arrived; sent right behind 7, it could land in the
  // same window and give {7, 8}.
  q->submit(8);
  ASSERT_TRUE(rec.await(2));
  EXPECT_EQ(rec.snapshot(), (std::vector<std::vector<int>>{{7}, {8}}));
  q->stop();
}

TEST(EventQueue, AContinuousStreamIsCutAtTheWindowDeadline) {
  Recorder rec;
  Options o;
  o.debounce_ms = 200;  // never quiet long enough: only the deadline ends a window
  o.max_batch_delay_ms = 100;
  auto q = Queue::create("q", o);
  q->start(rec.handler());
  std::atomic<bool> go{true};
  std::thread feeder([&] {
    for (int i = 0; go.load() && i < 200; ++i) {
      q->submit(i);
      std::this_thread::sleep_for(10ms);
    }
  });
  ASSERT_TRUE(rec.await(2));
  go = false;
  feeder.join();
  q->stop();
  auto batches = rec.snapshot();
  // The first batch ended while entries kept coming, and order is preserved across batches.
  EXPECT_LT(batches[0].size(), 60u);
  // The entries are consecutive numbers, so a gap here would mean that one was lost where the
  // stream was cut.
  EXPECT_EQ(batches[1].front(), batches[0].back() + 1);
}

TEST(EventQueue, StartAndStopEdgeCases) {
  {
    auto q = Queue::create("q");
    q->stop();  // never started: stops at once without a thread
    EXPECT_EQ(q->status(), Status::stopped);
    EXPECT_TRUE(q->stopped().is_set());
    EXPECT_FALSE(q->has_thread());
    // A stopped queue cannot be started again: it gets no thread, and entries are still refused.
    q->start([](std::vector<int>) {});
    EXPECT_FALSE(q->has_thread());
    EXPECT_EQ(q->submit(1), std::nullopt);
    q->stop();
  }
  {
    Recorder rec;
    auto q = Queue::create("q", fast());
    q->start(rec.handler());
    // The second start must leave the first handler in place; had it replaced it, entry 1 would
    // reach the FAIL.
    q->start([](std::vector<int>) { FAIL() << "second handler"; });
    q->submit(1);
    ASSERT_TRUE(rec.await(1));
    q->stop();
    q->stop();
    EXPECT_EQ(q->submit(2), std::nullopt);
    EXPECT_EQ(rec.snapshot().size(), 1u);
  }
}

TEST(EventQueue, StopDiscardsTheBatchUnderCollection) {
  Recorder rec;
  Options o = fast();
  // The predicate never clears, so the entry is still with the processor when stop comes. It is
  // then dropped, although submit had accepted it.
  o.flush_blocked = [] { return true; };
  auto q = Queue::create("q", o);
  q->start(rec.handler());
  q->submit(1);
  std::this_thread::sleep_for(100ms);  // let the processor take it into a held batch
  q->stop();
  EXPECT_TRUE(q->stopped().is_set());
  EXPECT_TRUE(rec.snapshot().empty());
}

TEST(EventQueue, StopFromTheHandlerReturnsAtOnceAndNoFurtherBatchFollows) {
  std::shared_ptr<Queue> q = Queue::create("q", fast());
  std::atomic<int> calls{0};
  CompletionSignal stopped_inside;
  q->start([&](std::vector<int>) {
    ++calls;
    // This runs on the queue's own thread, where waiting for that thread to end would never
    // finish. Entry 99 comes after the stop and must not cause a second call.
    q->stop();
    q->submit(99);
    stopped_inside.set();
  });
  q->submit(1);
  ASSERT_TRUE(stopped_inside.wait_for(5000ms));
  ASSERT_TRUE(q->stopped().wait_for(5000ms));
  EXPECT_EQ(calls.load(), 1);
}

TEST(EventQueue, AFailingHandlerIsLoggedAndTheNextBatchStillArrives) {
  vx_test::LogCapture log;
  Recorder rec;
  auto q = Queue::create("q", fast());
  auto inner = rec.handler();
  std::atomic<bool> first{true};
  q->start([&](std::vector<int> b) {
    // The exchange gives back the old value, so only the first call throws.
    if (first.exchange(false)) throw std::runtime_error("boom");
    inner(std::move(b));
  });
  q->submit(1);
  // Lets entry 1 go out and fail by itself. Were 2 to join its batch, both would be lost with the
  // exception.
  std::this_thread::sleep_for(150ms);
  q->submit(2);
  ASSERT_TRUE(rec.await(1));
  q->stop();
  EXPECT_EQ(rec.snapshot()[0], std::vector<int>{2});
  EXPECT_NE(log.text().find("error|Watcher event queue handler failed"), std::string::npos);
}

TEST(EventQueue, ABlockHoldsTheBatchAndAClearedBlockSettlesBeforeDelivery) {
  Recorder rec;
  std::atomic<bool> blocked{true};
  Options o = fast();
  o.flush_blocked = [&] { return blocked.load(); };
  auto q = Queue::create("q", o);
  q->start(rec.handler());
  q->submit(1);
  // Far beyond the 60 ms deadline, so from here on only the predicate holds entry 1 back.
  std::this_thread::sleep_for(200ms);
  q->submit(2);
  EXPECT_FALSE(rec.await(1, 150ms));
  blocked = false;
  // The settling window (2 x 60 ms) collects late entries into the same batch.
  std::this_thread::sleep_for(40ms);
  // About 40 of the 120 ms have passed, so 3 still joins the entries held before it.
  q->submit(3);
  ASSERT_TRUE(rec.await(1));
  q->stop();
  EXPECT_EQ(rec.snapshot()[0], (std::vector<int>{1, 2, 3}));
}

TEST(EventQueue, AHeldBatchIsDeliveredAfterTheHoldTimeWithATimeoutCall) {
  Recorder rec;
  std::atomic<int> timeouts{0};
  Options o = fast();
  o.max_hold_ms = 100;
  o.flush_blocked = [] { return true; };
  o.handle_timeout = [&] { ++timeouts; };
  auto q = Queue::create("q", o);
  q->start(rec.handler());
  q->submit(1);
  ASSERT_TRUE(rec.await(1));
  // Read as soon as the batch is in, so the timeout action has to run before the handler does.
  EXPECT_EQ(timeouts.load(), 1);
  q->submit(2);  // a fresh hold for the next batch
  ASSERT_TRUE(rec.await(2));
  EXPECT_EQ(timeouts.load(), 2);
  q->stop();
}

TEST(EventQueue, AFailingPredicateCountsAsNotBlocked) {
  vx_test::LogCapture log;
  Recorder rec;
  Options o = fast();
  // The return type must be written out: a lambda that only throws would be deduced as void and
  // would not fit a predicate returning bool.
  o.flush_blocked = []() -> bool { throw std::runtime_error("no predicate"); };
  auto q = Queue::create("q", o);
  q->start(rec.handler());
  q->submit(5);
  ASSERT_TRUE(rec.await(1));
  q->stop();
  EXPECT_NE(log.text().find("warning|Watcher flush predicate failed; flushing batch"), std::string::npos);
}

TEST(EventQueue, AFailingTimeoutActionEndsTheQueue) {
  Options o = fast();
  // No predicate is set here; a hold time of 0 is enough to bring on the timeout action. Its
  // failure ends the queue, whereas a failing handler is logged and the queue goes on.
  o.max_hold_ms = 0;
  o.handle_timeout = [] { throw std::runtime_error("timeout action"); };
  auto q = Queue::create("q", o);
  q->start([](std::vector<int>) {});
  q->submit(1);
  ASSERT_TRUE(q->stopped().wait_for(5000ms));
  EXPECT_EQ(q->submit(2), std::nullopt);
  q->stop();
}

// Nothing of the processor runs once stop has returned: at exit the statics it may touch are
// destroyed next. Its handler lets go slowly here, after the processor has said it is done.
TEST(EventQueue, StopReturnsOnlyOnceTheProcessorHasEnded) {
  struct SlowToLetGo {
    std::atomic<bool>* released;
    ~SlowToLetGo() {
      std::this_thread::sleep_for(200ms);
      *released = true;
    }
  };
  std::atomic<bool> released{false};
  Recorder rec;
  auto q = Queue::create("q", fast());
  // The probe lives only in the handler's captures, so released turns true once the queue has
  // dropped its last copy. It sits in a shared_ptr so that copies of the handler share one probe
  // and its destructor runs once.
  q->start([probe = std::shared_ptr<SlowToLetGo>(new SlowToLetGo{&released}), inner = rec.handler()](
               std::vector<int> batch) { inner(std::move(batch)); });
  q->submit(1);
  ASSERT_TRUE(rec.await(1));
  q->stop();
  // Read without any wait: the destructor sleeps 200 ms first, so a stop that returned early would
  // find false.
  EXPECT_TRUE(released.load());
}

TEST(EventQueue, AHandlerThatDoesNotReturnIsInterruptedAfterTheShutdownWait) {
  CompletionSignal entered;
  std::atomic<bool> interrupted{false};
  auto q = Queue::create("q", fast());
  q->start([&](std::vector<int>) {
    entered.set();
    try {
      // Nobody sets this signal, so the wait ends by interruption or after 60 s, much longer than
      // the test allows.
      CompletionSignal never;
      never.wait_for(60000ms);
    } catch (const util::Interrupted&) {
      interrupted = true;
      // Thrown on, so that the processor sees the interruption as well.
      throw;
    }
  });
  q->submit(1);
  ASSERT_TRUE(entered.wait_for(5000ms));
  q->stop();  // waits its bounded 5 s, then interrupts
  ASSERT_TRUE(q->stopped().wait_for(5000ms));
  EXPECT_TRUE(interrupted.load());
}

}  // namespace
}  // namespace veltarion::devtools::ide::watch::eventq
