// The decision points of one Java method for its cyclomatic complexity. An island grammar:
// loop heads, catch clauses, throw statements, if conditions, case labels and the operators
// '&&', '||' and '?' each become one `complexity` node; every other token is one `anything`,
// the '?' of a type argument's wildcard among them.
// Blanks and line breaks are real tokens, since a keyword counts only after one of them.
grammar JavaComplexity;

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

loops : leading_sequence (FOR | WHILE) Whitespace? LEFT_PAREN ;

paths : CATCH Whitespace? LEFT_PAREN | THROW Whitespace ;

conditionals : (leading_sequence IF Whitespace? LEFT_PAREN | CASE Whitespace) | OPERATORS ;

leading_sequence : Whitespace | NEWLINE ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' (ESCAPED | ~[\n\r])*? '"' ;

fragment MULTI_LINE_STRING_DELIMITER : '"""' ;
// A backslash takes the character after it, so an escaped quote (`\"""` inside the text) ends
// nothing: ended there, the rest of the text block read as code and its closing quotes opened
// another that ran on over the code after it.
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER ( '\\' . | ~'\\' )*? MULTI_LINE_STRING_DELIMITER ;

IF : 'if' ;
FOR : 'for' ;
WHILE : 'while' ;
CASE : 'case' ;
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

// A character literal, escapes included ('\'', '\\', '\"', '\u0041', '\0'), is one token,
// so the quote, brace or operator it holds counts for nothing. It stands last so that the
// other token types keep their numbers; being longer than ANY_CHAR it still wins.
CHAR_LITERAL
    : '\'' ( ~['\\\r\n] | '\\' ( 'u'+ [0-9A-Fa-f] [0-9A-Fa-f] [0-9A-Fa-f] [0-9A-Fa-f] | [0-7] [0-7]? [0-7]? | ~[\r\n] ) ) '\''
    ;

// A type argument's wildcard ('Class<?>', 'Map<?, ?>', '<? extends T>'): a '?' after a '<' or a
// ',' and any blanks, read with them as one token, which is no conditional. A conditional's '?'
// never stands there, since none of its operands ends in '<' or ','. It stands last for the
// same reason as CHAR_LITERAL.
WILDCARD : [<,] [ \t\r\n]* '?' ;
