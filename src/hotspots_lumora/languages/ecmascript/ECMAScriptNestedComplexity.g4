// The nesting of one JavaScript or TypeScript function: braced blocks, if, else and switch
// clauses, for-in/of and three-clause for loops, while and do-while loops, each with its
// body, and the '&&' and '||' of their conditions. An island grammar: a construct that does
// not fit its rule is read as plain tokens. The order of the alternatives decides the trees.
grammar ECMAScriptNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

import EcmaScriptSharedLexer;

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/ecmascript/markup_pieces.hpp"
}

@lexer::members {
// The code read so far and the markup in it (markup_pieces.hpp).
hotspots_lumora::languages::ecmascript_markup::GeneratedLexing reading_;

// Whether a '/' here may open a regular expression: not after an operand (regex_start.hpp).
bool regex_may_start() { return reading_.regex_may_start(*this); }

antlr4::Token* emit() override {
  reading_.emit(*this, MARKUP, Whitespace, NEWLINE);
  return antlr4::Lexer::emit();
}
}

method : expression* EOF ;

expression : complexity | block_expression | anything ;

complexity
    : if_clause
    | else_clause
    | switch_clause
    | for_in_loop
    | for_loop
    | while_loop
    | do_while_loop
    ;

block_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

anything : ~( OPENING_BRACE | CLOSING_BRACE ) ;

if_clause : IF some_condition ( multi_line_conditional_expression | plain_line ) ;

else_clause : ELSE ( multi_line_conditional_expression | plain_line ) ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

plain_line : ~OPENING_BRACE ( ~SEMICOLON )*? SEMICOLON ;

for_in_loop
    : FOR LEFT_PAREN for_in_loop_part ( IN | OF ) for_loop_condition RIGHT_PAREN
      ( multi_line_conditional_expression | plain_line )
    ;

for_in_loop_part : ( ~( IN | OPENING_BRACE | SEMICOLON ) )+? ;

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

fragment ESCAPED : '\\\\' | '\\\u0022' ;
LITERAL : '\u0022' ( ESCAPED | ~[\n\r] )*? '\u0022' ;

fragment ESCAPED_SINGLE : '\\\\' | '\\\'' ;
SINGLE_LITERAL : '\'' ( ESCAPED_SINGLE | ~[\n\r] )*? '\'' ;

// '/*' always opens a comment, never a pattern: read as one, a comment between a head and
// its '{' ('else /* why */ {') took the place of the braced body.
REGEX : {regex_may_start()}? '/' CODE_REGEX_BODY '/' ;

// Template literals run across line ends here. A backslash escapes a backslash too: read as
// plain, the one before a template's closing backtick ('`\\`') escaped that backtick, and the
// template ran on to the next one, taking the braces and keywords between.
fragment ESCAPED_BACKTICK : '\\\\' | '\\\u0060' ;
BACKTICK_TEMPLATE : '\u0060' ( ESCAPED_BACKTICK | ~[\u0060] )*? '\u0060' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
IN : 'in' ;
OF : 'of' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;
CONTINUE : 'continue' ;
RETURN : 'return' ;
THIS : 'this' ;

CONDITIONAL_OPERATORS : '&&' | '||' ;

// Names take letters beyond ASCII as the function scan's do: a keyword's letters inside one
// ('çif', 'größefor') are no keyword.
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : '.' ;
SCOPED_NAME : ID ( SCOPER ID )+ ;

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

ANY_CHAR : . ;

// Never matched by itself (ANY_CHAR comes first): a piece of markup, from a '<' or a '}' on, is
// given this type as it is emitted (markup_pieces.hpp).
MARKUP : [<] ;
