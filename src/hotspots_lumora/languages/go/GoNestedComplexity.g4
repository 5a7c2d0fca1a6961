// The nesting of one Go function: the bodies of `if`, `else`, `switch` and `for` are
// `complexity` nodes, the '&&' and '||' of `if` and `switch` conditions `conditional_operator`
// nodes. A body counts only where its opening brace ends its line, so this grammar keeps line
// breaks as tokens. Every other token is one `anything`, every other brace pair one
// `block_expression`, so any text whose braces pair up parses.
grammar GoNestedComplexity;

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

// A header ends at the first brace with a line break after it. It may hold composite literals
// written on one line ('range []string{"a", "b"} {'): a one-line block that more of the header
// follows, or the body's brace; one that ends its line is a one-line body, and the loop is none.
for_loop_condition
    : ( ~( LeftBrace | RightBrace ) | one_line_block ~( LeftBrace | RightBrace | NEWLINE ) )*? one_line_block?
    ;

one_line_block : LeftBrace ( one_line_block | ~( LeftBrace | RightBrace | NEWLINE ) )* RightBrace ;

// Ends at the earliest brace with a line break after it from which the rest still parses. It
// never begins with a brace (a tagless `switch {` has no condition: its body is a plain block),
// and the braces it holds pair up, so it never closes a block opened before it.
some_condition
    : ( conditional_operator | ~( LeftBrace | RightBrace | AND | OR ) )
      ( conditional_operator | condition_block | ~( LeftBrace | RightBrace | AND | OR ) )*?
    ;

condition_block : LeftBrace ( conditional_operator | condition_block | ~( LeftBrace | RightBrace | AND | OR ) )*? RightBrace ;

conditional_operator
    : AND
    | OR
    ;

// Line breaks reach this parser (the shared rules skip them).
NEWLINE : '\r'? '\n' ;
