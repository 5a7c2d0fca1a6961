/*
 * Runs memoised functions inside cache sessions and checks what is computed, what reaches the file
 * and what a shared cache gets back. A session loads its file, lets the body's memo calls hit or
 * fill the cache, then saves what the body used. Counting the computations tells a hit from a
 * miss, and reading the file back with thaw_entries shows what the save kept. Other tests build
 * the entry streams directly, some with a hand-driven writer, to check the wire form and the
 * frozen entries. One test starts this same program again as a second process, so that saves and
 * loads meet on one file.
 */
#include "veltarion/cache/file_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "support/temp_dir.hpp"
#include "veltarion/cache/per_file_cache.hpp"
#include "veltarion/util/locks/locks.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/value_bytes.hpp"

using namespace veltarion::cache;
using veltarion::util::Value;
namespace fs = std::filesystem;

namespace {

// A tagged function of its own tag, counting its computations.
struct Counted {
  // The computing lambda holds this, so a Counted must stay where it was built for as long as fn
  // can be called; the atomic member already rules out copying and moving. The call key is a
  // vector holding just the argument, which keys_in relies on.
  explicit Counted(const std::string& tag, std::vector<std::size_t> refs = {})
      : fn("test.file-cache/" + tag, tag, [](const std::string& s) { return Value::vector({s}); },
           [this](const std::string& s) -> Marked<std::string> {
             // Reached only when the memo finds no entry, so runs counts misses and not calls.
             ++runs;
             return "len=" + std::to_string(s.size());
           },
           std::move(refs)) {}
  std::atomic<int> runs{0};
  Memo<std::string(std::string)> fn;
};

// Reads the file with no session open, so looking does not change what is saved. It takes the
// first item of each call key as a string and ignores the function id, so it suits files written
// by one function with a string as first argument.
std::set<std::string> keys_in(const fs::path& f) {
  std::set<std::string> keys;
  for (auto& [k, s] : thaw_entries(vx_test::read_file(f))) keys.insert(k.call_key.items()[0].as_string());
  return keys;
}

}  // namespace

TEST(FileCache, WithoutFilesTheBodyStillSharesOneCache) {
  vx_test::TempDir dir;
  Counted c("fc-none");
  with_cache_files(std::nullopt, std::nullopt, "fc-none", [&] {
    c.fn("a");
    c.fn("a");
  });
  EXPECT_EQ(c.runs.load(), 1);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FileCache, KeepsExactlyWhatTheLastRunUsed) {
  vx_test::TempDir dir;
  Counted c("fc-used");
  auto f = dir.path() / "deep" / "er" / "cache.bin";  // parents are created by the save
  // Neither the file nor its directories exist yet, and the session takes that as an empty cache:
  // both calls compute.
  with_cache_files(f, f, "fc-used", [&] {
    c.fn("A");
    c.fn("B");
  });
  EXPECT_EQ(keys_in(f), (std::set<std::string>{"A", "B"}));
  // Counts the second session alone: A is answered from the file and CC is computed, which makes
  // 1.
  c.runs = 0;
  with_cache_files(f, f, "fc-used", [&] {
    EXPECT_EQ(c.fn("A"), "len=1");
    c.fn("CC");
  });
  EXPECT_EQ(c.runs.load(), 1) << "A came from the file";
  EXPECT_EQ(keys_in(f), (std::set<std::string>{"A", "CC"})) << "B was not used and is gone";
}

TEST(FileCache, FailingBodyLeavesTheFileUntouchedAndRestoresTheView) {
  vx_test::TempDir dir;
  Counted c("fc-fail");
  auto f = dir.path() / "c.bin";
  with_cache_files(f, f, "fc-fail", [&] { c.fn("A"); });
  std::string before = vx_test::read_file(f);
  // Taken outside a session, as the view that must be current again once the exception has passed
  // through.
  auto view = current_view();
  EXPECT_THROW(with_cache_files(f, f, "fc-fail", [&]() -> int {
                 // Computes something new before throwing, so a save made in spite of the failure
                 // would add Z and change the bytes compared below.
                 c.fn("Z");
                 throw std::runtime_error("x");
               }),
               std::runtime_error);
  EXPECT_EQ(vx_test::read_file(f), before);
  EXPECT_EQ(current_view(), view);
}

