parser grammar TinyParser;

options { tokenVocab = TinyLexer; }

program   : statement* EOF ;
statement : assignment | block ;
assignment: ID ASSIGN (ID | NUMBER) SEMI ;
block     : LBRACE statement* RBRACE ;
