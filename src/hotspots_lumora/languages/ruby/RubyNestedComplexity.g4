// The nesting of one Ruby text: the blocks that add a level of nesting (if, unless, while,
// until, for, case, begin and do blocks, and one-line if/unless/while modifiers), the
// conditions that belong to them and the logical operators inside those conditions. Every
// other token passes one at a time.
grammar RubyNestedComplexity;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import RubySharedRulesLexer;

method : expression* EOF ;

// Method and class definitions add no level of nesting; each takes its own `end`, so that a
// method's text, measured from its `def` line to its `end` line, and a whole file read to
// their ends.
expression : bdd_blocks | complexity_block | block_statement | definition_block | anything ;

anything : ~( END | IF | ELSEIF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) ;

bdd_blocks : bdd_description | bdd_context | bdd_named_test ;

bdd_description : DESCRIBE ( ~( CRLF | DO ) )+ DO bdd_description_body END ;

bdd_description_body : expression*? ;

bdd_context : CONTEXT bdd_context_name DO bdd_actual_test_body END ;

bdd_context_name : LITERAL ;

bdd_named_test : IT bdd_test_name DO bdd_actual_test_body END ;

bdd_test_name : LITERAL ;

bdd_actual_test_body : expression*? ;

block_statement : module_block_statement | begin_block_statement | single_line_complexity_block ;

complexity_block
    : while_do
    | begin_while
    | begin_until
    | until_do
    | if_block
    | crlf ( UNLESS | WHILE | FOR | DO | CASE | BEGIN ) expression+ END
    | do_block_statement
    ;

if_block : crlf IF single_line_condition ( expression | elseif_block )+ END ;

elseif_block : crlf ELSEIF single_line_condition expression+ ;

while_do : crlf WHILE leading_condition expression+ END ;

until_do : crlf UNTIL leading_condition expression+ END ;

begin_while : crlf BEGIN expression+? END WHILE terminating_condition ;

begin_until : crlf BEGIN expression+? END UNTIL terminating_condition ;

leading_condition : ( conditional_operator | ~( CRLF | DO ) )+? DO ;

terminating_condition : ( conditional_operator | anything )+ ;

conditional_operator : LOGICAL_OPERATORS ;

single_line_complexity_block : unless_single_line_statement | if_single_line_statement | while_single_line_statement ;

module_block_statement : MODULE ID ( ~( CRLF | END ) )* expression* END ;

do_block_statement : ( ~( CRLF | END | DEF | IF | UNLESS | UNTIL | WHILE | FOR | CASE | BEGIN | MODULE ) )+? DO expression+? END ;

begin_block_statement : ( ~( CRLF ) )+? BEGIN expression+? END ;

unless_single_line_statement : ( ~( CRLF | END | DEF | IF | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? UNLESS single_line_condition ;

if_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? IF single_line_condition ;

while_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | FOR | DO | CASE | BEGIN | MODULE ) )+? WHILE single_line_condition ;

single_line_condition : ( conditional_operator | ~( CRLF | END | THEN ) )+ ;

crlf : CRLF ;

definition_block
    : DEF ( ~( CRLF | END ) )* expression* END
    | CLASS ( ID | ANY_CHAR ) ( ~( CRLF | END ) )* expression* END
    ;
