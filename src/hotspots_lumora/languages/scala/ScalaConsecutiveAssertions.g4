// The runs of consecutive assertion statements in one Scala test function: an `assert`-style
// call with its parenthesised condition and optional ';', or `assertResult` with its expected
// value and braced body. Every other token stands alone, so any text parses.
grammar ScalaConsecutiveAssertions;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/scala/scala_quoting.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
hotspots_lumora::languages::ScalaInterpolations interpolations_;
void reset() override {
  nested_comments_.clear();
  interpolations_.clear();
  antlr4::Lexer::reset();
}
}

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

assertion_statement
    : scala_test_assert
    | assert_result
    ;

assert_result : 'assertResult' assert_condition '{' .*? '}' ;

scala_test_assert : assertion_type assert_condition ';'? ;

assertion_type : 'assertDoesNotCompile' | 'assertCompiles' | 'assertTypeError' | 'assert' | 'assume' ;

assert_condition : '(' assert_parts*? ')' ;

assert_parts
    : '(' assert_parts*? ')'
    | .
    ;

ASSERT_NO_COMPILE : 'assertDoesNotCompile' ;
ASSERT_COMPILES : 'assertCompiles' ;
ASSERT_TYPE : 'assertTypeError' ;
ASSERT : 'assert' ;
ASSERT_RESULT : 'assertResult' ;
ASSUME : 'assume' ;

fragment ESCAPED : '\\\\' | '\\"' ;

// An interpolated triple-quoted string runs on past a string inside its substitutions
// (scala_quoting.hpp).
LITERAL : '"""' .*? '"""' '"'* {hotspots_lumora::languages::scala_extend_interpolated(*this, interpolations_);}
        | '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal, an escaped one too ('\"', '\'', '\\', '\u0022'): read as a lone quote, the
// quote of '\"' opened a string that ran on past the code after it.
LITERAL_CHAR : ( '\'' . '\'' | '\'' '\\' ~[\r\n] ~['\r\n]*? '\'' ) -> skip ;
LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
LeftSquare : '[' ;
RightSquare : ']' ;
SEMICOLON : ';' ;
COLON : ':' ;
Whitespace : [ \t]+ -> skip ;
// Block comments nest: a '/* ... */' inside one (a doc comment quoting code) ends no comment.
// nested_comments.hpp reads them past the opener, in one pass with a depth counter.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\r\n]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
// Names take letters beyond ASCII as the function scan's names do; arrows and math symbols
// ('⇒', '≤') are no letters.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID_WORD : ( [a-zA-Z] | WIDE_LETTER ) ( [a-zA-Z0-9_] | WIDE_LETTER )* ;
ID_SPECIAL : ( [a-zA-Z_] | WIDE_LETTER ) ( [a-zA-Z0-9_] | WIDE_LETTER )* | [%+,\-./:=^]+ ;
INT : [0-9]+ ;
ANY_CHAR : . ;
// XML processing instructions, comments and CDATA sections hold text, not code: `<?pi {{ ?>`
// opens no block (scala_quoting.hpp). Each is one literal, as the XML value it is. Last, so
// that no token type moves.
XML_MARKUP : ( '<?' | '<!' ) {hotspots_lumora::languages::scala_xml_opens_at(*this)}?
             {hotspots_lumora::languages::scala_take_xml(*this);} -> type(LITERAL) ;
