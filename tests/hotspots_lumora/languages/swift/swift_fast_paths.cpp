// The fast paths of swift: what each stands in for and the texts it is held to.

#include <string>

#include <antlr4-runtime.h>

#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"
#include "support/fast_path_entries.hpp"
#include "support/grammar_tokens.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

// The tree of the generated parser with full-context prediction only, as the second pass
// builds it.
fp::Outcome full_context_tree(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::SwiftNestedComplexityLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::SwiftNestedComplexityParser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  return vx_test::rule_tree(parser.method(), parser.getRuleNames(), {});
}

// The nesting parser's tree, then the stage that gave it.
fp::Outcome two_stage_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::SwiftNestedComplexityLexer, hl::swift::SwiftNestingParser>(
      text, [](gen::SwiftNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        // the fast pass leaves the bail-out strategy in place; the second replaces it
        const bool full = dynamic_cast<antlr4::BailErrorStrategy*>(parser.getErrorHandler().get()) == nullptr;
        return vx_test::rule_tree(tree, parser.getRuleNames(), {}) + (full ? " (full-context pass)" : " (fast pass)");
      });
}

// Whether the braces of `text` pair: a '}' never comes before its '{' and none is left open.
bool braces_pair(const std::string& text) {
  int open = 0;
  for (const char c : text) {
    if (c == '{') ++open;
    if (c == '}' && --open < 0) return false;
  }
  return open == 0;
}

// The full-context tree, from the fast pass wherever the braces pair (its own decisions take
// the rest); unbalanced braces still go to the second pass.
std::string full_context_tree_in_the_fast_pass_where_braces_pair(const std::string& text, const fp::Outcome& fast,
                                                                  const fp::Outcome& reference) {
  const bool in_fast_pass = fast.ends_with(" (fast pass)");
  const std::string tree = fast.substr(0, fast.rfind(" ("));
  if (tree != reference) return "differs";
  if (in_fast_pass != braces_pair(text)) return in_fast_pass ? "read in the fast pass" : "needed the second pass";
  return "";
}

const fp::Registration swift_fast_paths({
    // The decisions the engine cannot take in its fast pass (an expression's plain token, the
    // condition loop) taken by the nesting parser itself.
    {.id = "swift-nesting-prediction",
     .language = "swift",
     .role = fp::Role::prediction,
     .reference = "SwiftNestedComplexity.g4 `method` trees under full-context prediction",
     .serves = {"swift-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return two_stage_tree(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return full_context_tree(text); }); },
     .pinned = {
        "", "if a && b || c { x() } else if d > 0 { } else { y() }",
        "while let x = it.next(), x > 0 { if (a || b) && c { } }",
        "switch (a, b) { case (1, _): repeat { n -= 1 } while n > 0 && ok default: break }",
        "repeat { } while a && b\nif c || d { }",
        "for x in xs where x > 0 && x < 9 { guard let y = f(x) else { continue } }",
        // a condition holding a closure ends at the closure's brace
        "if xs.contains(where: { $0 > 1 }) { }",
        "func f() {\n  if a.b(c) == d\n    && e {\n    g()\n  }\n}\n",
        // a keyword whose construct cannot be completed is a plain token
        "{ if a } while", "repeat { }",
        // a keyword that meets a '}' before any '{' is a plain token at once
        "func f() {\n  if a { } else {\n    #if DEBUG\n    x = 1\n    #endif\n  }\n  if b { }\n}\n",
        "{ for x in } { }", "{ while }",
        "{ if while for x in if }\nif a { if b }", "if if if",
        // unbalanced braces still go to the second pass, whose trees are the engine's
        "if a } b { }",
        "if a && b { if c {", "} if a || b { }",
        "func f() {\n  if a && b {\n    x()\n  }\n",
     },
     .agrees = full_context_tree_in_the_fast_pass_where_braces_pair},
},
// Served by their grammars alone. The function scan reads the generated SwiftLexer's tokens (in
// the compact form kept_lexing_test.cpp holds to the lexer's) through the generated parser: no
// hand-written lexer stands in front of it; swift_lexers_test.cpp holds the expected tokens.
{{"swift-arguments", "swift"}, {"swift-cohesion", "swift"}, {"swift-complexity", "swift"},
 {"swift-translationunit", "swift"}});

}  // namespace
