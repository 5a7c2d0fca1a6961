// The token set shared by the Groovy function-scan and argument grammars: one-line strings,
// double or single-quoted, and triple-quoted ones kept whole (braces inside them are no code),
// the keywords that open classes, traits, enums and throws clauses, brackets, plain and dotted
// names and integers; blanks, line ends, comments and one-character quoted literals dropped;
// every other character one ANY_CHAR, so no input fails to lex. Rule names are part of the
// grammars' vocabulary and stay as spelled.
lexer grammar GroovySharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;

// A one-character single-quoted text is dropped (listed first, it wins the tie); a longer one
// is a string as a double-quoted one is: it names Spock features and may hold braces.
LITERAL_CHAR : '\'' . '\'' -> skip ;
LITERAL
    : '"' ( ESCAPED | ~[\n\r] )*? '"'
    | '\'' ( '\\' ~[\n\r] | ~['\\\n\r] )* '\''
    ;

fragment MULTI_LINE_SINGLE_QUOTE : '\'\'\'' ;
MULTIE_LINE_SINGLE_STRING : MULTI_LINE_SINGLE_QUOTE .*? MULTI_LINE_SINGLE_QUOTE ;

fragment MULTI_LINE_SOUBLE_QUOTE : '"""' ;
MULTI_LINE_SOUBLE_QUOTE_STRING : MULTI_LINE_SOUBLE_QUOTE .*? MULTI_LINE_SOUBLE_QUOTE ;

// 'class' as a map key or a named argument ('[class: Foo]', 'action(class: this)') opens no
// class: the longer match makes it a token of its own.
CLASS_KEY : 'class' [ \t]* ':' ;
CLASS : 'class' ;
TRAIT : 'trait' ;
ENUM : 'enum' ;
THROWS : 'throws' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

// A slashy string on one line ('=~ /class \{([^}]*)\}/') is one token where an operand may
// start: the braces, parentheses, quotes and words inside it are no code. Its first character
// is no '*' or '/', which open comments.
SLASHY_STRING : '/' { groovy_slashy_may_start(_input, tokenStartCharIndex) }? ( '\\' ~[\n\r] | ~[*/\\\n\r] ) ( '\\' ~[\n\r] | ~[/\\\n\r] )* '/' ;

// A name may hold dollar signs ('$Temp', 'a$b') and letters beyond ASCII ('testMëthød'):
// whole blocks of scripts, without the blanks, punctuation, arrows, operators, box drawing,
// ideographic space and marks, byte-order mark and replacement character between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [$A-Z_a-z] | WIDE_LETTER ) ( [$0-9A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : '.' ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
INT : [0-9]+ ;

// A backslash and the character after it are never code outside a string: inside a slashy
// regex ('=~ /class \{/') an escaped brace or parenthesis pairs with nothing.
ESCAPED_CHARACTER : '\\' ~[\n\r] ;

ANY_CHAR : . ;