TEST(FileCache, ContentThatDoesNotDecodeIsRecomputedAndRewritten) {
  vx_test::TempDir dir;
  Counted c("fc-bad");
  auto f = dir.path() / "c.bin";
  with_cache_files(f, f, "fc-bad", [&] { c.fn("A"); });
  // A real saved file, so that the truncated case starts with a proper header and breaks off in
  // the middle of the content.
  std::string good = vx_test::read_file(f);
  // The cases fail at different depths: a stream cut short, no bytes, bytes that are no stream,
  // and a well-formed stream whose value is not a map of entries.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"garbage", "this is no cache file at all"},
      {"a plain value, not an entry map", veltarion::util::serialisation::freeze(Value(3))},
  };
  for (auto& bad : cases) {
    // The stream is a temporary, closed at the end of this statement, so the bad bytes are in the
    // file before the session opens it.
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bad.bytes;
    c.runs = 0;
    // The session returns what its body returns, so the answer can be checked along with the
    // count.
    std::string got = with_cache_files(f, f, "fc-bad", [&] { return c.fn("A"); });
    EXPECT_EQ(got, "len=1") << bad.what;
    EXPECT_EQ(c.runs.load(), 1) << bad.what;
    EXPECT_EQ(keys_in(f), std::set<std::string>{"A"}) << bad.what << ": the save rewrote the file whole";
  }
}

TEST(FileCache, ReplacesAnAttachedCacheForItsExtent) {
  vx_test::TempDir dir;
  Counted c("fc-attached");
  auto outer = make_cache(inf());
  // Two caches compete for one tag here. The inner session has no files, yet it still hides outer:
  // "in" must not land there, while "out", called once the session has ended, must.
  with_tag_cache("fc-attached", outer, [&] {
    with_cache_files(std::nullopt, std::nullopt, "fc-attached", [&] { c.fn("in"); });
    EXPECT_TRUE(outer->entries().empty());
    c.fn("out");
    EXPECT_EQ(outer->entries().size(), 1u);
  });
}

// A session with a shared cache behind it hands back what it used: an entry it took from the
// shared cache goes back as it was (the held value, not stored again), what it computed is
// added, and its file keeps both.
TEST(FileCache, ASharedCacheGetsBackWhatItLentAsItWas) {
  vx_test::TempDir dir;
  std::atomic<int> runs{0};
  Memo<Value(std::string)> fn(
      "test.file-cache/fc-shared", "fc-shared", [](const std::string& s) { return Value::vector({s}); },
      [&](const std::string& s) -> Marked<Value> {
        ++runs;
        return Value::vector({Value(s), Value(std::string(32, 'x'))});
      });
  // Spells out the key the memo builds for itself: "#'" before the memo's name, then the call key.
  // If the two drifted apart, the peek for a would find nothing and the assertion on lent would
  // stop the test.
  const auto key = [](const char* s) { return EntryKey{"#'test.file-cache/fc-shared", Value::vector({s}), {}}; };
  auto shared = make_cache(bytes_lt(1 << 20));
  with_cache_files(std::nullopt, std::nullopt, "fc-shared", [&] {
    fn("a");
    fn("b");
  }, shared);
  // The state between the two sessions is the baseline: the shared cache holds a and b, and lent
  // is the value of a that must still be held afterwards.
  const auto lent = shared->peek(key("a"));
  ASSERT_TRUE(lent.has_value());
  const auto before = shared->footprint();

  auto f = dir.path() / "c.bin";
  with_cache_files(f, f, "fc-shared", [&] {
    fn("a");
    fn("c");
  }, shared);
  // The first session computes a and b, the second only c, which makes 3.
  EXPECT_EQ(runs.load(), 3) << "a came from the shared cache";
  EXPECT_TRUE(veltarion::util::same_value(shared->peek(key("a"))->value, lent->value)) << "kept as held";
  // Two entries become three. The second session did not use b, which stays in the shared cache
  // but is absent from the file checked below.
  EXPECT_EQ(shared->footprint().entries, before.entries + 1);
  EXPECT_GT(shared->footprint().bytes, before.bytes) << "c was weighed in";
  EXPECT_EQ(shared->peek(key("c"))->value, Value::vector({Value("c"), Value(std::string(32, 'x'))}));
  std::set<std::string> saved;
  for (auto& [k, s] : thaw_entries(vx_test::read_file(f))) saved.insert(k.call_key.items()[0].as_string());
  EXPECT_EQ(saved, (std::set<std::string>{"a", "c"}));
}

