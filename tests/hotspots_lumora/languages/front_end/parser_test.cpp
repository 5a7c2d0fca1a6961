// The parse entry: table lookup, failures, interruption, runaway nesting, the memo key and
// the traces it writes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "JavaMicroLexer.h"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
using veltarion::util::CancellationScope;
using veltarion::util::CancellationToken;

namespace {

// Rows only this test binary has: parse functions that misbehave on purpose.
hl::ParseFunctionPtr fake(std::string id, std::function<hl::ParsedFunctions()> body) {
  // The wrapper drops the path, the text and the timings it is called with, so the outcome of such
  // a row depends on `body` alone.
  return std::make_shared<const hl::ParseFunction>(hl::ParseFunction{
      std::move(id), [body = std::move(body)](std::string_view, std::string_view, hl::ParseTimings*) { return body(); },
      std::nullopt});
}

// A namespace-scope object, so the rows are in the table before any test runs, and they turn up in
// `supported_parsers()` as well. `.vxbackwards` returns normally with 5 ahead of 4, while
// `.vxboom` throws; the tests below expect the same exception for both.
const hl::ParserRegistration test_rows({
    {".vxbackwards", "Test", 1000, fake("backwards", [] { return hl::ParsedFunctions{{"f", 5, 4, "", {}, {}, {}, {}}}; })},
    {".vxboom", "Test", 1001, fake("boom", []() -> hl::ParsedFunctions { throw std::runtime_error("grammar exploded"); })},
    {".vxnone", "Test", 1002, fake("none", [] { return hl::ParsedFunctions{}; })},
});

std::string fixture(const std::string& name) { return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + name); }

// Keeps the entries of one level in log order and strips the prefix: at level "error", the line
// "error|x" comes back as "x".
std::vector<std::string> entries_at(const vx_test::LogCapture& log, const std::string& level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    // `rfind` with position 0 can match only at the start, so a level name inside a message
    // doesn't count. The bar in the prefix keeps a level from matching a longer one that begins
    // with the same letters.
    if (line.rfind(level + "|", 0) == 0) out.push_back(line.substr(level.size() + 1));
  }
  return out;
}

// With 2 levels this gives "class A { void f() {{{}}} }". The braces pair at every depth, so a
// refusal of this text comes from its nesting, not from its syntax.
std::string deep_method(int levels) {
  return "class A { void f() {" + std::string(levels, '{') + std::string(levels, '}') + "} }";
}

TEST(ParseEntry, UnsupportedExtensionListsEverySupportedExtensionAndIsNotLogged) {
  std::string listed = "(";
  // Built from the table, since the rows of this binary are part of the message. `listed` has size
  // 1 only before the first extension, which therefore gets no leading blank: (".a" ".b").
  for (const auto& ext : hl::supported_parsers()) listed += (listed.size() > 1 ? " \"" : "\"") + ext + "\"";
  listed += ")";
  for (const auto& [path, ext] : std::vector<std::pair<std::string, std::string>>{
           {"notes.txt", ".txt"}, {"Makefile", ""}, {"bundle.tar.gz", ".gz"}, {"dir.v1/README", ".v1/readme"}}) {
    // A new capture for each path, so the check for errors sees this round's entries alone.
    vx_test::LogCapture log;
    try {
      hl::parse_function_statistics(path, "class A {}");
      ADD_FAILURE() << path;
    } catch (const hl::UnsupportedFileExtension& e) {
      EXPECT_EQ(std::string(e.what()),
                "No parser available for file extension " + ext + ". Supported extensions are: " + listed);
    }
    EXPECT_TRUE(entries_at(log, "error").empty());
  }
}

TEST(ParseEntry, TableKnowsJavaWhateverTheCase) {
  const auto ext = hl::supported_parsers();
  EXPECT_NE(std::find(ext.begin(), ext.end(), ".java"), ext.end());
  // The extension must match whole: "A.jav" is no prefix match, and "java" without a dot has no
  // extension at all.
  for (const auto& [path, supported] : std::vector<std::pair<std::string, bool>>{
           {"A.java", true}, {"src/B.JAVA", true}, {"A.Java", true}, {"A.jav", false}, {"java", false}, {"", false}}) {
    EXPECT_EQ(hl::supports_file_type(path), supported) << path;
  }
  // The parse entry has to ignore case too, not just the query above.
  EXPECT_EQ(hl::parse_function_statistics("src/B.JAVA", "class B { void f() {} }").size(), 1u);
}

