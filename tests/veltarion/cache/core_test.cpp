#include "veltarion/cache/core.hpp"
#include "veltarion/cache/file_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/value_bytes.hpp"

using namespace veltarion::cache;
using veltarion::util::Value;
using namespace std::chrono_literals;

namespace {
// Opens once, for every waiter at the same time.
struct Gate {
  veltarion::util::ResultHolder<int> open;
  void wait() const { open.get(); }
  void release() { open.complete(1); }
};
}  // namespace

TEST(Memo, TenThreadsAskingForOneKeyRunTheFunctionOnceAndShareItsValue) {
  std::atomic<int> runs{0};
  Gate gate;
  Memo<std::string(int)> m("test.memo/shared", inf(), [&](const int& x) -> Marked<std::string> {
    ++runs;
    gate.wait();
    return "v" + std::to_string(x);
  });
  std::vector<std::thread> threads;
  std::vector<std::string> got(10);
  std::latch started(10);
  for (int i = 0; i < 10; ++i)
    threads.emplace_back([&, i] {
      started.count_down();
      got[i] = m(7);
    });
  started.wait();
  std::this_thread::sleep_for(100ms);  // let the waiters park behind the one computation
  gate.release();
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  for (auto& g : got) EXPECT_EQ(g, "v7");
  EXPECT_EQ(m(7), "v7");
  EXPECT_EQ(runs.load(), 1);
}

TEST(Memo, AnErrorReachesEveryWaiterAndIsNotStored) {
  std::atomic<int> runs{0};
  Gate gate;
  Memo<int(int)> m("test.memo/failing", inf(), [&](const int&) -> Marked<int> {
    if (++runs == 1) {
      gate.wait();
      throw std::runtime_error("first run fails");
    }
    return 5;
  });
  std::vector<std::thread> threads;
  std::vector<const void*> errors(4, nullptr);
  std::latch started(4);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      started.count_down();
      try {
        m(1);
      } catch (const std::runtime_error& e) {
        errors[i] = &e;
      }
    });
  started.wait();
  std::this_thread::sleep_for(100ms);  // let the waiters park behind the failing computation
  gate.release();
  for (auto& t : threads) t.join();
  for (auto* e : errors) {
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(e, errors[0]) << "every caller gets the same error object";
  }
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(m(1), 5) << "the error left no entry";
  EXPECT_EQ(runs.load(), 2);
}

TEST(Memo, SizeBoundEvictsAndTimeToLiveExpires) {
  std::atomic<int> runs{0};
  Memo<int(int)> sized("test.memo/sized", size_lt(3), [&](const int& x) -> Marked<int> {
    ++runs;
    return x;
  });
  for (int i = 0; i < 4; ++i) sized(i);
  EXPECT_LE(sized.current_cache()->entries().size(), 3u);
  int before = runs;
  sized(0);
  EXPECT_EQ(runs.load(), before + 1) << "the oldest entry was evicted";

  std::atomic<int> ttl_runs{0};
  Memo<int(int)> timed("test.memo/ttl", ttl(300ms), [&](const int& x) -> Marked<int> {
    ++ttl_runs;
    return x;
  });
  timed(1);
  timed(1);
  EXPECT_EQ(ttl_runs.load(), 1);
  std::this_thread::sleep_for(400ms);
  timed(1);
  EXPECT_EQ(ttl_runs.load(), 2);
}

TEST(Memo, MarksControlStorageAndInvalidation) {
  std::atomic<int> runs{0};
  Memo<int(int)> m("test.memo/marks", inf(), [&](const int& x) -> Marked<int> {
    ++runs;
    if (x < 0) return do_not_cache(x);
    if (x >= 100) return with_tag_id(Marked<int>(x), "repo", Value("r1"));
    return x;
  });
  EXPECT_EQ(m(-1), -1);
  EXPECT_EQ(m(-1), -1);
  EXPECT_EQ(runs.load(), 2) << "a do-not-store result is returned but not kept";
  m(100);
  m(5);
  runs = 0;
  invalidate_tag("repo", Value("r1"));
  m(100);
  m(5);
  EXPECT_EQ(runs.load(), 1) << "only the entry marked with the tag and id was dropped";
  m.invalidate_args(5);
  m(5);
  EXPECT_EQ(runs.load(), 2);
  m.invalidate();
  EXPECT_TRUE(m.current_cache()->entries().empty());
  m.memo_add({{std::tuple<int>(9), 90}});
  EXPECT_EQ(m(9), 90);
}

