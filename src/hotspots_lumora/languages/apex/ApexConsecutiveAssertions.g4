// The runs of consecutive assertion statements of one Apex test function: a statement opens
// with "System.assert" or "assert" (also inside a longer name) and runs to the next ';'. Every
// other token is read one at a time. Blanks, line breaks and comments are skipped, so
// statements separated only by them form one block.
grammar ApexConsecutiveAssertions;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

singlefunctionscope : expression* EOF ;

expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : ( QUALIFIED_ASSERT_START | ASSERT_START ) ~SEMICOLON+ SEMICOLON ;

QUALIFIED_ASSERT_START : 'System.assert' ;

ASSERT_START : 'assert' ;

SEMICOLON : ';' ;

fragment ESCAPED : '\\\\' | '\\\'' ;

LITERAL : '\'' ( ESCAPED | ~['] )*? '\'' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

Whitespace : [\t ]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;
