#pragma once

// The Rust words the complexity and nesting measures agree with the grammar on, as the lexer
// types them: both measures are start rules of Rust.g4 over the one lexer.

#include <string_view>
#include <vector>

#include "RustLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::rust {

using L = generated::RustLexer;

// A decision each (`cc_introducing_construct`): the conditionals, the loops, a `let` with an
// `else` before its ';', and the short-circuit operators.
inline constexpr TableWord kDecisions[] = {
    {"if", L::KW_IF},   {"match", L::KW_MATCH}, {"for", L::KW_FOR}, {"loop", L::KW_LOOP},
    {"while", L::KW_WHILE}, {"let", L::KW_LET}, {"&&", L::ANDAND},  {"||", L::OROR},
};

// The keywords that open a construct of the nesting measure (`nesting_expression`).
inline constexpr TableWord kConstructKeywords[] = {
    {"if", L::KW_IF}, {"match", L::KW_MATCH}, {"for", L::KW_FOR}, {"while", L::KW_WHILE}, {"loop", L::KW_LOOP}};

// The operators a condition counts (`cc_operators`).
inline constexpr TableWord kConditionOperators[] = {{"&&", L::ANDAND}, {"||", L::OROR}};

// The tokens after which a '&&' or '||' begins an operand (`operand_start`: a double borrow, a
// closure without parameters) rather than joins two conditions; so does a '{' or ';' before it.
inline constexpr TableWord kOperandStarts[] = {
    {"move", L::KW_MOVE}, {"return", L::KW_RETURN}, {"async", L::KW_ASYNC}, {"|", L::OR},   {"=", L::EQ},
    {"<", L::LT},         {",", L::COMMA},          {":", L::COLON},        {"[", L::LSQUAREBRACKET},
    {"=>", L::FATARROW},  {"(", L::LPAREN},
};

// The character sequences every decision needs (a `let` counts only with its `else`): a text
// holding none has no decision and is not lexed for the complexity measure.
inline const std::vector<std::string_view>& decision_words() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> out;
    for (const TableWord& w : kDecisions) out.push_back(w.type == L::KW_LET ? std::string_view("else") : w.text);
    return out;
  }();
  return words;
}

// The same for the keywords that open a construct the nesting measure counts.
inline const std::vector<std::string_view>& nesting_words() {
  static const std::vector<std::string_view> words = texts_of(kConstructKeywords);
  return words;
}

}  // namespace hotspots_lumora::languages::rust