TEST(Memo, TaggedFunctionWithoutAttachedCacheComputesEveryTimeButKeepsItsHook) {
  std::atomic<int> runs{0}, hooked{0};
  Memo<int(int)> m("test.memo/tagged", "test-tag-a", [](const int& x) { return Value::vector({x}); },
                   [&](const int& x) -> Marked<int> {
                     ++runs;
                     if (x < 0) throw std::runtime_error("neg");
                     return do_not_cache(x * 2);
                   },
                   {}, ExceptionHook([&](const Value&, std::exception_ptr e) {
                     ++hooked;
                     return e;
                   }));
  EXPECT_EQ(m(2), 4);
  EXPECT_EQ(m(2), 4);
  EXPECT_EQ(runs.load(), 2);
  EXPECT_THROW(m(-1), std::runtime_error);
  EXPECT_EQ(hooked.load(), 1);
}

TEST(Memo, AttachmentIsPerThreadAndFunctionsSharingACacheKeepApart) {
  std::atomic<int> a_runs{0}, b_runs{0};
  auto key = [](const int& x) { return Value::vector({x}); };
  Memo<int(int)> a("test.memo/a", "test-tag-b", key, [&](const int& x) -> Marked<int> {
    ++a_runs;
    return x + 1;
  });
  Memo<int(int)> b("test.memo/b", "test-tag-b", key, [&](const int& x) -> Marked<int> {
    ++b_runs;
    return x + 2;
  });
  auto cache = make_cache(inf());
  with_tag_cache("test-tag-b", cache, [&] {
    EXPECT_EQ(a(1), 2);
    EXPECT_EQ(b(1), 3) << "equal keys of two functions are two entries";
    a(1);
    b(1);
    std::thread([&] {
      a(1);  // another thread sees no attachment
    }).join();
  });
  EXPECT_EQ(a_runs.load(), 2);
  EXPECT_EQ(b_runs.load(), 1);
  EXPECT_EQ(cache->entries().size(), 2u);
  a(1);
  EXPECT_EQ(a_runs.load(), 3) << "after the attachment ends the function computes again";
}

