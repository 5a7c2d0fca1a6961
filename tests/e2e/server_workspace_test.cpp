// The editor's watch road over stdio against a real temporary repository: the inventory, the
// reviews that follow it, edits, ignored files, deletions, a git index lock, stopping, and no
// git process left once the server has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "editor_client.hpp"
#include "support/fake_refactoring_service.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vx_test::EditorClient;
using vx_test::Json;

std::string java_class(const std::string& name, int branches) {
  std::string body = "public class " + name + " {\n  public int run(int a) {\n    int t = 0;\n";
  for (int i = 0; i < branches; ++i) body += "    if (a > " + std::to_string(i) + ") { t += a; }\n";
  return body + "    return t;\n  }\n}\n";
}

class Repository {
 public:
  Repository() : root_(fs::canonical(dir_.path())) {
    git({"init", "-q", "-b", "main"});
    write(".gitignore", "ignored/\n");
    write("Kept.java", java_class("Kept", 1));
    write("Changed.java", java_class("Changed", 1));
    git({"add", "."});
    git({"commit", "-q", "-m", "start"});
  }
  const fs::path& root() const { return root_; }
  void write(const std::string& rel, const std::string& text) const {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary | std::ios::trunc) << text;
  }
  std::string git(const std::vector<std::string>& args) const {
    std::vector<std::string> words{"-c", "user.name=t", "-c", "user.email=t@example.invalid"};
    words.insert(words.end(), args.begin(), args.end());
    vx_test::RunOptions options;
    options.cwd = root_.string();
    options.env = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"HOME", dir_.path().string()}};
    auto r = vx_test::run_program("/usr/bin/git", words, options);
    if (r.exit_code != 0) throw std::runtime_error("git failed: " + r.err);
    return r.out;
  }
  std::string blob_sha(const std::string& rel) const {
    std::string out = git({"hash-object", "--no-filters", rel});
    return out.substr(0, out.find_first_of("\r\n"));
  }

 private:
  vx_test::TempDir dir_{"vx-server-repo"};
  fs::path root_;
};

bool for_path(const Json& params, const std::string& path) { return params.value("path", "") == path; }

class ServerWorkspace : public testing::Test {
 protected:
  void SetUp() override {
    auto probe = editor.request("vx-ide/getWatchInventory", {{"repoRoot", repo.root().string()}});
    const std::string message = probe.value("error", Json::object()).value("message", "");
    if (message.find("not available") != std::string::npos)
      GTEST_SKIP() << "the workspace is not part of this build yet: " << message;
  }

  // Starts watching after the working tree has its first changes; waits for the inventory.
  Json watch() {
    editor.notify("vx-ide/watchFiles", {{"repoRoot", repo.root().string()}, {"baselineRevision", "main"}});
    auto inventory = editor.wait_notification("vx-ide/watchInventoryChanged");
    if (!inventory) throw std::runtime_error("no inventory; server log:\n" + editor.stderr_text());
    return (*inventory)["params"];
  }
  // Waits for a file review of `path` after position `from`.
  std::optional<Json> file_review(const std::string& path, std::size_t from,
                                  std::chrono::milliseconds timeout = vx_test::kEditorWait) {
    return editor.wait_notification("vx-ide/fileReview", [&](const Json& p) { return for_path(p, path); }, timeout,
                                    from);
  }

  Repository repo;
  EditorClient editor;
};

