/*
 * Checks that work handed to analysis processes through a worker pool gives the same results as
 * the same work done in this process. Expected values are computed here rather than spelled out:
 * reviews go through one set of caches shared by the whole test program, while functions and
 * deltas come from direct calls. Each test then sends the same input through the pool and compares
 * text with text, so a difference in wording, key order or number format also fails. Failures are
 * compared by their error messages.
 */
#include "veltarion/devtools/ide/request_analysis.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"
#include "support/error_text.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/review.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
namespace score = veltarion::devtools::score;
namespace vcs = veltarion::devtools::vcs;
namespace workers = veltarion::util::workers;
using Json = nlohmann::ordered_json;

// Reads in binary mode, so line endings reach the analysis unchanged. A file that cannot be opened
// yields an empty string, not an error.
std::string fixture(const std::string& rel) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/" + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Caches that write reviews as the editor server does.
const ide::WarmCaches& server_caches() {
  // Built on the first call and kept until the program ends, so successive calls to here() share
  // it.
  static const ide::WarmCaches warm = ide::make_warm_caches(
      nullptr, [](const Json& review) { return rpcwire::wire_text(review); },
      [](std::string written) { return rpcwire::responses::written(std::move(written)); });
  return warm;
}

// The review made in this process, as written text. The input stream is empty because callers put
// the content in the options. Errors pass through to the caller, which the failure test relies on.
std::string here(const vcs::ReviewContext& context, const std::optional<vcs::RulesProblem>& problem,
                 const score::ReviewOptions& options) {
  std::istringstream no_input;
  return ide::made_review(context, problem, options, no_input, server_caches())->written;
}

class RequestAnalysis : public testing::Test {
 protected:
  // Static because it is called while the fixture's own members are still being initialised.
  static workers::PoolOptions options() {
    workers::PoolOptions o;
    o.executable = VX_TEST_WORKER_BINARY;
    return o;
  }
  // The test framework builds a new fixture object for each test, so no pool is shared between
  // tests.
  workers::WorkerPool pool{options()};
};

// The text an analysis process writes is the text the server wrote, for files of several
// languages, with and without a rules-file problem, cold and again with the entries the first
// review left in the server's cache.
TEST_F(RequestAnalysis, AReviewInAWorkerIsTheTextTheServerWrites) {
  struct Case {
    const char* name;
    std::string content;
    std::optional<vcs::RulesProblem> problem;
  };
  const std::vector<Case> cases = {
      {"src/RefactorCandidates.java", fixture("java/RefactorCandidates.java"), std::nullopt},
      {"billing.py", fixture("python/Billing.py"), vcs::RulesProblem{"A broken rules file", "Mend it"}},
      {"clean.rs", fixture("rust/clean.rs"), std::nullopt},
      {"empty.java", "", std::nullopt},
  };
  const vcs::ReviewContext context;
  // A repository named outright: what this process remembers of the git work tree it ran in
  // first (other tests move about) is not the worker's.
  const vx_test::TempDir repo("vx-request-analysis");
  for (const auto& c : cases) {
    score::ReviewOptions options;
    options.path = c.name;
    options.file_content = c.content;
    options.repo_path = repo.path().string();
    const std::string expected = here(context, c.problem, options);
    EXPECT_EQ(ide::request_analysis::review(pool, context, c.problem, options), expected) << c.name;
    EXPECT_EQ(ide::request_analysis::review(pool, context, c.problem, options), expected) << c.name << ", again";
  }
}

// A review that fails in the worker fails with the message it fails with in the server.
TEST_F(RequestAnalysis, AFailedReviewKeepsItsMessage) {
  const vcs::ReviewContext context;
  score::ReviewOptions options;
  options.path = "notes.unknown-type";
  options.file_content = "text";
  const std::string expected = vx_test::error_of([&] { here(context, std::nullopt, options); });
  // Without this check, two reviews that both succeeded would compare equal and the test would
  // pass without any failure.
  ASSERT_NE(expected, "no error");
  EXPECT_EQ(vx_test::error_of([&] { ide::request_analysis::review(pool, context, std::nullopt, options); }), expected);
}

TEST_F(RequestAnalysis, TheFunctionsAndTheDeltaOfAWorkerAreTheServers) {
  const std::string java = fixture("java/RefactorCandidates.java");
  for (const std::vector<std::int64_t>& lines : {std::vector<std::int64_t>{}, {7}, {3, 7, 12, 400}}) {
    EXPECT_EQ(ide::request_analysis::enclosing_functions(pool, "src/A.java", java, lines, 10),
              score::extract_functions("src/A.java", java, lines, 10));
  }
  const vcs::ReviewContext context;
  score::ReviewOptions before, after;
  before.path = after.path = "src/A.java";
  before.file_content = "class A {\n  int one() { return 1; }\n}\n";
  after.file_content = java;
  // The written text is parsed back to get at its score token, which it spells rawScore where the
  // review record has raw-score.
  const Json old_review = Json::parse(here(context, std::nullopt, before));
  const Json new_review = Json::parse(here(context, std::nullopt, after));
  // The first pair compares two different texts, the second the same token with itself.
  for (const Json& params : {Json{{"old-score", old_review["rawScore"]}, {"new-score", new_review["rawScore"]}},
                             Json{{"old-score", old_review["rawScore"]}, {"new-score", old_review["rawScore"]}}}) {
    const auto found = ide::decode_and_diff_scores(params);
    // The worker answers in text, so the local result is written the same way first; no result is
    // written as JSON null.
    EXPECT_EQ(ide::request_analysis::delta(pool, params), rpcwire::wire_text(found ? *found : Json())) << params;
  }
  const Json bad = {{"old-score", "not base64 at all!"}, {"new-score", nullptr}};
  EXPECT_EQ(vx_test::error_of([&] { ide::request_analysis::delta(pool, bad); }),
            vx_test::error_of([&] { ide::decode_and_diff_scores(bad); }));
}

}  // namespace
