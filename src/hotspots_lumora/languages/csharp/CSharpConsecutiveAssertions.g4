// Runs of consecutive assertion statements in the body of one C# test function. An island
// grammar: the lexer knows only the text "Assert.", the semicolon, strings, comments and
// one-character literals; every other character is a token of its own, so "Assert." is found
// at the end of a longer name too, and a semicolon or "Assert." inside a string, a comment or
// a character literal never counts.
grammar CSharpConsecutiveAssertions;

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

ASSERT_START : 'Assert.' ;

SEMICOLON : ';' ;

fragment VERBATIM_ESCAPE : '""' ;
VERBATIM_STRING : '@"' ( VERBATIM_ESCAPE | ~["] )* '"' ;
fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\r\n] )*? '"' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\r\n]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;
