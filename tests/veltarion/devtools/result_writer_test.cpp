/*
 * Tests that drive the result writer through streams and temporary files and compare the exact
 * text that comes out, plus the rewriting of command-line arguments that ask for a file list from
 * standard input. The writer cases share one pattern: with_output points standard_output() at a
 * file while its body runs, error lines go to a separate string stream, and the file is read back
 * only after with_output has returned. Later cases cover how nested exceptions become error
 * entries and how output behaves across threads.
 */
#include "veltarion/devtools/result_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/stdin_args.hpp"

namespace {

namespace rw = veltarion::devtools::result_writer;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Binary mode keeps line breaks untranslated, so the comparisons see the bytes as stored. A file
// that cannot be opened reads as an empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only b.js counts as failed: its error is a string, while c.js carries error false and still
// counts as reviewed. That gives the 2 reviewed, 1 failed in the summary.
std::vector<rw::Result> three_with_one_failure() {
  return {ordered_json{{"path", "a.js"}, {"score", 9.5}}, ordered_json{{"path", "b.js"}, {"error", "File not found"}},
          ordered_json{{"path", "c.js"}, {"score", 10.0}, {"error", false}}};
}

// Printing through standard_output() rather than std::cout lets with_output capture the text.
// at("score") throws when the key is absent, so this must be called only for results that have a
// score, which b.js does not.
const rw::PresentFn kPresent = [](const rw::Result& r, const rw::WriterOptions&) {
  rw::standard_output() << "  score " << r.at("score").dump() << "\n";
};

TEST(ResultWriter, TextOutputPresentsEachReviewedFileThenTheSummaryErrorsFirstOnStandardError) {
  vx_test::TempDir dir("vx-writer");
  std::ostringstream err;
  rw::with_output(dir.path() / "out.txt", [&] { rw::write_review_multi(three_with_one_failure(), {}, kPresent, err); });
  EXPECT_EQ(err.str(), "error: b.js: File not found\n");
  EXPECT_EQ(read(dir.path() / "out.txt"), "a.js\n  score 9.5\nc.js\n  score 10.0\n\n3 files: 2 reviewed, 1 failed\n");
}

TEST(ResultWriter, JsonHoldsEveryResultWithoutSummaryAndJsonLinesWritesOnlyTheErrors) {
  vx_test::TempDir dir("vx-writer");
  std::ostringstream err;
  rw::with_output(dir.path() / "json.txt",
                  [&] { rw::write_review_multi(three_with_one_failure(), {.output_format = "json"}, kPresent, err); });
  // The failed b.js entry is part of the array too, so the parsed file must equal the whole input.
  EXPECT_EQ(ordered_json::parse(read(dir.path() / "json.txt")), ordered_json(three_with_one_failure()));

  std::ostringstream err_jsonl;
  rw::with_output(dir.path() / "jsonl.txt", [&] {
    rw::write_review_multi(three_with_one_failure(), {.output_format = "jsonl"}, kPresent, err_jsonl);
  });
  // In jsonl mode this call adds no result lines to the output; only the failure is reported, on
  // the error stream.
  EXPECT_EQ(read(dir.path() / "jsonl.txt"), "");
  EXPECT_EQ(err_jsonl.str(), "error: b.js: File not found\n");
}

TEST(ResultWriter, CheckResultsComeBeforeTheirErrors) {
  std::ostringstream err;
  std::vector<std::string> printed;
  rw::write_check_results(three_with_one_failure(), [&](const std::string& p, const rw::Result&) { printed.push_back(p); },
                          err);
  EXPECT_EQ(printed, (std::vector<std::string>{"a.js", "c.js"}));
  EXPECT_EQ(err.str(), "error: b.js: File not found\n");
}

TEST(ResultWriter, ExitCodeTwoOnlyWhenAFileFailed) {
  EXPECT_EQ(rw::exit_code({}), std::nullopt);
  // An error key alone does not make a failure: null and false both leave the exit code unset.
  EXPECT_EQ(rw::exit_code({ordered_json{{"path", "a"}, {"error", nullptr}}, ordered_json{{"path", "b"}, {"error", false}}}),
            std::nullopt);
  EXPECT_EQ(rw::exit_code(three_with_one_failure()), 2);
}

// Builds a two-level exception: throw_with_nested runs inside the inner handler, so it attaches
// the exception being handled to the outer one. If inner does not throw, the returned pointer is
// null.
std::exception_ptr nested(const std::function<void()>& inner, const std::string& outer) {
  try {
    try {
      inner();
    } catch (...) {
      std::throw_with_nested(std::runtime_error(outer));
    }
  } catch (...) {
    return std::current_exception();
  }
  return {};
}

TEST(ErrorEntry, FileNotFoundAtTheRootElseTheFirstLineOfTheOuterMessage) {
  // The root cause decides here, so the outer message "review failed somewhere" does not appear in
  // the entry.
  const auto missing = nested([] { throw fs::filesystem_error("open", std::make_error_code(std::errc::no_such_file_or_directory)); },
                              "review failed somewhere");
  EXPECT_EQ(rw::error_entry("a.js", missing), (ordered_json{{"path", "a.js"}, {"error", "File not found"}}));

  // With another kind of root the outer message is used, cut before the \r\n, so neither "root"
  // nor "line two" shows up.
  const auto parse = nested([] { throw std::runtime_error("root"); }, "line one\r\nline two");
  EXPECT_EQ(rw::error_entry("b.js", parse).at("error"), "line one");
  EXPECT_EQ(rw::error_entry("c.js", std::make_exception_ptr(std::runtime_error(""))).at("error"), "Unknown error");
  // A thrown int has no what() text, so it gets the same fallback as an empty message.
  EXPECT_EQ(rw::error_entry("d.js", std::make_exception_ptr(42)).at("error"), "Unknown error");
}

TEST(WithOutput, TheFileHoldsExactlyWhatWasPrintedAlsoWhenTheBodyFails) {
  vx_test::TempDir dir("vx-writer");
  const auto file = dir.write("out.txt", "old content that must go");
  // The old content is longer than "partial", so any leftover tail would show. The exception must
  // reach the caller, with the text written before it already in the file.
  EXPECT_THROW(rw::with_output(file,
                               [] {
                                 rw::standard_output() << "partial";
                                 throw std::runtime_error("boom");
                               }),
               std::runtime_error);
  EXPECT_EQ(read(file), "partial");
  // Comparing addresses proves that the redirection was undone even though the body threw.
  EXPECT_EQ(&rw::standard_output(), &std::cout);
  EXPECT_EQ(rw::with_output(std::nullopt, [] { return 7; }), 7);
}

TEST(WithOutput, WorkHandedToAnotherThreadWritesToTheSameFileOtherThreadsDoNot) {
  vx_test::TempDir dir("vx-writer");
  std::ostream* bystander = nullptr;
  rw::with_output(dir.path() / "o.txt", [&] {
    // carrying_output is called on the redirected thread, before the worker starts, and so can
    // pass that thread's target along. Joining at once fixes the order of the two lines.
    std::thread(rw::carrying_output([] { rw::standard_output() << "from the worker\n"; })).join();
    // A plain thread gets no redirection and sees std::cout, even while with_output is active on
    // the caller.
    std::thread([&] { bystander = &rw::standard_output(); }).join();
    rw::standard_output() << "from the caller\n";
  });
  EXPECT_EQ(read(dir.path() / "o.txt"), "from the worker\nfrom the caller\n");
  EXPECT_EQ(bystander, &std::cout);
}

// Four threads write 200 lines each to one shared stream, hence 800. The 256-character padding
// makes each record long, and a line mixed from two records would fail to parse or upset the
// count.
TEST(JsonLines, LinesFromManyThreadsNeverInterleave) {
  std::ostringstream out;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&out, t] {
      for (int i = 0; i < 200; ++i)
        rw::write_jsonl_line(ordered_json{{"t", t}, {"i", i}, {"pad", std::string(256, 'x')}}, {}, out);
    });
  for (auto& th : threads) th.join();
  std::istringstream lines(out.str());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_NO_THROW((void)ordered_json::parse(line)) << line;
  EXPECT_EQ(count, 800);
}

