// Runs of consecutive assertion statements in the body of one JavaScript or TypeScript test
// function: node's assert, test.x chains and expect chains. Each run is one
// `assertion_blocks` node; every other token is taken alone.
grammar EcmaScriptConsecutiveAssertions;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

import EcmaScriptSharedLexer;

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
using hotspots_lumora::languages::InterruptibleParser;
}

singlefunctionscope : expression* EOF ;

expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : node_test | node_assert | mocha_assert | chai_assert ;

node_test : TEST ( DOT ASSERT_TYPE mocha_assert_condition? )+ SEMICOLON? ;

node_assert : ( TEST DOT )? ASSERT ( DOT ASSERT_TYPE )? mocha_assert_condition SEMICOLON? ;

mocha_assert : ASSERT DOT ASSERT_TYPE mocha_assert_condition SEMICOLON? ;

mocha_assert_condition : LEFT_BRACE mocha_assert_parts*? RIGHT_BRACE ;

mocha_assert_parts : ~( ASSERT | LEFT_BRACE | RIGHT_BRACE ) | LEFT_BRACE mocha_assert_parts RIGHT_BRACE ;

chai_assert : EXPECT chai_assert_condition ( ~( EXPECT | LEFT_BRACE | RIGHT_BRACE | SEMICOLON ) )*? SEMICOLON ;

chai_assert_condition : LEFT_BRACE chai_assert_parts+ RIGHT_BRACE ;

chai_assert_parts : ~( EXPECT | LEFT_BRACE | RIGHT_BRACE ) | LEFT_BRACE chai_assert_parts RIGHT_BRACE ;

ASSERT : 'assert' ;
EXPECT : 'expect' ;
SHOULD : 'should' ;
TEST : 'test' ;
// Any identifier, letters beyond ASCII too; an underscore can begin one but not continue it.
ASSERT_TYPE : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Za-z] | WIDE_LETTER )* ;
DOT : '.' ;
LEFT_BRACE : '(' ;
RIGHT_BRACE : ')' ;
SEMICOLON : ';' ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;

fragment ESCAPED_SINGLE : '\\\\' | '\\\'' ;
SINGLE_LITERAL : '\'' ( ESCAPED_SINGLE | ~[\n\r] )*? '\'' ;

REGEX : '/' REGEX_BODY '/' ;

fragment ESCAPED_BACKTICK : '\\`' ;
BACKTICK_TEMPLATE : '`' ( ESCAPED_BACKTICK | ~[\n\r] )*? '`' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;
Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;
