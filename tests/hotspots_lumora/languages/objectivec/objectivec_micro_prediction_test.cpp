// The Objective-C function scan's own predictions read many stitched texts whole in the fast
// stage (their trees are held to the generated parser's by the fast-path register, on the
// same texts), and read a run no definition starts in once.
#include <gtest/gtest.h>

#include <string>

#include "ObjectiveCMicroLexer.h"
#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_parser.hpp"
#include "support/fast_path_register.hpp"
#include "support/grammar_tokens.hpp"
#include "support/scan_steps.hpp"

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

bool read_in_the_fast_stage(const std::string& text) {
  return !vx_test::staged_tree<gen::ObjectiveCMicroLexer, hl::ObjectiveCMicroScanParser>(
              text,
              [](gen::ObjectiveCMicroParser& p) {
                if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(p.getTokenStream())) tokens->fill();
                hl::mark_conditionals_read_in_place<gen::ObjectiveCMicroParser>(p.getTokenStream());
                return p.translationunit();
              })
              .full_pass;
}

TEST(ObjectiveCMicroPrediction, ManyStitchedTextsAreReadInTheFastStage) {
  const fp::Entry* e = fp::find_entry("objectivec-micro-prediction");
  ASSERT_NE(e, nullptr);
  ASSERT_FALSE(e->generated.empty());
  const auto texts = fp::texts_of(e->generated.front());
  int fast = 0;
  for (const auto& text : texts) fast += read_in_the_fast_stage(text) ? 1 : 0;
  EXPECT_GT(fast, static_cast<int>(texts.size()) / 10);
}

// The steps of the scan's fast stage over `text`, as the parse entry starts it.
std::size_t scan_steps(const std::string& text) {
  return vx_test::fast_stage_steps<gen::ObjectiveCMicroLexer, hl::ObjectiveCMicroScanParser, hl::ObjectiveCMicroPredictions>(
      text, [](hl::ObjectiveCMicroScanParser& p) {
        hl::mark_conditionals_read_in_place<gen::ObjectiveCMicroParser>(p.getTokenStream());
        return p.translationunit();
      });
}

// A text being typed may hold a quote, a comment opener, an @interface, a class's head or a
// type definition left open many times: runs of tokens no definition can start in, as no '('
// follows (nor a class's '{', nor a type definition's ';'). Each construct decision in such
// a run, at file level or among an implementation's members, once read it to its end; now the
// steps grow as the run does.
TEST(ObjectiveCMicroPrediction, RunsWithoutAParenthesisAreReadInStepsThatGrowAsTheyDo) {
  for (const std::string head : {"", "@implementation A\n"}) {
    for (const std::string unit : {"'", "\"", "/*", "@\"", "@interface A\n", "x* ", "1 ", "struct namespace ", "class A ",
                                    "struct S ", "typedef "}) {
      SCOPED_TRACE(head + unit);
      const double once = static_cast<double>(scan_steps(head + vx_test::repeated(unit, 1000)));
      const double twice = static_cast<double>(scan_steps(head + vx_test::repeated(unit, 2000)));
      EXPECT_LT(twice / once, 2.3) << once << " steps, then " << twice;
    }
  }
}

}  // namespace
