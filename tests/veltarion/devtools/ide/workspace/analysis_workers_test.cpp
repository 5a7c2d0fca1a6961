#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "JavaMicroParser.h"
#include "RubyMicroParser.h"
#include "support/java_sources.hpp"
#include "support/log_capture.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "hotspots_lumora/languages/prediction/prediction_snapshot.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/cache/file_cache.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using analysis_workers::ContentRequest;
using analysis_workers::Entries;
using review::Json;
namespace cache = veltarion::cache;
namespace vcs = veltarion::devtools::vcs;
namespace workers = veltarion::util::workers;
namespace fs = std::filesystem;
namespace hl = hotspots_lumora::languages;

std::shared_ptr<workers::WorkerPool> test_pool() {
  workers::PoolOptions o;
  o.executable = VX_TEST_WORKER_BINARY;
  return std::make_shared<workers::WorkerPool>(o);
}

// Entries in one order, printed, for comparison.
std::vector<std::string> printed(const Entries& entries) {
  std::vector<std::string> out;
  for (const auto& [k, s] : entries)
    out.push_back(k.fn_id.name() + " " + veltarion::util::to_edn(k.call_key) + " => " + veltarion::util::to_edn(s.value));
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A cache file holding `entries`, read back.
Entries through_file(const fs::path& file, const Entries& entries) {
  auto c = cache::make_cache(cache::inf());
  for (const auto& [k, s] : entries) c->add(k, s);
  cache::save_cache(*c, cache::kFnStatsTag, file);
  return cache::thaw_entries(read_text(file));
}

vcs::ReviewContext context_with_problem() {
  vcs::ReviewContext c;
  c.brivance_custom_rules = std::make_shared<const vcs::CustomRuleSets>(
      hotspots_lumora::recommendations::brivance::rule_sets_from_persistable(
          veltarion::util::Json::parse(R"({"repo": [{"matching-content-path": "**/*.java",
                                                     "rules": [{"name": "Complex Method", "weight": 0.5}],
                                                     "thresholds": []}]})"),
          [](const vcs::RulesProblem&) {}));
  c.bv_rules_error = vcs::RulesProblem{"The rules file has a problem", "Fix it"};
  return c;
}

// A worker reviews the same files round after round: the prediction caches its first review
// filled answer the next ones, so a text read again adds no decision state and no shared
// context (nothing empties them, or builds them anew, per parse or per file).
TEST(AnalysisWorkers, ATextReviewedAgainAddsNoPredictionState) {
  vx_test::TempDir dir("vx-analysis-workers");
  const std::string text =
      vx_test::java_class("Warm", 9) + "\nclass Other { int f(int x) { return x > 0 ? x : -x; } }\n";
  const auto review_once = [&](const std::string& content) {
    auto local = cache::make_cache(cache::inf());  // nothing answered from a cache: every measure parses
    return review::review_content_with(local, vcs::ReviewContext{}, dir.path(), "src/Warm.java", content,
                                       review::default_analysis());
  };
  review_once(text);
  const auto warm = hl::prediction_cache_totals();
  ASSERT_GT(warm.entries, 0U);
  // An identical text is answered by the parse memo; a line comment at the end makes the text
  // new to it without asking any new prediction.
  for (const char* tail : {"\n// again\n", "\n/* and again */\n"}) {
    review_once(text + tail);
    const auto now = hl::prediction_cache_totals();
    EXPECT_EQ(now.entries, warm.entries) << tail;
    EXPECT_EQ(now.grammars, warm.grammars) << tail;
    EXPECT_EQ(now.emptied, warm.emptied) << tail;
  }
}

// The review and the entries a worker hands back are those of the same review in this
// process, and a cache file written from either holds the same entries.
TEST(AnalysisWorkers, AWorkerReviewsAndFillsACacheFileExactlyAsThisProcessDoes) {
  struct Case {
    const char* name;
    vcs::ReviewContext context;
  };
  const std::vector<Case> cases = {{"no rules", vcs::ReviewContext{}}, {"rules and a problem", context_with_problem()}};
  auto pool = test_pool();
  vx_test::TempDir dir("vx-analysis-workers");
  const std::string content = vx_test::java_class("Sample", 12);
  for (const auto& c : cases) {
    auto local = cache::make_cache(cache::inf());
    Json here = review::review_content_with(local, c.context, dir.path(), "src/Sample.java", content,
                                            review::default_analysis());
    auto there = analysis_workers::review_in_worker(
        *pool, ContentRequest{vcs::to_json(c.context).dump(), dir.path().string(), "src/Sample.java", content, {}});
    EXPECT_EQ(there.review, here) << c.name;
    ASSERT_FALSE(there.used.empty()) << c.name;
    EXPECT_EQ(printed(there.used), printed(local->entries())) << c.name;
    EXPECT_EQ(printed(through_file(dir.path() / "worker.bin", there.used)),
              printed(through_file(dir.path() / "here.bin", local->entries())))
        << c.name;
  }
}

// A worker forked from the pool's warm parent reviews as one started as a program: the same
// review and the same entries, in every language. Each file goes to a new copy of the parent.
TEST(AnalysisWorkers, AWorkerForkedFromTheWarmParentReviewsAsOneStartedCold) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  workers::PoolOptions warm_options;
  warm_options.executable = VX_TEST_WORKER_BINARY;
  workers::PoolOptions cold_options = warm_options;
  cold_options.fork_from_warm_parent = false;
  workers::WorkerPool warm(warm_options), cold(cold_options);
  ASSERT_TRUE(warm.warm_parent_pid());
  ASSERT_FALSE(cold.warm_parent_pid());
  vx_test::TempDir dir("vx-analysis-workers");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/Sample.java", vx_test::java_class("Sample", 12)},
      {"src/Other.java", vx_test::java_class("Other", 3)},
      {"tool/run.py", "def run(a, b):\n    if a and b:\n        return a\n    for x in b:\n        pass\n"},
      {"lib/shape.rb", "class Shape\n  def area(w, h)\n    w > 0 ? w * h : 0\n  end\nend\n"},
      {"cmd/main.go", "package main\n\nfunc f(a int) int {\n\tif a > 0 {\n\t\treturn a\n\t}\n\treturn -a\n}\n"},
  };
  const std::string context = vcs::to_json(vcs::ReviewContext{}).dump();
  for (const auto& [path, content] : files) {
    auto from_warm = analysis_workers::review_in_worker(warm, ContentRequest{context, dir.path().string(), path, content, {}});
    auto from_cold = analysis_workers::review_in_worker(cold, ContentRequest{context, dir.path().string(), path, content, {}});
    EXPECT_EQ(from_warm.review, from_cold.review) << path;
    EXPECT_EQ(printed(from_warm.used), printed(from_cold.used)) << path;
    // The next file goes to a new copy of the warm parent.
    EXPECT_THROW(warm.call(veltarion::util::Value::map(
                     {{veltarion::util::Value::keyword("op"), veltarion::util::Value("crash")}})),
                 workers::WorkerFailed);
  }
  EXPECT_EQ(warm.call(veltarion::util::Value::map({{veltarion::util::Value::keyword("op"), veltarion::util::Value("warmed-by")}})),
            veltarion::util::Value(static_cast<long long>(*warm.warm_parent_pid())))
      << "the reviews above came from a forked worker";
}

// A worker forked from a parent warmed up with a review starts with the grammars' prediction
// state that review built, and reviews every file (the one warmed with among them) as a worker
// started cold does: the same review and the same entries.
TEST(AnalysisWorkers, AWorkerStartedFromWarmStateReviewsAsAColdOne) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  namespace V = veltarion::util;
  const auto prediction_entries = [](workers::WorkerPool& pool) {
    return pool.call(V::Value::map({{V::Value::keyword("op"), V::Value("prediction-entries")}})).as_int();
  };
  workers::PoolOptions warm_options;
  warm_options.executable = VX_TEST_WORKER_BINARY;
  workers::PoolOptions cold_options = warm_options;
  cold_options.fork_from_warm_parent = false;
  workers::WorkerPool warm(warm_options), cold(cold_options);
  vx_test::TempDir dir("vx-analysis-workers");
  const std::string context = vcs::to_json(vcs::ReviewContext{}).dump();
  const std::string root = dir.path().string();
  const std::string warmed_with = vx_test::java_class("Warmed", 10);
  ASSERT_TRUE(warm.warm_up(analysis_workers::to_value(ContentRequest{context, root, "src/Warmed.java", warmed_with, {}})));
  warm.wait_for_warm_ups();
  EXPECT_GT(prediction_entries(warm), 0) << "the warm parent's review left its prediction state";
  EXPECT_EQ(prediction_entries(cold), 0);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/Warmed.java", warmed_with},
      {"src/Sample.java", vx_test::java_class("Sample", 12) + "\nclass Tail { int g(int a) { return a > 1 ? a : 1; } }\n"},
      {"lib/shape.rb", "class Shape\n  def area(w, h)\n    w > 0 ? w * h : 0\n  end\nend\n"},
  };
  for (const auto& [path, content] : files) {
    auto from_warm = analysis_workers::review_in_worker(warm, ContentRequest{context, root, path, content, {}});
    auto from_cold = analysis_workers::review_in_worker(cold, ContentRequest{context, root, path, content, {}});
    EXPECT_EQ(from_warm.review, from_cold.review) << path;
    EXPECT_EQ(printed(from_warm.used), printed(from_cold.used)) << path;
  }
}