TEST_F(ServerWorkspace, WatchingReportsTheChangedFilesThenReviewsEach) {
  repo.write("Changed.java", java_class("Changed", 4));
  repo.write("pkg/Added.java", java_class("Added", 2));
  const Json inventory = watch();
  EXPECT_EQ(inventory["repoRoot"], repo.root().string());
  EXPECT_EQ(inventory["files"], Json({"Changed.java", "pkg/Added.java"}));
  for (const std::string path : {"Changed.java", "pkg/Added.java"}) {
    SCOPED_TRACE(path);
    std::size_t review_at = 0, delta_at = 0;
    auto review = editor.wait_notification("vx-ide/fileReview", [&](const Json& p) { return for_path(p, path); },
                                           vx_test::kEditorWait, 0, &review_at);
    ASSERT_TRUE(review) << editor.stderr_text();
    EXPECT_EQ((*review)["params"]["repoRoot"], repo.root().string());
    EXPECT_FALSE((*review)["params"].contains("id"));
    EXPECT_EQ((*review)["params"]["result"]["gitBlobSha"], repo.blob_sha(path));
    auto delta = editor.wait_notification("vx-ide/deltaReview", [&](const Json& p) { return for_path(p, path); },
                                          vx_test::kEditorWait, 0, &delta_at);
    ASSERT_TRUE(delta) << editor.stderr_text();
    EXPECT_LT(review_at, delta_at);
  }
  auto answer = editor.request("vx-ide/getWatchInventory", {{"repoRoot", (repo.root() / "pkg" / "..").string()}});
  EXPECT_EQ(answer["result"]["files"], Json({"Changed.java", "pkg/Added.java"}));
}

TEST_F(ServerWorkspace, AnEditGivesANewReviewWithTheFilesBlobSha) {
  repo.write("Changed.java", java_class("Changed", 2));
  watch();
  ASSERT_TRUE(file_review("Changed.java", 0)) << editor.stderr_text();
  const std::size_t mark = editor.message_count();
  repo.write("Changed.java", java_class("Changed", 6) + "// edited\r\n");
  auto review = editor.wait_notification(
      "vx-ide/fileReview",
      [&](const Json& p) { return for_path(p, "Changed.java") && p["result"]["gitBlobSha"] == repo.blob_sha("Changed.java"); },
      vx_test::kEditorWait, mark);
  EXPECT_TRUE(review) << editor.stderr_text();
}

TEST_F(ServerWorkspace, AnIgnoredFileGivesNothingAndADeletedOneLeavesTheInventory) {
  repo.write("Changed.java", java_class("Changed", 2));
  repo.write("Extra.java", java_class("Extra", 2));
  EXPECT_EQ(watch()["files"], Json({"Changed.java", "Extra.java"}));
  std::size_t mark = editor.message_count();
  repo.write("ignored/Hidden.java", java_class("Hidden", 3));
  fs::remove(repo.root() / "Extra.java");
  auto shrunk = editor.wait_notification(
      "vx-ide/watchInventoryChanged", [](const Json& p) { return p["files"] == Json({"Changed.java"}); },
      vx_test::kEditorWait, mark);
  ASSERT_TRUE(shrunk) << editor.stderr_text();
  // Whatever came after the two changes, nothing named the ignored file.
  for (std::size_t i = mark; i < editor.messages().size(); ++i)
    EXPECT_EQ(editor.messages()[i].dump().find("Hidden.java"), std::string::npos) << editor.messages()[i];
  auto answer = editor.request("vx-ide/getWatchInventory", {{"repoRoot", repo.root().string()}});
  EXPECT_EQ(answer["result"]["files"], Json({"Changed.java"}));
}

TEST_F(ServerWorkspace, AGitIndexLockHoldsEventsUntilItGoes) {
  repo.write("Changed.java", java_class("Changed", 2));
  watch();
  ASSERT_TRUE(file_review("Changed.java", 0)) << editor.stderr_text();
  std::ofstream(repo.root() / ".git" / "index.lock") << "";
  const std::size_t mark = editor.message_count();
  repo.write("Changed.java", java_class("Changed", 5));
  EXPECT_FALSE(file_review("Changed.java", mark, 1500ms)) << "reviewed while git held its index lock";
  fs::remove(repo.root() / ".git" / "index.lock");
  EXPECT_TRUE(file_review("Changed.java", mark)) << editor.stderr_text();
}

