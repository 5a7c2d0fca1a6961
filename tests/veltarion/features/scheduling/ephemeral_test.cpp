/*
 * Runs the job pool, the functions around the current pool and the token clean-up job on a clock
 * moved by hand, so that delays of seconds or hours pass without being waited for. The pool's
 * threads are real, so a test polls until a run has begun and ended before it moves the clock on;
 * the next delay counts from the end of the run. Captured log lines are compared too, which makes
 * their wording and order part of the expected behaviour. The current pool is shared by the whole
 * process, so both fixtures destroy it after each test.
 */
#include "veltarion/features/scheduling/ephemeral.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/log_capture.hpp"
#include "support/sql_engines.hpp"
#include "veltarion/features/security/oauth2/token_service.hpp"

namespace ep = veltarion::features::scheduling::ephemeral;
namespace tp = veltarion::features::security::oauth2::token_persistence;
namespace sql = veltarion::util::sql;
using namespace std::chrono_literals;

namespace {

// A clock that moves only when told: `advance`, or the waits of destroy, which pass at once
// and are recorded.
class ManualClock final : public ep::Clock {
 public:
  ep::Millis now() const override { return ep::Millis(now_.load()); }
  // The deadline is ignored and the wait ends after about 1 ms of real time. This matters because
  // advance() notifies no condition variable: without the short wait, a pool thread would not
  // notice that the time had moved.
  void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, ep::Millis) override {
    cv.wait_for(lock, 1ms);  // the pool looks at the time again
  }
  // The time has already moved when on_sleep runs, and the mutex has been released, so the hook
  // may call sleeps() or even sleep_for() without locking itself out.
  void sleep_for(ep::Millis d) override {
    {
      std::lock_guard lock(mutex_);
      sleeps_.push_back(d.count());
    }
    advance(d);
    if (on_sleep) on_sleep();
  }
  // An atomic addition, because the test thread and a job's own run both move the clock.
  void advance(ep::Millis d) { now_ += d.count(); }
  std::vector<std::int64_t> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }
  // The mutex does not cover this hook. Set or clear it only while no thread is sleeping on the
  // clock.
  std::function<void()> on_sleep;

 private:
  std::atomic<std::int64_t> now_{1'000'000};
  mutable std::mutex mutex_;
  std::vector<std::int64_t> sleeps_;
};

// Polls for up to 20 s of real time.
template <class Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 4000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(5ms);
  }
  // One last look, so that a condition which came true during the final sleep still counts.
  return pred();
}

// Every test leaves no pool behind, whatever it asserted.
class Scheduler : public ::testing::Test {
 protected:
  void TearDown() override {
    // The hook has to go first: destroy sleeps on this clock while jobs remain, and a hook left in
    // place could schedule more jobs during that wait.
    clock->on_sleep = nullptr;
    ep::destroy();
  }
  // Call this before advancing the clock. If the time moved while a run was still going, the delay
  // would be counted from a later moment than the test expects. On a timeout the ASSERT marks the
  // test as failed but returns only from this helper, not from its caller.
  void settle(const std::shared_ptr<ep::JobPool>& pool) {
    ASSERT_TRUE(eventually([&] { return pool->running() == 0; }));
  }
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

std::vector<std::string> without_debug(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // rfind with position 0 is a prefix test. Two debug messages are kept because tests compare
    // them; other debug lines may come and go without upsetting the expected counts.
    if (l.rfind("debug|", 0) != 0 || l.find("No thread pool") != std::string::npos ||
        l.find("Killing job") != std::string::npos) {
      out.push_back(l);
    }
  }
  return out;
}