// The files of a folder of prediction snapshots, by name.
std::map<std::string, std::string> snapshot_files(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".bin") out[entry.path().filename().string()] = read_text(entry.path());
  }
  return out;
}

// Whether `bytes` load into empty caches of the generated parser's grammar.
template <class Generated>
bool loads_into(const std::string& bytes) {
  std::vector<std::unique_ptr<antlr4::Token>> end;
  end.push_back(std::make_unique<antlr4::CommonToken>(antlr4::Token::EOF));
  antlr4::ListTokenSource source(std::move(end));
  antlr4::CommonTokenStream tokens(&source);
  Generated parser(&tokens);
  const antlr4::atn::ATN& atn = parser.getATN();
  std::vector<antlr4::dfa::DFA> decisions;
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) decisions.emplace_back(atn.decisionToState[d], d);
  antlr4::atn::PredictionContextCache contexts;
  return hl::load_prediction_snapshot(atn, decisions, contexts, bytes).loaded;
}

// Workers that keep the grammars' prediction state in a folder: a round leaves a file for each
// grammar it used, workers started later load them and review every file byte for byte as
// workers started cold do; a torn or foreign file is ignored and written anew, and workers
// saving at once leave files that load.
TEST(AnalysisWorkers, WorkersKeepingPredictionStateReviewAsColdOnes) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  namespace V = veltarion::util;
  vx_test::TempDir dir("vx-analysis-workers");
  const fs::path folder = dir.path() / "prediction-state";
  const std::string context = vcs::to_json(vcs::ReviewContext{}).dump();
  const std::string root = dir.path().string();
  const auto options = [&](std::optional<fs::path> kept, std::size_t size = 1) {
    workers::PoolOptions o;
    o.executable = VX_TEST_WORKER_BINARY;
    o.size = size;
    o.arguments = {"--return-free-memory-at-once"};
    if (kept) o.arguments.push_back(analysis_workers::prediction_snapshots_argument(*kept));
    return o;
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/Sample.java", vx_test::java_class("Sample", 12) + "\nclass Tail { int g(int a) { return a > 1 ? a : 1; } }\n"},
      {"lib/shape.rb", "class Shape\n  def area(w, h)\n    w > 0 ? w * h : 0\n  end\nend\n"},
      {"src/Tiny.java", "interface Tiny { }\n"},
      {"lib/tool.rb", "module Tool\n  def self.run(a)\n    a.each { |x| puts x if x }\n  end\nend\n"},
  };
  const auto prediction_entries = [](workers::WorkerPool& pool) {
    return pool.call(V::Value::map({{V::Value::keyword("op"), V::Value("prediction-entries")}})).as_int();
  };
  const auto review = [&](workers::WorkerPool& pool, std::size_t i) {
    return analysis_workers::review_in_worker(pool, ContentRequest{context, root, files[i].first, files[i].second, {}});
  };
  std::vector<Json> cold;
  long long cold_entries = 0;
  {
    workers::WorkerPool pool(options(std::nullopt));
    for (std::size_t i = 0; i < files.size(); ++i) cold.push_back(review(pool, i).review);
    workers::WorkerPool fresh(options(std::nullopt));
    review(fresh, 2);
    cold_entries = prediction_entries(fresh);
  }
  // Saved once the round is over (the worker finds its inbox empty a moment after a run).
  const auto wait_for_files = [&](const std::map<std::string, std::string>& unlike) {
    for (int i = 0; i < 400; ++i) {
      const auto now = snapshot_files(folder);
      bool changed = now.size() >= 2;
      for (const auto& [name, bytes] : unlike) changed = changed && now.count(name) && now.at(name) != bytes;
      if (changed) return now;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return snapshot_files(folder);
  };
  // From two threads, so that calls wait behind running ones as a server's round does: a
  // worker that finds no call behind its last one after a run of them takes the round for over.
  const auto round = [&](workers::WorkerPool& pool, const char* what) {
    const auto some = [&](std::size_t from) {
      for (std::size_t i = from; i < files.size(); i += 2)
        EXPECT_EQ(review(pool, i).review, cold[i]) << what << " " << files[i].first;
    };
    std::thread other(some, 1);
    some(0);
    other.join();
  };
  const auto check_loadable = [](const std::map<std::string, std::string>& saved) {
    std::size_t checked = 0;
    for (const auto& [name, bytes] : saved) {
      if (name.rfind("JavaMicro-", 0) == 0) {
        EXPECT_TRUE(loads_into<hl::generated::JavaMicroParser>(bytes)) << name;
        ++checked;
      }
      if (name.rfind("RubyMicro-", 0) == 0) {
        EXPECT_TRUE(loads_into<hl::generated::RubyMicroParser>(bytes)) << name;
        ++checked;
      }
    }
    EXPECT_EQ(checked, 2u) << "a file for each language's scan grammar";
  };

  std::map<std::string, std::string> saved;
  {
    workers::WorkerPool pool(options(folder));
    round(pool, "saving");
    saved = wait_for_files({});
  }
  ASSERT_GE(saved.size(), 2u);
  check_loadable(saved);
  {
    workers::WorkerPool pool(options(folder));
    EXPECT_EQ(review(pool, 2).review, cold[2]);
    EXPECT_GT(prediction_entries(pool), cold_entries) << "it started from the saved state of the larger file too";
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(review(pool, i).review, cold[i]) << files[i].first;
  }
  {
    // A batch's warm parent loads it once, with the review of a small file of the batch, for
    // every worker it forks: they start with it before their first file.
    auto pool = std::make_shared<workers::WorkerPool>(options(folder, 2));
    const auto analysis = analysis_workers::pooled_analysis(pool);
    analysis.batch_starts(dir.path(), {{files[2].first, std::optional<std::string>(files[2].second)},
                                       {files[0].first, std::optional<std::string>(files[0].second)}});
    EXPECT_GT(prediction_entries(*pool), cold_entries) << "forked with the saved state the parent loaded";
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(review(*pool, i).review, cold[i]) << files[i].first;
  }

  // A torn file and another grammar's file under a grammar's name.
  auto it = saved.begin();
  const auto [torn, torn_bytes] = *it++;
  const auto [foreign, foreign_bytes] = *it;
  std::ofstream(folder / torn, std::ios::binary | std::ios::trunc) << torn_bytes.substr(0, torn_bytes.size() / 2);
  std::ofstream(folder / foreign, std::ios::binary | std::ios::trunc) << torn_bytes;
  {
    workers::WorkerPool pool(options(folder));
    round(pool, "from damaged files");
    saved = wait_for_files({{torn, torn_bytes.substr(0, torn_bytes.size() / 2)}, {foreign, torn_bytes}});
  }
  check_loadable(saved);

  // Two workers saving at once, over an emptied folder.
  fs::remove_all(folder);
  {
    workers::WorkerPool pool(options(folder, 2));
    pool.start_workers(2);
    std::thread other([&] { round(pool, "beside"); });
    round(pool, "two workers");
    other.join();
    saved = wait_for_files({});
  }
  check_loadable(saved);

  // A folder that cannot be written: nothing kept, every review as before.
  const fs::path blocked = dir.write("blocked", "a file, not a folder");
  {
    workers::WorkerPool pool(options(blocked / "state"));
    round(pool, "unwritable");
  }
}