TEST(ScopedCache, ScopesShareWhenNestedRestoreOnErrorAndKeepRealCaches) {
  std::atomic<int> runs{0};
  auto f = memo_scoped<int, int>("test.memo/scoped", [&](const int& x) -> Marked<int> {
    ++runs;
    return x;
  });
  (*f)(1);
  (*f)(1);
  EXPECT_EQ(runs.load(), 2) << "outside a scope nothing is remembered";
  runs = 0;
  with_scoped_cache([&] {
    with_scoped_cache([&] { (*f)(1); });
    (*f)(1);
  });
  EXPECT_EQ(runs.load(), 1) << "the inner scope used the outer scope's cache";

  auto before = current_view();
  EXPECT_THROW(with_scoped_cache([&]() -> int { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(current_view(), before);

  auto real = make_cache(inf());
  with_tag_cache(kScopedTag, real, [&] {
    with_scoped_cache([&] { (*f)(3); });
  });
  EXPECT_EQ(real->entries().size(), 1u) << "a scope keeps a real cache in place";
}

TEST(ClearAllMemos, EmptiesOwnCaches) {
  std::atomic<int> runs{0};
  Memo<int(int)> m("test.memo/clear", inf(), [&](const int& x) -> Marked<int> {
    ++runs;
    return x;
  });
  m(1);
  clear_all_memos();
  m(1);
  EXPECT_EQ(runs.load(), 2);
}

TEST(Memo, TimeoutOfTheComputingThreadReachesTimeLimitedWaitersAsTheirOwn) {
  using namespace veltarion::util;
  Gate started_gate;
  Memo<int(int)> slow("test.memo/slow", inf(), [&](const int&) -> Marked<int> {
    started_gate.release();
    sleep_for(10s);
    return 1;
  });
  std::atomic<int> computing_result{0}, waiter_result{0};
  std::thread computing([&] {
    computing_result = call_with_timeout(50, [&] { return slow(1); }, [](const Interrupted&) { return -1; });
  });
  started_gate.wait();
  std::thread waiter([&] {
    waiter_result = call_with_timeout(10000, [&] { return slow(1); }, [](const Interrupted&) { return -2; });
  });
  computing.join();
  waiter.join();
  EXPECT_EQ(computing_result.load(), -1);
  EXPECT_EQ(waiter_result.load(), -2) << "the waiter's limit had not fired, yet it counts as a time-out";
}

TEST(Memo, WaitingForAnotherComputationIsInterruptible) {
  using namespace veltarion::util;
  Gate gate, entered;
  Memo<int(int)> m("test.memo/blocked", inf(), [&](const int&) -> Marked<int> {
    entered.release();
    gate.wait();
    return 1;
  });
  std::thread computing([&] { m(1); });
  entered.wait();
  auto token = CancellationToken::create();
  std::thread canceller([&] {
    std::this_thread::sleep_for(20ms);
    token->cancel();
  });
  {
    CancellationScope scope(token);
    EXPECT_THROW(m(1), Interrupted);
  }
  canceller.join();
  gate.release();
  computing.join();
  EXPECT_EQ(m(1), 1);
}

// A touched entry counts as just used: the size bound evicts the least recently used of the
// others first, and touching a key the cache does not hold adds nothing.
TEST(MemoryCache, TouchedEntriesAreEvictedLast) {
  auto c = make_cache(size_lt(3));
  auto key = [](int i) { return EntryKey{"test.cache/touch", Value(i), {}}; };
  auto stored = [](int i) {
    Stored s;
    s.value = Value(i * 10);
    return s;
  };
  for (int i = 0; i < 3; ++i) c->add(key(i), stored(i));
  const EntryKey oldest = key(0);
  const EntryKey absent = key(9);
  c->touch({&oldest, &absent});
  c->add(key(3), stored(3));
  EXPECT_TRUE(c->peek(key(0)).has_value()) << "touched, so kept";
  EXPECT_FALSE(c->peek(key(1)).has_value()) << "now the least recently used";
  EXPECT_FALSE(c->peek(key(9)).has_value());
  EXPECT_EQ(c->peek(key(0))->value, Value(0));
}

// Adding many entries at once is adding each in turn: a key given twice keeps its last value,
// the size bound evicts the least recently used first (an entry of the same batch included),
// and a peek-through cache adds them to its first tier.
TEST(MemoryCache, AddingABatchIsAddingEachInOrder) {
  auto key = [](int i) { return EntryKey{"test.cache/add-all", Value(i), {}}; };
  auto stored = [](int i) {
    Stored s;
    s.value = Value(i * 10);
    return s;
  };
  auto batch = [&](std::initializer_list<int> ids) {
    std::vector<std::pair<EntryKey, Stored>> out;
    for (int i : ids) out.emplace_back(key(i), stored(i));
    return out;
  };
  auto one_by_one = make_cache(size_lt(3));
  auto at_once = make_cache(size_lt(3));
  for (auto& [k, s] : batch({0, 1, 2})) one_by_one->add(k, s);
  at_once->add_all(batch({0, 1, 2}));
  auto again = batch({1, 3, 4});
  again[0].second.value = Value(11);
  for (auto& [k, s] : again) one_by_one->add(k, s);
  at_once->add_all(again);
  for (int i = 0; i < 5; ++i) {
    const auto expected = one_by_one->peek(key(i));
    const auto got = at_once->peek(key(i));
    ASSERT_EQ(got.has_value(), expected.has_value()) << i;
    if (got) EXPECT_EQ(got->value, expected->value) << i;
  }
  EXPECT_FALSE(at_once->peek(key(0)).has_value()) << "the least recently used went first";
  EXPECT_EQ(at_once->peek(key(1))->value, Value(11)) << "the later value of a key given twice";

  auto first = make_cache(inf());
  auto second = make_cache(inf());
  peek_through(first, second)->add_all(batch({7}));
  EXPECT_TRUE(first->peek(key(7)).has_value());
  EXPECT_FALSE(second->peek(key(7)).has_value());
}

// A cache bounded by bytes weighs each entry by its key and value: many small entries fit where
// a few large ones evict the least recently used, and an entry larger than the whole bound is
// handed out but neither kept nor allowed to evict anything.
TEST(MemoryCache, ABoundInBytesWeighsEntriesBySize) {
  auto key = [](int i) { return EntryKey{"test.cache/bytes", Value(i), {}}; };
  auto stored = [](std::size_t chars) {
    Stored s;
    s.value = Value(std::string(chars, 'x'));
    return s;
  };
  auto c = make_cache(bytes_lt(64 * 1024));
  for (int i = 0; i < 100; ++i) c->add(key(i), stored(8));
  EXPECT_EQ(c->footprint().entries, 100U) << "small entries: far more than a handful fit";
  EXPECT_LE(c->footprint().bytes, 64U * 1024);

  for (int i = 100; i < 104; ++i) c->add(key(i), stored(20 * 1024));
  EXPECT_LE(c->footprint().bytes, 64U * 1024);
  EXPECT_FALSE(c->peek(key(100)).has_value()) << "the least recently used large entry went";
  EXPECT_TRUE(c->peek(key(103)).has_value());

  const auto before = c->footprint();
  Memo<std::string(int)> huge("test.cache/huge", bytes_lt(1024), [](const int&) -> Marked<std::string> {
    return std::string(4096, 'y');
  });
  EXPECT_EQ(huge(1).size(), 4096U);
  EXPECT_TRUE(huge.current_cache()->entries().empty()) << "too large to keep";
  c->add(key(200), stored(128 * 1024));
  EXPECT_FALSE(c->peek(key(200)).has_value());
  EXPECT_EQ(c->footprint().entries, before.entries) << "and nothing was evicted for it";
}

// Invalidating a key drops that entry alone, here and upstream, and gives its weight back to
// the bound in bytes; invalidating a batch of keys is invalidating each.
TEST(MemoryCache, InvalidatingAKeyDropsThatEntryAlone) {
  auto key = [](int i) { return EntryKey{"test.cache/invalidate", Value(i), {}}; };
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "one by one");
    auto upstream = make_cache(inf());
    CacheConfig conf = bytes_lt(64 * 1024);
    conf.upstream = upstream;
    auto c = make_cache(conf);
    for (int i = 0; i < 3; ++i) {
      upstream->add(key(i), Stored{Value(i)});
      c->add(key(i), Stored{Value(std::string(100, 'x'))});
    }
    const auto before = c->footprint();
    if (batch) {
      c->invalidate_keys({key(1), key(7), key(1)});  // 7: nothing under it; 1 again: gone already
    } else {
      c->invalidate_key(key(1));
      c->invalidate_key(key(7));
    }
    EXPECT_FALSE(c->peek(key(1)).has_value());
    EXPECT_FALSE(upstream->peek(key(1)).has_value());
    for (int i : {0, 2}) {
      EXPECT_TRUE(c->peek(key(i)).has_value()) << i;
      EXPECT_TRUE(upstream->peek(key(i)).has_value()) << i;
    }
    EXPECT_EQ(c->footprint().entries, before.entries - 1);
    EXPECT_LT(c->footprint().bytes, before.bytes);
  }
}

// Peeking at many keys at once answers as a peek of each would, absent keys included, and
// adding with touching is adding, then counting the touched as just used: the size bound then
// evicts the least recently used of the others.
TEST(MemoryCache, PeekingAndTouchingInOneGoAreTheSameAsOneByOne) {
  auto key = [](int i) { return EntryKey{"test.cache/in-one-go", Value(i), {}}; };
  auto stored = [](int i) { return Stored{Value(i * 10)}; };
  auto one_by_one = make_cache(size_lt(4));
  auto in_one_go = make_cache(size_lt(4));
  for (int i = 0; i < 4; ++i) {
    one_by_one->add(key(i), stored(i));
    in_one_go->add(key(i), stored(i));
  }
  // The add evicts 0 before 1 is touched; the next add then evicts 2, not 1.
  const EntryKey second_oldest = key(1);
  const EntryKey absent = key(9);
  one_by_one->add_all({{key(4), stored(4)}});
  one_by_one->touch({&second_oldest, &absent});
  in_one_go->add_and_touch({{key(4), stored(4)}}, {&second_oldest, &absent});
  in_one_go->add(key(5), stored(5));
  one_by_one->add(key(5), stored(5));

  std::vector<EntryKey> keys;
  for (int i = 0; i < 10; ++i) keys.push_back(key(i));
  const auto held = in_one_go->peek_all(keys);
  ASSERT_EQ(held.size(), keys.size());
  for (int i = 0; i < 10; ++i) {
    const auto expected = one_by_one->peek(key(i));
    ASSERT_EQ(held[i].has_value(), expected.has_value()) << i;
    if (expected) EXPECT_EQ(held[i]->value, expected->value) << i;
  }
  EXPECT_FALSE(held[0].has_value()) << "evicted by the add, before the touch";
  EXPECT_TRUE(held[1].has_value()) << "touched, so kept";
  EXPECT_FALSE(held[2].has_value()) << "the least recently used after the touch";
  EXPECT_FALSE(held[9].has_value()) << "touching adds nothing";

  // Through a peek-through cache, a key the first tier lacks is answered by the second.
  auto first = make_cache(inf());
  auto second = make_cache(inf());
  first->add(key(1), stored(1));
  second->add(key(2), stored(2));
  const auto through = peek_through(first, second)->peek_all({key(1), key(2), key(3)});
  ASSERT_EQ(through.size(), 3U);
  EXPECT_EQ(through[0]->value, Value(10));
  EXPECT_EQ(through[1]->value, Value(20));
  EXPECT_FALSE(through[2].has_value());
}

// Keeping what a session used: an entry held with the very value handed back (its copy) only
// counts as just used, keeping its weight and held value; anything else (an equal value built
// apart, another value, other marks, a new key) is stored as add_all stores it. The held count
// as used first, then the others are stored in the order given.
TEST(MemoryCache, KeepingEntriesTouchesTheHeldAndStoresTheRest) {
  auto key = [](int i) { return EntryKey{"test.cache/keep", Value(i), {}}; };
  auto made = [](int i) { return Value::vector({Value(i), Value(std::string(30, 'v'))}); };
  auto bytes_of = [](const CachePtr& c) { return c->footprint().bytes; };
  const CacheConfig conf = bytes_lt(64 * 1024);
  auto c = make_cache(conf);
  auto by_add = make_cache(conf);
  std::vector<Value> held;
  for (int i = 0; i < 5; ++i) {
    held.push_back(made(i));
    c->add(key(i), Stored{held[i]});
    by_add->add(key(i), Stored{held[i]});
  }
  Stored tagged{held[3]};
  tagged.marked = true;
  tagged.tag_ids = Value::set({tag_identity("test.cache/keep-tag", Value(1))});
  std::vector<std::pair<EntryKey, Stored>> used{
      {key(0), Stored{held[0]}},                                            // the held value: touched
      {key(1), Stored{made(1)}},                                            // equal, built apart
      {key(2), Stored{Value::vector({Value(2), Value(std::string(90, 'w'))})}},  // another value
      {key(3), tagged},                                                      // the held value, marked
      {key(7), Stored{made(7)}},                                            // new
  };
  c->keep_all(used);
  by_add->add_all(used);
  EXPECT_EQ(bytes_of(c), bytes_of(by_add)) << "the weights add_all would give";
  EXPECT_EQ(c->footprint().entries, 6U);
  for (int i : {0, 1, 2, 3, 4, 7}) {
    const auto got = c->peek(key(i));
    const auto expected = by_add->peek(key(i));
    ASSERT_TRUE(got && expected) << i;
    EXPECT_EQ(got->value, expected->value) << i;
    EXPECT_EQ(got->marked, expected->marked) << i;
  }
  EXPECT_TRUE(veltarion::util::same_value(c->peek(key(0))->value, held[0])) << "kept as held";
  EXPECT_TRUE(veltarion::util::same_value(c->peek(key(1))->value, used[1].second.value)) << "stored anew";
  c->invalidate_tag_id(tag_identity("test.cache/keep-tag", Value(1)));
  EXPECT_FALSE(c->peek(key(3)).has_value()) << "the marks handed back were stored";

  // Given {2 (another value), 0 (the held value), 9 (new)} over 0..4: 0 counts as used, then
  // 2 and 9 are stored, and the bound of five entries evicts 1. The use order is then
  // 3, 4, 0, 2, 9, and each later add evicts the next of them.
  auto lru = make_cache(size_lt(5));
  for (int i = 0; i < 5; ++i) lru->add(key(i), Stored{held[i]});
  lru->keep_all({{key(2), Stored{made(2)}}, {key(0), Stored{held[0]}}, {key(9), Stored{made(9)}}});
  EXPECT_FALSE(lru->peek(key(1)).has_value());
  const int in_turn[] = {3, 4, 0, 2, 9};
  for (int n = 0; n < 4; ++n) {
    lru->add(key(10 + n), Stored{made(10 + n)});
    EXPECT_FALSE(lru->peek(key(in_turn[n])).has_value()) << "add " << n;
    EXPECT_TRUE(lru->peek(key(in_turn[n + 1])).has_value()) << "add " << n;
  }

  // A peek-through cache keeps in its first tier.
  auto first = make_cache(inf());
  auto second = make_cache(inf());
  peek_through(first, second)->keep_all({{key(5), Stored{made(5)}}});
  EXPECT_TRUE(first->peek(key(5)).has_value());
  EXPECT_FALSE(second->peek(key(5)).has_value());
}

// A call that computes its result hands back what `as_stored` makes of it; a call the cache
// answers, and a computation `as_stored` declines, read the stored value back.
TEST(Memo, ACallThatComputesHandsBackItsResultAsStored) {
  int runs = 0;
  Memo<std::string(int)> fn("test.cache/keeping-made", inf(), [&](const int& i) -> Marked<std::string> {
    ++runs;
    return "v" + std::to_string(i);
  });
  const auto marked = [](std::string s) -> std::optional<std::string> {
    if (s == "v2") return std::nullopt;
    return s + " (made)";
  };
  EXPECT_EQ(fn.call_keeping_made(marked, 1), "v1 (made)");
  EXPECT_EQ(fn.call_keeping_made(marked, 1), "v1") << "answered by the cache";
  EXPECT_EQ(fn(1), "v1");
  EXPECT_EQ(fn.call_keeping_made(marked, 2), "v2") << "declined: read back";
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(fn.current_cache()->peek(EntryKey{fn.id(), fn.call_key(1), {}})->value, Value("v1")) << "stored as made";
}

// Threads that add, peek, touch and drop entries of one cache at the same time leave it as
// some order of their calls would: every key answers with its own value, what survives is
// within the bound, and the weight it reports is the weight of what it holds.
TEST(MemoryCache, ThreadsSharingACacheKeepEachEntryWhole) {
  constexpr int kThreads = 8;
  constexpr int kFiles = 200;
  constexpr int kKeysAFile = 20;
  auto key = [](int t, int i) {
    return EntryKey{"test.cache/threads", Value::vector({Value(t), Value(i), Value(std::string(24, 'k'))}), {}};
  };
  auto value_of = [](int t, int i) { return Value(std::to_string(t) + ":" + std::to_string(i) + std::string(40, 'v')); };
  for (const bool bounded : {false, true}) {
    const std::size_t bound = std::size_t{256} << 10;
    auto c = make_cache(bounded ? bytes_lt(bound) : inf());
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int f = 0; f < kFiles; ++f) {
          std::vector<EntryKey> keys;
          std::vector<std::pair<EntryKey, Stored>> fresh;
          for (int i = 0; i < kKeysAFile; ++i) {
            keys.push_back(key(t, f * kKeysAFile + i));
            fresh.emplace_back(keys.back(), Stored{value_of(t, f * kKeysAFile + i)});
          }
          // The previous file's keys count as used again, as a review that reused them.
          std::vector<EntryKey> earlier;
          for (int i = 0; i < kKeysAFile && f > 0; ++i) earlier.push_back(key(t, (f - 1) * kKeysAFile + i));
          std::vector<const EntryKey*> touched;
          for (const auto& k : earlier) touched.push_back(&k);
          c->add_and_touch(std::move(fresh), touched);
          const auto held = c->peek_all(keys);
          for (int i = 0; i < kKeysAFile; ++i)
            if (held[i]) ASSERT_EQ(held[i]->value, value_of(t, f * kKeysAFile + i));
          if (f % 10 == 0) c->invalidate_key(key(t, f * kKeysAFile));
        }
      });
    }
    for (auto& th : threads) th.join();

    std::size_t found = 0;
    for (int t = 0; t < kThreads; ++t)
      for (int n = 0; n < kFiles * kKeysAFile; ++n)
        if (auto s = c->peek(key(t, n))) {
          ++found;
          ASSERT_EQ(s->value, value_of(t, n)) << t << " " << n;
          EXPECT_FALSE(n % (10 * kKeysAFile) == 0) << "dropped, and never added again: " << t << " " << n;
        }
    const auto footprint = c->footprint();
    EXPECT_EQ(footprint.entries, found) << bounded;
    if (!bounded) {
      EXPECT_EQ(found, std::size_t{kThreads} * (kFiles * kKeysAFile - kFiles / 10));
    } else {
      EXPECT_LE(footprint.bytes, bound);
      EXPECT_GT(found, 0U);
      // The same entries added afresh, one by one, weigh what the cache says they weigh.
      auto again = make_cache(bytes_lt(bound));
      for (const auto& [k, s] : c->entries()) again->add(k, s);
      EXPECT_EQ(again->footprint().bytes, footprint.bytes);
    }
  }
}

