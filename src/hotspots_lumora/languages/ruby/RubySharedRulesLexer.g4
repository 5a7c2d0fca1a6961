// The token set of every Ruby grammar. It tokenises only what those grammars look at (the
// keywords that open, continue and close blocks, the flow words, test-suite words, a few
// marks, identifiers, one-line strings and line ends); every other character becomes
// ANY_CHAR, so no input fails to lex. Comments, blanks and slash-delimited text are dropped.
lexer grammar RubySharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
using hotspots_lumora::languages::ruby_label_may_end;
}

fragment ESCAPED : '\\\\' | '\\"' | '\\\'' ;

LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' | '\'' ( ESCAPED | ~[\n\r] )*? '\'' ;

CLASS : 'class' ;
SELF : 'self' ;
COMMA : ',' ;
SEMICOLON : ';' ;
CRLF : '\r'? '\n' ;
DOT : '.' ;
EQUAL : '=' ;
END : 'end' ;
DEF : 'def' ;
RETURN : 'return' ;
// A keyword directly followed by one ":" is a label, a name (see ruby_keyword_label.hpp).
KEYWORD_LABEL
    : ( 'class' | 'self' | 'end' | 'def' | 'return' | 'if' | 'elsif' | 'else' | 'then' | 'unless' | 'until'
      | 'while' | 'break' | 'for' | 'do' | 'case' | 'when' | 'begin' | 'and' | 'or' | 'describe' | 'context'
      | 'it' | 'raise' | 'rescue' | 'retry' ) ':' { ruby_label_may_end(_input, tokenStartCharIndex) }?
    ;
SINGLE_LINE_IF : 'if:' ;
IF : 'if' ;
ELSEIF : 'elsif' ;
ELSE : 'else' ;
THEN : 'then' ;
UNLESS : 'unless' ;
UNTIL : 'until' ;
WHILE : 'while' ;
BREAK : 'break' ;
FOR : 'for' ;
DO : 'do' ;
DOT_EACH : '.each' ;
CASE : 'case' ;
WHEN : 'when' ;
BEGIN : 'begin' ;
ESC_MODULE : ':module' | 'module:' ;
MODULE : 'module' ;
STAR : '*' ;
LOGICAL_OPERATORS : 'and' | '&&' | 'or' | '||' ;
DESCRIBE : 'describe' ;
CONTEXT : 'context' ;
IT : 'it' ;
RAISE : 'raise' ;
RESCUE : 'rescue' ;
RETRY : 'retry' ;
LEFT_RBRACKET : '(' ;
RIGHT_RBRACKET : ')' ;
LEFT_SBRACKET : '[' ;
RIGHT_SBRACKET : ']' ;

REGEX : '/' ~[\n\r/]*? '/' -> skip ;
SL_COMMENT : '#' ~[\n\r]* -> skip ;
ML_COMMENT : '=begin' .*? '=end\n' -> skip ;
WS : [\t ]+ -> skip ;

// Names take letters beyond ASCII wherever an ASCII letter may stand ('größe', 'Κύκλος#名前'):
// whole blocks of scripts, without the blanks, punctuation, arrows, operators, byte-order mark
// and replacement character between them, which stay characters of their own. A keyword's
// letters inside such a name ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u2070-\u218F\u2C00-\u2FFF\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF66-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;
ID_GLOBAL : '$' ID ;
ID_FUNCTION : ID [!?] ;
ANY_CHAR : . ;
