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
// A line end: a line feed, a carriage return and line feed, or a carriage return alone, which
// ends a statement as the others do (a text saved with lone carriage returns reads as the lines
// its editor shows). Lines are counted by line feeds alone, so no line number moves.
CRLF : '\r' '\n'? | '\n' ;
DOT : '.' ;
EQUAL : '=' ;
END : 'end' ;
DEF : 'def' ;
RETURN : 'return' ;
// A keyword directly followed by one ":" is a label, a name (see ruby_keyword_label.hpp); all
// but `if:`, which the complexity grammar counts as a decision (a callback's condition,
// `validates :name, if: :active?`) and which opens or closes no block in any grammar.
KEYWORD_LABEL
    : ( 'class' | 'self' | 'end' | 'def' | 'return' | 'elsif' | 'else' | 'then' | 'unless' | 'until'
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
ML_COMMENT : '=begin' .*? '=end' ( '\r' '\n'? | '\n' ) -> skip ;
WS : [\t ]+ -> skip ;

// Names take every character beyond ASCII wherever an ASCII letter may stand ('größe', '∂x',
// '→', '🎉', 'x‿y'): Ruby reads its source as UTF-8 and takes signs, arrows, emoji and blanks
// past ASCII into names as it takes letters (see ruby_names.hpp, which the hand-written lexers
// ask). A keyword's letters inside such a name ('çif', 'größefor', 'if→') are no keyword. A
// byte-order mark that opens the text is none: it stays a character of its own.
fragment NON_ASCII : ~[\u0000-\u007F\uFEFF] | '\uFEFF' { _input->index() != 1 }? ;
ID : ( [A-Za-z_] | NON_ASCII ) ( [0-9A-Za-z_] | NON_ASCII )* ;
ID_GLOBAL : '$' ID ;
ID_FUNCTION : ID [!?] ;
ANY_CHAR : . ;