// A key that carries its hash is the key without it: each finds, replaces and drops the entry
// the other made, a memo's own keys included, and a list key finds what its vector twin made.
// Whatever the cache hands on carries the hash it was stored under.
TEST(MemoryCache, AKeyCarryingItsHashIsTheSameKeyAsWithoutIt) {
  const std::vector<std::pair<EntryKey, EntryKey>> twins{
      {EntryKey{"test.cache/hashed", Value(7), {}}, with_known_hash(EntryKey{"test.cache/hashed", Value(7), {}})},
      {EntryKey{"test.cache/hashed", Value::list({Value("a"), Value(1)}), {}},
       with_known_hash(EntryKey{"test.cache/hashed", Value::vector({Value("a"), Value(1)}), {}})},
      {with_known_hash(EntryKey{"test.cache/hashed", Value::vector({Value(std::string(40, 'k'))}), {0}}),
       EntryKey{"test.cache/hashed", Value::vector({Value(std::string(40, 'k'))}), {}}},
  };
  for (const auto& [made, asked] : twins) {
    SCOPED_TRACE(veltarion::util::to_edn(made.call_key));
    EXPECT_EQ(EntryKeyHash{}(made), EntryKeyHash{}(asked));
    auto c = make_cache(bytes_lt(1 << 20));
    c->add(made, Stored{Value(1)});
    ASSERT_TRUE(c->peek(asked).has_value());
    c->add(asked, Stored{Value(2)});
    EXPECT_EQ(c->footprint().entries, 1U) << "replaced, not added beside";
    EXPECT_EQ(c->peek(made)->value, Value(2));
    for (const auto& [key, stored] : c->entries()) EXPECT_EQ(key.known_hash, EntryKeyHash::worked_out(key));
    c->invalidate_key(asked);
    EXPECT_FALSE(c->peek(made).has_value());
  }

  Memo<std::string(int)> fn("test.cache/hashed-memo", inf(), [](const int& i) -> Marked<std::string> {
    return "v" + std::to_string(i);
  });
  fn(3);
  for (const auto& [key, stored] : fn.current_cache()->entries())
    EXPECT_EQ(key.known_hash, EntryKeyHash::worked_out(key)) << "the memo's own hashing";
  const EntryKey plain{fn.id(), fn.call_key(3), {}};
  const auto back = thaw_entries(freeze_entries(fn.current_cache()->entries()));
  ASSERT_EQ(back.size(), 1U);
  EXPECT_EQ(fn.current_cache()->peek(back[0].first)->value, Value("v3")) << "a key read back from a file";
  EXPECT_EQ(fn.current_cache()->peek(plain)->value, Value("v3"));
  fn.invalidate_args(3);
  EXPECT_FALSE(fn.current_cache()->peek(plain).has_value());
}

