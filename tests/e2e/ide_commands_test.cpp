// The editor's one-shot commands seen from outside: review, delta, enclosing-functions,
// check-rules and the rules template, run as the built binary in real git repositories.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace {

using Json = nlohmann::ordered_json;
using vx_test::RunOptions;
using veltarion::util::Value;
namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "java" / name);
}

// Two states of one file: the method `f` has a smell in the first that is gone in the second,
// which the delta tests see as a "fixed" change.
const std::string kBefore = fixture("Conditional.java");
const std::string kAfter = fixture("ConditionalRemoved.java");

// A git repository with src/FooTest.java (smells at both levels) and src/Bar.java.
class IdeCommands : public ::testing::Test {
 protected:
  // The repository is a subfolder of the temporary folder, which leaves the parent outside it for
  // the test that needs no repository. HOME and GIT_CONFIG_NOSYSTEM keep the user's and the
  // machine's git settings out of `git init`. The two sources are written but not committed. A
  // failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    repo_ = tmp_.path() / "project";
    fs::create_directories(repo_);
    RunOptions o;
    o.cwd = repo_.string();
    o.env = {{"HOME", tmp_.path().string()}, {"GIT_CONFIG_NOSYSTEM", "1"}};
    ASSERT_EQ(vx_test::run_program("/usr/bin/env", {"git", "init", "-q"}, o).exit_code, 0);
    tmp_.write("project/src/FooTest.java", fixture("AssertionBlocksTest.java"));
    tmp_.write("project/src/Bar.java", kBefore);
  }

  // Runs in the repository's root, so relative paths such as src/Bar.java resolve there. Tests
  // that need another folder or environment variables call `vx_.run` with their own options.
  vx_test::RunResult run(const std::vector<std::string>& args, const std::string& stdin_text = "") const {
    RunOptions o;
    o.cwd = repo_.string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  // The token a delta takes as its old or new score. Whatever the content, it is reviewed as
  // src/Bar.java, so two tokens stand for two states of the same file; the copy on disk plays no
  // part.
  std::string raw_score_of(const std::string& content) const {
    const auto r = run({"review", "--file-name", "src/Bar.java"}, content);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out).at("raw-score").get<std::string>();
  }

  vx_test::TempDir tmp_{"vx-ide-cmd"};
  fs::path repo_;
  vx_test::VxIde vx_;
};

// Lines and columns count from 1. A failed ASSERT leaves this helper but not the test that called
// it, so the caller goes on to its next range.
void expect_range(const Json& range) {
  for (const char* f : {"start-line", "start-column", "end-line", "end-column"}) {
    ASSERT_TRUE(range.at(f).is_number_integer()) << range.dump();
    EXPECT_GE(range.at(f).get<int>(), 1) << range.dump();
  }
}

