// The token set every Go grammar imports. It singles out the few keywords, brackets and
// operators the Go grammars look at, keeps one-line strings, runes and raw strings whole (so
// braces inside them are no code), drops blanks, line ends and comments, and turns every other
// character into ANY_CHAR: no input fails to lex.
lexer grammar GoSharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;

// Strings, runes and raw strings closed on the line they open; an unclosed one is no token and
// its opening quote becomes ANY_CHAR.
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
BACK_QUOTED : '`' ~[\n\r]*? '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

FUNCTION : 'func' ;
// Written without blanks, the empty interface is one token, so its braces open no block.
EMPTY_INTERFACE : 'interface' '{}' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
LeftBracket : '[' ;
RightBracket : ']' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

VAR : 'var' ;
VAR_SHORTCUT : ':=' ;
CONST : 'const' ;
FOR : 'for' ;
IF : 'if' ;
ELSE : 'else' ;
SWITCH : 'switch' ;
CASE : 'case' ;
AND : '&&' ;
OR : '||' ;
RETURN : 'return' ;

ID : [A-Z_a-z] [0-9A-Z_a-z]* ;
INTEGER : [0-9]+ ;
ANY_CHAR : . ;
