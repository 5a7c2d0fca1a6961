// Runs of assertion statements in one C or C++ test function: a Google Test, Catch2 or
// Microsoft unit-test assertion, or a plain "ASSERT", and every token up to the next ';'.
// Consecutive statements form one `assertion_blocks` node; every other token stands alone.
grammar CppConsecutiveAssertions;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/cpp/raw_strings.hpp"
}

singlefunctionscope : expression* EOF ;

expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : assert_start ( ~SEMICOLON )+ SEMICOLON ;

assert_start : GOOGLE_TEST_ASSERT | catch2 | GENERAL_ASSERT | MS_TEST_ASSERT ;

catch2 : CATCH2_ASSERT LEFT_BRACE | CATCH2_REQUIRE LEFT_BRACE ;

GOOGLE_TEST_ASSERT : 'EXPECT_' | 'ASSERT_' ;
GENERAL_ASSERT : 'ASSERT' ;
CATCH2_ASSERT
    : 'CHECK' | 'CHECK_FALSE' | 'CHECK_NOTHROW' | 'CHECK_THROWS' | 'CHECK_THROWS_AS'
    | 'CHECK_THROWS_WITH' | 'CHECK_THROWS_MATCHES' | 'CHECK_THAT'
    ;
CATCH2_REQUIRE
    : 'REQUIRE' | 'REQUIRE_FALSE' | 'REQUIRE_NOTHROW' | 'REQUIRE_THROWS' | 'REQUIRE_THROWS_AS'
    | 'REQUIRE_THROWS_WITH' | 'REQUIRE_THROWS_MATCHES' | 'REQUIRE_THAT'
    ;
MS_TEST_ASSERT
    : 'Assert::AreEqual' | 'Assert::AreNotEqual' | 'Assert::AreSame' | 'Assert::AreNotSame'
    | 'Assert::IsNull' | 'Assert::IsNotNull' | 'Assert::IsTrue' | 'Assert::IsFalse'
    | 'Assert::Fail' | 'Assert::ExpectException'
    ;
// The opening parenthesis, whatever the name says.
LEFT_BRACE : '(' ;
SEMICOLON : ';' ;

fragment ESCAPED : '\\\\' | '\\"' ;

// A raw string, R"x( ... )x" across lines, is one literal (raw_strings.hpp reads its rest).
fragment RAW_DELIMITER_CHAR : [!#-'*-[\]-~] ;
RAW_LITERAL : ( 'u8' | [uUL] )? 'R"' RAW_DELIMITER_CHAR* '('
    { hotspots_lumora::languages::raw_strings::read_rest(*this, LITERAL, ANY_CHAR, false); } ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;
