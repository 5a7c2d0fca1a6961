lexer grammar TinyLexer;

ID     : [a-zA-Z_] [a-zA-Z_0-9]* ;
NUMBER : [0-9]+ ;
ASSIGN : '=' ;
SEMI   : ';' ;
LBRACE : '{' ;
RBRACE : '}' ;
WS     : [ \t\r\n]+ -> skip ;
