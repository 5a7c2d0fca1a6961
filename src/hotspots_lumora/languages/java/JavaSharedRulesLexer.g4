// The token set shared by the Java function-scan and cohesion grammars. It tokenises only
// what those grammars look at; every other character becomes ANY_CHAR, so no input fails.
lexer grammar JavaSharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;

fragment MULTI_LINE_STRING_DELIMITER : '"""' ;
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER .*? MULTI_LINE_STRING_DELIMITER ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

DOT_CLASS : '.class' ;

CLASS : 'class' ;
INTERFACE : 'interface' ;
ENUM : 'enum' ;
RECORD : 'record' ;
THROWS : 'throws' ;
PRIVATE : 'private' ;
PROTECTED : 'protected' ;
PUBLIC : 'public' ;
FINAL : 'final' ;
STATIC : 'static' ;
ABSTRACT : 'abstract' ;
TRANSIENT : 'transient' ;
SYNCHRONIZED : 'synchronized' ;
VOLATILE : 'volatile' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;
AT_SIGN : '@' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

// Java identifiers may hold a dollar sign (generated and nested-class names such as
// reflected$lookup); without it one name would be read as two.
ID : [$A-Z_a-z] [$0-9A-Z_a-z]* ;
SCOPER : '.' ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
INT : [0-9]+ ;

ANY_CHAR : . ;