// A session that reads and writes no file answers from the shared cache what it holds (the
// value as held, the entry counting as just used there) and hands it what it computed; an
// entry the shared cache lets go before the session asks again is computed again, not lost.
TEST(FileCache, ASessionWithoutFilesUsesTheSharedCachesEntriesWhereTheyAre) {
  Counted c("fc-lean");
  const auto key = [&](const char* s) { return EntryKey{c.fn.id(), c.fn.call_key(s), {}}; };
  // Under this bound three entries stay and a fourth pushes one out, as the steps below rely on.
  auto shared = make_cache(size_lt(3));
  // Runs the calls in one fresh session and returns their answers in order; only shared carries
  // anything from one session to the next.
  const auto session = [&](std::initializer_list<const char*> calls) {
    std::vector<std::string> out;
    with_cache_files(std::nullopt, std::nullopt, "fc-lean", [&] {
      for (const char* s : calls) out.push_back(c.fn(s));
    }, shared);
    return out;
  };
  // One session for each call fixes the order of use in the shared cache: a, then bb, then ccc.
  for (const char* s : {"a", "bb", "ccc"}) session({s});
  ASSERT_EQ(c.runs.load(), 3);
  const auto lent = shared->peek(key("a"));
  ASSERT_TRUE(lent.has_value());
  // Asking for a makes it the most recently used, so the order becomes bb, ccc, a and the next
  // newcomer pushes out bb instead of a.
  EXPECT_EQ(session({"a", "a"}), (std::vector<std::string>{"len=1", "len=1"}));
  EXPECT_EQ(c.runs.load(), 3) << "both answered by the shared cache";
  EXPECT_TRUE(veltarion::util::same_value(shared->peek(key("a"))->value, lent->value)) << "kept as held";
  session({"dddd"});
  EXPECT_TRUE(shared->peek(key("a")).has_value()) << "used last session, so kept";
  EXPECT_FALSE(shared->peek(key("bb")).has_value()) << "the least recently used went";
  EXPECT_TRUE(shared->peek(key("dddd")).has_value()) << "computed, and handed over";
  // Three runs at the start and one for dddd make 4, and the first bb here makes 5. The second bb
  // finds what this session computed, while a, ccc and dddd are still in the shared cache.
  EXPECT_EQ(session({"bb", "a", "ccc", "dddd", "bb"}), (std::vector<std::string>{"len=2", "len=1", "len=3", "len=4", "len=2"}));
  EXPECT_EQ(c.runs.load(), 5) << "only bb again: the session keeps what it computed";
  EXPECT_LE(shared->footprint().entries, 3U);
}

TEST(FileCache, SharedKeyPartsAreWrittenOnceAndReadBackEqual) {
  // The long text sits at positions 0 and 2 of each key and i keeps the keys apart. Written out in
  // full, 40 keys carry about 40 * 601 = 24040 characters of it; written once, about 601, which
  // leaves ample room for the factor of ten below.
  std::string repo(300, 'r');
  auto entries_for = [&](std::vector<std::size_t> refs) {
    std::vector<std::pair<EntryKey, Stored>> es;
    for (int i = 0; i < 40; ++i)
      es.push_back({EntryKey{"#'test/f", Value::list({repo, i, repo + "x"}), refs}, Stored{Value(i)}});
    return es;
  };
  // The positions 0 and 2 name the key parts to share; i at position 1 differs in each entry and
  // would gain nothing.
  std::string shared = freeze_entries(entries_for({0, 2}));
  std::string plain = freeze_entries(entries_for({}));
  EXPECT_LT(shared.size() * 10, plain.size());
  auto back = thaw_entries(shared);
  ASSERT_EQ(back.size(), 40u);
  // Compared with a key without positions, since a key read back has none.
  EXPECT_EQ(back[3].first, entries_for({})[3].first) << "a list key read back as a vector still matches";
  EXPECT_EQ(back[3].second.value, Value(3));
}

