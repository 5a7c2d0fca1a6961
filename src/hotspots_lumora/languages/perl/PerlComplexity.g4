// The decision points of Perl code for its cyclomatic complexity: every loop keyword, goto,
// branch keyword and logical operator is one `complexity` node, every other token one
// `anything`.
grammar PerlComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/perl/perl_words.hpp"
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import PerlSharedRulesLexer;

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : ( FOR | FOREACH | WHILE | UNTIL ) ;

paths : GOTO ;

conditionals : ( IF | ELSE | ELSIF | UNLESS | CASE | OPERATORS ) ;
