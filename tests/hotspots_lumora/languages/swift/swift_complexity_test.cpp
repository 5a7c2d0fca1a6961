// The Swift complexity grammar: which tokens of a function's text are decision points.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".swift");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.swift", text);
}

struct DecisionCase {
  const char* text;
  int decisions;
};

class SwiftDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SwiftDecisions, CountsEachDecisionToken) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, SwiftDecisions,
    ::testing::Values(
        DecisionCase{"", 0}, DecisionCase{" // if\n/* for while */ ", 0},
        // a for counts once, though two kinds of decision take it; with case it counts two
        DecisionCase{"for x in xs { }", 1}, DecisionCase{"for case let .some(x) in xs { }", 2},
        DecisionCase{"if case .a = m { }", 2},
        // else before if changes nothing; the while closing a repeat counts
        DecisionCase{"if a { } else if b { } else { }", 2}, DecisionCase{"repeat { i += 1 } while i < 3", 1},
        DecisionCase{"do { try f() } catch E.a { } catch { throw e }", 3},
        DecisionCase{"guard let x = y else { return } ; let z = a ?? b ; let t = c ? d : e", 0},
        DecisionCase{"switch v { case 1: a() case 2, 3: b() default: c() }", 2},
        DecisionCase{"func f() throws -> Int { return 0 }", 0},
        DecisionCase{"If While format forEach caseInsensitive returnValue _if if2", 0},
        // a keyword's letters inside a name with letters beyond ASCII are no decision
        DecisionCase{"çif(a) größefor whileö(b) caseß catché throwü", 0}, DecisionCase{"if größe && ä { }", 2},
        // a digit is no part of a word; a conditional compilation line is no decision, nor are
        // the operators of its condition; a comment on it is read as one
        DecisionCase{"2if", 1}, DecisionCase{"#if DEBUG\nlog()\n#elseif X\n#else\n#endif", 0},
        DecisionCase{"#if os(iOS) || os(tvOS)\ng()\n#elseif os(macOS) && DEBUG\nh()\n#endif", 0},
        DecisionCase{"#if !DEBUG // a && b\nif x && y { }\n#endif", 2}, DecisionCase{"#if A /* B\n&& C */ || D", 1},
        DecisionCase{"if #available(iOS 13, *) { }", 1},
        DecisionCase{"a ||| b", 1}, DecisionCase{"a &&& b", 1}, DecisionCase{"a & b | c & & d", 0},
        DecisionCase{"s = \"if while\"; c = 'for'; `case`()", 0},
        // block comments nest; the lines of a multi-line string are code
        DecisionCase{"/* a /* b */ if c */", 0}, DecisionCase{"/* a /* b */ c */ if d", 1},
        DecisionCase{"let s = \"\"\"\nif x && y\n\"\"\"", 2},
        // a keyword after '(' or ',' and before ':' or a name and ':' is an argument label
        DecisionCase{"func retry(_ r: Int, for s: Int) { adapt(r, for: s); validate(for: s) }", 0},
        DecisionCase{"f(while: a, if: b, case: c, catch: d, throw: e) ; g(x,while w: Int)", 0},
        // where none is: the same keywords after other tokens or before other tokens
        DecisionCase{"switch v { case a: return f(x, for: y) }", 1}, DecisionCase{"f(for x in xs { }, if b { 1 })", 2},
        DecisionCase{"g((for: 1), [if: 2])", 1},
        DecisionCase{"func f(a: Int) -> Int {\n"
                     "  if a > 0 && a < 9 { return 1 }\n"
                     "  for i in 0..<a { print(i) }\n"
                     "  switch a { case 1: return 2 case 2: return 3 case 3: return 4 default: return 0 }\n"
                     "}",
                     6}));

}  // namespace