TEST_F(ServerWorkspace, StoppingTheWatchEmptiesTheInventory) {
  repo.write("Changed.java", java_class("Changed", 2));
  ASSERT_EQ(watch()["files"], Json({"Changed.java"}));
  const std::size_t mark = editor.message_count();
  editor.notify("vx-ide/stopWatchFiles", {{"repoRoot", repo.root().string()}});
  auto emptied = editor.wait_notification(
      "vx-ide/watchInventoryChanged", [](const Json& p) { return p["files"] == Json::array(); }, vx_test::kEditorWait,
      mark);
  ASSERT_TRUE(emptied) << editor.stderr_text();
  auto answer = editor.request("vx-ide/getWatchInventory", {{"repoRoot", repo.root().string()}});
  EXPECT_EQ(answer["error"], (Json{{"code", -32603}, {"message", "Repository is not watched"}}));
}

TEST_F(ServerWorkspace, AnExplicitReviewOfAnUnwatchedRepositoryEchoesTheIdsAndReadsTheBuffer) {
  const std::string buffer = java_class("Kept", 3);
  repo.write("buffer.txt", buffer);
  editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string() + "/."},
                                       {"baselineRevision", "main"},
                                       {"files", {{{"relPath", "Kept.java"}, {"id", 7}},
                                                  {{"relPath", "Changed.java"}, {"id", "c"}, {"content", buffer}}}}});
  auto kept = file_review("Kept.java", 0);
  ASSERT_TRUE(kept) << editor.stderr_text();
  EXPECT_EQ((*kept)["params"]["id"], 7);
  EXPECT_EQ((*kept)["params"]["result"]["gitBlobSha"], repo.blob_sha("Kept.java"));
  auto changed = file_review("Changed.java", 0);
  ASSERT_TRUE(changed) << editor.stderr_text();
  EXPECT_EQ((*changed)["params"]["id"], "c");
  EXPECT_EQ((*changed)["params"]["result"]["gitBlobSha"], repo.blob_sha("buffer.txt"));
}

// Editors' JSON writers send a buffer cut between the halves of a pair as a lone surrogate
// escape: the batch it comes in, and a single review, are read with U+FFFD in its place.
TEST_F(ServerWorkspace, ALoneSurrogateInABufferIsReadAsAReplacementCharacter) {
  const std::string placeholder = "LONE_SURROGATE";
  const auto with_lone_surrogate = [&](const Json& message) {
    std::string body = message.dump();
    body.replace(body.find(placeholder), placeholder.size(), "\\ud83d");
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string content = "class Changed { String s = \"" + placeholder + "\"; }\n";
  editor.send_bytes(with_lone_surrogate(
      {{"jsonrpc", "2.0"},
       {"method", "vx-ide/reviewFiles"},
       {"params", {{"repoRoot", repo.root().string()},
                   {"baselineRevision", "main"},
                   {"files", {{{"relPath", "Changed.java"}, {"id", "s"}, {"content", content}},
                              {{"relPath", "Kept.java"}, {"id", "k"}}}}}}}));
  for (const std::string path : {"Changed.java", "Kept.java"}) {
    auto review = file_review(path, 0);
    ASSERT_TRUE(review) << path << editor.stderr_text();
    EXPECT_TRUE((*review)["params"]["result"].contains("rawScore")) << *review;
  }
  editor.send_bytes(with_lone_surrogate({{"jsonrpc", "2.0"},
                                         {"id", "one"},
                                         {"method", "vx-ide/review"},
                                         {"params", {{"path", "Changed.java"}, {"fileContent", content}}}}));
  auto answer = editor.response("one");
  ASSERT_TRUE(answer) << editor.stderr_text();
  EXPECT_TRUE((*answer)["result"].contains("rawScore")) << *answer;
}

// A batch whose repository settings cannot be built has each entry answered with why: a root
// that names a file, or a server whose git cannot be run. Nothing at all was answered. A
// configured baseline branch longer than git can be given (128 KB) resolves nowhere, as any
// other unknown branch does: the files are reviewed against HEAD.
TEST(ServerBatch, EachEntryOfABatchWhoseRepositoryCannotBeUsedIsAnsweredWithWhy) {
  Repository repo;
  struct Case {
    const char* name;
    std::string root;
    std::map<std::string, std::optional<std::string>> env;
    const char* reason;  // none: reviewed
  };
  const std::vector<Case> cases = {
      {"a root that names a file", (repo.root() / "Kept.java").string(), {}, "Not a directory"},
      {"no git on the path", repo.root().string(), {{"PATH", "/nonexistent"}},
       "Cannot run program \"git\": No such file or directory"},
      {"a configured branch of 140 KB", repo.root().string(), {}, nullptr},
  };
  for (const auto& c : cases) {
    if (!c.reason) repo.write(".veltarion/config.json", R"({"baseline_branch": ")" + std::string(140 << 10, 'b') + "\"}");
    EditorClient::Options options;
    options.args = {"server", "1"};
    options.env = c.env;
    EditorClient editor(options);
    editor.notify("vx-ide/reviewFiles",
                  {{"repoRoot", c.root},
                   {"files", {{{"relPath", "Kept.java"}, {"id", 1}, {"content", java_class("Kept", 2)}},
                              {{"relPath", "Changed.java"}, {"id", 2}}}}});
    for (int id : {1, 2}) {
      const auto id_is = [id](const Json& p) { return p["id"] == id; };
      if (!c.reason) {
        EXPECT_TRUE(editor.wait_notification("vx-ide/fileReview", id_is)) << c.name << " " << id << editor.stderr_text();
        continue;
      }
      auto failed = editor.wait_notification("vx-ide/reviewFailed", id_is);
      ASSERT_TRUE(failed) << c.name << " " << id << editor.stderr_text();
      EXPECT_NE((*failed)["params"]["message"].get<std::string>().find(c.reason), std::string::npos) << *failed;
    }
    EXPECT_TRUE(editor.wait_notification("vx-ide/reviewProgress", [](const Json& p) { return p["count"] == 0; }))
        << c.name;
    EXPECT_EQ(editor.close_and_wait(), 0) << c.name << editor.stderr_text();
  }
}