TEST(FileCache, MarkedEntriesKeepValueFlagAndIdentities) {
  Stored marked{Value("v"), true, false, Value::set({tag_identity("repo", Value("r1"))})};
  auto back = thaw_entries(freeze_entries({{EntryKey{"#'t/m", Value::vector({1}), {}}, marked}}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].second.marked);
  EXPECT_EQ(back[0].second.value, Value("v"));
  EXPECT_EQ(back[0].second.tag_ids, marked.tag_ids);

  namespace ser = veltarion::util::serialisation;
  // Builds the stream by hand: a map of one entry whose key is the pair of function id and call
  // key, and whose value is a marked entry with two items, the value and the flag. The header is
  // put in front afterwards because this writer starts without one.
  ser::Writer w;
  w.map_header(1);
  w.value(Value::vector({"#'t/m", Value::vector({1})}));
  w.custom(kMarkedEntryType, {Value("v"), Value(false)});
  auto without_ids = thaw_entries(ser::header(ser::Compression::none) + w.take());
  EXPECT_EQ(without_ids[0].second.tag_ids, Value::set({})) << "absent identities read as the empty set";

  // The same stream with a third item of the wrong kind: identities must be a set, so a vector is
  // refused instead of being converted.
  ser::Writer bad;
  bad.map_header(1);
  bad.value(Value::vector({"#'t/m", Value::vector({1})}));
  bad.custom(kMarkedEntryType, {Value("v"), Value(false), Value::vector({})});
  EXPECT_THROW(thaw_entries(ser::header(ser::Compression::none) + bad.take()), ser::DecodeError);
}

TEST(PerFileCache, NamesFilesBySha1OfThePrintedInformationAndTag) {
  // The hash is the well-known SHA-1 of "abc", so only the information is hashed; the tag appears
  // readable in the file name.
  EXPECT_EQ(per_file_cache_file("/c", "abc", "fn-stats"),
            fs::path("/c/a9993e364706816aba3e25717850c26c9cd0d89d.fn-stats.bin"));
  EXPECT_EQ(printed_record({{"file-name", Value("src/a.js")}, {"working-dir", Value("/home/u/repo")}}),
            "{:file-name \"src/a.js\", :working-dir \"/home/u/repo\"}");
  // A plain string is printed without quotes, whereas strings inside a record keep theirs. The
  // next check shows that the quotes matter: the two spellings lead to different files.
  EXPECT_EQ(printed_file_info(Value("src/a.js")), "src/a.js");
  EXPECT_NE(per_file_cache_file("/c", "src/a.js", "fn-stats"), per_file_cache_file("/c", "\"src/a.js\"", "fn-stats"));
}

TEST(PerFileCache, SecondReviewReadsWhatTheFirstSavedAndGarbageIsRecomputed) {
  vx_test::TempDir dir;
  Counted c("fn-stats-test");
  auto cache_path = dir.path() / "not" / "yet";
  std::string info = printed_record({{"file-name", Value("src/a.js")}});
  with_file_cache(cache_path, info, "fn-stats-test", [&] { c.fn("text"); });
  // Worked out from the same path, information and tag as the session was given, which is how a
  // later session finds the file again.
  auto f = per_file_cache_file(cache_path, info, "fn-stats-test");
  ASSERT_TRUE(fs::exists(f));
  c.runs = 0;
  with_file_cache(cache_path, info, "fn-stats-test", [&] { c.fn("text"); });
  EXPECT_EQ(c.runs.load(), 0);

  std::ofstream(f, std::ios::binary | std::ios::trunc) << "NPY\0garbage";
  with_file_cache(cache_path, info, "fn-stats-test", [&] { c.fn("text"); });
  // The count was still 0 after the second session, so this 1 belongs to the session that met the
  // garbage.
  EXPECT_EQ(c.runs.load(), 1);
  EXPECT_EQ(keys_in(f), std::set<std::string>{"text"});
}

