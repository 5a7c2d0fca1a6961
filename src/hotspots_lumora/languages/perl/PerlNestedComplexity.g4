// The nesting of Perl code: control constructs (a keyword, a parenthesised condition and a
// braced body, and `for my`, `else`, `foreach` and `do ... while`), plain brace blocks, and the
// logical operators inside conditions; every other token is `anything`. Rules stand in the
// order of their indexes; the literal tokens '%', '@', '$' and 'my' are numbered by their first
// use in that order.
grammar PerlNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/perl/perl_words.hpp"
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import PerlSharedRulesLexer;

method : expression* EOF ;

expression : complexity | block_expression | anything ;

complexity : general_rules | special_rules ;

block_expression : LeftBrace expression*? RightBrace ;

variable_block_style : LeftBrace variable_block_style_name RightBrace ;

variable_block_style_name : ( '%' | '@' | '$' )? ID ;

value_ranges : '%' LeftBrace value_ranges_body*? RightBrace ;

value_ranges_body : value_ranges | variable_block_style | block_expression | anything ;

anything : ~( LeftBrace | RightBrace ) ;

general_rules : ( FOR | WHILE | UNTIL | IF | ELSIF | UNLESS | SWITCH ) some_condition complexity_body ;

special_rules : for_rule | else_rule | foreach_rule | do_while ;

for_rule : FOR 'my' conditions+? complexity_body ;

else_rule : ELSE complexity_body ;

foreach_rule : FOREACH ~( LeftParen )*? some_condition complexity_body ;

do_while : DO complexity_body WHILE ;

complexity_body : multi_line_conditional_expression ;

multi_line_conditional_expression : LeftBrace expression*? RightBrace ;

some_condition : LeftParen conditions+? RightParen ;

conditions
    : conditional_operator
    | value_ranges
    | variable_block_style
    | ~( LeftParen | RightParen )
    | LeftParen conditions*? RightParen
    ;

conditional_operator : OPERATORS ;