// The pooled analysis warms the warm parent up with a small file of each kind of a batch before
// the batch's workers start, so that they start with what its review loaded and built, and
// review as workers started cold do. A batch of large files starts its workers cold at once
// (they would wait for the warm-up), and so does a batch that starts one worker; a later batch
// leaves the parent warm, without holding up a worker being started, for the worker that
// replaces one (here, after a crash).
TEST(AnalysisWorkers, ABatchWarmsTheParentUpWithASmallFileBeforeItsWorkersStart) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  namespace V = veltarion::util;
  const auto op = [](const char* name) { return V::Value::map({{V::Value::keyword("op"), V::Value(name)}}); };
  const auto pool_of = [](std::size_t size) {
    workers::PoolOptions o;
    o.executable = VX_TEST_WORKER_BINARY;
    o.size = size;
    return std::make_shared<workers::WorkerPool>(o);
  };
  vx_test::TempDir dir("vx-analysis-workers");
  fs::create_directories(dir.path() / "src");
  const std::string small = vx_test::java_class("Warm", 6);
  const std::string large = vx_test::java_class("Large", 800);
  ASSERT_GT(large.size(), 16u * 1024);
  std::ofstream(dir.path() / "src/Warm.java") << small;
  std::ofstream(dir.path() / "src/Large.java") << large;
  const std::vector<review::FileRequest> small_batch = {{"../outside/Other.java", std::nullopt},
                                                        {"src/Warm.java", std::nullopt},
                                                        {"src/Buffer.java", std::optional<std::string>(small)}};
  const std::vector<review::FileRequest> large_batch = {{"src/Large.java", std::nullopt},
                                                        {"src/Buffer.java", std::optional<std::string>(large)}};
  {
    auto pool = pool_of(2);
    const auto analysis = analysis_workers::pooled_analysis(pool);
    analysis.batch_starts(dir.path(), small_batch);  // no worker yet
    EXPECT_GT(pool->call(op("prediction-entries")).as_int(), 0) << "the first worker starts warm";
    workers::PoolOptions cold_options;
    cold_options.executable = VX_TEST_WORKER_BINARY;
    cold_options.fork_from_warm_parent = false;
    workers::WorkerPool cold(cold_options);
    const std::string context = vcs::to_json(vcs::ReviewContext{}).dump();
    for (const auto& [path, content] : {std::pair<std::string, std::string>{"src/Warm.java", small},
                                        {"src/Large.java", large}}) {
      const ContentRequest request{context, dir.path().string(), path, content, {}};
      auto from_warm = analysis_workers::review_in_worker(*pool, request);
      auto from_cold = analysis_workers::review_in_worker(cold, request);
      EXPECT_EQ(from_warm.review, from_cold.review) << path;
      EXPECT_EQ(printed(from_warm.used), printed(from_cold.used)) << path;
    }
  }
  {
    auto pool = pool_of(2);
    analysis_workers::pooled_analysis(pool).batch_starts(dir.path(), large_batch);
    pool->wait_for_warm_ups();
    EXPECT_EQ(pool->call(op("prediction-entries")).as_int(), 0) << "a large file does not hold the workers back";
  }
  auto pool = pool_of(1);
  const auto analysis = analysis_workers::pooled_analysis(pool);
  analysis.batch_starts(dir.path(), small_batch);  // no worker yet
  pool->wait_for_warm_ups();
  EXPECT_EQ(pool->call(op("prediction-entries")).as_int(), 0) << "a lone worker starts at once, cold";
  analysis.batch_starts(dir.path(), large_batch);  // its worker runs now
  pool->wait_for_warm_ups();
  EXPECT_THROW(pool->call(op("crash")), workers::WorkerFailed);
  EXPECT_GT(pool->call(op("prediction-entries")).as_int(), 0) << "the replacement starts warm";
}