TEST(PerFileCache, WithoutACachePathNothingIsWrittenAndEqualCallsComputeOnce) {
  vx_test::TempDir dir;
  Counted c("fn-scores-test");
  with_file_cache(std::nullopt, "src/a.js", "fn-scores-test", [&] {
    c.fn("x");
    c.fn("x");
  });
  EXPECT_EQ(c.runs.load(), 1);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

namespace {
// Used by the saving process and by the loading test, which compares it with the number of entries
// read.
constexpr int kHelperEntries = 2000;

// The keys are the same in each round and only the letter changes: round 0 fills with 'a', round
// 25 with 'z', round 26 with 'a' again. At 2000 values of 100 characters a save writes enough for
// a load to fall in the middle of it.
std::vector<std::pair<EntryKey, Stored>> big_entries(int round) {
  std::vector<std::pair<EntryKey, Stored>> es;
  for (int i = 0; i < kHelperEntries; ++i)
    es.push_back({EntryKey{"#'test/helper", Value::vector({i}), {}},
                  Stored{Value(std::string(100, static_cast<char>('a' + round % 26)))}});
  return es;
}
}  // namespace

// Not a test of its own: the body of the saving process below.
TEST(CacheFileHelper, SavesRepeatedlyWhenAsked) {
  // In an ordinary run the variable is not set and the test passes without doing anything.
  const char* file = std::getenv("VX_CACHE_HELPER_FILE");
  if (!file) return;
  fs::path ready = std::string(file) + ".ready";
  for (int round = 0; round < 60; ++round) {
    auto cache = make_cache(inf());
    for (auto& [k, s] : big_entries(round)) cache->add(k, s);
    save_cache(*cache, "helper", fs::path(file));
    // Written only after the first save has returned, so whoever waits for it finds a complete
    // cache file.
    if (round == 0) std::ofstream(ready) << "saved";
  }
}

TEST(FileCache, LoadsNeverSeeAHalfWrittenFileOfAnotherProcess) {
  vx_test::TempDir dir;
  auto f = dir.path() / "contended.bin";
  veltarion::util::processes::ShOptions o;
  o.env = {{"VX_CACHE_HELPER_FILE", f.string()}};
  o.out = veltarion::util::processes::Discard{};
  // On Linux /proc/self/exe is the running program, so the child is this test binary, narrowed by
  // the filter to the helper. The environment variable set above is what makes the helper save.
  auto helper = veltarion::util::processes::Child::start(
      o, {"/proc/self/exe", "--gtest_filter=CacheFileHelper.SavesRepeatedlyWhenAsked"});
  auto ready = fs::path(f.string() + ".ready");
  // Waits at most 2000 * 5 ms, about 10 seconds, so a helper that never saves fails the test
  // instead of hanging it.
  for (int i = 0; i < 2000 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(ready));
  int loads = 0;
  // A timeout of zero only asks whether the helper has ended, so loads go on for as long as it is
  // saving.
  while (!helper.wait_for_exit(std::chrono::milliseconds(0))) {
    // Declared outside the inner block so that the entries outlive the lock, which is given up
    // before they are checked.
    std::vector<std::pair<EntryKey, Stored>> got;
    {
      auto hold = veltarion::util::locks::lock_file(lock_file(f), true);
      ASSERT_NO_THROW(got = thaw_entries(vx_test::read_file(f))) << "load " << loads;
    }
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kHelperEntries));
    ++loads;
  }
  EXPECT_EQ(helper.wait().exit, 0);
  // Without a single load during the saves the loop would have proved nothing.
  EXPECT_GT(loads, 0);
}

// jemalloc's control entry, when the program is linked with it.
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

namespace {

namespace ser = veltarion::util::serialisation;

// Entries of the kinds the server's cache holds: a measure's key and result, a parse result
// keyed by text, a marked file score, and values of every kind a result is made of.
std::vector<std::pair<EntryKey, Stored>> entry_kinds() {
  // Mixes strings, numbers and a nil; i changes the last two items, so measure_key(1) and
  // measure_key(2) are different keys.
  auto measure_key = [](int i) {
    return Value::vector({Value("java"), Value(7), Value(), Value(static_cast<long long>(0x5eed0000 + i)), Value(900 + i)});
  };
  const Value functions = Value::vector(
      {Value::map({{Value::keyword("name"), Value("parse")}, {Value::keyword("start-line"), Value(12)},
                   {Value::keyword("complexity"), Value(2.5)}, {Value::keyword("args"), Value::set({Value("a"), Value("b")})}}),
       Value::map({{Value::keyword("name"), Value(std::string(40, 'n'))}, {Value::keyword("ratio"), Value::ratio(3, 4)}})});
  Stored marked{Value::map({{Value::keyword("score"), Value(9.5)}})};
  marked.marked = true;
  marked.tag_ids = Value::set({tag_identity("scores", Value("src/A.java"))});
  return {
      {EntryKey{"#'test.frozen/measure", measure_key(1), {}}, Stored{functions}},
      {EntryKey{"#'test.frozen/measure", measure_key(2), {}}, Stored{Value(-3)}},
      {EntryKey{"#'test.frozen/parse", Value::list({Value(std::string(64, 't')), Value::keyword("java")}), {0}},
       Stored{Value::list({Value(), Value(true), Value(std::string(3000, 'b')), Value::vector({})})}},
      {EntryKey{"#'test.frozen/score", Value::vector({Value("src/A.java"), Value(1)}), {}}, marked},
  };
}

}  // namespace