TEST_F(IdeCommands, ReviewOfAFileAndOfTheSameContentOnStandardInput) {
  const auto r = run({"review", "src/FooTest.java"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // Has to stop the test here, as `back()` on an empty string is undefined.
  ASSERT_FALSE(r.out.empty());
  EXPECT_NE(r.out.back(), '\n');
  const Json review = Json::parse(r.out);
  EXPECT_TRUE(review.at("score").is_number_float());
  EXPECT_LT(review.at("score").get<double>(), 10.0);
  ASSERT_FALSE(review.at("file-level-code-smells").empty());
  for (const auto& smell : review.at("file-level-code-smells")) {
    // A smell of the whole file has no place of its own, so its range is the single point 1:1.
    EXPECT_EQ(smell.at("highlight-range"),
              (Json{{"start-line", 1}, {"start-column", 1}, {"end-line", 1}, {"end-column", 1}}));
  }
  ASSERT_FALSE(review.at("function-level-code-smells").empty());
  for (const auto& fn : review.at("function-level-code-smells")) {
    EXPECT_TRUE(fn.at("function").is_string());
    expect_range(fn.at("range"));
    for (const auto& smell : fn.at("code-smells")) expect_range(smell.at("highlight-range"));
  }
  EXPECT_FALSE(review.at("raw-score").get<std::string>().empty());

  // The piped text is the one SetUp wrote to src/FooTest.java, so the two outputs must agree byte
  // for byte, the raw score included.
  const auto piped = run({"review", "--file-name", "src/FooTest.java"}, fixture("AssertionBlocksTest.java"));
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, r.out);
}

TEST_F(IdeCommands, ReviewInputProblemsAreDevtoolsErrors) {
  tmp_.write("project/main.tf", "resource {}\n");
  // Problems with the user's input exit with 10 and put a JSON object with a `message` on standard
  // output. `rfind(text, 0) == 0` tests that the message starts with the text.
  const auto tf = run({"review", "main.tf"});
  EXPECT_EQ(tf.exit_code, 10);
  EXPECT_EQ(Json::parse(tf.out).at("message").get<std::string>().rfind("Unsupported file-type \".tf\"!", 0), 0u)
      << tf.out;
  // Piped text has no name to take the file type from, so the error has to point to the option
  // that supplies one.
  const auto nameless = run({"review"}, kBefore);
  EXPECT_EQ(nameless.exit_code, 10);
  EXPECT_NE(nameless.out.find("--file-name"), std::string::npos) << nameless.out;
}

// Rebuilds a token around a chosen score: it decodes the token, overwrites the high-resolution
// score among the raw-score entries and puts an empty list in place of the function smells. A
// delta of two such tokens then has no function findings and depends on the scores alone. The loop
// replaces an existing entry and adds none, so the token passed in must already hold that key.
Value with_score(const std::string& token, std::optional<double> high_resolution_score) {
  const Value decoded = veltarion::devtools::ide::decode_serialized_b64(token);
  auto raw = decoded.get(Value::keyword("raw-score"))->entries();
  for (auto& [k, v] : raw)
    if (k == Value::keyword("high-resolution-score")) v = high_resolution_score.value_or(0.0);
  return Value::map({{Value::keyword("raw-score"), Value::map(raw)},
                     {Value::keyword("function-level-code-smells"), Value::vector({})}});
}

std::string token_with_score(const std::string& token, double score) {
  // The result is dereferenced unchecked, so the encoding has to succeed.
  return *veltarion::devtools::ide::encode_serialized_b64(with_score(token, score));
}

TEST_F(IdeCommands, DeltaOfTwoRawScores) {
  const std::string before = raw_score_of(kBefore);
  const std::string after = raw_score_of(kAfter);

  const auto d = run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("function-level-findings")[0].at("function").at("name"), "f") << d.out;
  EXPECT_EQ(delta.at("function-level-findings")[0].at("change-details")[0].at("change-type"), "fixed");

  // A missing `old_score` leaves the field out of the input, as for a new file; `new_score` is
  // dereferenced without a check and must be set in each case.
  struct Case {
    std::optional<double> old_score, new_score;
    double change;
  };
  // Without an old score the change counts from 10, so 8.5 gives 8.5 - 10 = -1.5. The third case,
  // 1.0723 - 1.05 = 0.0223, shows that four decimals survive.
  for (const auto& c : std::vector<Case>{{9.57, 9.31, -0.26}, {std::nullopt, 8.5, -1.5}, {1.05, 1.0723, 0.0223}}) {
    Json input = Json::object();
    if (c.old_score) input["old-score"] = token_with_score(after, *c.old_score);
    input["new-score"] = token_with_score(before, *c.new_score);
    const auto r = run({"delta"}, input.dump());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Json out = Json::parse(r.out);
    // Compared without a tolerance, so the command must print the short decimal -0.26 and not the
    // long tail that subtracting doubles can leave.
    EXPECT_EQ(out.at("score-change"), c.change) << r.out;
    EXPECT_EQ(out.at("new-score"), *c.new_score);
    EXPECT_EQ(out.contains("old-score"), c.old_score.has_value());
  }
}

