#pragma once

// The words every reader of Scala agrees on, in one place: the decisions the complexity measure
// counts, as the complexity grammar's lexer (ScalaComplexityLexer) types them and its `loops`,
// `paths` and `conditionals` rules name them. The measure counts them over that lexer's tokens;
// a register entry holds the table to the lexer and to the rules: adding a decision is one line
// here.

#include <cstddef>
#include <string_view>

#include "ScalaComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::scala {

using Word = TableWord;

using ComplexityLexer = generated::ScalaComplexityLexer;

// Every decision token with its text ('&&' and '||' are both OPERATORS); a text holding none of
// them has no decision.
inline constexpr Word kDecisions[] = {
    {"if", ComplexityLexer::IF},       {"for", ComplexityLexer::FOR},     {"foreach", ComplexityLexer::FOREACH},
    {"while", ComplexityLexer::WHILE}, {"match", ComplexityLexer::MATCH}, {"throw", ComplexityLexer::THROW},
    {"&&", ComplexityLexer::OPERATORS}, {"||", ComplexityLexer::OPERATORS},
};

inline constexpr TypeSet<> is_decision(kDecisions);

}  // namespace hotspots_lumora::languages::scala
