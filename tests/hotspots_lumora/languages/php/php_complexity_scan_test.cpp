// The PHP decision count over the complexity lexer's tokens against the complexity grammar's
// own parse, on texts stitched together from keywords, operators and the literals and
// comments that hide them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PHPComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/decision_count_cases.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_registered_parser(const std::string& text) { return (*hr::complexity_parser_for(".php"))("a.php", text); }

TEST(PhpComplexityScan, CountsEachDecisionTokenOnce) {
  EXPECT_EQ(by_registered_parser("function f($a) { if ($a && $b || $c) { foreach ($a as $x) {} } elseif (1) {}\n"
                                 "  switch ($a) { case 1: throw new E(); } try {} catch (E $e) {} }"),
            8);
  // keywords inside strings, comments and here-documents are text
  EXPECT_EQ(by_registered_parser("$s = \"if && for\"; // while\n$t = <<<EOT\nif\nEOT;\n"), 0);
}

// A text without any word a decision needs is answered without lexing, yet as its lexing
// would: interruption and runaway nesting still end it.
TEST(PhpComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.php", "return $name;",
                                              {std::string(5000, '['), "if" + std::string(5000, '(')}, "return $name;");
}

}  // namespace