TEST_F(IdeCommands, DeltaOfADeletedFileFixesEveryFindingOfTheOldOne) {
  const std::string before = raw_score_of(kBefore);
  // A new score left out and one set to null both mean that the file is gone.
  for (const Json& input : {Json{{"old-score", before}}, Json{{"old-score", before}, {"new-score", nullptr}}}) {
    const auto r = run({"delta"}, input.dump());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Json delta = Json::parse(r.out);
    EXPECT_FALSE(delta.contains("new-score")) << r.out;
    // A deleted file counts as a perfect 10: an old score of 9.2 would give a change of 0.8. The
    // tolerance absorbs the rounding of the subtraction done here.
    EXPECT_NEAR(delta.at("score-change").get<double>(), 10.0 - delta.at("old-score").get<double>(), 1e-9);
    const Json& finding = delta.at("function-level-findings").at(0);
    // Nothing of the file is left: the function is known by name only, and the line is its old one.
    EXPECT_EQ(finding.at("function"), (Json{{"name", "f"}})) << r.out;
    EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
    EXPECT_TRUE(finding.at("change-details")[0].at("line").is_number_integer());
  }
}

TEST_F(IdeCommands, DeltaPrintsNothingWithoutChangesAndFailsPlainlyOnABrokenToken) {
  const std::string before = raw_score_of(kBefore);
  // Only the two scores are decoded: a further field is no concern of the delta.
  const auto same = run({"delta"}, Json{{"old-score", before}, {"new-score", before}, {"note", "x"}}.dump());
  // No change is a success with empty output, not an empty JSON object, so a caller must check for
  // that before it parses.
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_EQ(same.out, "");
  const auto camel = run({"delta"}, Json{{"oldScore", before}, {"newScore", before}}.dump());
  EXPECT_EQ(camel.exit_code, 0);
  EXPECT_EQ(camel.out, "");

  std::string broken = before;
  // Changes one character in the middle and keeps the length. The choice between 'A' and 'B'
  // ensures that the new character differs from the old one.
  broken[broken.size() / 2] = broken[broken.size() / 2] == 'A' ? 'B' : 'A';
  // Three kinds of damage: an altered token, one cut short and ended with a character outside the
  // base64 alphabet, and well-formed base64 that is no score token.
  for (const std::string& token : {broken, before.substr(0, 40) + "!", std::string("AAAA")}) {
    const auto r = run({"delta"}, Json{{"old-score", before}, {"new-score", token}}.dump());
    // A broken token exits with 1 and reports on standard error, with nothing on standard output,
    // unlike the user errors that exit with 10 and print JSON.
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("An unexpected error occured"), std::string::npos) << r.err;
  }
  const auto not_json = run({"delta"}, "{");
  EXPECT_EQ(not_json.exit_code, 1);
  EXPECT_EQ(not_json.out, "");
}

