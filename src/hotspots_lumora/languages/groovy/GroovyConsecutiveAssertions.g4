// The runs of `assert` statements in one Groovy function: a statement runs from "assert" to
// the end of its line and takes the line breaks after it, so statements separated only by
// blank or comment lines form one run. Strings and comments hide the word; every other
// character is a token of its own, so any text parses.
grammar GroovyConsecutiveAssertions;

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

assertion_statement : ASSERT_START ~NEWLINE+ NEWLINE+ ;

ASSERT_START : 'assert' ;

fragment ESCAPED : '\\\\' | '\\"' ;

LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

fragment MULTI_LINE_SINGLE_QUOTE : '\'\'\'' ;
MULTIE_LINE_SINGLE_STRING : MULTI_LINE_SINGLE_QUOTE .*? MULTI_LINE_SINGLE_QUOTE ;

fragment MULTI_LINE_SOUBLE_QUOTE : '"""' ;
MULTI_LINE_SOUBLE_QUOTE_STRING : MULTI_LINE_SOUBLE_QUOTE .*? MULTI_LINE_SOUBLE_QUOTE ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;