// A worker's entries kept frozen read back as the values they were, through every way out of
// the cache (a lookup, a memo's hit, a cache file), and go back to a worker as the very bytes
// the entries read as values would go in: the wire form does not change.
TEST(FrozenEntries, ReadBackAlikeThroughTheCacheTheWireAndAFile) {
  const auto entries = entry_kinds();
  const std::string wire = freeze_entries(entries);
  const auto frozen = thaw_entries(wire, Values::frozen);
  ASSERT_EQ(frozen.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(veltarion::util::to_edn(entries[i].first.call_key));
    EXPECT_EQ(frozen[i].first, entries[i].first);
    // The hash a key gives after reading must equal the one worked out afresh from the original,
    // or lookups with keys built by hand would miss the entry.
    EXPECT_EQ(EntryKeyHash{}(frozen[i].first), EntryKeyHash::worked_out(entries[i].first));
    EXPECT_EQ(frozen[i].second.frozen() != nullptr, !entries[i].second.marked) << "marked values stay themselves";
    EXPECT_EQ(frozen[i].second.thawed(), entries[i].second.value);
    EXPECT_EQ(frozen[i].second.thawed().hash(), entries[i].second.value.hash());
  }
  // Keys read back carry no shared positions, frozen or not.
  const std::string resent = freeze_entries(thaw_entries(wire));
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing both binary streams.
  EXPECT_TRUE(freeze_entries(frozen) == resent);

  CacheConfig conf = bytes_lt(1 << 20);
  conf.scan_resistant = true;
  auto server = make_cache(conf);
  server->add_and_touch(frozen, {});
  std::vector<EntryKey> keys;
  for (const auto& [k, s] : entries) keys.push_back(k);
  std::vector<std::pair<EntryKey, Stored>> held;
  // The results stand in the order of the keys. peek_all hands entries on as they are held, frozen
  // or not, whereas peek below gives the value itself, so its frozen() is null.
  const auto peeked = server->peek_all(keys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(peeked[i].has_value());
    EXPECT_EQ(peeked[i]->frozen() != nullptr, frozen[i].second.frozen() != nullptr) << "handed on as held";
    held.emplace_back(frozen[i].first, *peeked[i]);
    const auto looked_up = server->peek(keys[i]);
    ASSERT_TRUE(looked_up.has_value());
    EXPECT_EQ(looked_up->frozen(), nullptr);
    EXPECT_EQ(looked_up->value, entries[i].second.value);
  }
  EXPECT_TRUE(freeze_entries(held) == resent) << "sent on to a worker as it came";

  // A memo answered from an entry held frozen gets the value.
  Memo<Value(int)> fn("test.frozen/memo", inf(), [](const int&) -> Marked<Value> { return Value("computed"); });
  // Uses the memo's own id and call key, so fn(5) looks up exactly this entry. The body would
  // return "computed", so getting the other value proves the hit.
  const std::string one = freeze_entries({{EntryKey{fn.id(), fn.call_key(5), {}}, entries[0].second}});
  fn.current_cache()->add_all(thaw_entries(one, Values::frozen));
  EXPECT_EQ(fn(5), entries[0].second.value);

  vx_test::TempDir dir;
  const fs::path file = dir.path() / "frozen.bin";
  // Saves from the cache that holds frozen entries. The file is then loaded into an unbounded
  // cache, so an entry missing there was lost on the way and not pushed out.
  save_cache(*server, "fn-scores", file);
  auto loaded = make_cache(inf());
  load_cache(*loaded, file);
  for (const auto& [k, s] : entries) {
    const auto back = loaded->peek(k);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, s.value);
    EXPECT_EQ(back->marked, s.marked);
    EXPECT_EQ(back->tag_ids, s.tag_ids);
  }
}

