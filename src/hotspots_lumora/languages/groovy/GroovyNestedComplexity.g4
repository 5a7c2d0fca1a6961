// The nesting constructs of one Groovy function body: if, else, switch, the for-each and
// classic for loops, while and do-while, each with its condition and its braced or braceless
// body; inside a condition every '&&' and '||' is one `conditional_operator`. A braceless
// body runs to the next ';'. Every other token is one `anything`, so any text parses.
grammar GroovyNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/groovy/groovy_slashy_string.hpp"
using hotspots_lumora::languages::groovy_slashy_may_start;
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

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
    | for_each_loop
    | for_loop
    | while_loop
    | do_while_loop
    ;

// The text is a function's lines, which may end with other code: the else block that a
// script's if opens on its last line ('} else {'). A block may end at the end of the text, so
// that such text reads without a syntax error.
block_expression : OPENING_BRACE expression*? ( CLOSING_BRACE | EOF ) ;

anything : ~( OPENING_BRACE | CLOSING_BRACE ) ;

if_clause : IF some_condition ( multi_line_conditional_expression | plain_line ) ;

else_clause : ELSE ( multi_line_conditional_expression | plain_line ) ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : OPENING_BRACE expression*? ( CLOSING_BRACE | EOF ) ;

plain_line : ~OPENING_BRACE ~SEMICOLON*? SEMICOLON ;

for_each_loop
    : FOR LEFT_PAREN for_each_loop_part ( IN | COLON ) for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_each_loop_part : ( ~( IN | COLON | SEMICOLON ) )+? ;

for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_loop_part : ~SEMICOLON*? ;

for_loop_condition : conditions*? ;

while_loop : WHILE some_condition ( multi_line_conditional_expression | plain_line ) ;

do_while_loop : DO multi_line_conditional_expression WHILE some_condition ;

some_condition : LEFT_PAREN conditions+? RIGHT_PAREN ;

conditions
    : conditional_operator
    | ~( LEFT_PAREN | RIGHT_PAREN | SEMICOLON )
    | LEFT_PAREN conditions*? RIGHT_PAREN
    ;

conditional_operator : AND | OR ;

fragment ESCAPED : '\\\\' | '\\"' ;

// Strings hide the braces and keywords inside them, single-quoted ones as double-quoted ones:
// both are plain strings in Groovy.
LITERAL
    : '"' ( ESCAPED | ~[\n\r] )*? '"'
    | '\'' ( '\\' ~[\n\r] | ~['\\\n\r] )* '\''
    ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
IN : 'in' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;
AND : '&&' ;
OR : '||' ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

// A slashy string on one line ('=~ /class \{([^}]*)\}/') is one token where an operand may
// start: the braces, parentheses, quotes and words inside it are no code. Its first character
// is no '*' or '/', which open comments.
SLASHY_STRING : '/' { groovy_slashy_may_start(_input, tokenStartCharIndex) }? ( '\\' ~[\n\r] | ~[*/\\\n\r] ) ( '\\' ~[\n\r] | ~[/\\\n\r] )* '/' ;

// Triple-quoted strings may span lines; the longest match makes them win over the one-line forms.
MULTI_LINE_SINGLE_STRING : '\'\'\'' .*? '\'\'\'' ;
MULTI_LINE_DOUBLE_STRING : '"""' .*? '"""' ;

// A backslash and the character after it are never code outside a string: inside a slashy
// regex ('=~ /if \(/') an escaped brace or parenthesis pairs with nothing.
ESCAPED_CHARACTER : '\\' ~[\n\r] ;

ANY_CHAR : . ;