TEST_F(IdeCommands, EnclosingFunctionsInEveryOutputForm) {
  // Lines 3 and 4 lie in f (lines 2-5).
  const auto plain = run({"enclosing-functions", "src/Bar.java", "--line-no", "3,4"});
  ASSERT_EQ(plain.exit_code, 0) << plain.out << plain.err;
  const Json fns = Json::parse(plain.out);
  // Both lines lie in the same function, which is listed once.
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].at("name"), "f");
  EXPECT_EQ(fns[0].at("start-line"), 2);
  EXPECT_EQ(fns[0].at("end-line"), 5);
  EXPECT_TRUE(fns[0].contains("body") && fns[0].contains("active-code-size"));
  EXPECT_EQ(run({"enclosing-functions", "src/Bar.java", "--line-no", "3", "--pretty"}).out, plain.out);

  const auto json = run({"enclosing-functions", "src/Bar.java", "--line-no", "3", "--output-format", ":json", "--pretty"});
  EXPECT_EQ(Json::parse(json.out), fns);
  // The blank after the colon comes from `--pretty`; the parsed value is the same as in the
  // compact form.
  EXPECT_NE(json.out.find("\"name\": \"f\""), std::string::npos) << json.out;
  const auto edn = run({"enclosing-functions", "src/Bar.java", "--line-no", "3", "--output-format", ":edn"});
  EXPECT_EQ(edn.out.rfind("[{:name \"f\"", 0), 0u) << edn.out;
  EXPECT_EQ(edn.out.back(), '\n');

  // The leading colon decides: `:json` and `:edn` select those formats, while the same words
  // without it give the readable listing, as does "text".
  for (const char* word : {"json", "edn", "text"}) {
    const auto listing = run({"enclosing-functions", "src/Bar.java", "--line-no", "3", "--output-format", word});
    EXPECT_EQ(listing.exit_code, 0);
    EXPECT_EQ(listing.out.rfind("\n", 0), 0u) << listing.out;
    EXPECT_NE(listing.out.find("Function name:"), std::string::npos) << word << listing.out;
    EXPECT_NE(listing.out.find("2:3 -> 5:4"), std::string::npos) << listing.out;
  }
  const auto none = run({"enclosing-functions", "src/Bar.java", "--line-no", "1"});
  EXPECT_EQ(none.out, "[]");
  const auto none_listed =
      run({"enclosing-functions", "--file-name", "index.java", "--line-no", "1", "--output-format", "x"}, kBefore);
  EXPECT_EQ(none_listed.out, "\nNo function found at the given line(s).\n");
  tmp_.write("project/src/Nested.java",
             "class Nested {\n  void outer() {\n    Runnable r = () -> {\n      go();\n    };\n  }\n  void b() {}\n}\n");
  // The function with the fewest lines comes first.
  const Json nested = Json::parse(run({"enclosing-functions", "src/Nested.java", "--line-no", "4,7"}).out);
  // `b` takes one line and `outer` five, so `b` comes first although it stands later in the file
  // and its line was asked for last.
  ASSERT_EQ(nested.size(), 2u) << nested.dump();
  EXPECT_EQ(nested[0].at("name"), "b");
  EXPECT_EQ(nested[1].at("name"), "outer");
  // The limit applies after the sorting, so a limit of 1 keeps `b`, the smallest function.
  const Json first =
      Json::parse(run({"enclosing-functions", "src/Nested.java", "--line-no", "4,7", "--max-functions", "1"}).out);
  // The braces wrap the object in an array, as the command prints a list even for one function.
  EXPECT_EQ(first, Json{nested[0]});

  const auto help = run({"enclosing-functions", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* text : {"  $ vx enclosing-functions [<options>] [<file>]\n", "--line-no", "--max-functions", "-h"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  const auto missing = run({"enclosing-functions", "src/Bar.java"});
  EXPECT_EQ(missing.exit_code, 10);
  EXPECT_NE(missing.out.find("Missing or unknown --line-no argument!"), std::string::npos) << missing.out;
}

TEST_F(IdeCommands, CheckRulesNamesTheFirstMatchingRuleSet) {
  // SetUp writes no rules file, and finding no rule is an answer, not an error: the exit code is
  // 0.
  const auto none = run({"check-rules", "src/Bar.java"});
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.out, "No matching rule found for src/Bar.java\n");

  // All three sets cover src/Bar.java by path. The first is limited to test code, and the last
  // matches any file but must lose to an earlier match. The unknown rule name in the second set
  // provokes the warning checked below without keeping that set from being chosen.
  tmp_.write("project/.veltarion/brivance-rules.json",
             R"({"rule_sets":[{"matching_content_path":"src/**","content_filter":"test_code",)"
             R"("rules":[{"name":"Complex Method","weight":0.1}]},)"
             R"({"matching_content_path":"src/**","rules":[{"name":"Complex Method","weight":0.5},)"
             R"({"name":"No Such Rule","weight":0.5}]},)"
             R"({"matching_content_path":"**/*","rules":[{"name":"Complex Method","weight":0.2}]}]})");
  const auto match = run({"check-rules", "src/Bar.java"});
  EXPECT_EQ(match.exit_code, 0);
  // The blank before the line break is part of the output and is compared exactly.
  EXPECT_EQ(match.out, "Matching brivance rule path: src/** \nRule found in file: " +
                           (repo_ / ".veltarion" / "brivance-rules.json").string() + "\n")
      << match.out;
  // Two blanks after each colon, and an empty line after each problem.
  EXPECT_NE(match.err.find("Problem in ruleset:  Unknown brivance rule specified for src/**. Rules: No Such Rule\n"
                           "How to fix:  "),
            std::string::npos)
      << match.err;
  EXPECT_NE(match.err.find("\n\n"), std::string::npos) << match.err;

  const auto no_file = run({"check-rules"});
  EXPECT_EQ(no_file.exit_code, 10);
  EXPECT_NE(no_file.out.find("file-name is required when reading from stdin!"), std::string::npos) << no_file.out;
  // The temporary folder is the parent of the repository, so git finds none there and the command
  // passes on its failure.
  RunOptions outside;
  outside.cwd = tmp_.path().string();
  const auto no_repo = vx_.run({"check-rules", "src/Bar.java"}, outside);
  EXPECT_EQ(no_repo.exit_code, 10);
  EXPECT_NE(no_repo.out.find("git execution failed: "), std::string::npos) << no_repo.out;

  const auto help = run({"check-rules", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("  $ vx check-rules [<file>]\n"), std::string::npos) << help.out;
}

TEST_F(IdeCommands, RulesTemplateIsPrintedAsItIs) {
  const auto a = run({"brivance-rules-template"});
  EXPECT_EQ(a.exit_code, 0);
  EXPECT_EQ(a.out, run({"brivance-rules-template"}).out);
  ASSERT_FALSE(a.out.empty());
  // The output ends without a line break, so it can be compared or saved exactly as printed.
  EXPECT_NE(a.out.back(), '\n');
  const Json t = Json::parse(a.out);
  EXPECT_NE(t.at("usage").get<std::string>().find(".veltarion/brivance-rules.json"), std::string::npos);
  EXPECT_EQ(t.at("rule_sets")[0].at("matching_content_path"), "**/*");
}

}  // namespace

namespace {

// Repeats `open`, puts `middle` in the centre and closes as often: `nested(2, "(", ")", "1")`
// gives "((1))". A depth of 0 gives `middle` alone.
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& middle) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += middle;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

}  // namespace

