#pragma once

// Helpers for grammar tests. token_names_of: the display names of the tokens a generated lexer makes of a text, blank-separated: the
// symbolic name where a token type has one, else its literal name.

#include <string>
#include <type_traits>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/listener_results.hpp"

namespace vx_test {

// `suffix`, when given, adds what it returns for a token after the token's name.
template <class Lexer, class Suffix = std::string (*)(const antlr4::Token&)>
std::string token_names_of(const std::string& text, Suffix suffix = nullptr) {
  hotspots_lumora::languages::LenientInputStream input(text);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  const auto& v = lexer.getVocabulary();
  std::string out;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    const auto name = v.getSymbolicName(token->getType());
    out += name.empty() ? v.getLiteralName(token->getType()) : name;
    if constexpr (std::is_pointer_v<Suffix>) {
      if (suffix != nullptr) out += suffix(*token);
    } else {
      out += suffix(*token);
    }
  }
  return out;
}

// Parses `text` from the start rule `start` with the two-stage parse and hands the parser and
// the tree to `use`, whose result is returned while both still live; `full_pass`, when given,
// tells whether the second stage was needed. `Stream` is the token stream the parser reads (a
// start rule that mends the tokens before its parse needs the parse's own).
template <class Lexer, class Parser, class Stream = antlr4::CommonTokenStream, class Start, class Use>
auto with_parse_tree(const std::string& text, Start&& start, Use&& use, bool* full_pass = nullptr) {
  hotspots_lumora::languages::LenientInputStream input(text);
  Lexer lexer(&input);
  Stream tokens(&lexer);
  Parser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  hotspots_lumora::diagnostics::PersistentParseErrorListener errors;
  auto* tree = hotspots_lumora::languages::parse_tree(parser, start, errors, full_pass);
  return use(parser, tree);
}

// The tree the two-stage parse of `text` from `start` gives, in the runtime's string form, and
// whether the fast stage gave up on it.
struct StagedTree {
  std::string text;
  bool full_pass = false;
};

template <class Lexer, class Parser, class Start>
StagedTree staged_tree(const std::string& text, Start&& start) {
  hotspots_lumora::languages::ParseLock lock;
  hotspots_lumora::languages::LenientInputStream input(text);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  antlr4::BaseErrorListener errors;
  StagedTree tree;
  auto* root = hotspots_lumora::languages::parse_tree(parser, start, errors, &tree.full_pass);
  tree.text = rule_tree(root, parser.getRuleNames(), {});
  return tree;
}

}  // namespace vx_test