TEST_F(Scheduler, JobsRunAtOnceThenAFixedDelayAfterEachRunEnds) {
  auto pool = ep::init(clock);
  std::mutex m;
  std::vector<std::int64_t> starts;
  ep::recurring_job(
      [&] {
        std::lock_guard lock(m);
        starts.push_back(clock->now().count());
        // Moving the clock inside the run tells a fixed delay from a fixed rate: the starts must
        // lie 10,250 ms apart, where a fixed rate would give 10,000.
        clock->advance(250ms);  // the run takes a while
      },
      10'000, "tick");
  auto count = [&] {
    std::lock_guard lock(m);
    return starts.size();
  };
  ASSERT_TRUE(eventually([&] { return count() == 1; }));
  settle(pool);
  // One millisecond short of the delay. The real sleep that follows gives the pool many looks at
  // the clock, and so a fair chance to start too early if it were going to.
  clock->advance(9'999ms);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(count(), 1u);
  clock->advance(1ms);
  ASSERT_TRUE(eventually([&] { return count() == 2; }));
  settle(pool);
  ep::destroy();  // before the run's captures go
  EXPECT_EQ(starts[1] - starts[0], 250 + 10'000);
}

TEST_F(Scheduler, AFailedRunIsLoggedAndEndsItsJob) {
  vx_test::LogCapture log;
  auto pool = ep::init(clock);
  std::atomic<int> runs{0};
  const auto job = ep::recurring_job(
      [&] {
        ++runs;
        throw std::runtime_error("disk full");
      },
      1000, "flaky");
  ASSERT_TRUE(eventually([&] { return runs == 1; }));
  // runs goes up before the throw, so the count alone does not show that the pool has dealt with
  // the exception.
  settle(pool);
  clock->advance(5000ms);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(runs, 1);
  // The failed job does not run again, even after five times its delay, yet it stays in the list.
  EXPECT_EQ(pool->jobs(), std::vector<ep::Job>{job});
  bool logged = false;
  for (const auto& l : log.lines()) logged = logged || (l.rfind("error|", 0) == 0 && l.find("disk full") != std::string::npos);
  EXPECT_TRUE(logged) << log.text();
}

TEST_F(Scheduler, StoppingNeedsAPoolAndAnswersWhetherTheJobWasThere) {
  // Without a pool both calls throw; neither creates one on demand.
  EXPECT_THROW(ep::recurring_job([] {}, 1000, "x"), std::logic_error);
  EXPECT_THROW(ep::stop_job({1, "x"}), std::logic_error);
  auto pool = ep::init(clock);
  const auto job = ep::recurring_job([] {}, 1000, "report");
  vx_test::LogCapture log;
  // An unknown job is logged just like a known one, as the expected lines below show. Only the
  // return value tells them apart.
  EXPECT_FALSE(ep::stop_job({job.id + 7, "nothing"}));
  EXPECT_EQ(pool->jobs().size(), 1u);
  EXPECT_TRUE(ep::stop_job(job));
  EXPECT_TRUE(pool->jobs().empty());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "info|Stopping job " + std::to_string(job.id + 7) + " with :desc \"nothing\"",
                             "info|Stopping job " + std::to_string(job.id) + " with :desc \"report\"",
                         }));
}

TEST_F(Scheduler, DestroyWithoutAPoolOrWithoutJobsDoesNotWait) {
  {
    // The inner scope ends this capture before the next one begins.
    vx_test::LogCapture log;
    ep::destroy();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "info|Stopping scheduled ephemeral per-node jobs and destroying thread pool",
                               "debug|No thread pool to destroy"}));
  }
  auto pool = ep::init(clock);
  vx_test::LogCapture log;
  ep::destroy();
  const auto lines = without_debug(log.lines());
  // Just the opening line and the shutdown line: with no jobs listed, the graceful stop is neither
  // logged nor waited for.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("info|Shutting down thread pool JobPool[", 0), 0u) << lines[1];
  EXPECT_TRUE(clock->sleeps().empty());
  EXPECT_EQ(ep::current_pool(), nullptr);
  // The test's own pointer keeps the pool object alive after destroy has dropped it as the current
  // one.
  EXPECT_TRUE(pool->is_shut_down());
}

TEST_F(Scheduler, DestroyStopsJobsGracefullyAndWaitsOneSecond) {
  auto pool = ep::init(clock);
  const auto a = ep::recurring_job([] {}, 1000, "a");
  const auto b = ep::recurring_job([] {}, 1000, "b");
  vx_test::LogCapture log;
  ep::destroy();
  const auto lines = without_debug(log.lines());
  ASSERT_EQ(lines.size(), 5u) << log.text();
  EXPECT_EQ(lines[1], "info|Stopping 2 scheduled jobs gracefully");
  EXPECT_EQ(lines[2], "info|Stopping job " + std::to_string(a.id) + " with :desc \"a\"");
  EXPECT_EQ(lines[3], "info|Stopping job " + std::to_string(b.id) + " with :desc \"b\"");
  EXPECT_EQ(lines[4].rfind("info|Shutting down thread pool", 0), 0u);
  // A single wait of one second: both jobs had left the list by then, so no further rounds
  // followed.
  EXPECT_EQ(clock->sleeps(), std::vector<std::int64_t>{1000});
  EXPECT_EQ(ep::current_pool(), nullptr);
}