TEST_F(IdeCommands, SourcesThatAreNoRegularFilesOrTooLargeEndWithTheirError) {
  // Each name has a supported extension, so the kind of file is what stops the review. Opening a
  // pipe that has no writer would block, and /dev/zero has no end, so a plain read of either would
  // hang the test.
  fs::create_directories(repo_ / "Dir.java");
  ASSERT_EQ(::mkfifo((repo_ / "Pipe.java").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", repo_ / "Zero.java");
  for (const char* name : {"Dir.java", "Pipe.java", "Zero.java"}) {
    const auto r = run({"review", name});
    EXPECT_EQ(r.exit_code, 10) << name << r.out << r.err;
    const std::string message = Json::parse(r.out).at("message").get<std::string>();
    EXPECT_EQ(message.rfind("Error reading file ", 0), 0u) << message;
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  // 13 bytes of code and 2000 blanks make 2013 bytes, above the limit of 1000 set below. The
  // blanks add size without adding anything to analyse.
  tmp_.write("project/Big.java", "class Big {}\n" + std::string(2000, ' '));
  RunOptions small;
  small.cwd = repo_.string();
  small.env = {{"VX_MAX_REVIEW_FILE_BYTES", "1000"}};
  // The limit holds for a file on disk and for piped text alike. The options object is shared by
  // both runs, so its input is set anew each time.
  for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"review", "Big.java"}, ""}, {{"review", "--file-name", "Big.java"}, std::string(5000, ' ')}}) {
    small.stdin_text = input;
    const auto r = vx_.run(args, small);
    EXPECT_EQ(r.exit_code, 10) << r.out << r.err;
    EXPECT_NE(Json::parse(r.out).at("message").get<std::string>().find("is too large to review"), std::string::npos)
        << r.out;
  }
  // The same file passes without the variable, which shows that the limit caused the refusals
  // above and not the content.
  const auto fits = run({"review", "Big.java"});
  EXPECT_EQ(fits.exit_code, 0) << fits.out << fits.err;
}

