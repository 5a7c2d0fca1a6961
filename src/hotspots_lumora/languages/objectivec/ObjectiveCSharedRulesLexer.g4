// The token set shared by the Objective-C grammars. A coarse tokenizer for Objective-C,
// Objective-C++, C and C++: it keeps what the parser rules need to find implementations,
// classes, namespaces, function and method definitions, test blocks and preprocessor
// conditionals, makes one token of each qualified name, member-access chain and
// operator-function name, and drops comments, blanks, line ends, character literals and the
// #define, #include, #import, #pragma and #undef lines. Every other character is ANY_CHAR,
// so no input fails to lex.
lexer grammar ObjectiveCSharedRulesLexer;

// The opening directive of a conditional a body reads in place (one branch whose braces do not
// pair), given before the parse (unbalanced_conditionals.hpp, shared with C and C++).
tokens { PRE_PROC_IN_PLACE }

@postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::header {
#include "hotspots_lumora/languages/cpp/operator_word.hpp"
}

SHARP : '#' [\t ]* ;
PRE_PROC_IF : SHARP 'if' ;
PRE_PROC_IFDEF : SHARP 'ifdef' ;
PRE_PROC_IFNDEF : SHARP 'ifndef' ;
PRE_PROC_ELSE : SHARP 'else' ;
PRE_PROC_ELIF : SHARP 'elif' ;
PRE_PROC_ENDIF : SHARP 'endif' ;
fragment VERBATIM_ESCAPE : '""' ;
// An Objective-C string: backslash escapes, as in C (a quote or a brace after a backslash
// stays in the string).
VERBATIM_STRING : '@"' ( VERBATIM_ESCAPE | '\\' . | ~["\\] )* '"' ;
fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A definition through the end of its last line. A backslash before a line end (blanks
// between them too, as compilers take it) continues it on the next line wherever it stands;
// any other backslash (an escape such as "a\n" or '\\' in the body) is a character of the line.
PRE_PROC_DEFINE : SHARP 'define' ( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* '\r'? '\n' -> skip ;
INCLUDE : SHARP 'include' ~[\n\r]+? '\r'? '\n' -> skip ;
PRAGMA : SHARP 'pragma' ~[\n\r]+? '\r'? '\n' -> skip ;
UNDEF : SHARP 'undef' ~[\n\r]+? '\r'? '\n' -> skip ;
IMPORT : SHARP 'import' ~[\n\r]+? '\r'? '\n' -> skip ;
// The head of a linkage block, through its opening brace. Only blanks and line ends may
// stand between the string and the brace: an extern "C" before a single declaration is
// ordinary tokens, so the text up to the next brace is not swallowed.
EXTERN_C : 'extern "C' '++'? '"' [ \t\r\n]* LeftBrace ;
LITERAL_CHAR : '\'' ( '\\' . | ~['\\] ) '\'' -> skip ;
IMPLEMENTATION_START : '@implementation' ;
IMPLEMENTATION_END : '@end' ;
CLASS : 'class' ;
STRUCT : 'struct' ;
NAMESPACE : 'namespace' ;
TYPEDEF : 'typedef' ;
COLON : ':' ;
IT : 'it' ;
CONTEXT : 'context' ;
DESCRIBE : 'describe' ;
CARRET : '^' ;
NOEXCEPT : 'noexcept' ;
THROW : 'throw' ;
UNSIGNED : 'unsigned' ;
AMP : '&' ;
STAR : '*' ;
LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;
COMMA : ',' ;
// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
// A name may hold letters beyond ASCII ('berechneGröße', '计算'), as the C family reads them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : '::' ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
// Greedy: the name runs on to the next parenthesis or brace, never across a statement's ';'.
// The word must end where operator does (operators, operatorX and operatorÄ are identifiers).
OPERATOR : 'operator()' | 'operator' ~[(){};A-Za-z0-9_] { hotspots_lumora::languages::operator_word_ends_here(*this) }? ~[(){};]* ;
DEREFERENCE : '->' | '.' ;
DEREFERENCED_OBJECT : ( ID | SCOPED_NAME ) ( DEREFERENCE ( ID | SCOPED_NAME ) )+ ;
INT : [0-9]+ ;
// A run of NUL bytes (a binary or NUL-padded file under a source file's name) is one token, so
// the scan passes over it in one step.
NUL_RUN : '\u0000'+ -> type(ANY_CHAR) ;
ANY_CHAR : . ;
