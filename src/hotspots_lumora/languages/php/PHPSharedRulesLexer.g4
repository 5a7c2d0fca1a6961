// The token set of every PHP grammar: one-line strings, slash-delimited texts, comments and
// blanks (dropped), the keywords and punctuation the grammars need, variables, names, dotted
// names and numbers. Every other character is one ANY_CHAR, so no text is ever rejected.
// The order below is the tie-break order between matches of equal length: a keyword beats
// ID, and REGEX beats a one-line block comment and a bare "//" (so the measure grammars see
// those as one REGEX token). A "#" starts no comment here: what follows it is read as code.
lexer grammar PHPSharedRulesLexer;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A single-quoted string reads its escapes, so '\\' and 'a\'b' end at their own last quote
// and open no string that runs into the next one.
SINGLE_LITERAL : '\'' ( '\\' ~[\n\r] | ~[\\'\n\r] )* '\'' ;

fragment ESCAPED_SLASH : '\\/' ;
REGEX : '/' ( ESCAPED_SLASH | ~[\n\r] )*? '/' ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

FUNCTION : 'function' ;
CLASS : 'class' ;
PUBLIC : 'public' ;
PRIVATE : 'private' ;
PROTECTED : 'protected' ;
READONLY : 'readonly' ;

COLON : ':' ;
LeftParen : '(' ;
RightParen : ')' ;
LeftBracket : '[' ;
RightBracket : ']' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;
TRIPLE_DOTS : '...' ;
COMMA : ',' ;
QUESTION_MARK : '?' ;
PIPE : '|' ;
AMPERSAND : '&' ;
NS_SEPARATOR : '\\' ;
ATTRIBUTE_START : '#[' ;
COMPARISON : '==' ;
ASSIGN : '=' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;

PARAMETER_NAME : '$'+ [A-Z_a-z] [0-9A-Z_a-z]* ;

IF : 'if' ;
ELSEIF : 'elseif' ;
ELSE : 'else' ;
ENDIF : 'endif' ;
FOR : 'for' ;
FOREACH : 'foreach' ;
ENDFOR : 'endfor' ;
ENDFOREACH : 'endforeach' ;
AS : 'as' ;
DO : 'do' ;
WHILE : 'while' ;
ENDWHILE : 'endwhile' ;
SWITCH : 'switch' ;
ENDSWITCH : 'endswitch' ;
CASE : 'case' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;
GOTO : 'goto' ;

OPERATORS : '&&' | '||' ;

// A name may hold any character past ASCII (routeÀction, café).
ID : [A-Z_a-z\u0080-\u{10FFFF}] [0-9A-Z_a-z\u0080-\u{10FFFF}]* ;
SCOPER : '.' ;
SCOPED_NAME : ID ( SCOPER ID )+ ;
INT : [0-9]+ ;

ANY_CHAR : . ;