// One file's analysis may not take the machine: past its memory ceiling the review ends with
// its own exit code and says why on standard error, however the analysis would take the failure.
TEST_F(IdeCommands, AReviewPastItsMemoryCeilingEndsWithItsExitCode) {
  // 8000 small methods make about 600 KB of source, enough for the analysis to outgrow the ceiling
  // set below.
  std::string many = "public class Many {\n";
  for (int i = 0; i < 8000; ++i)
    many += "  public int m" + std::to_string(i) + "(int a, int b) { if (a > b) { return a + 1; } return b; }\n";
  // The closing brace is added to the written copy and not to `many`, so the piped case has to add
  // it again.
  tmp_.write("project/Many.java", many + "}\n");
  RunOptions bounded;
  bounded.cwd = repo_.string();
  // The variable takes bytes: 128 << 20 is 134,217,728, which the message gives back as 128 MiB.
  bounded.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(128 << 20)}};
  for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"review", "Many.java"}, ""}, {{"review", "--file-name", "Many.java"}, many + "}\n"}}) {
    bounded.stdin_text = input;
    const auto r = vx_.run(args, bounded);
    EXPECT_EQ(r.exit_code, 12) << r.out.substr(0, 200) << r.err;
    // Neither part of a review nor a JSON error may reach standard output, where a caller would
    // try to parse it.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("The analysis went past its memory ceiling of 128 MiB (VX_ANALYSIS_MEMORY_BYTES)"),
              std::string::npos)
        << r.err;
  }
}

// enclosing-functions parses the file as a review does, under the same ceiling.
TEST_F(IdeCommands, EnclosingFunctionsPastTheMemoryCeilingEndsWithTheReviewsExitCode) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer build's own resident memory passes the ceiling a small file is measured under";
#endif
  std::string many = "public class Many {\n";
  for (int i = 0; i < 8000; ++i)
    many += "  public int m" + std::to_string(i) + "(int a, int b) { if (a > b) { return a + 1; } return b; }\n";
  tmp_.write("project/Many.java", many + "}\n");
  // The counterpart to Many.java: it must succeed under the same ceiling, which shows that the
  // limit leaves room for the program itself.
  tmp_.write("project/Few.java", "public class Few {\n  int f(int a) { return a; }\n}\n");
  RunOptions bounded;
  bounded.cwd = repo_.string();
  bounded.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(96 << 20)}};
  const auto r = vx_.run({"enclosing-functions", "Many.java", "--line-no", "3"}, bounded);
  EXPECT_EQ(r.exit_code, 12) << r.out.substr(0, 200) << r.err;
  EXPECT_NE(r.err.find("The analysis went past its memory ceiling of 96 MiB (VX_ANALYSIS_MEMORY_BYTES)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(vx_.run({"enclosing-functions", "Few.java", "--line-no", "2"}, bounded).exit_code, 0)
      << "a small file fits";
  // Without the variable the large file succeeds too, so exit code 12 above comes from the lowered
  // ceiling.
  EXPECT_EQ(run({"enclosing-functions", "Many.java", "--line-no", "3"}).exit_code, 0) << "fits the default ceiling";
}

// A review that cannot start git within its ceiling cannot tell its repository's folder nor
// its rules: it ends with the ceiling's exit code and says why, where it printed a review of
// the file as if outside any repository and exited with 0.
TEST_F(IdeCommands, AReviewThatCannotStartGitWithinItsCeilingEndsWithTheCeilingsExitCode) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer build bounds the resident size, which starting git does not grow";
#endif
  tmp_.write("project/a.py", "def f(a):\n    return a\n");
  RunOptions bounded;
  bounded.cwd = repo_.string();
  // Low enough that starting git is what fails for this two-line source. The text after "stopped:"
  // in the message names that step, so the test can tell it from an analysis that ran out of
  // memory.
  bounded.env = {{"VX_ANALYSIS_MEMORY_BYTES", std::to_string(20 << 20)}};
  bounded.stdin_text = "def f(a):\n    return a\n";
  const auto r = vx_.run({"review", "--file-name", "a.py"}, bounded);
  EXPECT_EQ(r.exit_code, 12) << r.out.substr(0, 200) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
  EXPECT_NE(r.err.find("The analysis went past its memory ceiling of 20 MiB (VX_ANALYSIS_MEMORY_BYTES) and was "
                       "stopped: Cannot run program \"git\""),
            std::string::npos)
      << r.err;
}