// Taking the entries gives what `entries` gives and leaves the cache empty, its weight with
// them: what is added next is weighed and bounded as in a fresh cache.
TEST(MemoryCache, TakingTheEntriesLeavesTheCacheEmpty) {
  auto key = [](int i) { return EntryKey{"test.cache/take", Value(i), {}}; };
  auto c = make_cache(bytes_lt(64 * 1024));
  for (int i = 0; i < 5; ++i) c->add(key(i), Stored{Value(std::string(100, 'x'))});
  const auto held = c->entries();
  const auto weight = c->footprint().bytes;
  const auto taken = c->take_entries();
  ASSERT_EQ(taken.size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(taken[i].first, held[i].first);
    EXPECT_EQ(taken[i].second.value, held[i].second.value);
  }
  EXPECT_EQ(c->footprint().entries, 0U);
  EXPECT_EQ(c->footprint().bytes, 0U);
  EXPECT_FALSE(c->peek(key(0)).has_value());
  for (int i = 0; i < 5; ++i) c->add(key(i), Stored{Value(std::string(100, 'x'))});
  EXPECT_EQ(c->footprint().bytes, weight);
}

namespace {

CacheConfig scan_resistant(CacheConfig conf) {
  conf.scan_resistant = true;
  return conf;
}

EntryKey pass_key(int i) { return EntryKey{"test.cache/pass", Value(i), {}}; }
Stored pass_value(int i) { return Stored{Value(std::string(200 + i % 7 * 50, 'p'))}; }

// The ways a cache is filled in a pass over keys: entry by entry through `get` (the reviews of
// this process), and file by file as the editor server does with its analysis processes (its
// last entries peeked, the fresh ones added only when the cache says it takes them in, the
// reused counted as used), five keys a file. Each returns the pass's hits; the bound is
// checked after every step.
struct PassDriver {
  const char* name;
  std::size_t (*pass)(Cache& cache, int first, int count, std::size_t bound);
};

std::size_t pass_by_get(Cache& cache, int first, int count, std::size_t bound) {
  std::size_t hits = 0;
  for (int i = first; i < first + count; ++i) {
    bool computed = false;
    cache.get(pass_key(i), [&] {
      computed = true;
      return Outcome{pass_value(i).value};
    }, nullptr);
    hits += computed ? 0 : 1;
    EXPECT_LE(cache.footprint().bytes, bound) << "key " << i;
  }
  return hits;
}

std::size_t pass_by_files(Cache& cache, int first, int count, std::size_t bound) {
  std::size_t hits = 0;
  for (int file = first; file < first + count; file += 5) {
    std::vector<EntryKey> keys;
    for (int i = file; i < std::min(file + 5, first + count); ++i) keys.push_back(pass_key(i));
    const auto held = cache.peek_all(keys);
    const bool keep_fresh = cache.admits_new();
    std::vector<std::pair<EntryKey, Stored>> fresh;
    std::vector<const EntryKey*> reused;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (held[k]) {
        ++hits;
        reused.push_back(&keys[k]);
      } else if (keep_fresh) {
        fresh.emplace_back(keys[k], pass_value(file + static_cast<int>(k)));
      }
    }
    cache.add_and_touch(std::move(fresh), reused);
    EXPECT_LE(cache.footprint().bytes, bound) << "file " << file;
  }
  return hits;
}

