#pragma once

// The BrightScript words and signs that its hand-written readers (the lexer, the complexity
// count, the nesting scan, the block tables) agree with the grammar on, as its lexer types them.

#include <cstddef>
#include <string_view>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::brightscript {

using L = generated::BrightScriptLexer;

// The grammar's literal signs, typed T__0 onwards in this order (that of their first use in it).
inline constexpr std::u32string_view kSigns = U":=(),{}[]";
constexpr std::size_t sign_type(char32_t sign) { return L::T__0 + kSigns.find(sign); }

// A decision each (`complexity`): the loops, the jumps and handlers, the conditions and the
// logical operators ('?' after an operand: at a statement's start it prints).
inline constexpr TableWord kDecisions[] = {
    {"for", L::FOR}, {"while", L::WHILE}, {"goto", L::GOTO}, {"catch", L::CATCH},  {"and", L::AND},
    {"or", L::OR},   {"a ?", L::Question_Mark}, {"if", L::IF}, {"elseif", L::ELSEIF},
};

// The words an END closes a block with (`complexity_terminators`): after END they count nothing.
inline constexpr TableWord kClosedByEnd[] = {{"for", L::FOR}, {"while", L::WHILE}, {"if", L::IF}};

// The words that open a construct of the nesting measure (`nested_complexity_element`).
inline constexpr TableWord kConstructKeywords[] = {{"for", L::FOR}, {"while", L::WHILE}, {"if", L::IF}};

}  // namespace hotspots_lumora::languages::brightscript
