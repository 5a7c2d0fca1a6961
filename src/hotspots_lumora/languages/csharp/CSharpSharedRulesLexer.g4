// The token set shared by the C# grammars. It tokenises only what they look at: directive
// lines that open or close a condition, strings as single tokens, a few keywords, brackets
// and names. Every other character becomes ANY_CHAR, so no input fails to lex; skipped
// directives, comments and one-character literals can never unbalance the braces.
lexer grammar CSharpSharedRulesLexer;

SHARP : '#' ;
PRE_PROC_IF : SHARP 'if' ;
PRE_PROC_IFDEF : SHARP 'ifdef' ;
PRE_PROC_IFNDEF : SHARP 'ifndef' ;
PRE_PROC_ELSE : SHARP 'else' ;
PRE_PROC_ENDIF : SHARP 'endif' ;
// A definition continued over lines: a backslash before a line end (blanks between them too)
// continues it, wherever it stands outside the line's comment. A backslash in the comment
// (`// under C:\logs\`) is text of that comment and continues nothing.
PRE_PROC_DEFINE : SHARP 'define' ( ~[\n\r/] | '/' ~[/\n\r] )* ( '\\' [\t ]* '\r'? '\n' ( ~[\n\r/] | '/' ~[/\n\r] )* )+ ( '//' ~[\n\r]* )? '\r'? '\n' -> skip ;
// A one-line definition through its line end, backslashes and quotes in it included.
PRE_PROC_SKIP_DEFINE : SHARP 'define' ~[\n\r]+? '\r'? '\n' -> skip ;
INCLUDE : SHARP 'include' ~[\n\r]+? '\r'? '\n' -> skip ;
// Pragmas and the messages of #warning and #error are free text: a brace, quote or comment
// opener in them is no code.
PRAGMA : SHARP ( 'pragma' | 'warning' | 'error' ) ~[\n\r]+? '\r'? '\n' -> skip ;
UNDEF : SHARP 'undef' ~[\n\r]+? '\r'? '\n' -> skip ;
START_REGION : SHARP 'region' ~[\n\r]*? '\r'? '\n' -> skip ;
END_REGION : SHARP 'endregion' '\r'? '\n' -> skip ;

fragment VERBATIM_ESCAPE : '""' ;
VERBATIM_STRING : '@"' ( VERBATIM_ESCAPE | ~["] )* '"' ;
fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal, escapes included ('\'', '\\', '"', '\u0041'), is one token: a default
// value such as `char c = '}'` keeps it, and a quote inside it opens no string.
LITERAL_CHAR : '\'' ( ~['\\\r\n] | '\\' ~[\r\n] [0-9A-Fa-f]* ) '\'' ;

ARROW_OPERATOR : '=>' ;
CLASS : 'class' ;
STRUCT : 'struct' ;
RECORD : 'record' ;
NAMESPACE : 'namespace' ;
PUBLIC : 'public' ;
PROTECTED : 'protected' ;
PRIVATE : 'private' ;
ABSTRACT : 'abstract' ;
INTERNAL : 'internal' ;
READONLY : 'readonly' ;
SCOPED : 'scoped' ;
DELEGATE : 'delegate' ;
SELECT : 'select' ;
FROM : 'from' ;
// `operator` begins an operator's name; the statement words that take a parenthesised header
// and a block are never a function's name (`case K: using (var w = Make()) { }`).
OPERATOR : 'operator' ;
STATEMENT_KEYWORD : 'if' | 'while' | 'for' | 'foreach' | 'switch' | 'using' | 'fixed' | 'lock' | 'catch' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

// The unnamed variable argument list of a vararg method (`void W(string f, __arglist)`); in a
// body it reads the arguments (`new ArgIterator(__arglist)`) as a plain token.
ARGLIST : '__arglist' ;
// A verbatim identifier (`@operator`, `@class`) is a name like any other. Names take letters
// beyond ASCII (`berechneGröße`, `Κύκλος`, `計算`) where they take ASCII ones.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : '@'? ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;
SCOPER : '.' ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
INT : [0-9]+ ;
ANY_CHAR : . ;
