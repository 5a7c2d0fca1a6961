// The full command-line tool `vx` seen from outside: its command table, and the change review
// over real temporary git repositories and a stand-in Perforce client.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <httplib.h>

#include <mutex>
#include <optional>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using vx_test::RunOptions;
using vx_test::RunResult;

const std::string kSimple =
    "public class Calc {\n"
    "  public int add(int a, int b) {\n"
    "    return a + b;\n"
    "  }\n"
    "}\n";

// The same class with `add` grown into a method full of branches.
std::string complex_calc() {
  // The signature stays as in kSimple and on the same line, so the review compares two versions of
  // one function.
  std::string body = "public class Calc {\n  public int add(int a, int b) {\n    int r = 0;\n";
  // Round 3 adds `if (a > 3 && b < 3)` with `else if (b == a)`: two conditions and one `&&`.
  // Fourteen rounds make 14 * 3 = 42 decisions, enough to be reported as a Complex Method.
  for (int i = 0; i < 14; ++i) {
    body += "    if (a > " + std::to_string(i) + " && b < " + std::to_string(i) + ") {\n      r += " +
            std::to_string(i) + ";\n    } else if (b == a) {\n      r -= 1;\n    }\n";
  }
  return body + "    return r + a + b;\n  }\n}\n";
}

// gtest builds a new fixture for each test, so every test starts from its own repository with one
// commit on main, holding a Java file and a text file. Edits and commits of one test don't reach
// another.
class VxRepo : public testing::Test {
 protected:
  void SetUp() override {
    repo_ = vx_.home() / "work" / "calc";
    fs::create_directories(repo_);
    // The branch name is given because later tests compare against `main`, while git's own default
    // can be configured differently.
    git({"init", "-q", "-b", "main"});
    // git refuses to commit without an identity. Setting it in the repository keeps the tests free
    // of the machine's git settings.
    git({"config", "user.email", "dev@example.com"});
    git({"config", "user.name", "Dev"});
    write("src/Calc.java", kSimple);
    write("README.txt", "notes\n");
    git({"add", "-A"});
    git({"commit", "-q", "-m", "start"});
  }

  // `rel` is relative to the repository root. An existing file is replaced as a whole, missing
  // directories are made first, and binary mode keeps line ends such as "\r\n" as given.
  void write(const std::string& rel, const std::string& text) const {
    fs::create_directories((repo_ / rel).parent_path());
    std::ofstream(repo_ / rel, std::ios::binary) << text;
  }

  RunResult git(const std::vector<std::string>& args) const {
    RunOptions o;
    o.cwd = repo_.string();
    // git gets the environment that vx_ gives its own runs, so setup and the tool under test work
    // with the same settings.
    for (auto& [k, v] : vx_.environment()) o.env.emplace(k, v);
    auto r = vx_test::run_program("/usr/bin/git", args, o);
    // An EXPECT, because gtest's ASSERT macros need a function that returns void. A failed setup
    // step is still reported here, with git's own message.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r;
  }

  // `sub` is a directory below the repository root to run from. When it's empty, the run starts at
  // the root itself.
  RunResult vx(const std::vector<std::string>& args, const std::string& stdin_text = "",
               const std::string& sub = "") const {
    RunOptions o;
    o.cwd = (repo_ / sub).string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  // VX_BINARY selects the full tool. A VxIde built without an argument runs the editor tool
  // instead, which some tests below use for contrast.
  vx_test::VxIde vx_{VX_BINARY};
  fs::path repo_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(VxRepo, WorkingTreeChangeReportsTheIntroducedIssueForPeople) {
  write("src/Calc.java", complex_calc());
  const auto r = vx({"delta"});
  // Findings alone don't fail the run: without a switch such as --git-hook the exit code stays 0.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.out, "Performing delta analysis on uncommitted changes.")) << r.out;
  EXPECT_TRUE(has(r.out, "Both staged and non-staged changed are included.")) << r.out;
  // The old score is fixed at 10.00 by kSimple. The new one is left open, so the test doesn't
  // depend on how far the score falls.
  EXPECT_TRUE(has(r.out, "src/Calc.java \nBrivance: (10.00 -> ")) << r.out;
  EXPECT_TRUE(has(r.out, "  [!] New issue: Complex Method\n      Function: add at line 2\n      Status: ")) << r.out;
  EXPECT_TRUE(has(r.out, std::string(52, '-'))) << r.out;
  EXPECT_TRUE(has(r.out, "Explanation of issues")) << r.out;
  EXPECT_FALSE(has(r.out, "\x1B[")) << "no terminal, no escape sequences";
}

TEST_F(VxRepo, ExitCodesFollowTheHookAndWarningSwitches) {
  write("src/Calc.java", complex_calc());
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"delta", "--error-on-warnings"}, 1},
      {{"delta", "--git-hook"}, 1},
      {{"delta", "--output-format", "json", "--error-on-warnings"}, 1},
      {{"delta", "--output-format", "json"}, 0},
  };
  // Either switch turns findings into exit code 1, and the output format makes no difference to
  // that. The last case has no switch and ends with 0. The report has to be printed in all four.
  for (const auto& c : cases) {
    const auto r = vx(c.args);
    EXPECT_EQ(r.exit_code, c.code) << testing::PrintToString(c.args) << r.err;
    EXPECT_TRUE(has(r.out, "Complex Method")) << r.out;
  }
}

