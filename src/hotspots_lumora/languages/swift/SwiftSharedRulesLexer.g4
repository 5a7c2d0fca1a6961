// The token set of the Swift function scan and cohesion grammars: double-quoted, single-quoted
// and backquoted literals stay whole (so braces and comment markers inside them never reach a
// parser), the keywords that open declarations and types, parentheses and braces, ASCII words,
// and one ANY_CHAR for every other character, so no text is ever rejected. Literals never span
// lines: the lines of a multi-line string are read as code. The order is the tie-break order.
lexer grammar SwiftSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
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

// A name may hold letters beyond ASCII ('größe', '计算'), so that a keyword's letters inside one
// ('çif') are no keyword. Swift's names take more still (emoji, combining marks): this is the
// one set of letters beyond ASCII the languages share.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [A-Za-z0-9_] | WIDE_LETTER )* ;
ANY_CHAR : . ;
