// The token set every Perl grammar imports. It cuts Perl source coarsely: the keywords the
// measures look at, braces and parentheses, the argument aliases, one-line strings whole (so
// braces inside them are no code), escaped braces, identifiers and every other character on
// its own. Comments, documentation blocks, blanks and line ends are dropped; no input fails to
// lex.
lexer grammar PerlSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/perl/perl_words.hpp"
}

fragment ESCAPED : '\\\\' | '\\"' ;

LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;

// In single quotes a backslash escapes a quote or a backslash: '\\' is one backslash, so the
// quote after it ends the string.
fragment ESCAPED_SINGLE_LITERAL : '\\\'' | '\\\\' ;

SINGLE_LITERAL : '\'' ( ESCAPED_SINGLE_LITERAL | ~[\n\r] )*? '\'' ;

BACK_QUOTED : '`' ~[\n\r]*? '`' ;

ESCAPED_CURLY : '\\{' | '\\}' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

// A keyword before a fat comma, after an arrow or alone in a subscript's braces is a name, an ID
// (see keyword_is_name in perl_words.hpp).
SUB : 'sub' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

OUR : 'our' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

LeftParen : '(' ;

RightParen : ')' ;

LeftBrace : '{' ;

RightBrace : '}' ;

FOR : 'for' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

FOREACH : 'foreach' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

DO : 'do' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

WHILE : 'while' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

UNTIL : 'until' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

IF : 'if' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

ELSE : 'else' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

ELSIF : 'elsif' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

UNLESS : 'unless' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

GOTO : 'goto' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

SWITCH : 'switch' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

CASE : 'case' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

RETURN : 'return' { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? ;

OPERATORS : ( 'and' | 'or' ) { hotspots_lumora::languages::perl::keyword_stands(_input, tokenStartCharIndex) }? | '&&' | '||' ;

ASSIGN : '=' ;

ALL_ARGS_ALIAS : '@_' ;

ONE_ARG_ALIAS : '$_[' [0-9]+ ']' ;

// A '#' that is the second character of one of these tokens opens no comment.
REGEX_COMMENT : '?#' ;

ESCAPED_COMMENT_TOKEN : '\\#' ;

NON_COMMENT_TOKEN : [/0-9A-Za-z] '#' ;

// A documentation block: from a line start's '=word' to the first '=cut' that starts a line,
// after any line end (CRLF too). A '=cut' inside a line ("see '=cut' below") ends nothing.
BlockComment : ('\r\n' | [\n\r]) [\t ]* '=' [0-9A-Za-z]+ .*? [\n\r] [\t ]* '=cut' -> skip ;

LineComment : [\t\n\r ]* '#' ~[\n\r]* -> skip ;

Whitespace : [\t ]+ -> skip ;

LAST_INDEX_IN_ARRAY : '$#' ;

NEWLINE : '\r'? '\n' -> skip ;

// Names take letters beyond ASCII wherever an ASCII letter may stand, as Perl's do under
// `use utf8` ('sub größe', 'Größe::Maß'): whole blocks of scripts, without the blanks,
// punctuation, arrows, operators, byte-order mark and replacement character between them,
// which stay characters of their own. A keyword's letters inside such a name ('çif') are no
// keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;

// A colon is a token of its own (COLON, below): it opens a sub's attributes.
ANY_CHAR : ~':' ;

// A name qualified by its package ('Regexp::CARP_TRACE', 'base::__inc::unhook', and from the
// main package '::DB_File::splice'). Defined after the older rules so that their token numbers
// stay; being longer, it wins over the ID it begins with.
QUALIFIED_ID : '::'? ID ('::' ID)+ | '::' ID ;

// The colon before a sub's attributes (`sub f : lvalue { ... }`); last, so that the token
// numbers before it stay.
COLON : ':' ;
