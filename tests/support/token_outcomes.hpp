#pragma once

// The tokens a token source hands a parser, written so that a hand-written lexer and the
// generated one it stands for compare as text: type, span, line and column of each token, and
// the token texts a listener reads. No test framework: the fast-path register's fuzz driver
// and bench use it too.

#include <antlr4-runtime.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace vx_test {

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
