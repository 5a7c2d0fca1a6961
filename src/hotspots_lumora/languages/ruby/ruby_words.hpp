#pragma once

// Ruby's words as every reader of Ruby takes them: the keywords of the shared token set
// (RubySharedRulesLexer.g4), each with the token it lexes as in a token set `L` (the scan's
// RubyMicroLexer, the nesting and complexity lexers), the tokens the complexity grammar counts
// as decisions, and the words that open, continue and close the grammars' keyword blocks. The
// hand lexers and the literal reader, the decision count, the nesting scan and the pairing of
// keyword blocks before a parse read them here; the register's ruby-words entry holds them to
// the generated lexers and the grammars' rules.
//
// The decisions are RubyComplexity.g4's reading (its `complexity` rule's tokens); the measure
// counts them among the nesting lexer's tokens of a text, which take the same types (a
// `.each...` call, the complexity lexer's DOT_EACH, is there a `.name` token spelt so).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::ruby {

// A carriage return alone ends a line for every reader of Ruby, as the grammars' CRLF token takes
// it (lines are still counted by line feeds alone): the literal reader's here-document bodies and
// the pairing of block words before a parse read it so too.
inline constexpr bool kLoneCarriageReturnEndsLine = true;

// The block keywords whose value a hash key, a keyword argument or a ternary's branch takes
// after its ":" or "=>" (`a: if c`, `"k" => while c do`), read so by every grammar: blocks
// there, no modifiers. The nesting lexers mark the sign before one (VALUE_MARK).
inline constexpr std::u32string_view kValueBlockWords[] = {U"if", U"unless", U"while", U"until", U"case", U"begin"};

template <class L>
struct Words {
  static constexpr TokenSetWord keywords[] = {
      {U"class", L::CLASS},     {U"self", L::SELF},     {U"end", L::END},
      {U"def", L::DEF},         {U"return", L::RETURN}, {U"if", L::IF},
      {U"elsif", L::ELSEIF},    {U"else", L::ELSE},     {U"then", L::THEN},
      {U"unless", L::UNLESS},   {U"until", L::UNTIL},   {U"while", L::WHILE},
      {U"break", L::BREAK},     {U"for", L::FOR},       {U"do", L::DO},
      {U"case", L::CASE},       {U"when", L::WHEN},     {U"begin", L::BEGIN},
      {U"module", L::MODULE},   {U"and", L::LOGICAL_OPERATORS},
      {U"or", L::LOGICAL_OPERATORS},                    {U"describe", L::DESCRIBE},
      {U"context", L::CONTEXT}, {U"it", L::IT},         {U"raise", L::RAISE},
      {U"rescue", L::RESCUE},   {U"retry", L::RETRY}};
  // RubyComplexity.g4's `complexity`: loops, `.each`, raise, the conditional keywords and the
  // logical operators, each counted where it stands.
  static constexpr std::size_t decisions[] = {L::UNTIL,  L::WHILE, L::FOR,    L::DOT_EACH, L::RAISE,
                                              L::SINGLE_LINE_IF, L::IF, L::ELSEIF, L::ELSE, L::UNLESS,
                                              L::CASE, L::WHEN, L::LOGICAL_OPERATORS};
  // The words that open or close a block somewhere in the grammars, and the one that continues
  // one (an if's).
  static constexpr std::size_t block_words[] = {L::END,   L::DEF, L::IF, L::UNLESS, L::WHILE, L::UNTIL,
                                                L::FOR,   L::DO,  L::CASE, L::BEGIN, L::MODULE, L::CLASS};
  static constexpr std::size_t block_continuers[] = {L::ELSEIF};
  // How the keyword blocks pair, for the pairing of their words before a parse: the words that
  // open a block wherever they stand, those that open one only where a statement starts (else
  // they are modifiers), loops (whose `do` after the condition shares the loop's end), the loop
  // that opens after other tokens too, definitions (none of one line), and the closer.
  static constexpr std::size_t openers[] = {L::BEGIN, L::CASE, L::CLASS, L::DO, L::MODULE};
  static constexpr std::size_t line_openers[] = {L::IF, L::UNLESS};
  static constexpr std::size_t loop_openers[] = {L::WHILE, L::UNTIL, L::FOR};
  static constexpr std::size_t loop_openers_anywhere[] = {L::FOR};
  static constexpr std::size_t definition_openers[] = {L::DEF};
  static constexpr std::size_t closers[] = {L::END};
  static constexpr std::size_t loop_body = L::DO;      // the `do` a loop's condition may end in
  static constexpr std::size_t opening_after = L::THEN;  // an if or unless whose condition it ends opens

  // The type of the keyword `word` spells, 0 where it spells none.
  static constexpr std::size_t type_of(std::u32string_view word) {
    for (const auto& [w, type] : keywords) {
      if (w == word) return type;
    }
    return 0;
  }
  // The word of the keyword `type` (of one word).
  static std::string text_of(std::size_t type) {
    for (const auto& [word, t] : keywords) {
      if (t == type) return std::string(word.begin(), word.end());
    }
    return {};
  }
  // The words of `types`, in their order.
  static std::vector<std::string> texts_of(std::span<const std::size_t> types) {
    std::vector<std::string> out;
    for (const std::size_t type : types) out.push_back(text_of(type));
    return out;
  }
};

}  // namespace hotspots_lumora::languages::ruby
