// The one-pass BrightScript function scan beyond its agreement with the scan's parse (which
// the fast-path register holds): it reads every file of real code itself, and refuses runaway
// nesting as the parse does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

TEST(BrightScriptFunctionPass, RefusesRunawayNestingAsTheParseDoes) {
  std::string brackets(1200, '(');
  brackets += std::string(1200, ')');
  EXPECT_THROW(hl::scan_brightscript_functions(brackets), hl::NestingTooDeep);
  EXPECT_THROW(hl::brightscript_grammar_scan()->parse("x.brs", brackets, nullptr), hl::NestingTooDeep);
}

// Every kind of token that can open a level counts towards the bound, in any letter case,
// however many plain tokens stand around it: one past the bound is refused by the pass and the
// parse alike, the bound itself passes.
TEST(BrightScriptFunctionPass, CountsEveryKindOfOpenerTowardsTheBound) {
  const auto repeated = [](const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  for (const std::string unit : {"x (", "x {", "x [", "x <", "for x\n", "While x\n", "if a then\n", "Try\n",
                                 "TRY x\n", "sub\n", "Function\n"}) {
    SCOPED_TRACE(unit);
    const std::string over = repeated(unit, 1001);
    EXPECT_THROW(hl::scan_brightscript_functions(over), hl::NestingTooDeep);
    EXPECT_THROW(hl::brightscript_grammar_scan()->parse("x.brs", over, nullptr), hl::NestingTooDeep);
    EXPECT_NO_THROW(hl::scan_brightscript_functions(repeated(unit, 1000) + repeated("y ", 3000)));
  }
}

// Whole files of real code are the pass's own, none handed to the parse.
TEST(BrightScriptFunctionPass, ReadsEveryFileItself) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& p) { return p.extension() == ".brs" || p.extension() == ".bs"; },
      "VX_BRIGHTSCRIPT_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_TRUE(hl::scan_brightscript_functions(vx_test::read_file(file)).has_value()) << file.string();
}

}  // namespace
