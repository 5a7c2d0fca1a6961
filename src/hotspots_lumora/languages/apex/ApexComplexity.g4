// The decision points of one Apex function for its cyclomatic complexity. An island grammar:
// loop heads, catch heads, throw, if heads, when arms and the operators '&&', '||', '??' and '?'
// each become one `complexity` node, every other token one `anything`. Blanks and line breaks
// are real tokens, since an if or loop keyword counts only after one of them.
grammar ApexComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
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

// Keywords in any letter case. A name is one token, so a keyword inside a longer word
// (rethrow, shouldThrow) is none.
IF : I F ;
FOR : F O R ;
WHILE : W H I L E ;
WHEN : W H E N ;
CATCH : C A T C H ;
THROW : T H R O W ;
RETURN : R E T U R N ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
NAME : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;

// `a ?? b` is one decision, as `a && b` is: the longer match takes both marks.
OPERATORS : '&&' | '||' | '??' | '?' ;

LEFT_PAREN : '(' ;
COLON : ':' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;

fragment A : [aA] ;
fragment C : [cC] ;
fragment E : [eE] ;
fragment F : [fF] ;
fragment H : [hH] ;
fragment I : [iI] ;
fragment L : [lL] ;
fragment N : [nN] ;
fragment O : [oO] ;
fragment R : [rR] ;
fragment T : [tT] ;
fragment U : [uU] ;
fragment W : [wW] ;
