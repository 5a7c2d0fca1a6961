// The token set of every PHP grammar: one-line strings, slash-delimited texts, comments and
// blanks (dropped), the keywords and punctuation the grammars need, variables, names, dotted
// names and numbers. Every other character is one ANY_CHAR, so no text is ever rejected.
// The order below is the tie-break order between matches of equal length: a keyword beats
// ID, and REGEX beats a one-line block comment and a bare "//" (so the measure grammars see
// those as one REGEX token). A "#" comment is dropped by the quoting read in front of these
// rules (php_literals.hpp), which ends it at a "?>" as PHP does. Keywords are read in any
// letter case ("FUNCTION", "If"), as PHP reads them.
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

FUNCTION : F_ U_ N_ C_ T_ I_ O_ N_ ;
CLASS : C_ L_ A_ S_ S_ ;
PUBLIC : P_ U_ B_ L_ I_ C_ ;
PRIVATE : P_ R_ I_ V_ A_ T_ E_ ;
PROTECTED : P_ R_ O_ T_ E_ C_ T_ E_ D_ ;
READONLY : R_ E_ A_ D_ O_ N_ L_ Y_ ;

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

IF : I_ F_ ;
ELSEIF : E_ L_ S_ E_ I_ F_ ;
ELSE : E_ L_ S_ E_ ;
ENDIF : E_ N_ D_ I_ F_ ;
FOR : F_ O_ R_ ;
FOREACH : F_ O_ R_ E_ A_ C_ H_ ;
ENDFOR : E_ N_ D_ F_ O_ R_ ;
ENDFOREACH : E_ N_ D_ F_ O_ R_ E_ A_ C_ H_ ;
AS : A_ S_ ;
DO : D_ O_ ;
WHILE : W_ H_ I_ L_ E_ ;
ENDWHILE : E_ N_ D_ W_ H_ I_ L_ E_ ;
SWITCH : S_ W_ I_ T_ C_ H_ ;
ENDSWITCH : E_ N_ D_ S_ W_ I_ T_ C_ H_ ;
CASE : C_ A_ S_ E_ ;
CATCH : C_ A_ T_ C_ H_ ;
THROW : T_ H_ R_ O_ W_ ;
RETURN : R_ E_ T_ U_ R_ N_ ;
GOTO : G_ O_ T_ O_ ;

OPERATORS : '&&' | '||' ;

// A name may hold any character past ASCII (routeÀction, café).
ID : [A-Z_a-z\u0080-\u{10FFFF}] [0-9A-Z_a-z\u0080-\u{10FFFF}]* ;
SCOPER : '.' ;
SCOPED_NAME : ID ( SCOPER ID )+ ;
INT : [0-9]+ ;

ANY_CHAR : . ;

// The letters of the keywords, each in either case.
fragment A_ : [aA] ;
fragment B_ : [bB] ;
fragment C_ : [cC] ;
fragment D_ : [dD] ;
fragment E_ : [eE] ;
fragment F_ : [fF] ;
fragment G_ : [gG] ;
fragment H_ : [hH] ;
fragment I_ : [iI] ;
fragment L_ : [lL] ;
fragment N_ : [nN] ;
fragment O_ : [oO] ;
fragment P_ : [pP] ;
fragment R_ : [rR] ;
fragment S_ : [sS] ;
fragment T_ : [tT] ;
fragment U_ : [uU] ;
fragment V_ : [vV] ;
fragment W_ : [wW] ;
fragment Y_ : [yY] ;
