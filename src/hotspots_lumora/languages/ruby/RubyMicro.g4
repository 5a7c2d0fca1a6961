// The Ruby function scan, also read by the argument and cohesion measures: method
// definitions in all their forms with their parameters, classes and singleton classes as
// scopes, blocks closed by `end`, test-suite blocks and global and class variable
// declarations. Every other token passes one at a time, so any text yields a tree.
grammar RubyMicro;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import RubySharedRulesLexer;

prog : global_expression* ;

global_expression
    : global_variable_declaration
    | singleton_definition
    | endless_method
    | function_definition
    | fiber_creation
    | bdd_description
    | block_statement
    | class_declaration
    | singleton_class_declaration
    | anything
    ;

expression
    : singleton_definition
    | endless_method
    | function_definition
    | bdd_context
    | bdd_named_test
    | block_statement
    | class_declaration
    | singleton_class_declaration
    | anything
    ;

// The ten keywords left out are taken only by the constructs that open and close blocks,
// which keeps every `end` paired with its opener.
anything : ~( END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) ;

end_with_guard : END IF ;

global_variable_declaration : ( global_variable_name | class_variable_name ) EQUAL ;

global_variable_name : ID_GLOBAL ;

class_variable_name : '@@' ID ;

class_declaration : class_header crlf global_expression* END ;

class_header : CLASS class_name class_base? SL_COMMENT? ;

class_base : '<' ':'* class_name ( ':'+ class_name )* ;

class_name : ID ;

singleton_class_declaration : CLASS '<<' SELF global_expression+ END ;

endless_method : endless_function_definition_header EQUAL CRLF* endless_expression ;

endless_expression : endless_line_element+ ( CRLF endless_expression_line )* ;

endless_expression_line : endless_line_token endless_line_element* ;

endless_line_element : endless_block | endless_line_token ;

endless_line_token : ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) ;

endless_block : ( DO | CASE | BEGIN ) expression*? ( END | end_with_guard ) ;

fiber_creation : function_name CRLF*? EQUAL CRLF*? 'Fiber.new' fiber_body ;

fiber_body : DO expression+? ( END | end_with_guard ) ;

function_definition : function_definition_header function_definition_body END ;

function_definition_header
    : DEF setter_function_name function_definition_params
    | DEF function_name function_definition_params
    | DEF function_name
    ;

endless_function_definition_header : DEF singleton_receiver? endless_function_name function_definition_params? ;

singleton_receiver : SELF DOT ;

singleton_definition : singleton_definition_header function_definition_body END ;

// The parameters of a method on self belong to its header, as those of any other method do.
singleton_definition_header : DEF SELF DOT function_name function_definition_params? ;

function_definition_body : expression* ;

function_definition_params
    : LEFT_RBRACKET RIGHT_RBRACKET
    | LEFT_RBRACKET function_definition_params_list RIGHT_RBRACKET
    | function_definition_params_list
    ;

function_definition_params_list
    : function_definition_param_id
    | function_definition_params_list COMMA function_definition_param_id
    ;

function_definition_param_id
    : single_param
    | var_args
    | keyword_args
    | collected_keyword_args
    | forwarding_args
    | block_args
    ;

single_param : function_argument_name function_definition_param_default_val? ;

function_definition_param_default_val : EQUAL ( ~( COMMA | RIGHT_RBRACKET ) )+ ;

self_referenced_field : SELF ( DOT ID )+ ;

var_args : STAR function_argument_name? ;

keyword_args : function_argument_name ':' anything? ;

collected_keyword_args : '**' function_argument_name? ;

forwarding_args : DOT DOT DOT ;

block_args : '&' function_argument_name? ;

function_argument_name : ID ;

function_name : ID_FUNCTION | ID | LEFT_SBRACKET RIGHT_SBRACKET ;

endless_function_name : ID_FUNCTION | ID | LEFT_SBRACKET RIGHT_SBRACKET | operator_function_name ;

operator_function_name
    : EQUAL EQUAL EQUAL?
    | '<' EQUAL '>'
    | '<' '<'
    | '<' EQUAL?
    | '>' EQUAL?
    | '+'
    | '-'
    | STAR STAR?
    | '!'
    ;

setter_function_name : ID EQUAL ;

bdd_description : DESCRIBE ( ~( CRLF | DO ) )+ DO bdd_description_body END ;

bdd_description_body : expression*? ;

bdd_context : CONTEXT bdd_context_name DO bdd_actual_test_body END ;

bdd_context_name : LITERAL ;

bdd_named_test : IT bdd_test_name DO bdd_actual_test_body END ;

bdd_test_name : LITERAL ;

bdd_actual_test_body : expression*? ;

block_statement
    : crlf ( IF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) expression+ ( END | end_with_guard )
    | returning_if
    | case_single_line_statement
    | module_block_statement
    | do_block_statement
    | begin_block_statement
    | unless_single_line_statement
    | if_single_line_statement
    | while_single_line_statement
    ;

module_block_statement : MODULE ID crlf global_expression+ END ;

do_block_statement : ( ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | CASE | BEGIN | MODULE ) )+? DO expression+? ( END | end_with_guard ) ;

begin_block_statement : ( ~CRLF )+? BEGIN expression+? ( END | end_with_guard ) ;

returning_if : EQUAL IF expression+ END ;

case_single_line_statement : ( ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? CASE expression+ END ;

unless_single_line_statement : ( ~( CRLF | END | DEF | IF | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? UNLESS ( ~CRLF )+? ;

if_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? IF ( ~CRLF )+? ;

while_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | FOR | DO | CASE | BEGIN | MODULE ) )+? WHILE ( ~CRLF )+? ;

crlf : CRLF ;