// A repository the editor names has the pool's workers forked before any review, after the warm
// parent has warmed up with a small file of the repository's own (not one in a hidden folder
// such as git's, nor one too large to warm with at once): they start with what its review left.
TEST(AnalysisWorkers, ANamedRepositoryStartsItsWorkersWarmWithOneOfItsSmallFiles) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  namespace V = veltarion::util;
  const auto op = [](const char* name) { return V::Value::map({{V::Value::keyword("op"), V::Value(name)}}); };
  struct Case {
    const char* file;
    bool large;
    bool warm;
  };
  for (const Case& c : {Case{"src/Warm.java", false, true}, Case{".hidden/Warm.java", false, false},
                        Case{"src/Large.java", true, false}}) {
    vx_test::TempDir dir("vx-analysis-workers");
    fs::create_directories((dir.path() / c.file).parent_path());
    std::ofstream(dir.path() / c.file) << (c.large ? vx_test::java_class("Large", 800) : vx_test::java_class("Warm", 6));
    std::ofstream(dir.path() / "README.md") << "# notes\n";
    workers::PoolOptions o;
    o.executable = VX_TEST_WORKER_BINARY;
    o.size = 2;
    auto pool = std::make_shared<workers::WorkerPool>(o);
    const auto analysis = analysis_workers::pooled_analysis(pool);
    analysis.repository_named(dir.path());
    for (int i = 0; i < 2000 && pool->pids().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pool->pids().size(), 2u) << c.file << ": forked before any review";
    const auto ahead = pool->pids();
    for (int worker = 0; worker < 2; ++worker) {
      // Affinities none served yet go to the worker their value names: one call for each worker.
      EXPECT_EQ(pool->call(op("prediction-entries"), static_cast<std::size_t>(worker)).as_int() > 0, c.warm)
          << c.file << " " << worker;
    }
    EXPECT_EQ(pool->pids(), ahead) << c.file << ": no fork on a call's way";
    pool->stop();
  }
}

