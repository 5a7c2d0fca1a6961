// The nesting of one Objective-C function: an island grammar in which every if, else,
// switch, for, for-in, while and do-while is a `complexity` node. A braced body holds further
// constructs one level deeper; an unbraced body is one plain line up to the next semicolon,
// read flat. Every && and || of a condition is a `conditional_operator` node at whatever
// depth of parentheses it stands; everything else is single tokens and braced blocks.
grammar ObjectiveCNestedComplexity;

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
    | for_loop
    | for_each_loop
    | while_loop
    | do_while_loop
    ;

block_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

anything : ~(OPENING_BRACE | CLOSING_BRACE) ;

if_clause : IF some_condition (multi_line_conditional_expression | plain_line) ;

// A construct of its own beside the if before it.
else_clause : ELSE (multi_line_conditional_expression | plain_line) ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

plain_line : ~OPENING_BRACE (~SEMICOLON)*? SEMICOLON ;

// Only the third clause of a counting for is read as conditions.
for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      (multi_line_conditional_expression | plain_line)
    ;

for_loop_part : (~SEMICOLON)*? ;

for_loop_condition : conditions*? ;

for_each_loop
    : FOR LEFT_PAREN for_each_loop_part IN for_loop_condition RIGHT_PAREN
      (multi_line_conditional_expression | plain_line)
    ;

for_each_loop_part : (~(IN | SEMICOLON))+? ;

while_loop : WHILE some_condition (multi_line_conditional_expression | plain_line) ;

do_while_loop : DO multi_line_conditional_expression WHILE some_condition ;

some_condition : LEFT_PAREN conditions+ RIGHT_PAREN ;

conditions
    : conditional_operator
    | ~(IF | ELSE | FOR | WHILE | DO | SWITCH | LEFT_PAREN | RIGHT_PAREN | OPENING_BRACE | SEMICOLON)
    | LEFT_PAREN conditions*? RIGHT_PAREN
    ;

conditional_operator : AND | OR ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\r\n] )*? '"' ;
// A character literal is one token, so that '{' or '}' written as a character neither opens
// nor closes a block (case '{':). One character or one escape between the quotes.
CHAR_LITERAL : '\'' ( ~['\\\n\r] | '\\' ~[\n\r] ( ~['\\\n\r] )*? ) '\'' ;
IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
IN : 'in' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;
AND : '&&' ;
OR : '||' ;
// Names take letters beyond ASCII as the scan's names do: a keyword's letters inside one
// ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [a-zA-Z_] | WIDE_LETTER ) ( [a-zA-Z_0-9] | WIDE_LETTER )* ;
LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;
// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ -> skip ;
// A directive through the end of its last line: a backslash before a line end (blanks between
// them too) continues it, so a macro defined in a body (#define BUFFER(x) do {\ ...) is no code.
PRE_PROC_STUFF : '#' ( ~[\r\n] | '\\' [\t ]* '\r'? '\n' )* -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\r\n]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
ANY_CHAR : . ;
