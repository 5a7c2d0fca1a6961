#pragma once

// The Visual Basic words the complexity count, the nesting scan and its tables agree on, as the
// nesting lexer types them. The complexity count reads the nesting lexer's tokens (the complexity
// lexer's but for the line breaks), so its decisions follow the complexity grammar's reading
// (VisualBasicComplexity.g4 `complexity`) over the nesting lexer's types; the constructs and
// their operators follow the nesting grammar (VisualBasicNestedComplexity.g4).

#include <array>

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::visualbasic {

using NL = generated::VisualBasicNestedComplexityLexer;

// A decision each: the loops, the conditionals and the logical operators.
inline constexpr TableWord kDecisions[] = {
    {"While", NL::WHILE}, {"Until", NL::UNTIL},   {"Loop Until", NL::LOOP_UNTIL}, {"For", NL::FOR},
    {"If", NL::IF},       {"Else", NL::ELSE},   {"ElseIf", NL::ELSEIF},         {"Select Case", NL::SELECT_CASE},
    {"And", NL::AND},     {"AndAlso", NL::AndAlso}, {"Or", NL::OR},               {"OrElse", NL::OrElse},
};

// The operators a construct's condition counts (`conditional_operator`).
inline constexpr TableWord kConditionOperators[] = {
    {"And", NL::AND}, {"AndAlso", NL::AndAlso}, {"Or", NL::OR}, {"OrElse", NL::OrElse}};

// The words that may open a construct (`complexity`).
inline constexpr TableWord kConstructOpeners[] = {
    {"If", NL::IF}, {"While", NL::WHILE}, {"Do While", NL::DO_WHILE}, {"Do Until", NL::DO_UNTIL},
    {"Do", NL::DO}, {"For", NL::FOR},     {"Select Case", NL::SELECT_CASE}};

// The constructs with a body, each ended by one closing word, and that word.
enum ConstructKind : std::size_t {
  kIf,
  kWhile,
  kDoWhile,
  kDoUntil,
  kDoLoopWhile,
  kDoLoopUntil,
  kForEach,
  kForNext,
  kSelect,
  kConstructKinds
};
inline constexpr std::array<TableWord, kConstructKinds> kConstructClosers = {{
    {"End If", NL::END_IF},
    {"End While", NL::END_WHILE},
    {"Loop", NL::LOOP},
    {"Loop", NL::LOOP},
    {"Loop While", NL::LOOP_WHILE},
    {"Loop Until", NL::LOOP_UNTIL},
    {"Next", NL::NEXT},
    {"Next", NL::NEXT},
    {"End Select", NL::END_SELECT},
}};

}  // namespace hotspots_lumora::languages::visualbasic