const PassDriver kPassDrivers[] = {{"get", pass_by_get}, {"files", pass_by_files}};

}  // namespace

// Passes over six times the keys a bound of 64 KiB holds (some 100 of them). Evicting the
// least recently used, each entry goes before the pass comes back to it: no pass after the
// first gets a hit. A scan-resistant cache keeps a stable share: every later pass gets at least
// half of what the cache holds, and the bound is never passed.
TEST(MemoryCache, AScanResistantCacheKeepsAShareOfPassesLargerThanItself) {
  constexpr std::size_t kBound = 64 * 1024;
  constexpr int kKeys = 600;
  for (const auto& driver : kPassDrivers) {
    SCOPED_TRACE(driver.name);
    auto lru = make_cache(bytes_lt(kBound));
    auto resistant = make_cache(scan_resistant(bytes_lt(kBound)));
    driver.pass(*lru, 0, kKeys, kBound);
    driver.pass(*resistant, 0, kKeys, kBound);
    const std::size_t held = resistant->footprint().entries;
    EXPECT_LT(held, static_cast<std::size_t>(kKeys) / 2) << "the passes do not fit";
    for (int round = 2; round <= 5; ++round) {
      EXPECT_EQ(driver.pass(*lru, 0, kKeys, kBound), 0U) << "round " << round;
      EXPECT_GE(driver.pass(*resistant, 0, kKeys, kBound), held / 2) << "round " << round;
    }
  }
}