TEST(ParseEntry, LogsTheDebugLineAndTheElapsedTime) {
  vx_test::LogCapture log;
  hl::parse_function_statistics("A.java", "class A { void f() {} }");
  EXPECT_EQ(entries_at(log, "debug"), std::vector<std::string>{"Parse function statistics for  A.java"});
  const auto traces = entries_at(log, "trace");
  // A text that parses leaves one trace entry, the elapsed time. ASSERT stops here on an empty
  // list, before `traces[0]` is read.
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0].rfind("Elapsed time: ", 0), 0u);
  EXPECT_NE(traces[0].find(" msecs"), std::string::npos);
}

TEST(ParseEntry, SyntaxErrorsAreTracedWithPositionAndRuleStack) {
  vx_test::LogCapture log;
  hl::parse_function_statistics("Broken.java", fixture("Broken.java"));
  std::vector<std::string> failures;
  // The elapsed time is traced as well, so the failures are picked out by their prefix.
  for (const auto& t : entries_at(log, "trace")) {
    if (t.rfind("Parse failure in ", 0) == 0) failures.push_back(t);
  }
  ASSERT_EQ(failures.size(), 1u);
  // The comparison stops at "[@" and the next one resumes at the token's text, which leaves the
  // token's index and character offsets open. The column counts from 0.
  EXPECT_EQ(failures[0].rfind("Parse failure in 'Broken.java': line 4:0 at [@", 0), 0u) << failures[0];
  EXPECT_NE(failures[0].find("='}',<29>,4:0]: extraneous input '}'"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find(", rule stack: translationunit"), std::string::npos) << failures[0];
}

TEST(ParseEntry, NeitherLexerNorParserWritesToTheConsole) {
  std::ostringstream captured;
  // ANTLR's default error listener writes to `std::cerr`, so its buffer is swapped for the length
  // of the parse and put back before `captured` goes away.
  auto* previous = std::cerr.rdbuf(captured.rdbuf());
  hl::parse_function_statistics("Broken.java", fixture("Broken.java") + "\n\"unterminated /* ' $ }");
  std::cerr.rdbuf(previous);
  EXPECT_EQ(captured.str(), "");
}

TEST(ParseEntry, OnlyInputThatFailsTheFastPassIsParsedTwice) {
  const auto* row = hl::find_parser_row(".java");
  ASSERT_NE(row, nullptr);
  hl::ParseTimings clean;
  // Calls the row's function directly in order to hand in a `ParseTimings`; each text gets its
  // own, so a flag set by one can't show up in the other.
  row->parse_function->parse("A.java", fixture("Classes.java"), &clean);
  EXPECT_FALSE(clean.full_pass);
  hl::ParseTimings broken;
  row->parse_function->parse("Broken.java", fixture("Broken.java"), &broken);
  EXPECT_TRUE(broken.full_pass);
}

TEST(ParseEntry, FailuresBecomeOneLoggedParseException) {
  for (const std::string& path : std::vector<std::string>{"x.vxboom", "x.vxbackwards", "dir/x.vxboom"}) {
    vx_test::LogCapture log;
    try {
      hl::parse_function_statistics(path, "text");
      ADD_FAILURE() << path;
    } catch (const hl::ParseException& e) {
      // The message names the path as it was given, directory included, and not the cause, such as
      // "grammar exploded".
      EXPECT_EQ(std::string(e.what()), "Lumora function statistics failed to parse " + path);
    }
    const auto errors = entries_at(log, "error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Lumora function statistics failed to parse " + path);
  }
}

TEST(ParseEntry, EmptyResultIsValid) { EXPECT_TRUE(hl::parse_function_statistics("x.vxnone", "").empty()); }

TEST(ParseEntry, RunawayNestingIsAParseExceptionOfTheFileNotACrash) {
  // Bounds the depth limit from below: 900 nested blocks must still parse.
  EXPECT_EQ(hl::parse_function_statistics("ok.java", deep_method(900)).size(), 1u);
  // Generic types nest without brackets, so only the parser's own depth guard stops these.
  const std::string generics =
      "class A { void f(Map<" + [] { std::string s; for (int i = 0; i < 1000; ++i) s += "List<"; return s; }() + "X" +
      std::string(1001, '>') + " x) {} }";
  // The generic text is balanced, one "Map<" and 1000 "List<" against 1001 closers, so it too is
  // refused for its depth. The capture starts after the successful parse and counts the three
  // refusals.
  vx_test::LogCapture log;
  EXPECT_THROW(hl::parse_function_statistics("deep.java", deep_method(200000)), hl::ParseException);
  EXPECT_THROW(hl::parse_function_statistics("deep.java", std::string(200000, '{')), hl::ParseException);
  EXPECT_THROW(hl::parse_function_statistics("deep.java", generics), hl::ParseException);
  EXPECT_EQ(entries_at(log, "error").size(), 3u);
  // The parser is usable again afterwards.
  EXPECT_EQ(hl::parse_function_statistics("ok.java", "class A { void f() {} }").size(), 1u);
}

TEST(ParseEntry, InterruptedParseRaisesInterruptedUnloggedAndClearsTheFlag) {
  auto token = CancellationToken::create();
  CancellationScope scope(token);
  // Cancelled before the parse begins, so the outcome doesn't hang on timing.
  token->cancel();
  vx_test::LogCapture log;
  try {
    hl::parse_function_statistics("A.java", "class A { void f() {} }");
    ADD_FAILURE() << "not interrupted";
  } catch (const hl::ParseException&) {
    ADD_FAILURE() << "interruption turned into a parse failure";
  } catch (const veltarion::util::Interrupted& e) {
    EXPECT_STREQ(e.what(), "Parser was interrupted.");
  }
  // Raising the interruption uses up the request. The last parse of this test runs under the same
  // scope and token and would be interrupted again if the flag stayed set.
  EXPECT_FALSE(token->cancelled());
  EXPECT_TRUE(entries_at(log, "error").empty());
  EXPECT_EQ(hl::parse_function_statistics("A.java", "class A { void f() {} }").size(), 1u);
}

TEST(ParseEntry, CancellationStopsTheLexerBeforeTheParserStarts) {
  // One comment token of 200K characters: the lexer alone consumes them all.
  const std::string source = "/*" + std::string(200000, 'x') + "*/";
  auto token = CancellationToken::create();
  CancellationScope scope(token);
  token->cancel();
  // No token stream or parser is built here, so the exception can only come from reading the
  // token.
  hl::LenientInputStream chars(source);
  hotspots_lumora::languages::generated::JavaMicroLexer lexer(&chars);
  EXPECT_THROW(lexer.nextToken(), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

TEST(ParseEntry, WaitingForTheParseLockEndsOnCancellation) {
  std::promise<void> holding;
  std::promise<void> release;
  std::thread holder([&] {
    hl::ParseLock lock;
    holding.set_value();
    release.get_future().wait();
  });
  // The waiter may start only once the lock is held; otherwise its parse could finish without
  // waiting.
  holding.get_future().wait();
  auto token = CancellationToken::create();
  auto waiter = std::async(std::launch::async, [&] {
    CancellationScope scope(token);
    hl::parse_function_statistics("A.java", "class A {}");
  });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  token->cancel();
  // The holder still has the lock at this point, so cancellation alone can have ended the wait.
  // `get()` rethrows what the task threw.
  EXPECT_THROW(waiter.get(), veltarion::util::Interrupted);
  release.set_value();
  holder.join();
}

TEST(ParseEntry, ParallelParsesGiveTheSameResultsAsOne) {
  const std::string text = fixture("Kinds.java");
  const auto expected = hl::parse_function_statistics("Kinds.java", text);
  std::vector<std::future<hl::ParsedFunctions>> runs;
  for (int i = 0; i < 4; ++i) {
    // `text` is captured by reference and outlives the tasks: it is declared before `runs`, and a
    // future from `std::async` waits for its task when destroyed.
    runs.push_back(std::async(std::launch::async, [&] { return hl::parse_function_statistics("Kinds.java", text); }));
  }
  for (auto& r : runs) EXPECT_EQ(r.get(), expected);
}

TEST(ParseMemoKey, SeparatesParsersAndContentButNotPathsOfOneLanguage) {
  const auto* java = hl::find_parser_row(".java");
  const auto* other = hl::find_parser_row(".vxnone");
  ASSERT_NE(java, nullptr);
  ASSERT_NE(other, nullptr);
  const auto a = hl::parse_memo_key(*java->parse_function, "a/A.java", "class A {}");
  EXPECT_EQ(a, hl::parse_memo_key(*java->parse_function, "b/B.java", "class A {}"));
  EXPECT_NE(a, hl::parse_memo_key(*other->parse_function, "a/A.vxnone", "class A {}"));
  // Both texts are 10 characters long, so the length can't tell them apart and the hash has to.
  EXPECT_NE(a.content_hash, hl::parse_memo_key(*java->parse_function, "a/A.java", "class B {}").content_hash);
  EXPECT_EQ(a.length, 10u);
  EXPECT_EQ(a.parse_function_id, "java-micro");
  // Java files carry their language's minor version, so a change of the Java measures
  // leaves no stale parse behind.
  EXPECT_EQ(a.version, (hl::ModelVersion{6, hotspots_lumora::recommendations::brivance::kJavaMinorVersion}));
}

}  // namespace
