#pragma once

// The words every reader of Erlang agrees on, in one place: the words that open a block a
// closing "end" ends and those its blocks are written with, which the nesting check before a
// parse and the scan's predictions read, as Erlang.g4's `caseExpr`, `ifExpr`, `receiveExpr`,
// `tryExpr`, `tryCatch` and `exprMax`'s 'begin' exprs 'end' write them, each with its type (the
// grammar writes its keywords as literals, so the types have no names of their own). A register
// entry holds each to the generated lexer's keyword and the set to those rules: adding a block is
// one line here.

#include <cstddef>

#include "ErlangLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::erlang {

using Lexer = generated::ErlangLexer;

// "begin" ... "end" is an alternative of the rule of every term.
inline constexpr std::size_t kBegin = Lexer::T__30;

// "fun" is left out: "fun f/1" and the fun types of specs have no "end". "maybe" is left out:
// older code uses it as a plain atom.
inline constexpr TableWord kBlockOpeners[] = {
    {"begin", kBegin}, {"case", Lexer::T__43}, {"if", Lexer::T__40}, {"receive", Lexer::T__45},
    {"try", Lexer::T__47},
};

// The words of those blocks after their openers.
inline constexpr TableWord kBlockWords[] = {
    {"of", Lexer::T__44},
    {"after", Lexer::T__46},
    {"catch", Lexer::T__24},
    {"end", Lexer::T__31},
};

}  // namespace hotspots_lumora::languages::erlang