// Keys that fit are all kept by either cache, and both weigh the same; a working set that moved
// on (other keys, fewer than the bound holds) is taken in within some passes until every key of
// a pass is a hit.
TEST(MemoryCache, AScanResistantCacheHoldsWhatFitsAndFollowsAWorkingSetThatMoved) {
  constexpr std::size_t kBound = 64 * 1024;
  for (const auto& driver : kPassDrivers) {
    SCOPED_TRACE(driver.name);
    auto lru = make_cache(bytes_lt(kBound));
    auto resistant = make_cache(scan_resistant(bytes_lt(kBound)));
    for (auto* c : {lru.get(), resistant.get()}) {
      EXPECT_EQ(driver.pass(*c, 0, 60, kBound), 0U);
      EXPECT_EQ(driver.pass(*c, 0, 60, kBound), 60U) << "every key fits";
    }
    EXPECT_EQ(resistant->footprint().bytes, lru->footprint().bytes);
    EXPECT_EQ(resistant->footprint().entries, lru->footprint().entries);

    // Fill it past its bound, used twice so the old keys are protected, then move on.
    driver.pass(*resistant, 1000, 600, kBound);
    driver.pass(*resistant, 1000, 600, kBound);
    int passes = 0;
    while (passes < 100 && driver.pass(*resistant, 5000, 50, kBound) < 50) ++passes;
    EXPECT_LT(passes, 100) << "the new keys never all held";
  }
}