// The walk of a named repository hands the warm parent a small file of every kind it finds, not
// only the first: workers forked for a repository of two languages start with the prediction
// state of both.
TEST(AnalysisWorkers, ANamedRepositoryOfTwoKindsStartsItsWorkersWarmWithBoth) {
  if (!workers::kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  namespace V = veltarion::util;
  const auto op = [](const char* name) { return V::Value::map({{V::Value::keyword("op"), V::Value(name)}}); };
  const auto warmed_entries = [&](bool with_ruby) {
    vx_test::TempDir dir("vx-analysis-workers");
    fs::create_directories(dir.path() / "src");
    std::ofstream(dir.path() / "src/Warm.java") << vx_test::java_class("Warm", 6);
    if (with_ruby)
      std::ofstream(dir.path() / "src/warm.rb") << "class Warm\n  def go(a)\n    if a\n      a.each { |x| puts x }\n"
                                                   "    end\n  end\nend\n";
    workers::PoolOptions o;
    o.executable = VX_TEST_WORKER_BINARY;
    o.size = 2;
    auto pool = std::make_shared<workers::WorkerPool>(o);
    analysis_workers::pooled_analysis(pool).repository_named(dir.path());
    for (int i = 0; i < 2000 && pool->pids().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const long long entries = pool->call(op("prediction-entries")).as_int();
    pool->stop();
    return entries;
  };
  const long long java_only = warmed_entries(false);
  EXPECT_GT(java_only, 0);
  EXPECT_GT(warmed_entries(true), java_only) << "the Ruby file warmed the parent too";
}

// The pooled review sends each file the text of its context, made once per context: a
// context's rules and problem reach the worker, and another context is not answered with the
// first one's text.
TEST(AnalysisWorkers, PooledReviewsSendTheTextOfEachFilesOwnContext) {
  auto pool = test_pool();
  const auto analysis = analysis_workers::pooled_analysis(pool);
  vx_test::TempDir dir("vx-analysis-workers");
  const std::string content = vx_test::java_class("Sample", 12);
  const auto plain = std::make_shared<const vcs::ReviewContext>();
  const auto with_problem = std::make_shared<const vcs::ReviewContext>(context_with_problem());
  for (int round = 0; round < 2; ++round) {
    for (const auto& context : {plain, with_problem, plain}) {
      EXPECT_EQ(*review::context_form(context), vcs::to_json(*context).dump());
      auto local = cache::make_cache(cache::inf());
      const Json here =
          review::review_content_with(local, *context, dir.path(), "src/Sample.java", content, review::default_analysis());
      EXPECT_EQ(analysis.review_content(context, dir.path(), "src/Sample.java", content), here)
          << (context == plain ? "no rules" : "rules and a problem") << ", round " << round;
    }
  }
  EXPECT_EQ(review::context_form(plain), review::context_form(plain)) << "made once";
  EXPECT_NE(*review::context_form(plain), *review::context_form(with_problem));
}

TEST(AnalysisWorkers, ARulesProblemReachesTheWorkersReview) {
  auto pool = test_pool();
  vx_test::TempDir dir("vx-analysis-workers");
  auto there = analysis_workers::review_in_worker(
      *pool, ContentRequest{vcs::to_json(context_with_problem()).dump(), dir.path().string(), "A.java",
                            vx_test::java_class("A", 2), {}});
  EXPECT_EQ(there.review["brivance-rules-error"], (Json{{"description", "The rules file has a problem"},
                                                         {"remedy", "Fix it"}}));
}

// Given the entries of an earlier review as its upstream tier, a worker reviews the same way
// and reports the same entries as used (they were taken, not lost).
TEST(AnalysisWorkers, UpstreamEntriesServeTheReviewAndComeBackAsUsed) {
  auto pool = test_pool();
  vx_test::TempDir dir("vx-analysis-workers");
  ContentRequest request{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "A.java",
                         vx_test::java_class("A", 7), {}};
  auto first = analysis_workers::review_in_worker(*pool, request);
  request.upstream = first.used;
  auto second = analysis_workers::review_in_worker(*pool, request);
  EXPECT_EQ(second.review, first.review);
  EXPECT_EQ(printed(second.used), printed(first.used));
  // Nothing was computed again: every entry is named back from the request, not sent.
  EXPECT_EQ(second.fresh, 0U);
  EXPECT_EQ(first.fresh, first.used.size());

  // After an edit the entries of the unchanged functions are taken again, the rest computed.
  request.content = vx_test::java_class("A", 7) + "\nclass B { int b() { return 1; } }\n";
  auto local = cache::make_cache(cache::inf());
  review::review_content_with(local, vcs::ReviewContext{}, dir.path(), "A.java", request.content,
                              review::default_analysis());
  auto edited = analysis_workers::review_in_worker(*pool, request);
  EXPECT_EQ(printed(edited.used), printed(local->entries()));
  EXPECT_GT(edited.fresh, 0U);
  EXPECT_LT(edited.fresh, edited.used.size());
  const Entries taken(edited.used.begin() + static_cast<std::ptrdiff_t>(edited.fresh), edited.used.end());
  const auto before = printed(first.used);
  for (const auto& entry : printed(taken)) EXPECT_NE(std::find(before.begin(), before.end(), entry), before.end());
}

// A parent whose cache will not take new entries in is sent none: the review is the same, and
// the answer names the upstream entries it took, as ever. A request of an older parent, without
// the member, gets every entry back.
TEST(AnalysisWorkers, ARequestNotKeepingFreshEntriesGetsOnlyTheTakenOnesBack) {
  auto pool = test_pool();
  vx_test::TempDir dir("vx-analysis-workers");
  ContentRequest request{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "A.java",
                         vx_test::java_class("A", 7), {}};
  const auto all = analysis_workers::review_in_worker(*pool, request);
  request.upstream = all.used;
  request.content = vx_test::java_class("A", 7) + "\nclass B { int b() { return 1; } }\n";
  const auto edited = analysis_workers::review_in_worker(*pool, request);
  ASSERT_GT(edited.fresh, 0U);

  request.keep_fresh = false;
  const auto kept_out = analysis_workers::review_in_worker(*pool, request);
  EXPECT_EQ(kept_out.review, edited.review);
  EXPECT_EQ(kept_out.fresh, 0U);
  const Entries taken(edited.used.begin() + static_cast<std::ptrdiff_t>(edited.fresh), edited.used.end());
  EXPECT_EQ(printed(kept_out.used), printed(taken));

  using veltarion::util::Value;
  std::vector<std::pair<Value, Value>> members;
  // Held here: the loop would otherwise read the entries of a value already destroyed.
  const Value whole = analysis_workers::to_value(request);
  for (const auto& member : whole.entries())
    if (member.first != Value::keyword("keep-fresh")) members.push_back(member);
  const auto answer = analysis_workers::handle_request(Value::map(std::move(members)));
  EXPECT_EQ(printed(analysis_workers::read_answer(answer, request).used), printed(edited.used));
}

// The server keeps the entries of a path's two latest reviews (its current text and its
// merge-base version alternate). Its third review drops what only the first named (the
// whole-file entries of text since edited); what a kept review of any path names stays.
TEST(AnalysisWorkers, APathsThirdReviewDropsTheEntriesOnlyItsFirstNamed) {
  auto analysis = analysis_workers::pooled_analysis(test_pool());
  vx_test::TempDir dir("vx-analysis-workers");
  const auto context = std::make_shared<const vcs::ReviewContext>();
  const std::string first = vx_test::java_class("A", 7);
  const std::string copied = first + "\nclass C { int c() { return 3; } }\n";
  // The later versions edit the function: only the copy names its first body's entries.
  const std::vector<std::string> versions{first, vx_test::java_class("A", 8), vx_test::java_class("A", 9)};
  // The keys a review of `text` names, as this process makes them.
  const auto keys_of = [&](const std::string& rel_path, const std::string& text) {
    auto local = cache::make_cache(cache::inf());
    review::review_content_with(local, vcs::ReviewContext{}, dir.path(), rel_path, text, review::default_analysis());
    std::map<std::string, cache::EntryKey> out;
    for (const auto& [k, s] : local->entries()) out.emplace(k.fn_id.name() + " " + veltarion::util::to_edn(k.call_key), k);
    return out;
  };
  const auto held = [](const cache::EntryKey& k) { return review::main_server_cache()->peek(k).has_value(); };

  analysis.review_content(context, dir.path(), "src/Copy.java", copied);
  const auto copy_keys = keys_of("src/Copy.java", copied);
  std::vector<std::map<std::string, cache::EntryKey>> keys;
  std::vector<Json> reviews;
  for (const auto& text : versions) {
    reviews.push_back(analysis.review_content(context, dir.path(), "src/A.java", text));
    keys.push_back(keys_of("src/A.java", text));
    if (keys.size() < 3) {
      for (const auto& named : keys)
        for (const auto& [printed_key, k] : named) EXPECT_TRUE(held(k)) << "kept: " << printed_key;
    }
  }
  std::size_t dropped = 0, shared = 0;
  for (const auto& [printed_key, k] : keys[0]) {
    const bool named_later = keys[1].contains(printed_key) || keys[2].contains(printed_key);
    const bool named_by_copy = copy_keys.contains(printed_key);
    EXPECT_EQ(held(k), named_later || named_by_copy) << printed_key;
    dropped += named_later || named_by_copy ? 0 : 1;
    shared += !named_later && named_by_copy ? 1 : 0;
  }
  EXPECT_GT(dropped, 0U) << "the first text's own entries";
  EXPECT_GT(shared, 0U) << "entries the first text shares only with another path";
  for (const auto& named : {keys[1], keys[2], copy_keys})
    for (const auto& [printed_key, k] : named) EXPECT_TRUE(held(k)) << "kept: " << printed_key;
  // The first text again, from what is left: the same review as before.
  EXPECT_EQ(analysis.review_content(context, dir.path(), "src/A.java", versions[0]), reviews[0]);
}

// A worker left past its resident bound by a file still answers that file's review, exactly
// as this process reviews it, and the next file goes to a new worker.
TEST(AnalysisWorkers, AWorkerPastItsResidentBoundIsReplacedAndItsFileStillGetsItsReview) {
  workers::PoolOptions o;
  o.executable = VX_TEST_WORKER_BINARY;
  o.resident_limit_bytes = std::size_t{256} << 20;
  workers::WorkerPool pool(o);
  vx_test::TempDir dir("vx-analysis-workers");
  const std::string content = vx_test::java_class("Bloated", 9);
  auto local = cache::make_cache(cache::inf());
  const Json here = review::review_content_with(local, vcs::ReviewContext{}, dir.path(), "src/Bloated.java", content,
                                                review::default_analysis());
  const ContentRequest request{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "src/Bloated.java", content, {}};
  const auto there = analysis_workers::review_in_worker(pool, request);
  EXPECT_EQ(there.review, here);
  EXPECT_EQ(printed(there.used), printed(local->entries()));
  EXPECT_TRUE(pool.pids().empty()) << "the bloated worker is gone";
  const auto next = analysis_workers::review_in_worker(
      pool, ContentRequest{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "src/A.java",
                           vx_test::java_class("A", 2), {}});
  EXPECT_TRUE(next.review.contains("raw-score"));
  EXPECT_EQ(pool.pids().size(), 1U) << "a new worker took the next file";
}

// A worker sends its review as binary JSON. What the parent reads is what printing the review
// and reading the text gave: members in their order, each number of the kind the text read
// gives, a number that is not finite as null; a review the text form could not print (a
// member or name not in UTF-8) still fails in the worker.
TEST(AnalysisWorkers, AReviewCrossesAsBinaryAndReadsAsItsTextWould) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Json review;
  };
  Json ordered = Json::object();
  ordered["z"] = 1;
  ordered["a"] = Json::array({Json::object({{"y", nullptr}, {"b", true}})});
  const std::vector<Case> cases = {
      {"members keep their order", ordered},
      {"integers", Json::array({0, 7, -7, std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::uint64_t>::max(), 4294967296LL})},
      {"reals", Json::array({0.1, 1.0 / 3.0, 3.0, -0.0, 1e300, 5e-324, 2.5f})},
      {"texts", Json::object({{"plain", "a \"quoted\"\\ line\n\ttab"}, {"wide", "é ✓ 😀"}, {"empty", ""},
                              {"control", std::string("a\0b\x01", 4)}})},
      {"not finite", Json::object({{"score", nan}, {"list", Json::array({inf, -inf, 1.5})}})},
      {"empty", Json::object()},
  };
  for (const auto& c : cases) {
    const Json by_text = Json::parse(c.review.dump());
    const Json back = analysis_workers::review_from_bytes(analysis_workers::review_bytes(c.review));
    EXPECT_EQ(back.dump(), by_text.dump()) << c.name;
    EXPECT_EQ(back, by_text) << c.name;
    std::vector<std::pair<const Json*, const Json*>> pending{{&back, &by_text}};
    while (!pending.empty()) {
      auto [x, y] = pending.back();
      pending.pop_back();
      ASSERT_EQ(x->type(), y->type()) << c.name << ": " << y->dump();
      if (!x->is_structured()) continue;
      for (auto i = x->begin(), j = y->begin(); i != x->end() && j != y->end(); ++i, ++j) pending.push_back({&*i, &*j});
    }
  }
  EXPECT_THROW(analysis_workers::review_bytes(Json::object({{"path", "caf\xe9.java"}})), Json::type_error);
  EXPECT_THROW(analysis_workers::review_bytes(Json::object({{"caf\xe9", 1}})), Json::type_error);
}