TEST_F(Scheduler, DestroyWaitsThreeRoundsForJobsThatStayListedThenKills) {
  auto pool = ep::init(clock);
  const auto first = ep::recurring_job([] {}, 1000, "first");
  // Another thread keeps scheduling while destroy waits.
  clock->on_sleep = [pool] { pool->schedule_with_fixed_delay([] {}, 0ms, 1000ms, "late"); };
  vx_test::LogCapture log;
  ep::destroy();
  // The hook adds one job per wait. After the first second one late job is listed, after the next
  // two waits there are two and then three, and these are the numbers logged. The third wait of
  // 3000 ms uses up the last round, and the killing begins.
  EXPECT_EQ(clock->sleeps(), (std::vector<std::int64_t>{1000, 3000, 3000, 3000}));
  const auto lines = without_debug(log.lines());
  ASSERT_EQ(lines.size(), 9u) << log.text();
  EXPECT_EQ(lines[1], "info|Stopping 1 scheduled jobs gracefully");
  EXPECT_EQ(lines[3], "info|1 jobs still running, waiting for jobs to stop");
  EXPECT_EQ(lines[4], "info|2 jobs still running, waiting for jobs to stop");
  EXPECT_EQ(lines[5], "info|3 jobs still running, waiting for jobs to stop");
  // Only the job that was listed when destroy began is killed by name. The late ones go with the
  // shutdown of the pool and get no line of their own, which keeps the total at nine.
  EXPECT_EQ(lines[6], "info|Killing 1 scheduled jobs");
  EXPECT_EQ(lines[7], "debug|Killing job " + std::to_string(first.id) + " with :desc \"first\"");
  EXPECT_EQ(lines[8].rfind("info|Shutting down thread pool", 0), 0u);
  EXPECT_TRUE(pool->is_shut_down());
  EXPECT_TRUE(pool->jobs().empty());
}