// A baseline revision that names a branch is the commit the branch names when the batch comes:
// once the buffer's text is committed there, the delta has nothing to report, as a new server's
// has not. The server kept what it had read at the branch's name.
TEST(ServerBatch, ABaselineBranchComparesWithWhatTheBranchHoldsWhenTheBatchComes) {
  Repository repo;
  EditorClient::Options options;
  options.args = {"server", "1"};
  EditorClient editor(options);
  const std::string edited = java_class("Changed", 12);
  int id = 0;
  const auto delta = [&] {
    ++id;
    const std::size_t from = editor.message_count();
    editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()},
                                         {"baselineRevision", "main"},
                                         {"files", {{{"relPath", "Changed.java"}, {"id", id}, {"content", edited}}}}});
    auto found = editor.wait_notification("vx-ide/deltaReview", [&](const Json& p) { return p["id"] == id; },
                                          vx_test::kEditorWait, from);
    return found ? (*found)["params"]["result"] : Json("no delta");
  };
  const Json before = delta();
  ASSERT_TRUE(before.is_object()) << before << editor.stderr_text();
  repo.write("Changed.java", edited);
  repo.git({"commit", "-q", "-am", "the buffer's text"});
  EXPECT_EQ(delta(), Json()) << "main holds the buffer's text now";
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
}

TEST_F(ServerWorkspace, AnUnwatchedRepositoryHasNoInventory) {
  auto answer = editor.request("vx-ide/getWatchInventory", {{"repoRoot", repo.root().string()}});
  EXPECT_EQ(answer["error"], (Json{{"code", -32603}, {"message", "Repository is not watched"}}));
}

