// The decision points of one Swift function, one token at a time: the loops, the exception
// paths, the conditionals and the short-circuit operators. A 'for' counts once; a keyword used
// as an argument label counts not at all. Every other token is `anything`, so no input is a
// syntax error.
grammar SwiftComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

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

method : expression* EOF ;

expression : argument_label | complexity | anything ;

// A keyword right after '(' or ',' and before ':', or before a parameter name and ':', is an
// argument label, as in `adapt(r, for: s)` or `func retry(_ r: Int, for s: Int)`: no decision.
argument_label : ( LEFT_PAREN | COMMA ) label_keyword ID? COLON ;

label_keyword : IF | FOR | WHILE | CASE | CATCH | THROW ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : FOR | WHILE ;

paths : CATCH | THROW ;

conditionals : IF | FOR | CASE | OPERATORS ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
BACK_QUOTED : '`' ~[\n\r]*? '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

IF : 'if' ;
FOR : 'for' ;
WHILE : 'while' ;
CASE : 'case' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;

OPERATORS : '&&' | '||' ;

LEFT_PAREN : '(' ;
COMMA : ',' ;
COLON : ':' ;
SEMICOLON : ';' ;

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

// A conditional compilation line (#if, #elseif) is no path through the function: neither its
// keyword nor its '&&' and '||' count. It stops before a comment, which is read as one. It
// stands last so that the other token types keep their numbers; being longer than ANY_CHAR it
// still wins at a '#'.
CONDITIONAL_DIRECTIVE : '#' ( 'if' | 'elseif' ) ( [\t (!] ( ~[\r\n/] | '/' ~[/*\r\n] )* )? -> skip ;