// Jobs that reach a real database: the clean-up, and runs stopped inside a statement.
class StoreJobs : public vx_test::SqlEngineTest {
 protected:
  // The pool goes before the base class tears down, so that no new run starts on a database that
  // is being taken away.
  void TearDown() override {
    ep::destroy();
    SqlEngineTest::TearDown();
  }
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_P(StoreJobs, DeletesExpiredTokensAtOnceAndTwelveHoursAfterEachRun) {
  tp::create_token_store_tables(db());
  const tp::DbRefreshTokenPersistence here([this]() -> sql::Connection& { return db(); });
  // The expiry times are set one second either side of the database's own time. The manual clock
  // decides when the job runs, not which tokens have expired.
  const auto now = tp::parse_db_timestamp(*db().query_first({"now", "SELECT CURRENT_TIMESTAMP AS now"})->text("now"));
  auto row = [&](tp::TimePoint expires) {
    tp::DbRefreshToken t;
    t.user_id = 1;
    t.client_id = "ide";
    t.expires_at = expires;
    t.hashed = "pbkdf2+sha512$00$1$00";
    return here.insert_token(t);
  };
  row(now - 1s);
  const auto kept = row(now + 1s);

  // The job runs on a pool thread, so it gets a connection of its own while the test goes on using
  // db().
  std::shared_ptr<sql::Connection> job_db = connect_again();
  std::mutex m;
  std::vector<std::int64_t> runs;
  // The store asks for its connection once per clean-up, so this function doubles as a counter and
  // a record of start times.
  auto store = std::make_shared<tp::DbRefreshTokenPersistence>([&]() -> sql::Connection& {
    std::lock_guard lock(m);
    runs.push_back(clock->now().count());
    return *job_db;
  });
  auto count = [&] {
    std::lock_guard lock(m);
    return runs.size();
  };
  auto pool = ep::init(clock);
  tp::init_cleanup(store);
  // The id is copied from the pool itself, so this checks the description and that there is
  // exactly one job.
  EXPECT_EQ(pool->jobs(), (std::vector<ep::Job>{{pool->jobs().at(0).id, "Cleanup expired OAuth2 refresh tokens"}}));
  // The count rises before the delete is executed. Only running() being 0 as well shows that the
  // rows are gone.
  ASSERT_TRUE(eventually([&] { return count() == 1 && pool->running() == 0; }));
  const auto left = here.user_tokens(1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, kept);

  clock->advance(ep::Millis(tp::kCleanupIntervalMs - 1));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(count(), 1u);
  clock->advance(1ms);
  ASSERT_TRUE(eventually([&] { return count() == 2 && pool->running() == 0; }));
  ep::destroy();  // before the run's captures go
  // Exact, because this run does not move the clock: start to start is the bare interval.
  EXPECT_EQ(runs[1] - runs[0], tp::kCleanupIntervalMs);
}

TEST_P(StoreJobs, AFailedCleanupIsLoggedAsAnErrorAndTheNextRunStillComes) {
  std::atomic<int> calls{0};
  auto store = std::make_shared<tp::DbRefreshTokenPersistence>([&]() -> sql::Connection& {
    // Unlike a plain job, which ends with its first exception, the clean-up logs its failure and
    // stays scheduled, so a second call must come.
    ++calls;
    return db();  // no table: the statement fails
  });
  vx_test::LogCapture log;
  auto pool = ep::init(clock);
  tp::init_cleanup(store);
  ASSERT_TRUE(eventually([&] { return calls == 1 && pool->running() == 0; }));
  clock->advance(ep::Millis(tp::kCleanupIntervalMs));
  ASSERT_TRUE(eventually([&] { return calls == 2 && pool->running() == 0; }));
  int errors = 0;
  for (const auto& l : log.lines()) {
    if (l.rfind("error|Cleanup expired OAuth2 refresh tokens failed: ", 0) == 0) ++errors;
  }
  EXPECT_EQ(errors, 2) << log.text();
  // The store's function refers to the local counter, so the pool has to stop before that counter
  // goes out of scope.
  ep::destroy();
}

// Neither statement finishes within the test: one sleeps for two minutes, the other counts a
// recursion without end. Only an interruption can get the job out.
sql::Statement endless_statement(sql::Engine engine) {
  return engine == sql::Engine::postgres
             ? sql::Statement{"endless", "SELECT pg_sleep(120)"}
             : sql::Statement{"endless",
                              "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"};
}

TEST_P(StoreJobs, KillingAJobOrShuttingThePoolDownInterruptsTheRunningStatement) {
  std::shared_ptr<sql::Connection> killed_db = connect_again();
  std::shared_ptr<sql::Connection> stopped_db = connect_again();
  std::atomic<int> started{0};
  std::atomic<int> interrupted{0};
  auto endless_on = [&](std::shared_ptr<sql::Connection> c) {
    // The connection is captured by value and lives as long as the job does. The counters are
    // captured by reference and must outlast the runs.
    return [&, c, statement = endless_statement(GetParam())] {
      ++started;
      try {
        c->query(statement);
      } catch (const veltarion::util::Interrupted&) {
        ++interrupted;
        // Thrown on, so that the pool sees the interruption as it would from a job that does not
        // catch it.
        throw;
      }
    };
  };
  auto pool = ep::init(clock);
  const auto killed = ep::recurring_job(endless_on(killed_db), 1000, "killed");
  ep::recurring_job(endless_on(stopped_db), 1000, "left running");
  // Reaching two also shows that the pool runs two jobs side by side, since neither run ends by
  // itself.
  ASSERT_TRUE(eventually([&] { return started == 2; }));
  std::this_thread::sleep_for(100ms);  // well inside the statements
  EXPECT_TRUE(pool->kill(killed.id));
  // Killing one job interrupts its run and takes it off the list; the other run must go on
  // undisturbed.
  EXPECT_TRUE(eventually([&] { return interrupted == 1 && pool->running() == 1; }));
  EXPECT_EQ(pool->jobs().size(), 1u);

  // A stopped job's run goes on until the pool is shut down.
  ep::destroy();
  EXPECT_TRUE(eventually([&] { return interrupted == 2 && pool->running() == 0; }));
}

VX_INSTANTIATE_ON_BOTH_ENGINES(StoreJobs);

}  // namespace