TEST_F(VxRepo, CleanChangeExitsZeroWithItsSentenceAndMachineOutputStaysQuiet) {
  // A trailing comment changes the file but not its functions: it counts as modified, yet there is
  // nothing to report.
  write("src/Calc.java", kSimple + "// a comment\n");
  // With --error-on-warnings a run without findings prints nothing at all; the sentence for people
  // appears in the plain run below.
  const auto human = vx({"delta", "--error-on-warnings"});
  EXPECT_EQ(human.exit_code, 0);
  EXPECT_EQ(human.out, "");
  const auto verbose = vx({"delta"});
  EXPECT_TRUE(has(verbose.out, "No issues found in checked changes.")) << verbose.out;
  const auto quiet = vx({"delta", "--output-format", "json"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.out, "");
  // --include-metadata yields a JSON document even without findings. The plain JSON run prints
  // nothing in that case, and parsing empty text would throw.
  const auto meta = vx({"delta", "--output-format", "json", "--include-metadata"});
  const auto j = nlohmann::json::parse(meta.out);
  EXPECT_EQ(j["metadata"]["status"], "no-issues-found");
  EXPECT_EQ(j["metadata"]["total-modified-file-count"], 1);
  EXPECT_EQ(j["results"], nlohmann::json::array());
}

TEST_F(VxRepo, MachineReadableOutputInJsonAndEdn) {
  write("src/Calc.java", complex_calc());
  const auto json = vx({"delta", "--output-format", "json"});
  // Without metadata the top level is the array of files; with it, the array moves under "results"
  // beside "metadata".
  const auto arr = nlohmann::json::parse(json.out);
  ASSERT_EQ(arr.size(), 1u) << json.out;
  EXPECT_EQ(arr[0]["name"], "src/Calc.java");
  EXPECT_EQ(arr[0]["old-score"], 10.0);
  const auto meta = nlohmann::json::parse(vx({"delta", "--output-format", "json", "--include-metadata"}).out);
  EXPECT_EQ(meta["metadata"]["status"], "issues-found");
  EXPECT_EQ(meta["results"].size(), 1u);
  const auto pretty = vx({"delta", "--output-format", "json", "--pretty"});
  EXPECT_TRUE(has(pretty.out, "\n")) << pretty.out;
  // Parsed values are compared, so --pretty may change the white space but not the content.
  EXPECT_EQ(nlohmann::json::parse(pretty.out), arr);
  const auto edn = vx({"delta", "--output-format", "edn", "--include-metadata"});
  EXPECT_TRUE(has(edn.out, ":status \"issues-found\"")) << edn.out;
  EXPECT_TRUE(has(edn.out, "\"src/Calc.java\"")) << edn.out;
}

TEST_F(VxRepo, StagedAndRevisionComparisons) {
  write("src/Calc.java", complex_calc());
  // Nothing staged yet: the staged review has nothing to check.
  EXPECT_TRUE(has(vx({"delta", "--staged"}).out, "No modified files to check."));
  // From here the same change sits in the index, which is what --staged reviews.
  git({"add", "src/Calc.java"});
  const auto staged = vx({"delta", "--staged"});
  EXPECT_TRUE(has(staged.out, "Only staged changes are included.")) << staged.out;
  EXPECT_TRUE(has(staged.out, "New issue: Complex Method")) << staged.out;
  // The staged change moves along to the new branch, so the commit lands on feature while main
  // keeps the simple class. Committing before the checkout would leave the two branches equal.
  git({"checkout", "-q", "-b", "feature"});
  git({"commit", "-q", "-m", "grow"});
  const auto branches = vx({"delta", "main", "feature"});
  EXPECT_TRUE(has(branches.out, "Performing delta analysis between main and feature.")) << branches.out;
  EXPECT_TRUE(has(branches.out, "No uncommitted changed are included.")) << branches.out;
  EXPECT_TRUE(has(branches.out, "New issue: Complex Method")) << branches.out;
  // With a single revision the other side is the current branch, which is feature since the
  // checkout above.
  const auto against_main = vx({"delta", "main"});
  EXPECT_TRUE(has(against_main.out, "between main and feature.")) << against_main.out;
}

TEST_F(VxRepo, RevisionsThatLookLikeOptionsAreRefusedBeforeGitRuns) {
  // After `--` the last word is taken as a revision although it starts with dashes. git would read
  // it as its own --output option, so the tool has to refuse it first, with the word in its
  // message.
  const auto r = vx({"delta", "main", "--", "--output=/tmp/x"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.err, "Invalid revision: --output=/tmp/x")) << r.err;
}

TEST_F(VxRepo, FileFiltersSelectTheReviewedChanges) {
  write("src/Calc.java", complex_calc());
  // This file is never added to git. The unfiltered run below lists it too, so an untracked file
  // is part of the working tree's review.
  write("src/Other.java", complex_calc());
  // Returns the sorted names of the reviewed files, so that the order of the results doesn't
  // matter. Empty output means no results and must be handled before parsing, which would throw on
  // it.
  const auto only = [&](const std::vector<std::string>& args, const std::string& in = "", const std::string& sub = "") {
    const auto r = vx(args, in, sub);
    std::vector<std::string> names;
    if (r.out.empty()) return names;
    for (const auto& d : nlohmann::json::parse(r.out)) names.push_back(d["name"]);
    std::sort(names.begin(), names.end());
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(only({"delta", "--output-format", "json"}), (V{"src/Calc.java", "src/Other.java"}));
  EXPECT_EQ(only({"delta", "--output-format", "json", "--file", "src/Calc.java"}), (V{"src/Calc.java"}));
  EXPECT_EQ(only({"delta", "--output-format", "json", "-f", "src/O*.java"}), (V{"src/Other.java"}));
  // Run from src, the pattern is matched from that directory, yet the reported names still start
  // at the repository root.
  EXPECT_EQ(only({"delta", "--output-format", "json", "-f", "*.java"}, "", "src"), (V{"src/Calc.java", "src/Other.java"}));
  EXPECT_EQ(only({"delta", "--output-format", "json", "-f", "src/Calc.java", "-f", "src/Other.java"}),
            (V{"src/Calc.java", "src/Other.java"}));
  // The list has a Windows line end and an empty line. Neither the "\r" nor the empty entry may be
  // taken as part of a file name.
  write("list.txt", "src/Other.java\r\n\n");
  EXPECT_EQ(only({"delta", "--output-format", "json", "--file-list", "list.txt"}), (V{"src/Other.java"}));
  // "-" reads the list from standard input.
  EXPECT_EQ(only({"delta", "--output-format", "json", "--file-list", "-"}, "src/Calc.java\n"), (V{"src/Calc.java"}));
  // The length is spelled out because a string built from the literal alone would stop at the NUL:
  // "src/Other.java" has 14 characters, and the terminator makes 15.
  EXPECT_EQ(only({"delta", "--output-format", "json", "--null", "--file-list", "-"}, std::string("src/Other.java\0", 15)),
            (V{"src/Other.java"}));
}

TEST_F(VxRepo, OutputGoesToTheNamedFile) {
  write("src/Calc.java", complex_calc());
  // The report lies outside the repository, so it can't show up as a change itself.
  const fs::path out = vx_.home() / "report.json";
  // --git-hook makes the findings end the run with 1, which shows that the named file is complete
  // even on that path. Standard output stays empty.
  const auto r = vx({"delta", "--output-format", "json", "--git-hook", "--output", out.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  std::ifstream in(out);
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j[0]["name"], "src/Calc.java");
}

TEST_F(VxRepo, UnsupportedAndDeletedFiles) {
  // A changed text file counts as modified but can't be scored, hence one modified file and no
  // eligible one.
  write("README.txt", "changed\n");
  const auto meta = nlohmann::json::parse(vx({"delta", "--output-format", "json", "--include-metadata"}).out);
  EXPECT_EQ(meta["metadata"]["status"], "no-applicable-changes");
  EXPECT_EQ(meta["metadata"]["total-modified-file-count"], 1);
  EXPECT_EQ(meta["metadata"]["brivance-eligible-file-count"], 0);
  EXPECT_TRUE(has(vx({"delta"}).out, "No applicable code changes found."));

  // The complex version is committed first, so that deleting the file has an issue to fix.
  // Deleting the simple version would leave no finding to mark as fixed.
  write("src/Calc.java", complex_calc());
  git({"add", "-A"});
  git({"commit", "-q", "-m", "complex"});
  fs::remove(repo_ / "src/Calc.java");
  const auto gone = vx({"delta", "--output-format", "json", "--include-metadata"});
  EXPECT_EQ(gone.exit_code, 0) << gone.err;
  const auto j = nlohmann::json::parse(gone.out);
  EXPECT_EQ(j["metadata"]["brivance-eligible-file-count"], 1);
  ASSERT_EQ(j["results"].size(), 1u) << gone.out;
  // A deleted file has no new version to score, so its new score is null, not zero. It's still
  // counted as eligible.
  EXPECT_TRUE(j["results"][0]["new-score"].is_null());
  EXPECT_TRUE(has(j["results"][0].dump(), "\"fixed\"")) << gone.out;
}

TEST_F(VxRepo, ARenameWhoseNewPathIsThenDeletedIsTheDeletionOfTheOldPath) {
  write("src/Calc.java", complex_calc());
  git({"add", "-A"});
  git({"commit", "-q", "-m", "complex"});
  // git mv records the rename in the index, and the next step removes the new path from disk. The
  // index then names a file that can't be read, so the review has to fall back to what is true of
  // the working tree: src/Calc.java is gone.
  git({"mv", "src/Calc.java", "src/Moved.java"});
  fs::remove(repo_ / "src/Moved.java");
  const auto r = vx({"delta", "--output-format", "json", "--include-metadata"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(has(r.out + r.err, "Error reading file")) << r.out << r.err;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["results"].size(), 1u) << r.out;
  EXPECT_EQ(j["results"][0]["name"], "src/Calc.java");
  EXPECT_TRUE(j["results"][0]["new-score"].is_null()) << r.out;
  EXPECT_TRUE(has(j["results"][0].dump(), "\"fixed\"")) << r.out;
}

// A pre-commit hook runs the change review on whatever a commit holds: each file it scores is
// held to the ceiling of a one-shot review (VX_ANALYSIS_MEMORY_BYTES), whether the run scores it
// itself (one file) or in its workers (several), and past it the run ends with the review's exit
// code and says why. It had no ceiling of its own at all, and 4 GiB in its workers.
TEST_F(VxRepo, AFilePastTheMemoryCeilingEndsTheRunWithTheReviewsExitCode) {
  std::string many = "public class Many {\n";
  for (int i = 0; i < 8000; ++i)
    many += "  public int m" + std::to_string(i) + "(int a, int b) { if (a > b) { return a + 1; } return b; }\n";
  write("src/Many.java", many + "}\n");
  for (const char* workers : {"1", "2"}) {
    // The second file is written only for the second pass. Written earlier, it would leave the
    // first pass without its case of a single changed file.
    if (std::string(workers) == "2") write("src/Calc.java", complex_calc());
    RunOptions o;
    o.cwd = repo_.string();
    // 128 << 20 is 134,217,728 bytes, which the message gives back as 128 MiB.
    o.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(128 << 20)}, {"VX_DELTA_WORKERS", workers}};
    const auto r = vx_.run({"delta"}, o);
    EXPECT_EQ(r.exit_code, 12) << workers << " workers: " << r.out.substr(0, 300) << r.err;
    EXPECT_NE(r.err.find("The analysis went past its memory ceiling of 128 MiB (VX_ANALYSIS_MEMORY_BYTES)"),
              std::string::npos)
        << r.err;
  }
  // The same files without the lowered ceiling end with 0, so the exit code above came from the
  // limit and not from the content.
  EXPECT_EQ(vx({"delta"}).exit_code, 0) << "fits the default ceiling";
}

TEST_F(VxRepo, InteractiveQuestionDecidesTheExitCode) {
  write("src/Calc.java", complex_calc());
  // Just the lower-case letters decide. In the second case "Y" and "yes" are both passed over and
  // the question waits for "n". Input that ends without an answer counts as a refusal, so a commit
  // isn't let through by silence.
  struct Case {
    std::string answers;
    int code;
    std::string last;
  } cases[] = {{"y\n", 0, "Continuing..."}, {"Y\nyes\nn\n", 1, "Exiting."}, {"", 1, "Exiting."}};
  for (const auto& c : cases) {
    const auto r = vx({"delta", "--interactive", "--git-hook"}, c.answers);
    EXPECT_EQ(r.exit_code, c.code) << c.answers;
    EXPECT_TRUE(has(r.out, "vx check failed, do you still want to commit? [y/n]\n")) << r.out;
    EXPECT_TRUE(has(r.out, c.last + "\n")) << r.out;
  }
  EXPECT_TRUE(has(vx({"delta", "--interactive"}, "Y\nn\n").out, "Invalid input.\n"));
}

TEST(VxTool, OutsideAnyVersionControlIsAUserFacingError) {
  vx_test::VxIde vx(VX_BINARY);
  RunOptions o;
  o.cwd = vx.home().string();
  // The home directory lies in no repository, and the short PATH limits which version control
  // clients can be found.
  o.env["PATH"] = "/usr/bin:/bin";
  const auto r = vx.run({"delta"}, o);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.err, "Not inside a supported VCS root, or no valid VCS available.")) << r.err;
  EXPECT_FALSE(has(r.err, "unexpected error")) << r.err;
}

