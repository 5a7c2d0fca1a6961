#pragma once

// The words every reader of Erlang agrees on, in one place: the words that open a block a
// closing "end" ends and those its blocks are written with, which the nesting check before a
// parse and the scan's predictions read, as Erlang.g4's `caseExpr`, `ifExpr`, `receiveExpr`,
// `tryExpr`, `tryCatch` and `exprMax`'s 'begin' exprs 'end' write them; and the words the
// decisions turn on, which the counters and the scan's passing over clauses read. Each has its
// type (the grammar writes its keywords as literals, so the types have no names of their own).
// Register entries hold each word to the generated lexer's keyword, the blocks to those rules
// and the decision words to what the grammar counts: adding a block or a decision is one line
// here.

#include <cstddef>

#include "ErlangLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::erlang {

using Lexer = generated::ErlangLexer;

// "begin" ... "end" is an alternative of the rule of every term.
inline constexpr std::size_t kBegin = Lexer::T__30;
inline constexpr std::size_t kCase = Lexer::T__43, kIf = Lexer::T__40, kReceive = Lexer::T__45, kTry = Lexer::T__47;

// "fun" is left out: "fun f/1" and the fun types of specs have no "end". "maybe" is left out:
// older code uses it as a plain atom.
inline constexpr TableWord kBlockOpeners[] = {
    {"begin", kBegin}, {"case", kCase}, {"if", kIf}, {"receive", kReceive}, {"try", kTry},
};

// The words of those blocks after their openers.
inline constexpr TableWord kBlockWords[] = {
    {"of", Lexer::T__44},
    {"after", Lexer::T__46},
    {"catch", Lexer::T__24},
    {"end", Lexer::T__31},
};

// The words a clause's decisions turn on: the clauses of a case, receive, try or maybe-else
// (a try's catch clauses stand after its "try"), a guard after "when" or in an if's clauses,
// and the operators `or` and `and`. A stretch of code without one of them holds no decision,
// and each counts one where it stands alone in a clause.
inline constexpr TableWord kOr = {"or", Lexer::T__59}, kAnd = {"and", Lexer::T__54};
inline constexpr TableWord kDecisionWords[] = {
    {"case", kCase}, {"if", kIf}, {"receive", kReceive}, {"try", kTry}, {"maybe", Lexer::T__41},
    {"when", Lexer::T__12}, kOr, kAnd,
};

// The short-circuit operators, each a conditional of a guard's nesting (found in its text,
// inside longer names too: the grammar has no rule for them alone).
inline constexpr TableWord kGuardOperators[] = {{"andalso", Lexer::T__29}, {"orelse", Lexer::T__28}};

}  // namespace hotspots_lumora::languages::erlang
