#pragma once

// Helpers for tests that hold a hand-written lexer to a generated one, token for token: the
// tokens of a lexing as LexedTokens, their printed form, and the tokens and token texts a
// token source hands a parser through a stream; random texts built of the pieces the rules turn on.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/lexed_token_source.hpp"

namespace vx_test {

// Random texts of `pieces` (up to 40 of them), each handed to `check` until one fails.
template <class Check>
void for_random_texts(const std::vector<std::string>& pieces, unsigned seed, Check&& check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 6000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    check(text);
    if (::testing::Test::HasFailure()) break;
  }
}

inline std::vector<hotspots_lumora::languages::LexedToken> lexed(const std::vector<antlr4::Token*>& tokens) {
  std::vector<hotspots_lumora::languages::LexedToken> out;
  for (const antlr4::Token* t : tokens)
    out.push_back({t->getType(), t->getStartIndex(), t->getStopIndex(), static_cast<int>(t->getLine()),
                   t->getCharPositionInLine()});
  return out;
}

// Each token as type@start-stop:line, with .column after it when `columns` holds.
inline std::string show(const std::vector<hotspots_lumora::languages::LexedToken>& tokens, bool columns = false) {
  std::string out;
  for (const auto& t : tokens) {
    out += std::to_string(static_cast<long long>(t.type)) + "@" + std::to_string(t.start) + "-" +
           std::to_string(static_cast<long long>(t.stop)) + ":" + std::to_string(t.line);
    if (columns) out += "." + std::to_string(t.column);
    out += " ";
  }
  return out;
}

// The tokens `Source` hands a parser: through the token source, in a stream.
template <class Source>
std::vector<hotspots_lumora::languages::LexedToken> source_tokens(const std::string& text) {
  hotspots_lumora::languages::LenientInputStream chars(text);
  Source source(&chars);
  antlr4::CommonTokenStream stream(&source);
  stream.fill();
  return lexed(stream.getTokens());
}

// The texts of those tokens, as a listener reads them, one a line.
template <class Source>
std::string token_texts(const std::string& text) {
  hotspots_lumora::languages::LenientInputStream chars(text);
  Source source(&chars);
  antlr4::CommonTokenStream stream(&source);
  stream.fill();
  std::string out;
  for (const antlr4::Token* t : stream.getTokens()) out += t->getText() + "\n";
  return out;
}

}  // namespace vx_test
