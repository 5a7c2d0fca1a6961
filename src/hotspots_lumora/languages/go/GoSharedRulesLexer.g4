// The token set every Go grammar imports. It singles out the few keywords, brackets and
// operators the Go grammars look at, keeps strings, runes and raw strings whole (so braces
// inside them are no code), drops blanks, line ends and comments, and turns every other
// character into ANY_CHAR: no input fails to lex.
lexer grammar GoSharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;

// Strings and runes closed on the line they open; an unclosed one is no token and its opening
// quote becomes ANY_CHAR.
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A rune reads its escapes, so '\'' and '\\' end at their own last quote and open no literal
// that runs into the next one (nor misaligns the raw strings after them).
SINGLE_LITERAL : '\'' ( '\\' ~[\n\r] | ~[\\'\n\r] )* '\'' ;
// A raw string runs to the next backquote over any number of lines (it has no escapes), so a
// "/*" or a brace in it is text, never a comment or a block; an unclosed one is ANY_CHAR.
BACK_QUOTED : '`' ~'`'* '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

// A `func` that begins its line begins a declaration: a result type never runs over one, so a
// declaration without a body (an assembly-backed `func f() int`) takes no later body. The
// check comes after the four letters, so only words that begin with them leave the lexer's cache.
DECLARATION_FUNCTION : 'func' { tokenStartCharPositionInLine == 0 }? ;
FUNCTION : 'func' ;
// Written without blanks, the empty interface and the empty struct are one token each, so their
// braces open no block: a result `<-chan struct{}` does not end before the body.
EMPTY_INTERFACE : 'interface' '{}' ;
EMPTY_STRUCT : 'struct' '{}' ;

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
TYPE : 'type' ;
FOR : 'for' ;
IF : 'if' ;
ELSE : 'else' ;
SWITCH : 'switch' ;
CASE : 'case' ;
AND : '&&' ;
OR : '||' ;
RETURN : 'return' ;

// Names take letters beyond ASCII ('berechneGröße', '计算') wherever an ASCII letter may stand,
// so a keyword's letters inside one ('çif', 'größefor') are no keyword. After the first character
// they take every digit too, the fullwidth ones among them ('x１'), in the set the names of
// other languages continue with.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
fragment WIDE_NAME_TAIL : [\u203F\u2040\u2054\uFE00-\uFE0F\uFE20-\uFE2F\uFE33\uFE34\uFE4D-\uFE4F\uFF10-\uFF19\uFF3F] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER | WIDE_NAME_TAIL )* ;
INTEGER : [0-9]+ ;
ANY_CHAR : . ;