// The parent reads a review sent as binary JSON or, from an older worker, as JSON text; a review
// or entries that do not decode are the worker's failure.
TEST(AnalysisWorkers, AnAnswerIsReadInEitherFormAndRefusedWhereItDoesNotDecode) {
  using veltarion::util::Value;
  const Json review = {{"raw-score", "token"}, {"findings", Json::array({{{"line", 3}, {"weight", 0.25}}})}};
  const ContentRequest request{"{}", "/r", "A.java", "class A {}\n", {}};
  const Value no_entries(cache::freeze_entries(Entries{}));
  auto answer = [&](const char* review_key, Value review_value, Value used) {
    return Value::map({{Value::keyword(review_key), std::move(review_value)}, {Value::keyword("used"), std::move(used)}});
  };
  const Value binary = answer("review-bytes", Value(analysis_workers::review_bytes(review)), no_entries);
  const Value text = answer("review", Value(review.dump()), no_entries);
  EXPECT_EQ(analysis_workers::read_answer(binary, request).review.dump(), review.dump());
  EXPECT_EQ(analysis_workers::read_answer(text, request).review.dump(), review.dump());

  const std::string bytes = analysis_workers::review_bytes(review);
  const std::vector<std::pair<const char*, Value>> refused = {
      {"binary cut short", answer("review-bytes", Value(bytes.substr(0, bytes.size() / 2)), no_entries)},
      {"text given as binary", answer("review-bytes", Value(review.dump()), no_entries)},
      {"bytes after the review", answer("review-bytes", Value(bytes + '\xf6'), no_entries)},
      {"an array longer than its bytes", answer("review-bytes", Value(std::string("\x9a\xff\xff\xff\xff\x01")), no_entries)},
      {"a member name that is not text", answer("review-bytes", Value(std::string("\xa1\x01\x02")), no_entries)},
      {"an indefinite length", answer("review-bytes", Value(std::string("\x9f\xff")), no_entries)},
      {"binary not a string", answer("review-bytes", Value(7), no_entries)},
      {"text that is not JSON", answer("review", Value(std::string("{\"raw-score\":")), no_entries)},
      {"entries that do not thaw", answer("review-bytes", Value(bytes), Value(std::string("not entries")))},
      {"no review", Value::map({{Value::keyword("used"), no_entries}})},
  };
  for (const auto& [name, a] : refused)
    EXPECT_THROW(analysis_workers::read_answer(a, request), workers::WorkerFailed) << name;
}