TEST_F(ServerWorkspace, TheServerEndsWithExitZeroAndLeavesNoGitProcess) {
  repo.write("Changed.java", java_class("Changed", 2));
  watch();
  ASSERT_TRUE(file_review("Changed.java", 0)) << editor.stderr_text();
  const std::vector<pid_t> children = editor.descendants();
  // The watched repository's long-running ignore checker at least.
  EXPECT_FALSE(children.empty());
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
  for (pid_t pid : children) {
    // An orphan is reaped by its new parent; give it a moment.
    for (int i = 0; i < 100 && vx_test::process_running(pid); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(vx_test::process_running(pid)) << "process " << pid << " outlived the server";
  }
}

// The command line of a process, its words joined by blanks; empty once it is gone.
std::string command_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

TEST_F(ServerWorkspace, ReviewsRunInAnalysisProcessesThatEndWithTheServersInput) {
  editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()},
                                       {"baselineRevision", "main"},
                                       {"files", {{{"relPath", "Kept.java"}}, {{"relPath", "Changed.java"}}}}});
  ASSERT_TRUE(file_review("Kept.java", 0)) << editor.stderr_text();
  ASSERT_TRUE(file_review("Changed.java", 0)) << editor.stderr_text();
  std::vector<pid_t> workers;
  for (pid_t pid : editor.descendants())
    if (command_line(pid).find(" --internal-worker ") != std::string::npos) workers.push_back(pid);
  EXPECT_FALSE(workers.empty()) << "no analysis process";
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
  for (pid_t pid : workers) {
    for (int i = 0; i < 100 && vx_test::process_running(pid); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(vx_test::process_running(pid)) << "analysis process " << pid << " outlived the server";
  }
}

std::string class_of_methods(const std::string& name, int methods) {
  std::string text = "public class " + name + " {\n";
  for (int i = 0; i < methods; ++i)
    text += "  public int m" + std::to_string(i) + "(int a, int b) { if (a > b) { return a + 1; } return b; }\n";
  return text + "}\n";
}

// A Java class whose analysis takes more than 256 MiB.
std::string many_methods() { return class_of_methods("Many", 20000); }

// The editor's review of the file being typed does not wait for the batch of reviews queued in
// the analysis process before it. With one process, every queue thread's file is in it, one
// running, one behind that, the rest waiting: the request goes ahead of those waiting.
TEST(ServerBatch, AReviewRequestDuringABatchIsAnsweredWhileMostOfTheBatchStillWaits) {
  Repository repo;
  constexpr int kFiles = 7;  // as many as the process's queue threads take at once, and one more
  Json files = Json::array();
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "Batch" + std::to_string(i);
    repo.write(name + ".java", class_of_methods(name, 1500));
    files.push_back({{"relPath", name + ".java"}, {"id", i}});
  }
  EditorClient::Options options;
  options.args = {"server", "1"};
  EditorClient editor(options);
  editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()}, {"baselineRevision", "main"}, {"files", files}});
  ASSERT_TRUE(editor.wait_notification("vx-ide/fileReview", nullptr, 60s)) << editor.stderr_text();
  auto answer = editor.request("vx-ide/review", {{"path", "Typed.java"}, {"fileContent", java_class("Typed", 3)}}, 60s);
  ASSERT_TRUE(answer.contains("result")) << answer << editor.stderr_text();
  std::size_t reviewed_before = 0;
  for (const auto& m : editor.messages()) {
    if (m.contains("id") && m["id"] == answer["id"] && !m.contains("method")) break;
    if (m.value("method", "") == "vx-ide/fileReview") ++reviewed_before;
  }
  // The file running as it came, the one behind it, and at most one more that a late request
  // finds ahead of it; without its priority it waits for every file but the last, or all.
  EXPECT_LE(reviewed_before, 4u) << "the review waited for the batch";
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "Batch" + std::to_string(i) + ".java";
    EXPECT_TRUE(editor.wait_notification("vx-ide/fileReview", [&](const Json& p) { return for_path(p, path); }, 60s))
        << path << editor.stderr_text();
  }
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
}