TEST(VxTool, VersionDocsAndAuthPrintTheirTexts) {
  vx_test::VxIde vx(VX_BINARY);
  const auto version = vx.run({"version"});
  EXPECT_EQ(version.exit_code, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means that the output
  // begins with this text.
  EXPECT_EQ(version.out.rfind("vx version ", 0), 0u) << version.out;
  for (const std::string topic : {"git-hooks", "interactive"}) {
    const auto docs = vx.run({"docs", topic});
    EXPECT_EQ(docs.exit_code, 0) << topic;
    EXPECT_TRUE(has(docs.out, "vx delta")) << docs.out;
  }
  const auto help = vx.run({"auth", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(has(help.out, "  $ vx auth list-accounts --output-format json\n  $ vx auth logout\n")) << help.out;
  EXPECT_FALSE(has(help.out, "--client")) << "internal options stay out of the help";
  // Nobody has signed in within this test's home, so both output forms report that state, and both
  // end with 1 so that a script can tell.
  const auto status = vx.run({"auth", "status"});
  EXPECT_EQ(status.exit_code, 1);
  EXPECT_TRUE(has(status.out, "Target: (")) << status.out;
  EXPECT_TRUE(has(status.out, "OAuth not signed in. Run: vx auth login\n")) << status.out;
  const auto json_status = vx.run({"auth", "status", "--output-format", "json"});
  EXPECT_EQ(json_status.exit_code, 1);
  EXPECT_EQ(nlohmann::json::parse(json_status.out)["status"], "signed_out") << json_status.out;
  const auto token = vx.run({"auth", "token"});
  EXPECT_EQ(token.exit_code, 1);
  EXPECT_TRUE(has(token.err, "vx auth token requires --output-format json.")) << token.err;
  const auto delta_help = vx.run({"delta", "--help"});
  EXPECT_EQ(delta_help.exit_code, 0);
  EXPECT_TRUE(has(delta_help.out, "  $ vx delta [<options>] [<branch> [<branch>]]")) << delta_help.out;
  // A VxIde without an argument is the editor tool, whose delta command must not show the full
  // tool's help.
  const auto ide = vx_test::VxIde().run({"delta", "--help"});
  EXPECT_FALSE(has(ide.out, "Perform a delta analysis")) << "the editor tool's table keeps its own delta";
}

TEST(VxTool, WithoutAKnownCommandItListsTheCommands) {
  vx_test::VxIde vx(VX_BINARY);
  struct Case {
    std::vector<std::string> args;
    int code;
    bool on_stdout;
  } cases[] = {{{}, 1, false}, {{"--help"}, 0, true}, {{"-h"}, 0, true}, {{"nosuchcommand"}, 1, false}};
  // Help that was asked for goes to standard output with exit code 0. A missing or unknown command
  // gets the same listing on standard error with 1. The other stream has to stay empty in each
  // case.
  for (const auto& c : cases) {
    const auto r = vx.run(c.args);
    const std::string& listing = c.on_stdout ? r.out : r.err;
    const std::string& other = c.on_stdout ? r.err : r.out;
    EXPECT_EQ(r.exit_code, c.code) << testing::PrintToString(c.args);
    EXPECT_TRUE(has(listing, "Usage: vx COMMAND [options]\n\nCommands:\n")) << listing;
    for (const std::string row : {"  delta    Perform a delta analysis", "  auth     Login, logout",
                                  "  docs     Veltarion CLI documentation topics", "  version  Display CLI version info",
                                  "Run vx COMMAND --help for a command's options.\n"})
      EXPECT_TRUE(has(listing, row)) << row << "\n" << listing;
    EXPECT_EQ(other, "") << testing::PrintToString(c.args);
    EXPECT_FALSE(has(r.err, "unexpected error")) << r.err;
  }
  EXPECT_TRUE(has(vx.run({"nosuchcommand"}).err, "Unknown command: nosuchcommand\n")) << "the word that was not known";
  // The editor back end keeps its invocation error.
  const auto ide = vx_test::VxIde().run({"nosuchcommand"});
  EXPECT_EQ(ide.exit_code, 1);
  EXPECT_TRUE(has(ide.err, "Invocation error")) << ide.err;
}

TEST(VxTool, HelpShowsTheValueNameOfEveryOptionThatTakesOne) {
  vx_test::VxIde vx(VX_BINARY);
  const auto delta = vx.run({"delta", "--help"});
  for (const std::string row : {"-f, --file <file>", "--file-list <file>", "-o, --output <file>",
                                "--output-format <format>"})
    EXPECT_TRUE(has(delta.out, row)) << row << "\n" << delta.out;
  EXPECT_FALSE(has(delta.out, "--staged <")) << "a flag takes no value";
  const auto auth = vx.run({"auth", "--help"});
  EXPECT_TRUE(has(auth.out, "--port <port>")) << auth.out;
}

// A stand-in `p4` answering in the client's output forms for one opened file.
class VxPerforce : public testing::Test {
 protected:
  void SetUp() override {
    ws_ = vx_.home() / "ws";
    bin_ = vx_.home() / "bin";
    fs::create_directories(ws_ / "src");
    fs::create_directories(bin_);
    std::ofstream(ws_ / "src/Calc.java") << complex_calc();
    std::ofstream(ws_ / "src/New.java") << complex_calc();
    std::ofstream(vx_.home() / "depot.java") << kSimple;
    std::ofstream script(bin_ / "p4");
    // Paths are written into the script now, but P4_LOGGED_OUT and P4_ADDED are read when it runs,
    // so a test changes the client's answers through the environment. The logged-out check stands
    // before the `case`, so it fails every command, even a call without arguments.
    script << "#!/bin/sh\n"
              "[ -n \"$P4_LOGGED_OUT\" ] && { echo 'Perforce password (P4PASSWD) invalid or unset.' >&2; exit 1; }\n"
              "case \"$1\" in\n"
              "  '') exit 0;;\n"
              "  opened) echo '//depot/src/Calc.java#3 - edit default change (text)'\n"
              "          [ -z \"$P4_ADDED\" ] || echo '//depot/src/New.java#1 - add default change (text)';;\n"
              "  '-F %clientFile%') case \"$3\" in\n"
              "      *New.java) echo '" << (ws_ / "src/New.java").string() << "';;\n"
              "      *) echo '" << (ws_ / "src/Calc.java").string() << "';;\n"
              "    esac;;\n"
              // A file opened for add has no depot revision to print.
              "  print) case \"$3\" in\n"
              "      *New.java) echo \"$3 - no such file(s).\" >&2; exit 1;;\n"
              "      *) cat '" << (vx_.home() / "depot.java").string() << "';;\n"
              "    esac;;\n"
              "  where) echo '//depot/src/Calc.java //client/src/Calc.java " << (ws_ / "src/Calc.java").string() << "';;\n"
              "  *) echo \"unknown $1\" >&2; exit 1;;\n"
              "esac\n";
    // Closing writes out the buffered text and releases the file. The script has to be complete
    // before it runs, and Linux refuses to start a file that is still open for writing.
    script.close();
    // The execute permission is needed because the script is started by name, as the real client
    // would be.
    fs::permissions(bin_ / "p4", fs::perms::owner_all);
  }

  RunResult vx(const std::vector<std::string>& args, std::map<std::string, std::optional<std::string>> env = {}) const {
    RunOptions o;
    o.cwd = ws_.string();
    o.env = std::move(env);
    o.env.emplace("PATH", bin_.string() + ":/usr/bin:/bin");
    return vx_.run(args, o);
  }

  vx_test::VxIde vx_{VX_BINARY};
  fs::path ws_, bin_;
};

TEST_F(VxPerforce, OpenedFilesAreReviewedAndNeverFailTheRun) {
  const auto human = vx({"delta", "--git-hook"});
  // Findings end with 0 here even under --git-hook, where the same switch gives 1 in a git
  // repository.
  EXPECT_EQ(human.exit_code, 0) << human.err;
  EXPECT_TRUE(has(human.out, "Performing delta analysis on files found by the p4 opened command\n\n")) << human.out;
  EXPECT_TRUE(has(human.out, "New issue: Complex Method")) << human.out;
  // A plain path and a pattern, both relative to the workspace, have to select the same file.
  for (const std::string filter : {"src/Calc.java", "src/*.java"}) {
    const auto json = vx({"delta", "--output-format", "json", "--file", filter});
    const auto arr = nlohmann::json::parse(json.out);
    ASSERT_EQ(arr.size(), 1u) << filter;
    EXPECT_EQ(arr[0]["old-score"], 10.0);
    // A Perforce name is the local path, not a scoped name: no segment of it is dropped.
    EXPECT_EQ(arr[0]["name"], (ws_ / "src/Calc.java").string()) << filter;
  }
  // A filter that matches none of the opened files gives "no-files-modified", as though nothing
  // had been opened.
  const auto none = vx({"delta", "--output-format", "json", "--include-metadata", "--file", "lib/*.java"});
  EXPECT_EQ(nlohmann::json::parse(none.out)["metadata"]["status"], "no-files-modified") << none.out;
}

TEST_F(VxPerforce, AFileOpenedForAddIsReviewedAsNew) {
  // P4_ADDED makes `opened` list a second file whose `print` fails. That failure has to mean "no
  // old version" and must not end the run.
  const auto r = vx({"delta", "--output-format", "json"}, {{"P4_ADDED", "1"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto arr = nlohmann::json::parse(r.out);
  ASSERT_EQ(arr.size(), 2u) << r.out;
  // The entry is looked up by name, so the order of the two results doesn't matter.
  const auto added = std::find_if(arr.begin(), arr.end(), [&](const nlohmann::json& d) {
    return d["name"] == (ws_ / "src/New.java").string();
  });
  ASSERT_NE(added, arr.end()) << r.out;
  EXPECT_TRUE((*added)["old-score"].is_null()) << r.out;
  EXPECT_TRUE(has(added->dump(), "\"introduced\"")) << r.out;
}

TEST_F(VxPerforce, ALoggedOutClientFailsWithItsMessageAndAMissingOneIsNotAvailable) {
  const auto r = vx({"delta"}, {{"P4_LOGGED_OUT", "1"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.err, "Not inside a supported VCS root")) << "a failing client is not available: " << r.err;
  // With the script gone, bin_ holds no client at all. The run ends with the message a failing
  // client also leads to.
  fs::remove(bin_ / "p4");
  const auto missing = vx({"delta"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(has(missing.err, "Not inside a supported VCS root, or no valid VCS available.")) << missing.err;
}

}  // namespace

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `args` with a pseudo-terminal as standard input, output and error; writes `answer`
// once the question shows, and returns the exit code and everything the terminal showed.
std::pair<int, std::string> run_in_terminal(const vx_test::VxIde& vx, const std::vector<std::string>& args,
                                            const fs::path& cwd, const std::string& answer) {
  // Environment and arguments are prepared before the fork, because the child of a process with
  // threads may safely call just a small set of functions, and memory allocation isn't among them.
  std::vector<std::string> env_text = vx_test::merged_environment([&] {
    auto env = vx.environment();
    env["TERM"] = "xterm";
    return env;
  }());
  std::vector<char*> envp;
  // The pointers lead into env_text, as those in argv lead into argv_text. Both vectors must be
  // filled before this and stay unchanged until execve, since growing one could move its strings.
  for (auto& e : env_text) envp.push_back(e.data());
  // execve takes no count: a null pointer marks the end of each list.
  envp.push_back(nullptr);
  std::vector<std::string> argv_text{VX_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int master = -1;
  // forkpty returns twice. The child gets 0 and has the terminal as its standard streams; the
  // parent gets the child's id and, in `master`, the other end of that terminal.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // _exit leaves without running the exit handlers or flushing the buffers copied from the test
    // process. 127 is the shell's usual code for a command that couldn't be run.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    execve(VX_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  std::string shown;
  bool answered = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    // A child that shows nothing for 60 seconds ends the loop, so a hanging run can't block the
    // test here for good.
    if (poll(&p, 1, 60000) <= 0) break;
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    shown.append(buf, static_cast<std::size_t>(n));
    // The search covers everything shown so far, because one read may end in the middle of
    // "[y/n]". For the same reason `answered` is needed: the question stays in `shown`, and each
    // later read would send the answer again.
    if (!answered && shown.find("[y/n]") != std::string::npos) {
      answered = true;
      // The newline is part of the answer: a terminal in its usual line mode hands input to the
      // program a line at a time.
      const std::string line = answer + "\n";
      if (write(master, line.data(), line.size()) < 0) break;
    }
  }
  // Closing comes before waiting. It hangs up the terminal, which by default ends a child that is
  // still running after a timeout, so waitpid doesn't wait on it endlessly.
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and is given as -1, which no expected code equals.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, shown};
}

TEST_F(VxRepo, OnATerminalTheQuestionIsAnsweredAndTheReportUsesRichMarkers) {
  write("src/Calc.java", complex_calc());
  // The change isn't staged, so --staged finds nothing to ask about and the prepared "n" is never
  // sent.
  const auto [refused, refused_text] = run_in_terminal(vx_, {"delta", "--interactive", "--staged"}, repo_, "n");
  // Nothing staged: no question, exit 0.
  EXPECT_EQ(refused, 0) << refused_text;
  EXPECT_EQ(refused_text.find("[y/n]"), std::string::npos) << refused_text;

  // Without --git-hook a refusal still ends with 1: --interactive alone is enough to ask and to
  // let the answer decide.
  const auto [no, no_text] = run_in_terminal(vx_, {"delta", "--interactive"}, repo_, "n");
  EXPECT_EQ(no, 1) << no_text;
  EXPECT_TRUE(has(no_text, "vx check failed, do you still want to commit? [y/n]")) << no_text;
  EXPECT_TRUE(has(no_text, "Exiting.")) << no_text;
  // The report of a failing check keeps the terminal's markers but drops styling.
  EXPECT_TRUE(has(no_text, "\xF0\x9F\x9A\xA9 New issue: Complex Method")) << no_text;
  EXPECT_FALSE(has(no_text, "\x1B[")) << no_text;

  // The "y" overrides the 1 that --git-hook would otherwise give for these findings.
  const auto [yes, yes_text] = run_in_terminal(vx_, {"delta", "--interactive", "--git-hook"}, repo_, "y");
  EXPECT_EQ(yes, 0) << yes_text;
  EXPECT_TRUE(has(yes_text, "Continuing...")) << yes_text;

  // A plain delta asks no question, so the empty answer isn't used. Unlike the checks above, this
  // report is styled.
  const auto [plain_run, rich_text] = run_in_terminal(vx_, {"delta"}, repo_, "");
  EXPECT_EQ(plain_run, 0) << rich_text;
  EXPECT_TRUE(has(rich_text, "\x1B[1m")) << "bold on a terminal: " << rich_text;
  EXPECT_TRUE(has(rich_text, "\xF0\x9F\x9A\xA9 ")) << "the flag marker on a terminal: " << rich_text;
}

}  // namespace

namespace {

// The event endpoint of the full tool, recording what the review sends when it ends.
class EventStub {
 public:
  // The port is bound before the thread starts, so url() is valid once the constructor returns.
  // The system picks a free port, which keeps tests that run side by side apart. listen_after_bind
  // blocks, hence the thread, and the constructor waits until the server is running.
  EventStub() {
    server_.Post("/api/analytics/events/cli", [this](const httplib::Request& req, httplib::Response& res) {
      // Requests are handled on the server's threads while the test reads from its own, so both
      // sides take the lock.
      std::lock_guard lock(mu_);
      bodies_.push_back(req.body);
      res.status = 201;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // stop() makes the blocked listen call return, and without it join() would wait forever. The
  // join is required too: destroying a std::thread that is still joinable ends the program.
  ~EventStub() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy made under the lock, so the caller can look through it while the server goes on
  // recording.
  std::vector<std::string> bodies() {
    std::lock_guard lock(mu_);
    return bodies_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::vector<std::string> bodies_;
};

TEST_F(VxRepo, TheRunIsLoggedWithAnonymisedNamesAndSentWhenTheReviewReturns) {
  write("src/Calc.java", complex_calc());
  EventStub stub;
  RunOptions o;
  o.cwd = repo_.string();
  o.env = {{"VX_PROD_PORTAL_URL", stub.url()}, {"VX_SIGNING_KEY", "e2e-key"}, {"VX_DISABLE_TRACKING", std::nullopt}};
  const auto r = vx_.run({"delta", "--output-format", "json"}, o);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // No waiting is needed: the event must have arrived by the time the process has ended.
  const auto bodies = stub.bodies();
  ASSERT_EQ(bodies.size(), 1u) << r.err;
  EXPECT_TRUE(has(bodies[0], "analysis-success")) << bodies[0];
  EXPECT_TRUE(has(bodies[0], "hashed-file-name")) << bodies[0];
  EXPECT_FALSE(has(bodies[0], "Calc.java")) << "file names stay on the machine: " << bodies[0];
  // A run that ends the process on its findings ends it before the log is sent.
  const auto hook = vx_.run({"delta", "--git-hook"}, o);
  EXPECT_EQ(hook.exit_code, 1);
  // The count is still the one from the first run, so the hook run added nothing.
  EXPECT_EQ(stub.bodies().size(), 1u);
}

}  // namespace
