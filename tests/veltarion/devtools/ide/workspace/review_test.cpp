#include "veltarion/devtools/ide/workspace/review.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <map>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "tidemark/mining/git_command.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using review::Analysis;
using review::FileRequest;
using review::Json;
namespace fs = std::filesystem;

const char* kJava = "class A {\n  int f(int x) {\n    if (x > 0) { return 1; }\n    return 0;\n  }\n}\n";
const char* kOtherJava = "class A {\n  int g() { return 2; }\n}\n";

// A class of `methods` methods of a dozen lines each, alike enough to be compared pairwise.
std::string large_java(int methods) {
  std::string out = "class Large {\n";
  for (int m = 0; m < methods; ++m) {
    out += "  int m" + std::to_string(m) + "(int a, int b) {\n    int r = " + std::to_string(m) + ";\n";
    for (int k = 0; k < 9; ++k)
      out += "    if (a > " + std::to_string((m * 7 + k) % 13) + ") { r += b * " + std::to_string(k + m % 5) + "; }\n";
    out += "    return r;\n  }\n";
  }
  return out + "}\n";
}

model::ReviewContextPtr new_context() { return std::make_shared<const veltarion::devtools::vcs::ReviewContext>(); }

// The real analysis, with every run counted and the delta request captured.
struct CountingAnalysis {
  std::atomic<int> runs{0};
  Json last_scores;
  std::optional<Json> delta_answer = Json{{"score-change", -1.0}};
  Analysis analysis() {
    Analysis a = review::default_analysis();
    auto inner = a.server_review;
    a.server_review = [this, inner](const auto& context, const auto& options) {
      runs++;
      return inner(context, options);
    };
    a.decode_and_diff_scores = [this](const Json& scores, const std::string&) {
      last_scores = scores;
      return delta_answer;
    };
    return a;
  }
};