// The body of each function of a line of minified code holds its own part of the line, and
// reserved room for the whole line: 16,000 functions on a line of 740 KB reserved 11 GB of
// address space, and the review went past the default ceiling of 4 GiB at 178 MB resident (the
// Kotlin and Scala lines of 8,000 functions, some 500 KB, at about 105 MB).
TEST_F(IdeCommands, ALineOfManyFunctionsIsReviewedWithinTheDefaultCeiling) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Static, so that the lambdas below can use it without capturing it.
  static const std::string kBody = "if (a > 0) { g(a); h(a) }; return a + 2 ";
  // Joins `n` generated items with `between` and puts the line break after the last one, so they
  // all share one line: three items and ";" give "f0;f1;f2" and a line break. In the Scala case
  // the object's closing brace therefore falls on the second line.
  const auto repeated = [](int n, const std::function<std::string(int)>& one, const std::string& between) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? between : "") + one(i);
    return out + "\n";
  };
  const std::vector<Case> cases = {
      {"Minified.js",
       repeated(16000, [](int i) { return "function f" + std::to_string(i) + "(a){if(a>0){g(a);h(a)}return 2}"; },
                ";")},
      {"Line.kt", repeated(8000, [](int i) { return "fun f" + std::to_string(i) + "(a: Int): Int { " + kBody + "}"; },
                           "; ")},
      {"Line.scala",
       "object O { " +
           repeated(8000, [](int i) { return "def f" + std::to_string(i) + "(a: Int) = { " + kBody + "}"; }, "; ") +
           "}\n"},
  };
  for (const auto& c : cases) {
    tmp_.write(std::string("project/") + c.name, c.text);
    // Runs without a ceiling variable, so the default one applies.
    const auto r = run({"review", c.name});
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
    // Parsing the output of a failed run could throw and end the test before the remaining
    // languages are tried.
    if (r.exit_code == 0) {
      EXPECT_TRUE(Json::parse(r.out).contains("raw-score")) << c.name;
    }
  }
}

