#pragma once

// The Swift words the complexity count and the nesting parser agree with their grammars on, as
// their lexers type them: the decisions and argument labels of SwiftComplexity.g4 and the
// construct keywords of SwiftNestedComplexity.g4.

#include "SwiftComplexityLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::swift {

using CL = generated::SwiftComplexityLexer;
using NL = generated::SwiftNestedComplexityLexer;

// A decision each (`complexity`: loops, exception paths, conditionals and the short-circuit
// operators); a text holding none of them has no decision.
inline constexpr TableWord kDecisions[] = {
    {"if", CL::IF},       {"for", CL::FOR},     {"while", CL::WHILE}, {"case", CL::CASE},
    {"catch", CL::CATCH}, {"throw", CL::THROW}, {"&&", CL::OPERATORS}, {"||", CL::OPERATORS},
};

// The keywords an argument label may be (`label_keyword`): `f(if: x)` counts nothing.
inline constexpr TableWord kLabelKeywords[] = {{"if", CL::IF},       {"for", CL::FOR},     {"while", CL::WHILE},
                                               {"case", CL::CASE},   {"catch", CL::CATCH}, {"throw", CL::THROW}};

// The keywords that head a construct of the nesting grammar (`complexity`).
inline constexpr TableWord kConstructKeywords[] = {{"if", NL::IF},   {"else", NL::ELSE},     {"switch", NL::SWITCH},
                                                   {"for", NL::FOR}, {"while", NL::WHILE},   {"repeat", NL::REPEAT}};

}  // namespace hotspots_lumora::languages::swift
