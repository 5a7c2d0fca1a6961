#pragma once

// One two-stage parse of a Ruby text, for holding the measures' parsers against the generated
// ones: the tree as text (error nodes included), its number of syntax errors, whether the
// second stage ran and, after a second stage, the token the first stage gave up at ("3:4 'end'").

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "RubyMicroParser.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/fast_rest_strategy.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"

namespace vx_test {

struct RubyScanTree {
  std::string tree;
  std::size_t errors = 0;
  bool full_pass = false;
  std::string first_stage_stop;
};

template <class Parser, class Lexer, class Start>
RubyScanTree ruby_tree_of(std::string_view text, Start start) {
  namespace hl = hotspots_lumora::languages;
  hl::ParseLock lock;
  hl::LenientInputStream chars(text);
  Lexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  tokens.fill();
  antlr4::BaseErrorListener errors;
  RubyScanTree out;
  auto* tree = hl::parse_tree(parser, start, errors, &out.full_pass);
  out.tree = tree->toStringTree(&parser);
  out.errors = parser.getNumberOfSyntaxErrors();
  if (out.full_pass) {
    // Once more in the engine's own first stage alone, for the token it gave up at.
    tokens.seek(0);
    Parser again(&tokens);
    again.removeErrorListeners();
    if constexpr (requires { again.stop_guessing(); }) again.stop_guessing();
    auto bail = std::make_shared<hl::FurthestErrorBail>();
    hl::fast_parse_tree(again, start, bail);
    const antlr4::Token* stop = tokens.get(std::min(bail->furthest, tokens.size() - 1));
    out.first_stage_stop = std::to_string(stop->getLine()) + ":" + std::to_string(stop->getCharPositionInLine()) +
                           " '" + stop->getText() + "'";
  }
  return out;
}

// By the function scan's parser, and by the generated one.
inline RubyScanTree ruby_scan_tree(std::string_view text) {
  namespace hl = hotspots_lumora::languages;
  return ruby_tree_of<hl::ruby::RubyScanParser, hl::RubyScanLexer>(
      text, [](hl::ruby::RubyScanParser& p) { return p.scanned_prog(); });
}
inline RubyScanTree ruby_generated_scan_tree(std::string_view text) {
  namespace hl = hotspots_lumora::languages;
  return ruby_tree_of<hl::generated::RubyMicroParser, hl::RubyMicroTextLexer>(
      text, [](hl::generated::RubyMicroParser& p) { return p.prog(); });
}

// By the nesting measure's parser from `method`, and by the generated nesting parser with every
// prediction the engine's fast one.
inline RubyScanTree ruby_nesting_tree(std::string_view text) {
  namespace hl = hotspots_lumora::languages;
  return ruby_tree_of<hl::ruby::RubyNestingParser, hl::RubyNestingLexer>(
      text, [](hl::ruby::RubyNestingParser& p) { return p.nested_method(); });
}
inline RubyScanTree ruby_fast_nesting_tree(std::string_view text) {
  namespace hl = hotspots_lumora::languages;
  using Parser = hl::PredictingParser<hl::generated::RubyNestedComplexityParser, hl::LocalPredictions>;
  return ruby_tree_of<Parser, hl::RubyNestedComplexityTextLexer>(text, [](Parser& p) { return p.method(); });
}

}  // namespace vx_test
