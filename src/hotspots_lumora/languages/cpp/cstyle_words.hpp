#pragma once

// The C-family decision words (C, C++ and Objective-C share the decision count), as the
// complexity lexer types them: the keywords and operators of CStyleComplexity.g4's patterns
// (a keyword stands after a blank or a line break and before its '(' , ';', ':' or blank).

#include "CStyleComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::cstyle {

using CL = generated::CStyleComplexityLexer;

// A decision each; a text holding none of them has no decision ("foreach" holds "for").
inline constexpr TableWord kDecisions[] = {
    {"if", CL::IF},         {"for", CL::FOR},           {"while", CL::WHILE}, {"case", CL::CASE},
    {"default", CL::DEFAULT}, {"catch", CL::CATCH},     {"continue", CL::CONTINUE}, {"throw", CL::THROW},
    {"goto", CL::GOTO},     {"if consteval", CL::IF_CONSTEVAL}, {"&&", CL::OPERATORS}, {"||", CL::OPERATORS},
    {"?", CL::OPERATORS},
};

// The tokens a decision's pattern reads around its word.
inline constexpr TableWord kDecisionShape[] = {
    {" ", CL::Whitespace}, {"\n", CL::NEWLINE}, {"(", CL::LEFT_PAREN}, {";", CL::SEMICOLON}, {":", CL::COLON}};

}  // namespace hotspots_lumora::languages::cstyle