class WorkspaceReview : public vx_git_test::GitRepos {
 protected:
  fs::path root() { return fs::canonical(tmp_.path()); }
  FileRequest disk(const std::string& rel) { return FileRequest{rel, std::nullopt}; }
  static void expect_refused(const model::ReviewContextPtr& context, const fs::path& at, const FileRequest& request,
                             const Analysis& a) {
    try {
      review::review_file(context, at, request, a);
      ADD_FAILURE() << request.rel_path << " was reviewed through " << at;
    } catch (const veltarion::devtools::ErrorWithData& e) {
      EXPECT_STREQ(e.what(), "File path must be relative to the repository") << request.rel_path;
    }
  }
  FileRequest editor(const std::string& rel, std::optional<std::string> text) {
    return FileRequest{rel, std::optional<std::optional<std::string>>(std::move(text))};
  }
  void set_mtime(const fs::path& file, long seconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
  // A repository whose one commit (its id in `head`) holds `committed`; then the files of
  // `now` are written over it. Its canonical root.
  fs::path repo_with(const std::map<std::string, std::string>& committed,
                     const std::map<std::string, std::string>& now, std::string& head) {
    fs::path repo = init("repo");
    for (const auto& [name, text] : committed) {
      write(repo, name, text);
      git(repo, {"add", name});
    }
    git(repo, {"commit", "-q", "-m", "base"});
    head = git(repo, {"rev-parse", "HEAD"}).substr(0, 40);
    for (const auto& [name, text] : now) write(repo, name, text);
    return fs::canonical(repo);
  }
  CountingAnalysis counting;
};

TEST_F(WorkspaceReview, SameEditorContentIsAnalysedOnce) {
  auto context = new_context();
  Analysis a = counting.analysis();
  auto first = review::review_file(context, root(), editor("A.java", kJava), a);
  auto second = review::review_file(context, root(), editor("A.java", kJava), a);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(counting.runs, 1);
  EXPECT_EQ(*first, *second);
  EXPECT_EQ((*first)["git-blob-sha"], files::git_blob_sha(kJava));
  EXPECT_TRUE(first->contains("raw-score"));

  review::review_file(new_context(), root(), editor("A.java", kJava), a);
  EXPECT_EQ(counting.runs, 2) << "a review under new settings never reuses an old one";
}

TEST_F(WorkspaceReview, EditorAndDiskReviewsShareTheBlobIdButNotTheCache) {
  tmp_.write("A.java", kJava);
  auto context = new_context();
  Analysis a = counting.analysis();
  auto from_disk = review::review_file(context, root(), disk("A.java"), a);
  auto from_editor = review::review_file(context, root(), editor("A.java", kJava), a);
  ASSERT_TRUE(from_disk && from_editor);
  EXPECT_EQ((*from_disk)["git-blob-sha"], (*from_editor)["git-blob-sha"]);
  EXPECT_EQ(counting.runs, 2);
}

TEST_F(WorkspaceReview, EmptyEditorContentIsReviewedAndAMissingFileIsNot) {
  auto context = new_context();
  Analysis a = counting.analysis();
  auto empty = review::review_file(context, root(), editor("Empty.java", ""), a);
  ASSERT_TRUE(empty);
  EXPECT_EQ((*empty)["git-blob-sha"], "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
  EXPECT_EQ(review::review_file(context, root(), disk("Missing.java"), a), std::nullopt);
  EXPECT_EQ(counting.runs, 1);
  EXPECT_THROW(review::review_file(context, root(), editor("A.java", std::nullopt), a), std::invalid_argument)
      << "content present but not text";
}

TEST_F(WorkspaceReview, FilesOutsideTheRepositoryAreRefusedAndUnreadableKindsAreNotRead) {
  auto context = new_context();
  Analysis a = counting.analysis();
  veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  vx_test::TempDir elsewhere;
  const fs::path secret = elsewhere.write("Secret.java", kJava);
  fs::create_symlink(secret, root() / "Link.java");
  fs::create_directories(root() / "sub");
  fs::create_symlink(root() / "sub", root() / "inside");
  tmp_.write("sub/In.java", kJava);
  for (const std::string& rel : {secret.string(), std::string("../") + secret.filename().string(),
                                 std::string("Link.java"), std::string("sub/../../x/Secret.java")}) {
    for (const FileRequest& request : {disk(rel), editor(rel, kJava)}) expect_refused(context, root(), request, a);
  }
  EXPECT_EQ(counting.runs, 0);
  // A link that stays inside is followed.
  EXPECT_TRUE(review::review_file(context, root(), disk("inside/In.java"), a));
  // Links are judged by where they lead, whichever way their target is written (relative
  // targets the kernel's walk settles, absolute ones the canonical comparison), also when the
  // root itself is reached through a link.
  const fs::path out_folder = fs::canonical(elsewhere.path());
  fs::create_symlink(fs::relative(secret, root()), root() / "RelOut.java");
  fs::create_symlink(out_folder, root() / "out");
  fs::create_symlink(fs::relative(out_folder, root() / "sub"), root() / "sub" / "relout");
  fs::create_symlink("sub", root() / "relin");
  fs::create_symlink("../sub/In.java", root() / "sub" / "Again.java");
  fs::create_symlink(root() / "sub" / "In.java", root() / "AbsIn.java");
  fs::create_symlink("RelOut.java", root() / "Chain.java");
  vx_test::TempDir links;
  const fs::path linked_root = links.path() / "repo";
  fs::create_symlink(root(), linked_root);
  struct Case {
    std::string rel;
    bool inside;
  };
  const Case cases[] = {{"RelOut.java", false},     {"out/Secret.java", false}, {"sub/relout/Secret.java", false},
                        {"Chain.java", false},      {"relin/In.java", true},    {"sub/Again.java", true},
                        {"AbsIn.java", true},       {"sub/../sub/In.java", true}, {"relin/../sub/In.java", true}};
  for (const fs::path& given_root : {root(), linked_root}) {
    for (const Case& c : cases) {
      if (c.inside) {
        EXPECT_TRUE(review::review_file(context, given_root, disk(c.rel), a)) << given_root << " " << c.rel;
      } else {
        expect_refused(context, given_root, disk(c.rel), a);
      }
    }
  }
  // A FIFO under a source file's name is not read (it would block for good); a link to a
  // device is a link out of the repository.
  ASSERT_EQ(::mkfifo((root() / "Pipe.java").c_str(), 0600), 0);
  EXPECT_EQ(review::review_file(context, root(), disk("Pipe.java"), a), std::nullopt);
  fs::create_symlink("/dev/zero", root() / "Zero.java");
  EXPECT_THROW(review::review_file(context, root(), disk("Zero.java"), a), veltarion::devtools::ErrorWithData);
}

TEST_F(WorkspaceReview, DiskReviewIsReusedOnlyForTheSameTimeAndBytes) {
  fs::path file = tmp_.write("A.java", kJava);
  set_mtime(file, 1'700'000'000);
  auto context = new_context();
  Analysis a = counting.analysis();
  review::review_file(context, root(), disk("A.java"), a);
  review::review_file(context, root(), disk("A.java"), a);
  EXPECT_EQ(counting.runs, 1) << "unchanged file";

  set_mtime(file, 1'700'000'100);
  review::review_file(context, root(), disk("A.java"), a);
  EXPECT_EQ(counting.runs, 2) << "same bytes, new time";

  tmp_.write("A.java", kOtherJava);
  set_mtime(file, 1'700'000'100);
  auto changed = review::review_file(context, root(), disk("A.java"), a);
  EXPECT_EQ(counting.runs, 3) << "new bytes under the old time";
  ASSERT_TRUE(changed);
  EXPECT_EQ((*changed)["git-blob-sha"], files::git_blob_sha(kOtherJava));
}

// A file on disk is only reviewed at its current revision: once it changed, the review of its
// last revision goes from the cache (the same time and bytes again are reviewed anew), while
// reviews of editor content, which an undo may bring back, stay.
TEST_F(WorkspaceReview, ADiskReviewOfAChangedFileReplacesTheReviewOfItsLastRevision) {
  fs::path file = tmp_.write("A.java", kJava);
  set_mtime(file, 1'700'000'000);
  auto context = new_context();
  Analysis a = counting.analysis();
  review::review_file(context, root(), editor("A.java", kOtherJava), a);
  review::review_file(context, root(), disk("A.java"), a);
  EXPECT_EQ(counting.runs, 2);

  tmp_.write("A.java", kOtherJava);
  set_mtime(file, 1'700'000'100);
  review::review_file(context, root(), disk("A.java"), a);
  review::review_file(context, root(), disk("A.java"), a);
  EXPECT_EQ(counting.runs, 3) << "the current revision is kept";

  tmp_.write("A.java", kJava);
  set_mtime(file, 1'700'000'000);
  auto again = review::review_file(context, root(), disk("A.java"), a);
  ASSERT_TRUE(again);
  EXPECT_EQ(counting.runs, 4) << "the first revision's review went when the file changed";
  EXPECT_EQ((*again)["git-blob-sha"], files::git_blob_sha(kJava));
  review::review_file(context, root(), editor("A.java", kOtherJava), a);
  EXPECT_EQ(counting.runs, 4) << "editor content stays";
}

TEST_F(WorkspaceReview, DiskRevisionReadsItsFileOnceOnFirstUse) {
  fs::path file = tmp_.write("A.java", kJava);
  auto revision = review::disk_revision(file);
  ASSERT_TRUE(revision);
  tmp_.write("A.java", kOtherJava);  // after the revision was taken, before its first use
  ASSERT_TRUE(revision->content());
  EXPECT_EQ(revision->content()->content, kOtherJava);
  tmp_.write("A.java", kJava);
  EXPECT_EQ(revision->content()->content, kOtherJava) << "later uses return the first read";
  EXPECT_EQ(review::disk_revision(tmp_.path() / "none.java"), std::nullopt);
}

TEST_F(WorkspaceReview, DeltaOfANewFileHasNoOldSide) {
  auto context = new_context();
  Analysis a = counting.analysis();
  model::AnalysisSettings settings{root(), std::nullopt, std::nullopt, context};
  auto current = review::review_file(context, root(), editor("A.java", kJava), a);
  ASSERT_TRUE(current);
  auto delta = review::delta_review(settings, "A.java", *current, a);
  ASSERT_TRUE(delta);
  EXPECT_FALSE(counting.last_scores.contains("old-score"));
  EXPECT_EQ(counting.last_scores["new-score"], (*current)["raw-score"]);
  EXPECT_TRUE((*delta)["old-git-blob-sha"].is_null());
  EXPECT_EQ((*delta)["new-git-blob-sha"], files::git_blob_sha(kJava));
  EXPECT_EQ(counting.runs, 1) << "the current file is not scored again";

  counting.delta_answer.reset();
  EXPECT_EQ(review::delta_review(settings, "A.java", *current, a), std::nullopt) << "nothing to report";
}

TEST_F(WorkspaceReview, DeltaScoresTheMergeBaseVersionUnderTheCurrentContext) {
  std::string head;
  const fs::path canonical = repo_with({{"A.java", kOtherJava}}, {{"A.java", kJava}}, head);
  auto context = new_context();
  Analysis a = counting.analysis();
  model::AnalysisSettings settings{canonical, std::nullopt, head, context};
  auto current = review::review_file(context, canonical, disk("A.java"), a);
  ASSERT_TRUE(current);
  auto delta = review::delta_review(settings, "A.java", *current, a);
  ASSERT_TRUE(delta);
  EXPECT_TRUE(counting.last_scores.contains("old-score"));
  EXPECT_EQ((*delta)["old-git-blob-sha"], files::git_blob_sha(kOtherJava));
  EXPECT_EQ((*delta)["new-git-blob-sha"], files::git_blob_sha(kJava));
  const int runs = counting.runs;
  const Json old_score = counting.last_scores["old-score"];

  // The merge base does not move while the file is edited: its review is kept, and it is the
  // review an editor request for that content gets.
  EXPECT_EQ(review::delta_review(settings, "A.java", *current, a), delta);
  EXPECT_EQ(counting.runs, runs);
  EXPECT_EQ(counting.last_scores["old-score"], old_score);
  auto as_editor = review::review_file(context, canonical, editor("A.java", kOtherJava), a);
  EXPECT_EQ(counting.runs, runs) << "the kept merge-base review serves the same content";
  ASSERT_TRUE(as_editor);
  auto fresh = review::review_file(new_context(), canonical, editor("A.java", kOtherJava), a);
  EXPECT_EQ(counting.runs, runs + 1) << "other rules review again";
  EXPECT_EQ(as_editor, fresh);

  // Settings read again for the next request of a repository nobody watches: a context of its
  // own, of the same form, under which the kept merge-base score serves.
  model::AnalysisSettings read_again{canonical, std::nullopt, head, new_context()};
  EXPECT_EQ(review::delta_review(read_again, "A.java", *current, a), delta);
  EXPECT_EQ(counting.runs, runs + 1);
  EXPECT_EQ(counting.last_scores["old-score"], old_score);

  veltarion::devtools::vcs::ReviewContext problem;
  problem.bv_rules_error = veltarion::devtools::vcs::RulesProblem{"The rules file has a problem", "Fix it"};
  model::AnalysisSettings other_rules{canonical, std::nullopt, head,
                                      std::make_shared<const veltarion::devtools::vcs::ReviewContext>(problem)};
  review::delta_review(other_rules, "A.java", *current, a);
  EXPECT_EQ(counting.runs, runs + 2) << "other rules score the merge base again";
}

// The merge-base scores outlast the whole reviews: a round over more files than the review
// cache holds still finds each file's merge-base score, and a file equal to its merge-base
// version has no delta, without a second review or a comparison.
TEST_F(WorkspaceReview, MergeBaseScoresOutlastTheReviewCache) {
  std::string head;
  const fs::path canonical =
      repo_with({{"A.java", kOtherJava}, {"Same.java", kJava}}, {{"A.java", kJava}}, head);
  auto context = new_context();
  Analysis a = counting.analysis();
  model::AnalysisSettings settings{canonical, std::nullopt, head, context};
  auto current = review::review_file(context, canonical, disk("A.java"), a);
  ASSERT_TRUE(current);
  const auto delta = review::delta_review(settings, "A.java", *current, a);
  const Json old_score = counting.last_scores["old-score"];
  ASSERT_TRUE(old_score.is_string());
  const int runs = counting.runs;

  // Reviews of other content, more than the review cache holds, push the merge-base review out.
  const std::string large = large_java(40);
  std::size_t added = 0;
  for (int n = 0; added <= review::kReviewCacheBytes; ++n) {
    auto filler = review::review_file(context, canonical, editor("Filler" + std::to_string(n) + ".java", large), a);
    ASSERT_TRUE(filler);
    added += veltarion::util::approximate_bytes(*filler);
  }
  const int filled = counting.runs;
  EXPECT_EQ(review::delta_review(settings, "A.java", *current, a), delta);
  EXPECT_EQ(counting.runs, filled) << "the merge-base score was kept";
  EXPECT_EQ(counting.last_scores["old-score"], old_score);
  EXPECT_GT(filled, runs);

  auto same = review::review_file(context, canonical, disk("Same.java"), a);
  ASSERT_TRUE(same);
  counting.last_scores = nullptr;
  EXPECT_EQ(review::delta_review(settings, "Same.java", *same, a), std::nullopt);
  EXPECT_EQ(counting.runs, filled + 1) << "the same bytes are not reviewed twice";
  EXPECT_TRUE(counting.last_scores.is_null()) << "nor compared with themselves";
}

// After a batch's preload, a file whose bytes are its merge base's has no delta, known from the
// blob id the preload listed, without git, a second review or a comparison; a changed file compares with its
// merge-base version and a new one with none, as without the listing.
TEST_F(WorkspaceReview, DeltasAfterABatchPreloadComeWithoutGitForUnchangedFiles) {
  struct Case {
    std::string path;
    std::optional<std::string> committed, now;
  };
  std::vector<Case> cases{{"Changed.java", kOtherJava, kJava}, {"New.java", std::nullopt, kJava}};
  for (int i = 0; i < 9; ++i) cases.push_back({"Same" + std::to_string(i) + ".java", kOtherJava, std::nullopt});
  std::map<std::string, std::string> committed, now;
  std::vector<std::string> batch;
  for (const Case& c : cases) {
    if (c.committed) committed[c.path] = *c.committed;
    if (c.now) now[c.path] = *c.now;
    batch.push_back(c.path);
  }
  std::string head;
  const fs::path repo = repo_with(committed, now, head);
  auto context = new_context();
  Analysis a = counting.analysis();
  model::AnalysisSettings settings{repo, std::nullopt, head, context};
  files::preload_mergebase_content(repo, head, batch);
  for (const Case& c : cases) {
    auto current = review::review_file(context, repo, disk(c.path), a);
    ASSERT_TRUE(current) << c.path;
    const int runs = counting.runs;
    std::vector<std::vector<std::string>> git_runs;
    std::optional<Json> delta;
    {
      namespace gc = tidemark::mining::git_command;
      gc::ExecutorScope scope([&](const gc::Command& command) {
        git_runs.push_back(command.args);
        return gc::execute_git_command_default(command);
      });
      counting.last_scores = nullptr;
      delta = review::delta_review(settings, c.path, *current, a);
    }
    if (c.committed && !c.now) {
      // The same bytes on both sides: nothing changed, and nothing is compared to know it.
      EXPECT_EQ(delta, std::nullopt) << c.path;
      EXPECT_TRUE(counting.last_scores.is_null()) << c.path << ": no comparison";
      EXPECT_TRUE(git_runs.empty()) << c.path << ": the preload brought what the delta needs";
      EXPECT_EQ(counting.runs, runs) << c.path << ": not reviewed again";
      continue;
    }
    ASSERT_TRUE(delta) << c.path;
    EXPECT_EQ((*delta)["new-git-blob-sha"], (*current)["git-blob-sha"]) << c.path;
    EXPECT_EQ((*delta)["old-git-blob-sha"], c.committed ? Json(files::git_blob_sha(*c.committed)) : Json(nullptr))
        << c.path;
    EXPECT_EQ(counting.last_scores["new-score"], (*current)["raw-score"]) << c.path;
    if (!c.committed) {
      EXPECT_FALSE(counting.last_scores.contains("old-score")) << c.path;
      continue;  // a path the merge base lacks is not kept as such: its delta asks git again
    }
    EXPECT_TRUE(git_runs.empty()) << c.path << ": the preload brought what the delta needs";
    EXPECT_NE(counting.last_scores["old-score"], (*current)["raw-score"]) << c.path;
    EXPECT_EQ(counting.runs, runs + 1) << c.path << ": the merge-base version is scored";
  }
}

}  // namespace

namespace {

// A large file makes tens of thousands of small parse and measure entries, more than a bound
// in entries of this size (25,000) would hold beside anything else; under the bound in bytes
// they fit, and every entry of a small file reviewed before stays.
TEST(ServerCache, ALargeFileDoesNotEvictASmallFilesEntries) {
  namespace cache = veltarion::cache;
  auto server = cache::make_cache(cache::bytes_lt(review::main_server_cache_bytes()));
  const veltarion::devtools::vcs::ReviewContext context;
  review::review_content_with(server, context, "/repo", "src/A.java", kJava, review::default_analysis());
  const auto small = server->entries();
  ASSERT_FALSE(small.empty());
  review::review_content_with(server, context, "/repo", "src/Large.java", large_java(260), review::default_analysis());
  EXPECT_GT(server->footprint().entries, 25000U);
  EXPECT_LE(server->footprint().bytes, review::main_server_cache_bytes());
  for (const auto& [key, stored] : small) {
    const auto kept = server->peek(key);
    ASSERT_TRUE(kept.has_value()) << key.fn_id.name();
    EXPECT_EQ(kept->value, stored.value) << key.fn_id.name();
  }
}

// Work left for after an answer waits for its scope's run, in the order it was left; without
// a scope it runs at once. A failing piece is logged and the rest still run; what a scope still
// holds when it ends is dropped.
TEST(AfterAnswer, WorkWaitsForTheRunOfItsScopeOrRunsAtOnceWithoutOne) {
  std::vector<std::string> ran;
  review::AfterAnswer::later([&] { ran.push_back("no scope"); });
  EXPECT_EQ(ran, std::vector<std::string>{"no scope"});
  ran.clear();
  {
    review::AfterAnswer outer;
    review::AfterAnswer::later([&] { ran.push_back("outer"); });
    {
      review::AfterAnswer inner;
      review::AfterAnswer::later([&] { ran.push_back("inner 1"); });
      review::AfterAnswer::later([] { throw std::runtime_error("cache refused"); });
      review::AfterAnswer::later([&] { ran.push_back("inner 2"); });
      EXPECT_TRUE(ran.empty());
      vx_test::LogCapture log(spdlog::level::warn);
      inner.run();
      EXPECT_NE(log.text().find("cache refused"), std::string::npos) << log.text();
      EXPECT_EQ(ran, (std::vector<std::string>{"inner 1", "inner 2"}));
      review::AfterAnswer::later([&] { ran.push_back("dropped"); });
    }
    outer.run();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"inner 1", "inner 2", "outer"}));
  review::AfterAnswer::later([&] { ran.push_back("no scope again"); });
  EXPECT_EQ(ran.back(), "no scope again");
}

}  // namespace
