// The decision points of a PHP text, one token at a time: loops, catch clauses, throws and
// jumps, conditional keywords, case labels and the short-circuit operators. Every other
// token is `anything`, so no input is a syntax error. A `for` is always a loop: `loops` is
// listed before `conditionals`, so the `for` of `conditionals` is never taken.
grammar PHPComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import PHPSharedRulesLexer;

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : (FOR | FOREACH | WHILE) ;

paths : (CATCH | THROW | GOTO) ;

conditionals : (IF | ELSEIF | FOR | CASE | OPERATORS) ;