// An answer naming an upstream entry the request did not carry is the worker's failure.
TEST(AnalysisWorkers, AnAnswerNamingAnEntryNotSentIsRefused) {
  workers::PoolOptions o;
  o.executable = VX_TEST_WORKER_BINARY;
  o.arguments = {"--answer-unsent-entry"};
  workers::WorkerPool pool(o);
  vx_test::TempDir dir("vx-analysis-workers");
  EXPECT_THROW(analysis_workers::review_in_worker(
                   pool, ContentRequest{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "A.java",
                                        "class A {}\n", {}}),
               workers::WorkerFailed);
}

// A pooled review is answered once its review reads; the entries that came with it are read
// after the answer has gone out. An answer naming an entry not sent fails its review still; a
// review whose entries do not thaw has gone out, and their failure is only logged.
TEST(AnalysisWorkers, APooledReviewIsAnsweredBeforeItsEntriesAreRead) {
  vx_test::TempDir dir("vx-analysis-workers");
  const auto context = std::make_shared<const vcs::ReviewContext>();
  const std::string content = vx_test::java_class("Thaw", 3);
  workers::PoolOptions o;
  o.executable = VX_TEST_WORKER_BINARY;
  o.arguments = {"--answer-unsent-entry"};
  {
    const auto analysis = analysis_workers::pooled_analysis(std::make_shared<workers::WorkerPool>(o));
    review::AfterAnswer after;
    EXPECT_THROW(analysis.review_content(context, dir.path(), "src/Unsent.java", content), workers::WorkerFailed);
  }
  o.arguments = {"--answer-entries-that-do-not-thaw"};
  const auto analysis = analysis_workers::pooled_analysis(std::make_shared<workers::WorkerPool>(o));
  vx_test::LogCapture log(spdlog::level::warn);
  review::AfterAnswer after;
  const Json answered = analysis.review_content(context, dir.path(), "src/Thaw.java", content);
  EXPECT_TRUE(answered.contains("raw-score"));
  EXPECT_TRUE(log.lines().empty()) << "the entries are not read yet";
  after.run();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("The analysis process answered what does not decode"), std::string::npos)
      << log.lines()[0];
}

TEST(AnalysisWorkers, ARequestWithoutItsFieldsFailsOnlyItself) {
  auto pool = test_pool();
  EXPECT_THROW(pool->call(veltarion::util::Value::map({})), workers::WorkerFailed);
  vx_test::TempDir dir("vx-analysis-workers");
  auto ok = analysis_workers::review_in_worker(
      *pool, ContentRequest{vcs::to_json(vcs::ReviewContext{}).dump(), dir.path().string(), "A.java", "class A {}\n", {}});
  EXPECT_TRUE(ok.review.contains("raw-score"));
}

}  // namespace
