#pragma once

// What every reader of Dart agrees on, each word with the token the Dart lexer reads it as: the
// decisions of the `cyclomatic_complexity` island, one token each, and the words that open the
// `nested_complexity_entry` island's constructs. (The lexer takes every other word and operator
// from the grammar's own literals.) The decision count, its prefilter and the nesting scan read
// them here; the register's `dart-words` entry holds each word to the lexer and each set to the
// island's rule that names it.

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"

namespace hotspots_lumora::languages::dart {

// The loops, paths and conditionals the complexity island counts.
template <class L>
constexpr BraceKeyword kDecisions[] = {{U"for", L::FOR},         {U"while", L::WHILE},     {U"continue", L::CONTINUE},
                                       {U"catch", L::CATCH},     {U"throw", L::THROW},     {U"rethrow", L::RETHROW},
                                       {U"if", L::IF},           {U"case", L::CASE},       {U"&&", L::LOGICAL_AND},
                                       {U"||", L::LOGICAL_OR}};

// The words that open the nesting island's constructs.
template <class L>
constexpr BraceKeyword kNestingWords[] = {{U"if", L::IF},       {U"else", L::ELSE}, {U"for", L::FOR},
                                          {U"while", L::WHILE}, {U"do", L::DO},     {U"switch", L::SWITCH}};

}  // namespace hotspots_lumora::languages::dart
