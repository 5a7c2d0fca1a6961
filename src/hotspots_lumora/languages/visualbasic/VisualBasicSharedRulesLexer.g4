// The token set of every Visual Basic grammar: the keywords that open and close types,
// members and control structures (any letter case; two-word keywords such as End If or Select
// Case are one token, their words apart by blanks or tabs only), the logical operators,
// parentheses, names, integers, strings and a few operators. Comments, blanks, line breaks and
// CDATA sections are dropped; every other character is one ANY_CHAR, so no text is ever
// rejected. The importing grammars put their own literal tokens first; the order below is the
// tie-break order and fixes the token numbers.
lexer grammar VisualBasicSharedRulesLexer;

fragment ESCAPED_QUOTE : '""' ;
// An interpolated string ($"...") is one literal with the code of its holes, so the words of
// a string in a hole ($"{If(n > 0, "Sub", "x")}") are text. "{{" is a brace of the text; a
// hole begins with any other character and holds strings and braced groups.
LITERAL
    : '"' ( ESCAPED_QUOTE | ~["] )*? '"'
    | '$"' ( ESCAPED_QUOTE | '{{' | INTERPOLATION_HOLE | ~["{] )* '"'
    ;
fragment INTERPOLATION_HOLE : '{' ( HOLE_STRING | ~["{}] ) ( HOLE_STRING | HOLE_GROUP | ~["{}] )* '}' ;
fragment HOLE_GROUP : '{' ( HOLE_STRING | HOLE_GROUP | ~["{}] )* '}' ;
fragment HOLE_STRING : '"' ( ESCAPED_QUOTE | ~["] )* '"' ;
SINGLE_LITERAL : '\'' ~[\r\n]*? '\'' ;
// Never across a line break: a lone ' line is an empty comment, and the comment on the line
// after it is no code.
LITERAL_CHAR : '\'' ~[\r\n] '\'' -> skip ;
CDATE : '<![CDATA[' .*? ']]>' -> skip ;

fragment A : [Aa] ;
fragment B : [Bb] ;
fragment C : [Cc] ;
fragment D : [Dd] ;
fragment E : [Ee] ;
fragment F : [Ff] ;
fragment G : [Gg] ;
fragment H : [Hh] ;
fragment I : [Ii] ;
fragment J : [Jj] ;
fragment K : [Kk] ;
fragment L : [Ll] ;
fragment M : [Mm] ;
fragment N : [Nn] ;
fragment O : [Oo] ;
fragment P : [Pp] ;
fragment Q : [Qq] ;
fragment R : [Rr] ;
fragment S : [Ss] ;
fragment T : [Tt] ;
fragment U : [Uu] ;
fragment V : [Vv] ;
fragment W : [Ww] ;
fragment X : [Xx] ;
fragment Y : [Yy] ;
fragment Z : [Zz] ;

AS : A S ;
OF : O F ;
DIM : D I M ;
EACH : E A C H ;
END : E N D ;
CLASS : C L A S S ;
END_CLASS : END [ \t]+ CLASS ;
STRUCTURE : S T R U C T U R E ;
END_STRUCTURE : END [ \t]+ STRUCTURE ;
EXIT : E X I T ;
SUB : S U B ;
END_SUB : END [ \t]+ SUB ;
EXIT_SUB : EXIT [ \t]+ SUB ;
FUNCTION : F U N C T I O N ;
END_FUNCTION : END [ \t]+ FUNCTION ;
EXIT_FUNCTION : EXIT [ \t]+ FUNCTION ;
OPERATOR : O P E R A T O R ;
END_OPERATOR : END [ \t]+ OPERATOR ;
PROPERTY : P R O P E R T Y ;
END_PROPERTY : END [ \t]+ PROPERTY ;
GET : G E T ;
END_GET : END [ \t]+ GET ;
SET : S E T ;
END_SET : END [ \t]+ SET ;
INTERFACE : I N T E R F A C E ;
END_INTERFACE : END [ \t]+ INTERFACE ;
THEN : T H E N ;
IF : I F ;
END_IF : END [ \t]+ IF ;
ELSE : E L S E ;
WHILE : W H I L E ;
END_WHILE : END [ \t]+ WHILE ;
EXIT_WHILE : EXIT [ \t]+ WHILE ;
DO : D O ;
DO_WHILE : DO [ \t]+ WHILE ;
LOOP : L O O P ;
EXIT_DO : EXIT [ \t]+ DO ;
LOOP_WHILE : LOOP [ \t]+ WHILE ;
EXIT_LOOP : EXIT [ \t]+ LOOP ;
UNTIL : U N T I L ;
DO_UNTIL : DO [ \t]+ UNTIL ;
LOOP_UNTIL : LOOP [ \t]+ UNTIL ;
FOR : F O R ;
EXIT_FOR : EXIT [ \t]+ FOR ;
TO : T O ;
STEP : S T E P ;
NEXT : N E X T ;
SELECT : S E L E C T ;
CASE : C A S E ;
SELECT_CASE : SELECT [ \t]+ CASE ;
END_SELECT : END [ \t]+ SELECT ;
AND : A N D ;
AndAlso : AND A L S O ;
OR : O R ;
OrElse : OR ELSE ;
RETURN : R E T U R N ;
// Words that make the Sub or Function after them a member without a body.
DELEGATE : D E L E G A T E ;
MUSTOVERRIDE : M U S T O V E R R I D E ;
DECLARE : D E C L A R E ;
// One word: a branch of its own, unlike Else If, which is an Else and an If.
ELSEIF : E L S E I F ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
LineComment : '\'' ~[\r\n]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
Whitespace : [ \t]+ -> skip ;
// A name in square brackets is an escaped name ([GetType], [End]), never a keyword. Names take
// letters beyond ASCII where they take ASCII ones (`BerechneGröße`, `[Größe]`), so a keyword's
// letters inside one (`ÜIf`, `Größefor`) are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
fragment NAME : ( [a-zA-Z_] | WIDE_LETTER ) ( [a-zA-Z_0-9] | WIDE_LETTER )* ;
ID : NAME | '[' NAME ']' ;
INTEGER : [0-9]+ ;
OPERATORS : [&*+\-/\\^] | '>>' | '<<' | '=' | '<>' | '>' | '>=' | '<' | '<=' ;
ANY_CHAR : . ;
