// The nesting of one Go function: the bodies of `if`, `else`, `switch` and `for` are
// `complexity` nodes, the '&&' and '||' of `if` and `switch` conditions `conditional_operator`
// nodes. A body counts only where its opening brace ends its line, so this grammar keeps line
// breaks as tokens. Every other token is one `anything`, every other brace pair one
// `block_expression`, so any text whose braces pair up parses.
grammar GoNestedComplexity;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import GoSharedRulesLexer;

method : expression* EOF ;

expression
    : complexity
    | block_expression
    | anything
    ;

complexity
    : if_clause
    | else_clause
    | switch_clause
    | for_loop
    ;

block_expression : LeftBrace expression*? RightBrace ;

anything : ~(LeftBrace | RightBrace) ;

if_clause : IF some_condition multi_line_conditional_expression ;

else_clause : ELSE multi_line_conditional_expression ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : LeftBrace NEWLINE expression*? RightBrace ;

for_loop : FOR for_loop_condition multi_line_conditional_expression ;

for_loop_condition : ~LeftBrace*? ;

// Ends at the earliest brace with a line break after it from which the rest still parses.
some_condition : ( conditional_operator | . )+? ;

conditional_operator
    : AND
    | OR
    ;

// Line breaks reach this parser (the shared rules skip them).
NEWLINE : '\r'? '\n' ;
