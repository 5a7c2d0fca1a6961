// The decision points of one C, C++ or Objective-C function for its cyclomatic complexity.
// An island grammar: loop heads, if heads, case and default labels, throw, catch, continue
// and goto, and the operators '&&', '||' and '?' each become one `complexity` node; every
// other token is one `anything`. Blanks and line breaks are real tokens, since loop and if
// keywords count only after one of them. An '&&' that declares a reference (in the function's
// head, or beside what shows a type: declared_references.hpp) is a DECLARED_REFERENCE, which is
// one `anything`.
grammar CStyleComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/cpp/declared_references.hpp"
#include "hotspots_lumora/languages/cpp/raw_strings.hpp"
}

@lexer::members {
hotspots_lumora::languages::cstyle::DeclaredReferenceTokens declared_references_;
void reset() override {
  declared_references_.clear();
  antlr4::Lexer::reset();
}
std::unique_ptr<antlr4::Token> nextToken() override {
  return declared_references_.next(*this, [this] { return antlr4::Lexer::nextToken(); },
                                   {OPERATORS, LITERAL, CHAR_LITERAL, DECLARED_REFERENCE});
}
}

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals | operators ;

anything : . ;

loops : leading_sequence ( FOR | WHILE ) Whitespace? LEFT_PAREN ;

paths
    : THROW Whitespace
    | CATCH Whitespace? LEFT_PAREN
    | CONTINUE Whitespace? SEMICOLON
    | GOTO Whitespace
    ;

conditionals : leading_sequence ( IF Whitespace? LEFT_PAREN | IF_CONSTEVAL | CASE Whitespace | DEFAULT Whitespace? COLON ) ;

operators : OPERATORS ;

leading_sequence : Whitespace | NEWLINE ;

fragment ESCAPED : '\\\\' | '\\"' ;

// A raw string, R"x( ... )x" across lines, is one literal (raw_strings.hpp reads its rest).
fragment RAW_DELIMITER_CHAR : [!#-'*-[\]-~] ;
RAW_LITERAL : ( 'u8' | [uUL] )? 'R"' RAW_DELIMITER_CHAR* '('
    { hotspots_lumora::languages::raw_strings::read_rest(*this, LITERAL, ANY_CHAR, false); } ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal is one token, so that '?' written as a character is no operator and '"'
// opens no string that would hide the decisions after it. One character or one escape (\x7b,
// \173 included) between the quotes: a digit separator (1'000'000) cannot start one.
CHAR_LITERAL : '\'' ( ~['\\\n\r] | '\\' ~[\n\r] ( ~['\\\n\r] )*? ) '\'' ;

// `if constexpr` is an if like any other: one token, so that its '(' follows it.
IF : 'if' ( [\t ]+ 'constexpr' )? ;
// `if consteval` and `if !consteval` take no condition: the keywords alone are the decision.
IF_CONSTEVAL : 'if' ( [\t ]+ | [\t ]* '!' [\t ]* ) 'consteval' ;
FOR : 'for' | 'foreach' ;
WHILE : 'while' ;
CONTINUE : 'continue' ;
GOTO : 'goto' ;
CASE : 'case' ;
DEFAULT : 'default' ;
THROW : 'throw' ;
CATCH : 'catch' ;
RETURN : 'return' ;

OPERATORS : '&&' | '||' | '?' ;

// A directive's '#' with the blanks after it: `# if (X)` is a directive as `#if (X)` is, not
// an if after a blank.
SHARP : '#' [\t ]* ;

LEFT_PAREN : '(' ;
COLON : ':' ;
SEMICOLON : ';' ;

// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;

// A conditional's directive line (#if, #elif, continued past a backslash before its line end)
// is no path through the function: its '&&', '||' and '?' do not count. It stops before a
// comment, which is read as one, and where a '/' or a backslash cannot go on. It stands last
// so that the other token types keep their numbers; being longer than SHARP it still wins.
CONDITIONAL_DIRECTIVE
    : '#' [\t ]* ( 'if' | 'elif' ) ( [\t (!] ( ~[\r\n\\/] | '\\' [\t ]* '\r'? '\n' | '\\' | '/' ~[/*\r\n\\] )* )? -> skip
    ;

// An '&&' the lexer's reading of declarations retypes (nextToken above): OPERATORS, standing
// first, matches every '&&' itself. Last, so that the other token types keep their numbers.
DECLARED_REFERENCE : '&&' ;