// The answers of a batch do not depend on how many analysis processes share it: one process
// and eight (forked from a parent warmed up with some of the batch's files, their merge-base
// versions read side by side) give the same set, file for file. Some files differ from the
// baseline, so each answer holds a delta too.
TEST(ServerBatch, ABatchOf200FilesGetsTheSameAnswersFromOneAndFromEightProcesses) {
  Repository repo;
  constexpr int kFiles = 200;
  const auto text_of = [](int i, bool edited) {
    const std::string name = "C" + std::to_string(i);
    if (i % 4 != 0) return java_class(name, i % 7 + (edited ? 3 : 0));
    return "class " + name + "\n  def run(a, b)\n    return a if a > b\n" +
           (edited ? std::string("    b.each { |x| a += x if x.odd? }\n") : std::string()) + "    b\n  end\nend\n";
  };
  const auto path_of = [](int i) {
    return i % 4 == 0 ? "lib/C" + std::to_string(i) + ".rb" : "src/p" + std::to_string(i % 5) + "/C" + std::to_string(i) + ".java";
  };
  for (int i = 0; i < kFiles; ++i) repo.write(path_of(i), text_of(i, false));
  repo.git({"add", "."});
  repo.git({"commit", "-q", "-m", "batch"});
  Json files = Json::array();
  for (int i = 0; i < kFiles; ++i) {
    if (i % 9 == 0) repo.write(path_of(i), text_of(i, true));
    files.push_back({{"relPath", path_of(i)}});
  }
  const auto answers = [&](const char* workers) {
    EditorClient::Options options;
    options.args = {"server", workers};
    EditorClient editor(options);
    editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()}, {"baselineRevision", "main"}, {"files", files}});
    std::map<std::string, std::string> by_path;
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = path_of(i);
      auto review = editor.wait_notification("vx-ide/fileReview", [&](const Json& p) { return for_path(p, path); }, 120s);
      if (!review) ADD_FAILURE() << workers << " workers: no review of " << path << editor.stderr_text();
      else by_path[path] = (*review)["params"].dump();
    }
    EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
    return by_path;
  };
  const auto one = answers("1");
  const auto eight = answers("8");
  ASSERT_EQ(one.size(), static_cast<std::size_t>(kFiles));
  for (const auto& [path, answer] : one) EXPECT_EQ(eight.at(path), answer) << path;
}

EditorClient::Options ceiling_of_256_mib() {
  EditorClient::Options options;
  options.args = {"server", "1"};
  options.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(256 << 20)}};
  return options;
}

// A file whose analysis goes past the ceiling fails on its own, with the reason, while the
// analysis process is replaced and the next file is reviewed.
TEST(ServerMemoryCeiling, AFilePastTheCeilingGetsReviewFailedAndTheNextIsReviewed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer build's own resident memory passes the ceiling a small file is measured under";
#endif
  Repository repo;
  repo.write("Many.java", many_methods());
  EditorClient editor(ceiling_of_256_mib());
  editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()},
                                       {"baselineRevision", "main"},
                                       {"files", {{{"relPath", "Many.java"}, {"id", 1}}, {{"relPath", "Kept.java"}, {"id", 2}}}}});
  auto failed = editor.wait_notification("vx-ide/reviewFailed", [](const Json& p) { return for_path(p, "Many.java"); });
  ASSERT_TRUE(failed) << editor.stderr_text();
  EXPECT_EQ((*failed)["params"]["id"], 1);
  EXPECT_NE((*failed)["params"]["message"].get<std::string>().find(
                "The analysis ran out of memory: it went past its ceiling of 256 MiB"),
            std::string::npos)
      << *failed;
  auto kept = editor.wait_notification("vx-ide/fileReview", [](const Json& p) { return for_path(p, "Kept.java"); });
  ASSERT_TRUE(kept) << editor.stderr_text();
  EXPECT_TRUE((*kept)["params"]["result"].contains("rawScore"));
  for (const auto& m : editor.messages())
    EXPECT_FALSE(m.value("method", "") == "vx-ide/fileReview" && for_path(m["params"], "Many.java")) << "reviewed too";
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
}

