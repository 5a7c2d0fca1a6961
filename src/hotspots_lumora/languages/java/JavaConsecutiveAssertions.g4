// Runs of consecutive assertion statements in the body of one Java test function. An island
// grammar: the lexer knows only the word assert, the semicolon, strings, comments and
// one-character literals; every other character is a token of its own, so a semicolon or the
// word assert inside a string, a comment or a character literal never counts.
grammar JavaConsecutiveAssertions;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

singlefunctionscope : expression* EOF ;

expression
    : assertion_blocks
    | .
    ;

assertion_blocks : assertion_statement+ ;

assertion_statement : ASSERT_START ( ~SEMICOLON )+ SEMICOLON ;

ASSERT_START : 'assert' ;

SEMICOLON : ';' ;

fragment VERBATIM_ESCAPE : '\u0022\u0022' ;

VERBATIM_STRING : '@\u0022' ( VERBATIM_ESCAPE | ~[\u0022] )* '\u0022' ;

fragment ESCAPED : '\\' '\\' | '\\' '\u0022' ;

LITERAL : '\u0022' ( ESCAPED | ~[\n\r] )*? '\u0022' ;

fragment MULTI_LINE_STRING_DELIMITER : '\u0022\u0022\u0022' ;

// A backslash takes the character after it, so an escaped quote (`\"""` inside the text) ends
// nothing: ended there, the rest of the text block read as code and its closing quotes opened
// another that ran on over the code after it.
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER ( '\\' . | ~'\\' )*? MULTI_LINE_STRING_DELIMITER ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

Whitespace : [\t ]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;
