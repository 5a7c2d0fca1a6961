// The nesting of one Swift function: if, else, switch, for-in, while and repeat-while with
// their conditions and braced bodies are constructs; other braces are plain blocks; the '&&'
// and '||' of a condition are its counted operators. A keyword whose construct cannot be
// completed is one `anything`. An else followed by 'if' is a plain token, so the chain's ifs
// stand side by side.
grammar SwiftNestedComplexity;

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

expression : complexity | block_expression | anything ;

complexity
    : if_clause
    | else_clause
    | switch_clause
    | for_each_loop
    | while_loop
    | repeat_while_loop
    ;

block_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

anything : ~(OPENING_BRACE | CLOSING_BRACE) ;

if_clause : IF some_condition multi_line_conditional_expression ;

else_clause : ELSE multi_line_conditional_expression ;

switch_clause : SWITCH some_condition multi_line_conditional_expression ;

multi_line_conditional_expression : OPENING_BRACE expression*? CLOSING_BRACE ;

for_each_loop : FOR for_each_loop_part IN for_loop_condition multi_line_conditional_expression ;

for_each_loop_part : ( ~(IN | OPENING_BRACE) )+? ;

for_loop_condition : conditions*? ;

while_loop : WHILE some_condition multi_line_conditional_expression ;

repeat_while_loop : REPEAT multi_line_conditional_expression WHILE some_condition ;

some_condition : conditions+? ;

conditions
    : conditional_operator
    | ~OPENING_BRACE
    | LEFT_PAREN conditions*? RIGHT_PAREN
    ;

conditional_operator : OPERATORS ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
BACK_QUOTED : '`' ~[\n\r]*? '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
IN : 'in' ;
REPEAT : 'repeat' ;
WHILE : 'while' ;
SWITCH : 'switch' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;

OPERATORS : '&&' | '||' ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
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

// A conditional compilation line (#if, #elseif) opens no construct, and the operators of its
// condition are no conditional's: the if after it is the first construct of its branch. It
// stops before a comment, which is read as one. It stands last so that the other token types
// keep their numbers; being longer than ANY_CHAR it still wins at a '#'.
CONDITIONAL_DIRECTIVE : '#' ( 'if' | 'elseif' ) ( [\t (!] ( ~[\r\n/] | '/' ~[/*\r\n] )* )? -> skip ;