// Under a ceiling the outcome of a file is its own: the warm parent grows with the warm-ups of
// the batches that came (a Clojure file here), and a worker forked from it to replace one lost
// past the ceiling died as it started; every later review, a two-line Python file's too, failed
// as a crash, for as long as the server ran. A call its worker loses goes to a fresh process
// once, and a parent whose forks die so is replaced.
TEST(ServerMemoryCeiling, AFileThatFitsAloneIsReviewedWhateverCameBefore) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer build has no warm parent and bounds the resident size only";
#endif
  Repository repo;
  EditorClient::Options options;
  options.args = {"server", "1"};
  options.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(60 << 20)}};
  EditorClient editor(options);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Small.java", java_class("Small", 2)},
      {"s.clj", "(ns a.b)\n(defn f [x] (if (> x 1) x 0))\n"},
      {"Many.java", many_methods()},
      {"small.py", "def f(a):\n    return a\n"},
      {"again.py", "def g(b):\n    return b\n"}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [path, text] = files[i];
    editor.notify("vx-ide/reviewFiles", {{"repoRoot", repo.root().string()},
                                         {"files", {{{"relPath", path}, {"id", i}, {"content", text}}}}});
    const auto id_is = [i](const Json& p) { return p.value("id", Json()) == Json(i); };
    std::optional<Json> outcome;
    for (int tries = 0; tries < 600 && !outcome; ++tries) {
      for (const auto& m : editor.messages()) {
        const std::string method = m.value("method", "");
        if ((method == "vx-ide/fileReview" || method == "vx-ide/reviewFailed") && id_is(m["params"])) outcome = m;
      }
      if (!outcome) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(outcome) << path << editor.stderr_text();
    if (path == "Many.java") {
      EXPECT_EQ((*outcome)["method"], "vx-ide/reviewFailed") << path;
      EXPECT_NE((*outcome)["params"].value("message", "").find("went past its ceiling of 60 MiB"), std::string::npos)
          << *outcome;
    } else {
      EXPECT_EQ((*outcome)["method"], "vx-ide/fileReview") << path << ": " << *outcome;
    }
  }
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
}

// The editor's own requests analyse its text under the same ceiling: a review (or the search
// for refactoring candidates) past it is answered with the reason, and the server serves on,
// with a fresh analysis process for the next review.
TEST(ServerMemoryCeiling, ARequestPastTheCeilingIsAnsweredWithTheReasonAndTheNextIsAnswered) {
  Repository repo;
  EditorClient editor(ceiling_of_256_mib());
  const std::string many = many_methods();
  const std::string reason = "The analysis ran out of memory: it went past its ceiling of 256 MiB";
  auto past = editor.request("vx-ide/review", {{"path", "Many.java"}, {"fileContent", many}});
  ASSERT_TRUE(past.contains("error")) << past << editor.stderr_text();
  EXPECT_EQ(past["error"]["code"], -32603);
  EXPECT_NE(past["error"]["message"].get<std::string>().find(reason), std::string::npos) << past;
  auto kept = editor.request("vx-ide/review", {{"path", "Kept.java"}, {"fileContent", java_class("Kept", 3)}});
  ASSERT_TRUE(kept.contains("result")) << kept << editor.stderr_text();
  EXPECT_TRUE(kept["result"].contains("rawScore")) << kept;
  auto candidates = editor.request(
      "vx-ide/fns-to-refactor",
      {{"fileName", "Many.java"},
       {"fileContent", many},
       {"preflight", vx_test::FakeRefactoringService::standard_preflight()},
       {"codeSmells", {{{"category", "Complex Method"}, {"highlightRange", {{"startLine", 2}, {"endLine", 2}}}}}}});
  ASSERT_TRUE(candidates.contains("error")) << candidates;
  EXPECT_NE(candidates["error"]["message"].get<std::string>().find(reason), std::string::npos) << candidates;
  EXPECT_TRUE(editor.request("vx-ide/device-id").contains("result"));
  EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
}

}  // namespace
