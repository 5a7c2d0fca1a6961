// The decision points of one Apex function for its cyclomatic complexity. An island grammar:
// loop heads, catch heads, throw, if heads, when arms and the operators '&&', '||' and '?'
// each become one `complexity` node, every other token one `anything`. Blanks and line breaks
// are real tokens, since an if or loop keyword counts only after one of them.
grammar ApexComplexity;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : leading_sequence ( FOR | WHILE ) Whitespace? LEFT_PAREN ;

paths : CATCH Whitespace? LEFT_PAREN | THROW Whitespace ;

conditionals : ( leading_sequence IF Whitespace? LEFT_PAREN | WHEN Whitespace ) | OPERATORS ;

leading_sequence : Whitespace | NEWLINE ;

fragment ESCAPED : '\\\\' | '\\\'' ;

LITERAL : '\'' ( ESCAPED | ~['] )*? '\'' ;

IF : 'if' ;
FOR : 'for' ;
WHILE : 'while' ;
WHEN : 'when' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;

OPERATORS : '&&' | '||' | '?' ;

LEFT_PAREN : '(' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;
