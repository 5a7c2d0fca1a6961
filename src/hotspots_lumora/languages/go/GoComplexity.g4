// The decision points of one Go function for its cyclomatic complexity: every `for`, `if`,
// `else`, `case`, '&&' and '||' is one `complexity` node, every other token one `anything`.
grammar GoComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import GoSharedRulesLexer;

method : expression* EOF ;

expression
    : complexity
    | anything
    ;

complexity
    : loops
    | conditionals
    ;

anything : . ;

loops : FOR ;

conditionals
    : IF
    | ELSE
    | CASE
    | logical_operator
    ;

logical_operator
    : AND
    | OR
    ;
