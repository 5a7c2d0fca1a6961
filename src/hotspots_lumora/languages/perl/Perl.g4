// The Perl grammar of the function scan, the argument measure and the cohesion measure: named
// subroutines at the top level with their optional parameter lists, `our` package variables,
// brace blocks, and in bodies the two ways of unpacking arguments. Every other token is taken
// one at a time. Rules stand in the order of their indexes; the literal tokens '%', '@', '$',
// ';', ',' and 'my' are numbered by their first use in that order.
grammar Perl;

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

translationunit : expression* EOF ;

expression : function_declaration | global_variable | scoped_variable | top_level_block_statement | anything ;

anything : ~('{' | '}') ;

global_variable : 'our' ('%' | '@' | '$') global_variable_name (';' | '=') ;

global_variable_name : ID ;

// A named sub in a block (`BEGIN { sub g { ... } }`, `{ package A; sub f { ... } }`) is
// defined as one at the top level.
top_level_block_statement : '{' (function_declaration | scoped_variable | top_level_block_statement | anything)*? '}' ;

// Attributes stand after a prototype (`sub f($) : lvalue`) or before a signature
// (`sub f :prototype($) ($x)`). AUTOLOAD and DESTROY may be defined without `sub`.
function_declaration
    : 'sub' function_name sub_attributes? optional_arguments_list? sub_attributes? function_scope
    | special_sub_name function_scope
    ;

// A sub may be named in another package (`sub Regexp::CARP_TRACE { ... }`) or by a word the
// measures read as a keyword (`sub return { ... }`, `sub goto`, `sub sub`).
function_name
    : ID | QUALIFIED_ID | SUB | OUR | FOR | FOREACH | DO | WHILE | UNTIL | IF | ELSE | ELSIF | UNLESS | GOTO | SWITCH
    | CASE | RETURN
    ;

function_scope : '{' function_body '}' ;

optional_arguments_list : '(' function_definition_params_list? ')' ;

function_definition_params_list
    : function_param
    | function_definition_params_list ',' function_param
    ;

function_param : (~(',' | ')'))+? ;

function_body : function_body_statement*? ;

function_body_statement : scoped_variable | block_statement | arguments | anything ;

scoped_variable : '{' ID '}' ;

block_statement : '{' function_body_statement*? '}' ;

arguments : list_args | indexed_args ;

// A list over several lines may end in a comma (`my ($a,\n $b,\n ) = @_;`).
list_args : 'my' '('? argument_list ','? ')'? '=' '@_' ;

argument_list
    : one_arg
    | argument_list ',' one_arg
    ;

one_arg : ('%' | '@' | '$') variable_name ;

indexed_args : one_arg '=' ONE_ARG_ALIAS ;

sub_attributes : COLON sub_attribute (COLON? sub_attribute)* ;

sub_attribute : ID attribute_arguments? ;

attribute_arguments : '(' (attribute_arguments | ~('(' | ')'))* ')' ;

special_sub_name : {_input->LT(1)->getText() == "AUTOLOAD" || _input->LT(1)->getText() == "DESTROY"}? ID ;

// A variable may be named by a word the measures read as a keyword (`$sub`, `$for`, `$our`).
variable_name : ID | SUB | OUR | FOR | FOREACH | DO | WHILE | UNTIL | IF | ELSE | ELSIF | UNLESS | GOTO | SWITCH | CASE | RETURN ;
