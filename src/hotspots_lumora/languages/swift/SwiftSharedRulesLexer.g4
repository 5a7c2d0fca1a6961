// The token set of the Swift function scan and cohesion grammars: double-quoted, single-quoted
// and backquoted literals stay whole (so braces and comment markers inside them never reach a
// parser), the keywords that open declarations and types, parentheses and braces, ASCII words,
// and one ANY_CHAR for every other character, so no text is ever rejected. Literals never span
// lines: the lines of a multi-line string are read as code. The order is the tie-break order.
lexer grammar SwiftSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/nested_comments.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
void reset() override {
  nested_comments_.clear();
  antlr4::Lexer::reset();
}
}

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
BACK_QUOTED : '`' ~[\n\r]*? '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

FUNCTION : 'func' ;
EXTENSION : 'extension' ;
CLASS : 'class' ;
STRUCT : 'struct' ;
ENUM : 'enum' ;
INIT : 'init' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;

Whitespace : [\t ]+ -> skip ;
// Block comments nest (`/* a /* b */ c */` is one comment): the opener is the rule, and
// nested_comments.hpp reads the rest with a depth counter in one pass.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ID : [A-Za-z_] [A-Za-z0-9_]* ;
ANY_CHAR : . ;
