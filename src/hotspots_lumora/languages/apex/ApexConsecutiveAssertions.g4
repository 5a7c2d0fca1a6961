// The runs of consecutive assertion statements of one Apex test function: a statement opens
// with "System.assert" or "assert" (also inside a longer name) and runs to the next ';'. Every
// other token is read one at a time. Blanks, line breaks and comments are skipped, so
// statements separated only by them form one block.
grammar ApexConsecutiveAssertions;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

singlefunctionscope : expression* EOF ;

expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : ( QUALIFIED_ASSERT_START | ASSERT_START ) ~SEMICOLON+ SEMICOLON ;

// In any letter case, as Apex reads names (System.AssertEquals, Assert.areEqual).
QUALIFIED_ASSERT_START : S Y S T E M '.' A S S E R T ;

ASSERT_START : A S S E R T ;

SEMICOLON : ';' ;

fragment ESCAPED : '\\\\' | '\\\'' ;

LITERAL : '\'' ( ESCAPED | ~['] )*? '\'' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

Whitespace : [\t ]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;

fragment A : [aA] ;
fragment E : [eE] ;
fragment M : [mM] ;
fragment R : [rR] ;
fragment S : [sS] ;
fragment T : [tT] ;
fragment Y : [yY] ;
