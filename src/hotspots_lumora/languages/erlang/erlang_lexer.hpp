#pragma once

// A hand-written twin of the generated Erlang lexer, which the function scan and the cohesion
// measure read the whole file through. It gives exactly its tokens (types, character spans,
// lines, columns), held to it token for token by a test, without the runtime's lexer tables
// read in and its DFA built state by state at a cold review's first characters, most of what
// lexing a short file cost.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie (a word that spells a keyword is the keyword; the attribute name that gives a
// function's type is one token even where more letters follow it). Where no rule matches, the
// generated lexer drops what it read while some rule could still match and the character it
// failed at: an unclosed quoted atom or string drops the rest of the text, a '%' comment on
// the last line without its line break the rest of that line, a lone '&' the character after
// it too.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The generated Erlang rules' tokens of decoded text, EOF last. Refuses runaway bracket
// nesting as a lexing for a parse does; observes cancellation.
std::vector<LexedToken> lex_erlang(std::u32string_view chars);

// The tokens an Erlang parse of a whole file reads, in place of the generated lexer's. It
// keeps where each token it handed out stands, so that the text of a stretch of them is read
// from the characters rather than from a walk of the tree's nodes over them.
class ErlangScanLexer : public LexedTokenSource {
 public:
  explicit ErlangScanLexer(LenientInputStream* chars);

  std::unique_ptr<antlr4::Token> nextToken() override;

  // Appends the texts of the tokens handed out whose characters lie within [from, to], back
  // to back: the text of a tree's nodes over that stretch where the parse neither made up a
  // token nor dropped one (a closer supplied before the parse has no text).
  void append_token_texts(std::size_t from, std::size_t to, std::string& out) const;

  // Whether a token handed out whose first character lies within [from, to] is one of the
  // words a clause's decisions and nesting turn on (erlang_words.hpp): a stretch of the tree
  // without one holds no construct they count.
  bool holds_branch_word(std::size_t from, std::size_t to) const;

 private:
  struct Span {
    std::size_t start;
    std::size_t stop;
  };
  LenientInputStream* chars_;
  std::vector<Span> spans_;
  // Which types are decision words, and the first characters of those handed out, ascending.
  const std::vector<char>& branch_word_marks_;
  std::vector<std::size_t> branch_words_;
};

}  // namespace hotspots_lumora::languages
