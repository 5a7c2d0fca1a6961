// The one-pass assertion groups of the statement-run grammars (C#, Apex) against each grammar's
// own parse, on texts stitched from the fragments where statements start, stop, nest or fail to
// end, and on texts with more unmatched openers than a parse keeps (read by the grammar).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/apex/apex_measures.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/stitched_texts.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// One grammar under test. The extension of `path` picks the registered parser, while `grammar` is
// the reference, built here from the generated lexer and parser. `assertion` must be a whole
// statement with its own brackets paired, so that the openers put around it are the only unmatched
// ones.
struct Language {
  std::string path;
  hl::AssertionParserPtr grammar;
  std::vector<std::string> fragments;
  std::string assertion;
};

// Each language's own fragments are the spots where a ';' or a quote can mislead a pass that reads
// tokens: a ';' inside a string, a doubled quote in a verbatim string, an escaped quote, a name
// that merely ends in `Assert.`.
std::vector<Language> languages() {
  const std::vector<std::string> shared = {";", " ", "\n", "\r\n", "x", "(", ")", "{", "}", "/* ; */", "// ;\n",
                                           "\u00e9"};
  std::vector<Language> out = {
      {"FooTest.cs",
       hl::make_assertion_parser(
           "csharp-assertions-grammar",
           hl::parser_spec<gen::CSharpConsecutiveAssertionsLexer, gen::CSharpConsecutiveAssertionsParser,
                           hl::CSharpRepeatedAssertions>(
               [](gen::CSharpConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); })),
       {"Assert.", "Assert.AreEqual(a, b)", "MyAssert.", "\"a; b\"", "@\"v;\"\"\"", "';'", "'\"'"},
       "Assert.That(x);"},
      {"FooTest.cls",
       hl::make_assertion_parser(
           "apex-assertions-grammar",
           hl::parser_spec<gen::ApexConsecutiveAssertionsLexer, gen::ApexConsecutiveAssertionsParser,
                           hl::ApexRepeatedAssertions>(
               [](gen::ApexConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); })),
       {"assert", "System.assert", "System.assertEquals(a, b)", "assertNotEquals", "'a; b'", "'\\''", "';'"},
       "System.assert(x);"},
  };
  // The shared pieces hold statement ends, blocks and comments containing a ';', so both languages
  // meet them in the same form.
  for (auto& language : out) language.fragments.insert(language.fragments.end(), shared.begin(), shared.end());
  return out;
}

// Texts whose openers are left unmatched: twelve '{' before two assertions, ten '(' between an
// assertion and its ';', and '(' plus nine '[', ten in all, ahead of a '}' that pairs with neither
// kind.
std::vector<std::string> unbalanced_texts(const std::string& assertion) {
  return {std::string(12, '{') + assertion + " " + assertion + "\nx;", assertion + std::string(10, '(') + ";",
          "f(" + assertion + "\n" + std::string(9, '[') + assertion + "}"};
}

// Apex's pass is held to its grammar by the fast-path register, on the same texts.
TEST(StatementRunAssertions, TheTokenPassAgreesWithTheGrammar) {
  for (const auto& language : languages()) {
    if (language.path.ends_with(".cls")) continue;
    SCOPED_TRACE(language.path);
    // The lookup goes by extension, as for a real file, so a pass that is no longer registered
    // stops the test here instead of being dereferenced as null.
    const auto* registered = hl::find_assertion_parser(hl::extension_of(language.path));
    ASSERT_NE(registered, nullptr);
    for (const auto& text : vx_test::stitched_texts(language.fragments, 1500, 20261228)) {
      EXPECT_EQ(registered->parse(language.path, text), language.grammar->parse(language.path, text)) << text;
    }
    for (const auto& text : unbalanced_texts(language.assertion)) {
      EXPECT_EQ(registered->parse(language.path, text), language.grammar->parse(language.path, text)) << text;
    }
  }
}

TEST(StatementRunAssertions, TheTokenPassObservesCancellationAndNesting) {
  for (const auto& language : languages()) {
    SCOPED_TRACE(language.path);
    const auto* registered = hl::find_assertion_parser(hl::extension_of(language.path));
    ASSERT_NE(registered, nullptr);
    // The 5000 openers come before the assertion, so the depth limit has to be hit while reading
    // towards it. Apex is included here, unlike in the comparison above.
    EXPECT_THROW(registered->parse(language.path, std::string(5000, '(') + language.assertion), hl::NestingTooDeep);
    // The second text holds no assertion: cancellation must be noticed even where there is no
    // group to report.
    for (const std::string& text : {language.assertion, std::string("x = 1;")}) {
      // Each text gets a token of its own, and it is cancelled before the parse starts, so the
      // outcome does not depend on timing.
      auto token = veltarion::util::CancellationToken::create();
      veltarion::util::CancellationScope scope(token);
      token->cancel();
      EXPECT_THROW(registered->parse(language.path, text), veltarion::util::Interrupted) << text;
      // Throwing takes the request back: after `Interrupted` the token no longer reads as
      // cancelled, although nothing here reset it.
      EXPECT_FALSE(token->cancelled());
    }
  }
}

}  // namespace
