#pragma once

// Helpers for parsers that predict some decisions from tables of the whole text: the tree of a
// text through the two-stage parse (rule names, with the syntax errors and whether the second
// stage was needed), to compare with the generated parser's, and token soups to compare on.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"

namespace vx_test {

struct TwoStageTree {
  std::string tree;
  bool full_pass = false;
};

template <class Lexer, class Parser, class Stream = antlr4::CommonTokenStream, class Start>
TwoStageTree two_stage_tree(const std::string& text, Start start, std::initializer_list<std::string_view> transparent) {
  TwoStageTree out;
  out.tree = with_parse_tree<Lexer, Parser, Stream>(
      text, start,
      [&transparent](auto& parser, auto* tree) {
        return rule_tree(tree, parser.getRuleNames(), transparent) + " errors " +
               std::to_string(parser.getNumberOfSyntaxErrors());
      },
      &out.full_pass);
  return out;
}

// `count` texts of 4 to 27 of `words`, blank-separated, from a fixed seed.
inline std::vector<std::string> token_soups(const std::vector<std::string>& words, int count) {
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t bound) {
    state = state * 1664525U + 1013904223U;
    return (state >> 8) % bound;
  };
  std::vector<std::string> soups;
  for (int round = 0; round < count; ++round) {
    std::string text;
    const std::uint32_t length = 4 + next(24);
    for (std::uint32_t w = 0; w < length; ++w) text += words[next(static_cast<std::uint32_t>(words.size()))] + " ";
    soups.push_back(text);
  }
  return soups;
}

// A soup with its unmatched closers dropped and the openers left open closed at the end, so
// that its parentheses and braces nest.
inline std::string nesting_soup(const std::string& soup) {
  std::string out;
  std::string open;
  std::size_t from = 0;
  while (from < soup.size()) {
    const std::size_t end = soup.find(' ', from);
    const std::string word = soup.substr(from, end - from);
    from = end + 1;
    if (word == "(" || word == "{") open.push_back(word[0]);
    if (word == ")" || word == "}") {
      if (open.empty() || open.back() != (word == ")" ? '(' : '{')) continue;
      open.pop_back();
    }
    out += word + " ";
  }
  for (auto c = open.rbegin(); c != open.rend(); ++c) out += *c == '(' ? ") " : "} ";
  return out;
}

}  // namespace vx_test
