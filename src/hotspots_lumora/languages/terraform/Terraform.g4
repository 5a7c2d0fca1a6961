// The Terraform grammar: top-level blocks (a type, string labels and a braced body) for the
// function scan, and a flat run of decision tokens for the complexity count. Expressions are
// not parsed. Rules stand in the order of their indexes; the literal tokens '[', '*', ']' and
// '?' are numbered by their first use in that order.
grammar Terraform;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

translationunit : expression* EOF ;

cyclomatic_complexity : cyclomatic_complexity_expressions* EOF ;

cyclomatic_complexity_expressions : complexity | complexity_anything ;

complexity : loops | conditionals ;

complexity_anything : . ;

loops : 'for' | 'for_each' | splat_expression ;

splat_expression : '[' '*' ']' '.' ;

conditionals : 'if' | ternary_operator | '&&' | '||' ;

ternary_operator : '?' ;

expression : block | anything ;

anything : ~('{' | '}') ;

block : type labels block_body ;

type : ID ;

labels : label* ;

label : STRING ;

block_body : '{' block_body_expr*? '}' ;

block_body_expr : anything | nested_block ;

nested_block : '{' block_body_expr*? '}' ;

fragment ESCAPED : '\\\\' | '\\"' ;

STRING : '"' (ESCAPED | ~[\r\n])*? '"' ;

Whitespace : [ \t]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\r\n]* -> skip ;

AlternateLineComment : '#' ~[\r\n]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

FOR_EACH : 'for_each' ;

FOR : 'for' ;

IF : 'if' ;

LOGICAL_AND : '&&' ;

LOGICAL_OR : '||' ;

ID : [A-Za-z_\-] [A-Za-z0-9_\-]* ;

SCOPER : '.' ;

SCOPED_NAME : ID (SCOPER ID)+ ;

LeftBrace : '{' ;

RightBrace : '}' ;

ANY_CHAR : . ;
