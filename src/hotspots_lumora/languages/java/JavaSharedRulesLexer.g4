// The token set shared by the Java function-scan and cohesion grammars. It tokenises only
// what those grammars look at; every other character becomes ANY_CHAR, so no input fails.
lexer grammar JavaSharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;

fragment MULTI_LINE_STRING_DELIMITER : '"""' ;
// A backslash takes the character after it, so an escaped quote (`\"""` inside the text) ends
// nothing: ended there, the rest of the text block read as code and its closing quotes opened
// another that ran on over the code after it.
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER ( '\\' . | ~'\\' )*? MULTI_LINE_STRING_DELIMITER ;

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
// reflected$lookup); without it one name would be read as two. They take letters beyond ASCII
// too ('berechneGröße', '计算'): whole blocks of scripts, without the blanks, punctuation,
// arrows, operators and byte-order mark between them, which stay characters of their own.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [$A-Z_a-z] | WIDE_LETTER ) ( [$0-9A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : '.' ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
INT : [0-9]+ ;

ANY_CHAR : . ;