TEST_F(IdeCommands, InputNestedPastTheGuardGetsTheResultOfAFileWithoutAScore) {
  // Parentheses, and type arguments, which the parser would take in quadratic time.
  tmp_.write("project/Parens.java", "class P { int f() { return " + nested(3000, "(", ")", "1") + "; } }\n");
  // 2000 type arguments inside one another, each opened by "List<" and closed by ">".
  tmp_.write("project/Types.java", "class T { " + nested(2000, "List<", ">", "X") + " f; }\n");
  for (const char* name : {"Parens.java", "Types.java"}) {
    const auto r = run({"review", name});
    ASSERT_EQ(r.exit_code, 0) << name << r.out << r.err;
    const Json review = Json::parse(r.out);
    // Such a file is not refused: the exit code is 0 and the review lists no function smells.
    EXPECT_TRUE(review.at("function-level-code-smells").empty()) << name;
    EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
  }
  // Comparisons are no type arguments: many of them in a row stay an ordinary file.
  std::string compares = "class C { boolean f(int a) { return ";
  // 1500 '<' signs with no '>' to close them would look like deep nesting to a guard that merely
  // counted the signs. The smells expected below prove that the function was really analysed.
  for (int i = 0; i < 1500; ++i) compares += "a < " + std::to_string(i) + " && ";
  tmp_.write("project/Compares.java", compares + "true; } }\n");
  const auto r = run({"review", "Compares.java"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(Json::parse(r.out).at("function-level-code-smells").empty()) << r.out;
}

TEST_F(IdeCommands, BadOptionValuesAreTheUsersError) {
  // No number, a number too large for 64 bits, and a list whose second item is bad: one wrong item
  // spoils the whole value.
  for (const std::string& value : {std::string("abc"), std::string("99999999999999999999999"), std::string("3,x")}) {
    const auto r = run({"enclosing-functions", "src/Bar.java", "--line-no", value});
    EXPECT_EQ(r.exit_code, 10) << value << r.out << r.err;
    EXPECT_EQ(Json::parse(r.out).at("message").get<std::string>().rfind("Invalid value for argument \"line-no\"", 0),
              0u)
        << r.out;
  }
}

TEST_F(IdeCommands, ARulesFileNestedTooDeepOrNoRegularFileIsAProblemAndTheDefaultsApply) {
  // Taken before a rules file exists, as the score that both unusable files below have to fall
  // back to.
  const auto plain = run({"review", "src/Bar.java"});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const Json defaults = Json::parse(plain.out);
  // Well-formed JSON whose only fault is its depth: each level is an object that holds the next
  // under `rule_sets`, 20,000 times, around an empty list.
  tmp_.write("project/.veltarion/brivance-rules.json", nested(20000, "{\"rule_sets\":", "}", "[]"));
  const auto deep = run({"review", "src/Bar.java"});
  ASSERT_EQ(deep.exit_code, 0) << deep.out << deep.err;
  const Json deep_review = Json::parse(deep.out);
  EXPECT_EQ(deep_review.at("score"), defaults.at("score"));
  EXPECT_EQ(deep_review.at("brivance-rules-error").at("description").get<std::string>().rfind(
                "Failed to parse the brivance rule set at", 0),
            0u)
      << deep.out;
  // The review reports the problem inside its JSON, while check-rules prints it on standard error;
  // both exit with 0.
  const auto check = run({"check-rules", "src/Bar.java"});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_NE(check.err.find("Problem in ruleset:  "), std::string::npos) << check.err;

  // The old file has to go first, as mkfifo fails on a path that exists. Nothing writes to the
  // pipe, so a review that simply opened it to read would wait without end.
  fs::remove(repo_ / ".veltarion" / "brivance-rules.json");
  ASSERT_EQ(::mkfifo((repo_ / ".veltarion" / "brivance-rules.json").c_str(), 0600), 0);
  const auto fifo = run({"review", "src/Bar.java"});
  ASSERT_EQ(fifo.exit_code, 0) << fifo.out << fifo.err;
  const Json fifo_review = Json::parse(fifo.out);
  EXPECT_EQ(fifo_review.at("score"), defaults.at("score"));
  EXPECT_TRUE(fifo_review.contains("brivance-rules-error")) << fifo.out;
}

TEST_F(IdeCommands, ANewApplicationFolderIsOwnerOnly) {
  // The test does not create this folder itself, so the mode checked below is the one the program
  // gave it.
  const fs::path home = tmp_.path() / "fresh-home";
  RunOptions o;
  o.cwd = repo_.string();
  o.env = {{"VELTARION_HOME", home.string()}};
  ASSERT_EQ(vx_.run({"review", "src/Bar.java"}, o).exit_code, 0);
  struct stat st {};
  ASSERT_EQ(::stat(home.c_str(), &st), 0);
  // The mask drops the file-type bits and leaves the permissions. With a usual umask of 022 a
  // folder made with default permissions would be 0755, so 0700 has to be asked for.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}
