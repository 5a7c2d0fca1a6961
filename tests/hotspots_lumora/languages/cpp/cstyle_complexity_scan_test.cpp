// The one-pass C-family decision count beyond its agreement with the grammar (which the
// fast-path register holds): texts answered without lexing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "support/decision_count_cases.hpp"
#include "support/lexed_tokens.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

// A text without any keyword or operator a decision needs is answered without lexing, yet as
// its lexing would: interruption and runaway nesting still end it.
TEST(CStyleComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.c", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
