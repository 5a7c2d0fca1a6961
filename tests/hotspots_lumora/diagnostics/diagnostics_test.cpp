// Elapsed-time formatting and tracing, and the kept syntax errors of a parse.
#include <gtest/gtest.h>

#include "CommonTokenStream.h"
#include "JavaMicroLexer.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/diagnostics/persistent_parse_error_listener.hpp"
#include "support/log_capture.hpp"

namespace hd = hotspots_lumora::diagnostics;

namespace {

// Checks the text and log level of timing messages, then what a parse error listener keeps. The
// log capture stands at the centre of both: its level decides whether a timing line is written and
// whether an error's rule stack is read, so each test creates it before the calls it observes.
TEST(Performance, DoublesPrintInTheirShortestReadBackForm) {
  // The pairs straddle both switches to exponent form: 0.001 and 9999999.0 stay plain, while
  // 1.5e-4 and 1e7 become `1.5E-4` and `1.0E7`. Whole values keep one decimal, as in `3.0`.
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {2.5, "2.5"}, {12.5, "12.5"}, {0.25, "0.25"}, {3.0, "3.0"}, {0.001, "0.001"},
           {1.5e-4, "1.5E-4"}, {1e-4, "1.0E-4"}, {9999999.0, "9999999.0"}, {1e7, "1.0E7"},
           {12345678.9, "1.23456789E7"}, {0.1 + 0.2, "0.30000000000000004"}}) {
    EXPECT_EQ(hd::format_shortest_double(value), text) << value;
  }
  EXPECT_EQ(hd::elapsed_time_message(2.5), "Elapsed time: 2.5 msecs");
}

TEST(Performance, TimingWrapperReturnsTheValueAndLogsOnceUnlessItThrows) {
  vx_test::LogCapture log;
  EXPECT_EQ(hd::with_exe_time_info([] { return std::string("v"); }), "v");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("trace|Elapsed time: ", 0), 0u);
  EXPECT_THROW(hd::with_exe_time_info([]() -> int { throw std::runtime_error("x"); }), std::runtime_error);
  // Still the one line from the first call: the throwing call added none, and its exception
  // reached the caller.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Performance, NothingIsWrittenAtTheDefaultLevel) {
  vx_test::LogCapture log(spdlog::level::warn);
  hd::with_exe_time_info([] { return 1; });
  EXPECT_TRUE(log.text().empty());
}

TEST(PersistentParseErrorListener, KeepsErrorsInReportOrderWithTheirRuleStacks) {
  vx_test::LogCapture log;
  antlr4::ANTLRInputStream input("");
  hotspots_lumora::languages::generated::JavaMicroLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  hotspots_lumora::languages::generated::JavaMicroParser parser(&tokens);
  hd::PersistentParseErrorListener listener;
  // Outside any rule: an empty stack; with no symbol: "null".
  listener.syntaxError(&parser, nullptr, 3, 7, "boom", nullptr);
  listener.syntaxError(&parser, nullptr, 4, 0, "again", nullptr);
  ASSERT_EQ(listener.getDetectedErrors().size(), 2u);
  EXPECT_EQ(listener.getDetectedErrors()[0].position, "line 3:7 at null: boom");
  EXPECT_EQ(listener.getDetectedErrors()[0].rule_stack, "");
  EXPECT_EQ(listener.getDetectedErrors()[1].position, "line 4:0 at null: again");
}

// The rules an error was met in are read only where the trace is written; where it is not, the
// errors are still kept where they were met.
TEST(PersistentParseErrorListener, ReadsRuleStacksOnlyForTheTrace) {
  antlr4::ANTLRInputStream input("class A {\n  int f() {\n");
  hotspots_lumora::languages::generated::JavaMicroLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  for (const auto level : {spdlog::level::trace, spdlog::level::warn}) {
    vx_test::LogCapture log(level);
    // Both passes share one token stream, which the previous parse leaves at its end; without
    // rewinding, the second parser would see only the end of the text.
    tokens.seek(0);
    hotspots_lumora::languages::generated::JavaMicroParser parser(&tokens);
    // Drops ANTLR's default console listener, so the errors go only to the listener under test.
    parser.removeErrorListeners();
    hd::PersistentParseErrorListener listener;
    parser.addErrorListener(&listener);
    parser.translationunit();
    ASSERT_FALSE(listener.getDetectedErrors().empty()) << level;
    EXPECT_EQ(listener.getDetectedErrors()[0].position.rfind("line ", 0), 0u) << listener.getDetectedErrors()[0].position;
    // Compares two booleans: at trace the stack must start with the outermost rule, and at warn it
    // must not, although the error itself is kept at both levels.
    EXPECT_EQ(listener.getDetectedErrors()[0].rule_stack.rfind("translationunit => ", 0) == 0,
              level == spdlog::level::trace)
        << listener.getDetectedErrors()[0].rule_stack;
  }
}

}  // namespace
