// The Tcl measures that read another measure's work instead of parsing again: the decision
// count over the tokens against the decision scan's own parse, and the arguments the
// declaration scan hands on against a parse of each function's lines on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_listeners.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/decision_count_cases.hpp"
#include "support/listener_results.hpp"
#include "support/parsed_function.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;


// A text without any word a decision needs is answered without lexing, yet as its lexing
// would: interruption and runaway nesting still end it.
TEST(TclComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.tcl", "return $name",
                                              {std::string(5000, '['), "if" + std::string(5000, '{')}, "if {1} {x}");
}

Names arguments_by_own_parse(const std::string& text) {
  return vx_test::argument_types<hl::tcl::TclTextLexer, gen::TclParser, hl::arguments::TclMethodArgumentsExtractor>(
      [](gen::TclParser& p) { return p.translationunit(); }, "a.tcl", text);
}

// The arguments the declaration scan hands on are the ones a parse of the function's lines
// would read; a function whose lines hold more, or whose reading could differ there, hands on
// none.
TEST(TclFunctionScan, HandsOnTheArgumentsItsLinesWouldGive) {
  const std::string file =
      "proc top {a {b 1} args} {\n  if {$a} {x}\n}\n"
      "namespace eval ::ns {\n"
      "    proc ::ns::inner {x \"using\" {y {}}} {\n        # {\n        }\n    }\n"
      "    proc bare args { return $args }\n"
      "    proc quoted \"q\" { return $q }\n"
      "}\n"
      "::oo::class create C {\n    method m {{a 1} b} {x}\n    constructor {owner} {y}\n    destructor {z}\n}\n"
      "set x 1; proc shared {a} {x}\n"
      "proc after_ {a} {x}; set y 2\n";
  const auto fns = hl::parse_function_statistics("lib/a.tcl", file);
  ASSERT_EQ(fns.size(), 9u);
  Names handed_on;
  for (const auto& fn : fns) {
    if (fn.scanned_arguments == nullptr) continue;
    handed_on.push_back(fn.name);
    Names scanned;
    for (const auto& d : *fn.scanned_arguments) scanned.push_back(d.typeName());
    EXPECT_EQ(scanned, arguments_by_own_parse(vx_test::lines_of(file, fn.start_line, fn.end_line))) << fn.name;
  }
  EXPECT_EQ(handed_on, (Names{"top", "::ns::inner", "bare", "C.m", "C.constructor", "C.destructor"}));
}

}  // namespace
