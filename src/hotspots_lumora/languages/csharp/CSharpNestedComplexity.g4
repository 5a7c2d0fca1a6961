// The nesting of one C# function: if (with else if), else, switch statements and
// expressions, foreach, for, while and do-while, each with its condition and its body (a
// braced block or one statement), become `complexity` nodes; every other brace pair is a
// `block_expression`, so constructs inside it keep their level; '&&' and '||' inside a
// condition are `conditional_operator` nodes. Every other token passes one at a time.
grammar CSharpNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

method : expression* EOF ;

expression : complexity | block_expression | anything ;

complexity
    : if_clause
    | else_clause
    | switch_clause
    | switch_expressions
    | for_each_loop
    | for_loop
    | while_loop
    | do_while_loop
    ;

block_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

anything : ~( OPENING_BRACE | CLOSING_BRACE ) ;

if_clause : ELSE? IF some_condition ( multi_line_conditional_expression | plain_line ) ;

else_clause : ELSE ( multi_line_conditional_expression | plain_line ) ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

switch_expressions : SWITCH multi_line_conditional_expression SEMICOLON ;

multi_line_conditional_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

plain_line : complexity | plain_line_content | plain_line_ending_in_block ;

// An empty statement (while (Next()) ;) is its ';' alone.
plain_line_content : SEMICOLON | ~( OPENING_BRACE | SEMICOLON ) ( ~SEMICOLON )*? SEMICOLON ;

for_each_loop
    : FOREACH LEFT_PAREN for_each_loop_part IN for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_each_loop_part : ~( IN | COLON | SEMICOLON )+? ;

for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_loop_part : ( ~SEMICOLON )*? ;

for_loop_condition : conditions*? ;

while_loop : WHILE some_condition ( multi_line_conditional_expression | plain_line ) ;

do_while_loop : DO multi_line_conditional_expression WHILE some_condition ;

some_condition : LEFT_PAREN conditions+? RIGHT_PAREN ;

conditions
    : conditional_operator
    | ~( LEFT_PAREN | RIGHT_PAREN | SEMICOLON )
    | LEFT_PAREN conditions*? RIGHT_PAREN
    ;

conditional_operator : CONDITIONAL_OPERATORS ;

// After every other rule, so that the rules before keep their numbers.
// A statement whose first ';' stands inside a block it opens (`if (d) try { x(); } catch { }`,
// `if (d) xs.ForEach(x => { y(); });`) runs through the '}' that closes that block; read up to
// that ';' it would leave the block open and the whole function unparsed. Blocks before it
// hold no ';' and are plain tokens; the constructs in the last one nest under the construct.
plain_line_ending_in_block
    : ~( OPENING_BRACE | CLOSING_BRACE | SEMICOLON ) ( ~( OPENING_BRACE | CLOSING_BRACE | SEMICOLON ) | block_without_semicolon )* block_expression
    ;

block_without_semicolon : OPENING_BRACE ( ~( OPENING_BRACE | CLOSING_BRACE | SEMICOLON ) | block_without_semicolon )* CLOSING_BRACE ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\r\n] )*? '"' ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
FOREACH : 'foreach' ;
IN : 'in' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;

CONDITIONAL_OPERATORS : '&&' | '||' ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one (`çif`, `größefor`) are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\r\n]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;

// A character literal, escapes included ('\'', '\\', '"', '\n', '\x41', '\u0041'), is one
// token, so the quote or brace it holds is no string start and no brace. It stands last so
// that the other token types keep their numbers; being longer than ANY_CHAR it still wins.
CHAR_LITERAL : '\'' ( ~['\\\r\n] | '\\' ~[\r\n] [0-9A-Fa-f]* ) '\'' ;

// A verbatim string may span lines and holds no escapes but its doubled quotes, so braces and
// keywords in it are no code. A preprocessor directive line is no code either: `else` and
// `#endif` then the block it guards read as one else with its body. Both stand after the
// character literal, so the other token types keep their numbers.
VERBATIM_STRING : '@"' ( '""' | ~["] )* '"' ;
DIRECTIVE : '#' ~[\r\n]* -> skip ;
