// The nesting of one Java method: braced blocks, if, else and switch clauses, classic and
// enhanced for loops, while and do-while loops, each with its body, and the '&&' and '||' of
// their conditions. An island grammar: a construct that does not fit its rule is read as
// plain tokens. The order of the alternatives decides the trees.
grammar JavaNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

method : ( expression )* EOF ;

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

block_expression : OPENING_BRACE ( expression )*? CLOSING_BRACE ;

anything : ~( OPENING_BRACE | CLOSING_BRACE ) ;

if_clause : IF some_condition ( multi_line_conditional_expression | plain_line ) ;

else_clause : ELSE ( multi_line_conditional_expression | plain_line ) ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : OPENING_BRACE ( expression )*? CLOSING_BRACE ;

plain_line : ~( OPENING_BRACE ) ( ~( SEMICOLON ) )*? SEMICOLON ;

enhanced_for_loop
    : FOR LEFT_PAREN enhanced_for_loop_part COLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

enhanced_for_loop_part : ( ~( COLON | SEMICOLON ) )+? ;

for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_loop_part : ( ~( COLON | SEMICOLON ) )*? ;

for_loop_condition : ( conditions )*? ;

while_loop : WHILE some_condition ( multi_line_conditional_expression | plain_line ) ;

do_while_loop : DO multi_line_conditional_expression WHILE some_condition ;

some_condition : LEFT_PAREN ( conditions )+? RIGHT_PAREN ;

conditions
    : conditional_operator
    | ~( IF | ELSE | FOR | WHILE | DO | SWITCH | LEFT_PAREN | RIGHT_PAREN | OPENING_BRACE | SEMICOLON )
    | LEFT_PAREN ( conditions )*? RIGHT_PAREN
    ;

conditional_operator : CONDITIONAL_OPERATORS ;

fragment ESCAPED : '\\' '\\' | '\\' '"' ;
LITERAL : '"' ( ESCAPED | ~[\r\n] )*? '"' ;

fragment MULTI_LINE_STRING_DELIMITER : '"""' ;
// A backslash takes the character after it, so an escaped quote (`\"""` inside the text) ends
// nothing: ended there, the rest of the text block read as code and its closing quotes opened
// another that ran on over the code after it.
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER ( '\\' . | ~'\\' )*? MULTI_LINE_STRING_DELIMITER ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;

CONDITIONAL_OPERATORS : '&&' | '||' ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [A-Za-z_0-9] | WIDE_LETTER )* ;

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

// A character literal, escapes included ('\'', '\\', '\"', '\u0041', '\0'), is one token,
// so the quote, brace or operator it holds counts for nothing. It stands last so that the
// other token types keep their numbers; being longer than ANY_CHAR it still wins.
CHAR_LITERAL
    : '\'' ( ~['\\\r\n] | '\\' ( 'u'+ [0-9A-Fa-f] [0-9A-Fa-f] [0-9A-Fa-f] [0-9A-Fa-f] | [0-7] [0-7]? [0-7]? | ~[\r\n] ) ) '\''
    ;