// Under a bound in entries too, and through every way of adding, using and dropping entries,
// the weight kept matches what the entries weigh: dropping every key leaves nothing weighed,
// and the bounds are never passed.
TEST(MemoryCache, AScanResistantCacheKeepsItsWeightWhateverTheOrder) {
  constexpr std::size_t kBound = 32 * 1024;
  auto c = make_cache(scan_resistant(bytes_lt(kBound)));
  auto counted = make_cache(scan_resistant(size_lt(40)));
  std::uint32_t seed = 7;
  const auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 8) % 300; };
  for (int step = 0; step < 5000; ++step) {
    const int i = static_cast<int>(next());
    const EntryKey k = pass_key(i);
    for (auto* cache : {c.get(), counted.get()}) {
      switch (next() % 6) {
        case 0: cache->add(k, pass_value(i + step)); break;
        case 1: cache->add_and_touch({{k, pass_value(i)}}, {}); break;
        case 2: cache->touch({&k}); break;
        case 3: cache->invalidate_key(k); break;
        case 4: (void)cache->admits_new(); break;
        default: cache->get(k, [&] { return Outcome{pass_value(i).value}; }, nullptr); break;
      }
    }
    ASSERT_LE(c->footprint().bytes, kBound) << "step " << step;
    ASSERT_LE(counted->footprint().entries, 40U) << "step " << step;
    ASSERT_EQ(c->entries().size(), c->footprint().entries) << "step " << step;
  }
  for (int i = 0; i < 300; ++i) c->invalidate_key(pass_key(i));
  EXPECT_EQ(c->footprint().entries, 0U);
  EXPECT_EQ(c->footprint().bytes, 0U);
  // Empty again, it takes every key in as a fresh cache does.
  EXPECT_EQ(pass_by_get(*c, 0, 20, kBound), 0U);
  EXPECT_EQ(pass_by_get(*c, 0, 20, kBound), 20U);
}