TEST(JsonLines, PrettyOutputStillEndsWithOneLineBreak) {
  vx_test::TempDir dir("vx-writer");
  rw::with_output(dir.path() / "p.txt", [] { rw::write_jsonl_line(ordered_json{{"a", 1}}, {.pretty = true}); });
  const auto text = read(dir.path() / "p.txt");
  EXPECT_EQ(ordered_json::parse(text), (ordered_json{{"a", 1}}));
  // Requiring the brace right before the line break also rules out a second, blank line at the
  // end.
  EXPECT_TRUE(text.ends_with("}\n")) << text;
}

TEST(EnvString, ShellFormsForEachSystem) {
  EXPECT_EQ(rw::env_string("VX_TOKEN", "token", false), "export VX_TOKEN=<token>");
  EXPECT_EQ(rw::env_string("VX_TOKEN", "token", true), "$env:VX_TOKEN = '<token>'");
}

TEST(StdinArgs, TheDashAfterFileListBecomesTheMarker) {
  using veltarion::devtools::normalize_file_list_args;
  using W = std::vector<std::string>;
  EXPECT_EQ(normalize_file_list_args({"review", "--file-list", "-"}), (W{"review", "--file-list", "vx:stdin"}));
  // A flag in last place has no value to inspect and must pass through unchanged.
  EXPECT_EQ(normalize_file_list_args({"review", "--file-list"}), (W{"review", "--file-list"}));
  // The dash is rewritten only directly after --file-list; after --output it keeps its own
  // meaning, and the joined form --file-list=- is left alone as well.
  EXPECT_EQ(normalize_file_list_args({"review", "--output", "-"}), (W{"review", "--output", "-"}));
  EXPECT_EQ(normalize_file_list_args({"--file-list=-"}), (W{"--file-list=-"}));
  EXPECT_EQ(normalize_file_list_args({"--file-list", "-", "--file-list", "-"}),
            (W{"--file-list", "vx:stdin", "--file-list", "vx:stdin"}));

  using veltarion::devtools::file_list_stdin;
  EXPECT_FALSE(file_list_stdin(std::nullopt));
  EXPECT_FALSE(file_list_stdin(std::string("--")));
  EXPECT_TRUE(file_list_stdin(std::string("-")));
  // Both the raw dash and the rewritten marker select standard input, so the check works before or
  // after normalization.
  EXPECT_TRUE(file_list_stdin(std::string("vx:stdin")));
}

}  // namespace
