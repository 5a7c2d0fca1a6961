// The decision points of one JavaScript or TypeScript function for its cyclomatic
// complexity. An island grammar: loop heads, catch clauses, throw, if heads, case labels
// and the operators '&&', '||', '?' and '??' each become one `complexity` node; every other
// token is one `anything`. 'for', 'while' and 'if' are keywords only where a name or member
// could not go on through them, so that minified heads ('{if(', ';for(', ')while(') count;
// 'case', 'catch' and 'throw' only where no name goes on through them ('rethrow e' is a name).
grammar ECMAScriptComplexity;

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

// The character before the token starting here, 0 at the start of the text.
char32_t char_before() {
  const size_t c = _input->LA(-1);
  return c == antlr4::Token::EOF || c == 0 ? 0 : static_cast<char32_t>(c);
}

// Whether 'if', 'for' or 'while' here is the keyword, not part of a name or a member.
bool keyword_may_start() { return hotspots_lumora::languages::ecmascript_regex::keyword_may_start(char_before()); }

// Whether 'case', 'catch' or 'throw' here is a word, not the end of a longer name.
bool word_may_start() { return hotspots_lumora::languages::ecmascript_regex::word_may_start(char_before()); }
}

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : ( FOR | WHILE ) Whitespace? LEFT_PAREN ;

paths : CATCH Whitespace? LEFT_PAREN | THROW Whitespace ;

conditionals : ( IF Whitespace? LEFT_PAREN | CASE Whitespace ) | ( OPERATORS | NULL_COALESCING ) ;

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

IF : {keyword_may_start()}? 'if' ;
// TypeScript's optional member or parameter: never a '?' operator.
TYPE_SCRIPT_UNDEFINED : '?:' ;
NULL_COALESCING : '??' ;
OPERATORS : '&&' | '||' | '?' ;
CASE : {word_may_start()}? 'case' ;
FOR : {keyword_may_start()}? 'for' ;
WHILE : {keyword_may_start()}? 'while' ;
CATCH : {word_may_start()}? 'catch' ;
THROW : {word_may_start()}? 'throw' ;
RETURN : 'return' ;
LEFT_PAREN : '(' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;

// Never matched by itself (ANY_CHAR comes first): a piece of markup, from a '<' or a '}' on, is
// given this type as it is emitted (markup_pieces.hpp).
MARKUP : [<] ;