// A value that names a value shared in the stream (only hand-made streams have them) reads
// as itself: its bytes would name another value in another stream.
TEST(FrozenEntries, AValueNamingASharedOneStaysItself) {
  // Each round writes a key, the pair of a shared function id and a one-item call key holding i,
  // and then the shared value. The keys differ in i while both entries name the same value.
  ser::Writer w(ser::header(ser::Compression::none));
  w.map_header(2);
  for (int i = 0; i < 2; ++i) {
    w.array_header(2);
    w.shared(Value("#'test.frozen/shared"));
    w.array_header(1);
    w.value(Value(i));
    w.shared(Value::vector({Value("same"), Value(1)}));
  }
  const auto back = thaw_entries(w.take(), Values::frozen);
  ASSERT_EQ(back.size(), 2U);
  for (const auto& [k, s] : back) {
    EXPECT_EQ(s.frozen(), nullptr);
    EXPECT_EQ(s.value, Value::vector({Value("same"), Value(1)}));
  }
}

// Under a bound in bytes, frozen entries keep the cache within it however they come in, and
// what a cache of them weighs is no less than what its entries take from the allocator (the
// entries' own blocks and the cache's, counted by jemalloc on this thread), kind by kind.
TEST(FrozenEntries, TheBoundHoldsAndAnEntryWeighsNoLessThanItTakes) {
  const auto kinds = entry_kinds();
  CacheConfig small = bytes_lt(16 * 1024);
  small.scan_resistant = true;
  auto bounded = make_cache(small);
  // Even rounds add frozen entries and odd ones thawed; multiples of 3 go through keep_all, the
  // others through add_and_touch. Rounds 0 to 3 already meet all four combinations.
  for (int round = 0; round < 200; ++round) {
    auto some = thaw_entries(freeze_entries(kinds), round % 2 == 0 ? Values::frozen : Values::thawed);
    // Wrapping the call key with the round makes 200 * 4 = 800 different keys, so entries pile up
    // instead of replacing each other. The parse results alone come to more than 200 * 3000
    // characters, far beyond the bound. A changed key needs its hash set anew.
    for (auto& [k, s] : some) k = with_known_hash(EntryKey{k.fn_id, Value::vector({k.call_key, Value(round)}), {}});
    round % 3 == 0 ? bounded->keep_all(std::move(some)) : bounded->add_and_touch(std::move(some), {});
    ASSERT_LE(bounded->footprint().bytes, 16U * 1024) << "round " << round;
  }

  if (mallctl == nullptr) GTEST_SKIP() << "the allocator counts nothing here";
  // Both counters only grow and belong to the calling thread, so their difference is what the
  // thread holds. Temporaries freed between two readings cancel out; the signed result allows for
  // more freed than allocated.
  auto net = [] {
    std::uint64_t allocated = 0, deallocated = 0;
    std::size_t size = sizeof allocated;
    mallctl("thread.allocated", &allocated, &size, nullptr, 0);
    mallctl("thread.deallocated", &deallocated, &size, nullptr, 0);
    return static_cast<std::int64_t>(allocated - deallocated);
  };
  for (const Values values : {Values::thawed, Values::frozen}) {
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
      SCOPED_TRACE(testing::Message() << (values == Values::frozen ? "frozen " : "thawed ") << kind);
      const std::string wire = freeze_entries({kinds[kind]});
      // A bound of 1 GiB is far above what 2000 such entries need, so none is pushed out and the
      // whole cost stays in the cache.
      auto c = make_cache(bytes_lt(std::size_t{1} << 30));
      // Read after the cache is made, so the count covers the entries and the cache's growth, not
      // its first blocks.
      const std::int64_t before = net();
      for (int i = 0; i < 2000; ++i) {
        // Decoded afresh each time so that each entry owns its blocks; adding one decoded value
        // 2000 times could share them and make the entries look cheaper than they are.
        auto one = thaw_entries(wire, values);
        one[0].first = with_known_hash(EntryKey{one[0].first.fn_id, Value::vector({one[0].first.call_key, Value(i)}), {}});
        c->add(one[0].first, std::move(one[0].second));
      }
      const std::int64_t taken = net() - before;
      EXPECT_EQ(c->footprint().entries, 2000U);
      EXPECT_GE(static_cast<std::int64_t>(c->footprint().bytes), taken);
    }
  }
}
