// The nesting of one Apex function: every branch and loop (if, else, when, for, while, do) is
// one `complexity` node spanning its keyword, condition and body, and every '&&' and '||' of a
// condition one `conditional_operator` node. An island grammar: other tokens pass one at a
// time, and braces that open no construct body are a `block_expression`.
grammar ApexNestedComplexity;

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
    | enhanced_for_loop
    | for_loop
    | while_loop
    | do_while_loop
    ;

block_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

anything : ~( OPENING_BRACE | CLOSING_BRACE ) ;

if_clause : IF some_condition ( multi_line_conditional_expression | complexity | plain_line ) ;

// A plain body after else runs to its first ';' and must balance its braces: where it does not
// ("else if (b) { y(); }") the else is a single token and the if a construct of its own. Saying
// so here keeps the choice local; a plain line that may take stray braces would leave it to
// the rest of the function, which only a full-context parse of the whole text can decide.
else_clause : ELSE ( multi_line_conditional_expression | else_plain_line ) ;

switch_clause : WHEN when_condition multi_line_conditional_expression ;

when_condition : ( ~( IF | ELSE | FOR | WHILE | DO | WHEN | OPENING_BRACE | SEMICOLON ) )+ ;

multi_line_conditional_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

plain_line : ~OPENING_BRACE ( ~SEMICOLON )*? SEMICOLON ;

enhanced_for_loop
    : FOR LEFT_PAREN enhanced_for_loop_part COLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | complexity | plain_line )
    ;

enhanced_for_loop_part : ( ~( COLON | SEMICOLON ) )+? ;

for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | complexity | plain_line )
    ;

for_loop_part : ( ~( COLON | SEMICOLON ) )*? ;

for_loop_condition : conditions*? ;

while_loop : WHILE some_condition ( multi_line_conditional_expression | complexity | plain_line ) ;

do_while_loop : DO multi_line_conditional_expression WHILE some_condition ;

some_condition : LEFT_PAREN conditions+? RIGHT_PAREN ;

conditions
    : conditional_operator
    | ~( IF | ELSE | FOR | WHILE | DO | WHEN | LEFT_PAREN | RIGHT_PAREN | OPENING_BRACE | SEMICOLON )
    | LEFT_PAREN conditions*? RIGHT_PAREN
    ;

conditional_operator : CONDITIONAL_OPERATORS ;

else_plain_line : ~( OPENING_BRACE | CLOSING_BRACE ) ( plain_braces | ~( SEMICOLON | OPENING_BRACE | CLOSING_BRACE ) )*? SEMICOLON ;

plain_braces : OPENING_BRACE ( plain_braces | ~( SEMICOLON | OPENING_BRACE | CLOSING_BRACE ) )* CLOSING_BRACE ;

fragment ESCAPED : '\\\\' | '\\\'' ;

LITERAL : '\'' ( ESCAPED | ~['] )*? '\'' ;

// Keywords in any letter case; a longer word stays a name.
IF : I F ;
ELSE : E L S E ;
FOR : F O R ;
WHILE : W H I L E ;
DO : D O ;
WHEN : W H E N ;

CONDITIONAL_OPERATORS : '&&' | '||' ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [a-zA-Z_] | WIDE_LETTER ) ( [a-zA-Z_0-9] | WIDE_LETTER )* ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [ \t]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\r\n]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;

fragment D : [dD] ;
fragment E : [eE] ;
fragment F : [fF] ;
fragment H : [hH] ;
fragment I : [iI] ;
fragment L : [lL] ;
fragment N : [nN] ;
fragment O : [oO] ;
fragment R : [rR] ;
fragment S : [sS] ;
fragment W : [wW] ;
