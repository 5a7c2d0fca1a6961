// The Java complexity grammar through its measure parse function: which texts count as
// decision points, and that no text fails.
#include <gtest/gtest.h>

#include <string>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".java");
  EXPECT_NE(parser, nullptr);
  return (*parser)("Test.java", text);
}

struct Case {
  const char* text;
  int decisions;
};

class JavaComplexityDecisions : public ::testing::TestWithParam<Case> {};

TEST_P(JavaComplexityDecisions, CountsEachDecisionOnce) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, JavaComplexityDecisions,
    ::testing::Values(
        // if needs a blank or a line break before it and '(' after optional blanks
        Case{" if (", 1}, Case{"\nif(", 1}, Case{"if (", 0}, Case{"{if(", 0}, Case{")if (", 0},
        Case{" } else if (x) {", 1}, Case{" elseif(", 0},
        // the operators count wherever they stand
        Case{" a && b", 1}, Case{"a&&b", 1}, Case{"a || b && c", 2}, Case{"a & b", 0}, Case{"a | b", 0},
        Case{" x ? y : z", 1},
        // a type argument's wildcard is a type, no conditional; a conditional beside type
        // arguments still counts
        Case{" List<?> xs", 0}, Case{" Class<?>[] c", 0}, Case{" Map<?, ?> m", 0}, Case{" Map<String,?> m", 0},
        Case{" List<? extends T> a", 0}, Case{" List< ? super T> a", 0}, Case{" Map<K,\n    ? extends V> m", 0},
        Case{" Map<?, List<? extends T>> m", 0}, Case{" List<T> xs = ok ? a : b", 1}, Case{" b = a < c ? a : c", 1},
        Case{" f(a, b ? c : d)", 1}, Case{" s = \"<?\" + '?' // <?, ?>", 0}, Case{" Class<?> k = a<b ? A : B", 1},
        // catch and throw
        Case{" } catch (E e) {", 1}, Case{"}catch(E e)", 1}, Case{" throw new X();", 1},
        Case{" void f() throws X {", 0}, Case{" throw(e);", 0},
        // strings, comments and text blocks hide what they hold
        Case{" log(\"if (x) for (y)\");", 0}, Case{" log(\"a \\\" if (x) \\\" b\");", 0},
        Case{" s = \"abc && x", 1}, Case{" // for (i = 0;;)", 0}, Case{" /* while (x) */", 0},
        Case{" /* c */for (", 1}, Case{"\"\"\"\n if (a) \n\"\"\"", 0},
        // character literals are one token each: the quote, operator or brace inside counts for
        // nothing (not the quote-pairing of a purely textual reading), and what follows them
        // counts as it would after any other token
        Case{" c = '\"'; s = \"a && b\";", 0}, Case{" c = '\"'; ok = a && b;", 1}, Case{" c = '?';", 0},
        Case{" c = '\\''; if (a)", 1}, Case{" c = '\\\\'; x = \"s\" + (a ? b : d);", 1},
        Case{" c = '\\\"' + \"&&\";", 0}, Case{" c = '\\u003F'; d = '\\0';", 0},
        Case{" x = c == '&' || c == '|';", 1}, Case{"'x'\nif (a)", 1}, Case{" case 'a':", 1},
        Case{" s = 'ab' ? 1 : 2", 1},
        // case labels, and the words that never count
        Case{" case 1:", 1}, Case{" case\n", 0}, Case{" default:", 0}, Case{" switch (x) {", 0},
        // keywords inside longer words
        Case{" lowercase = 1;", 1}, Case{" trycatch (", 1}, Case{" format(", 0}, Case{" forEach(", 0},
        Case{" for\n(", 0},
        // loops
        Case{" for (", 1}, Case{" while(", 1}, Case{" do {\n} while (x);", 1}, Case{" for (String s : list)", 1},
        Case{"\rfor (", 0}, Case{"\r\nfor (", 1},
        // return, ':' and ';' are plain tokens; the empty text has no decision
        Case{" return a ? b : c;", 1}, Case{"", 0}));

TEST(JavaComplexityGrammar, NestedConstructsEachCount) {
  EXPECT_EQ(decisions("void f() {\n  for (int i = 0; i < n; i++) {\n    if (a && b) {\n    }\n  }\n}"), 3);
}

TEST(JavaComplexityGrammar, NoTextIsASyntaxError) {
  // The grammar accepts every token sequence, so even the full pass reports nothing.
  for (const std::string text : {"))) ((( {{{", "\"\"\"\"", "/* open", "'\"'", "\xff\xfe garbage"}) {
    hotspots_lumora::languages::LenientInputStream chars(text);
    hotspots_lumora::languages::generated::JavaComplexityLexer lexer(&chars);
    antlr4::CommonTokenStream tokens(&lexer);
    hotspots_lumora::languages::generated::JavaComplexityParser parser(&tokens);
    parser.removeErrorListeners();
    parser.method();
    EXPECT_EQ(parser.getNumberOfSyntaxErrors(), 0u) << text;
  }
}

}  // namespace
