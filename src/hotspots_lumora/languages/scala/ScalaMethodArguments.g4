// The parameters of one Scala function: the first `def` with its name, type parameters and
// parameter lists, every parameter's optional `implicit`, name and type. Plain, dotted,
// generic, by-name, function and tuple types are told apart; every other token is `anything`.
// The shared signature and body rules stand in this grammar's own text, after its own rules.
grammar ScalaMethodArguments;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import ScalaSharedRulesLexer;

singlefunctionscope : expression* EOF ;

expression
    : function_declaration
    | anything
    ;

anything : . ;

function_declaration : 'def' function_name generic_signature? function_args* function_return_signature? anything* ;

function_args : '(' function_definition_params_list_details? ')' ;

fun_arg : argument_modifier? parameter ;

// A repeated parameter ('xs: Int*') and a default value ('g: Int = 1', 'h: Int = f(1, 2)') belong
// to the parameter they follow.
parameter : arg_name ':' arg_type_spec '*'? default_value? ;

default_value : '=' ( ~( ',' | '(' | ')' ) | default_value_parentheses )+ ;

default_value_parentheses : '(' ( ~( '(' | ')' ) | default_value_parentheses )* ')' ;

arg_name : id_name ;

argument_modifier : 'implicit' ;

arg_type_spec
    : '=>' type_name
    | type_name '=>' type_name
    | plain_type_arg
    | type_name generic_arg_signature
    | multi_arity_arg
    ;

plain_type_arg : type_name ;

arg_type_list
    : arg_type_spec
    | arg_type_list ',' arg_type_spec
    ;

generic_arg_signature : '[' arg_type_list? ']' ;

multi_arity_arg : '(' arg_type_list ')' ( '*' )*? ;

nested_type_name
    : id_name
    | id_name '.' nested_type_name
    ;

type_name
    : id_name
    | multi_arity_arg
    | nested_type_name
    ;

function_definition_params_list_details
    : fun_arg
    | function_definition_params_list_details ',' fun_arg
    ;

id_name : ( ID_WORD | ID_SPECIAL ) ;

function_name : id_name ;

generic_signature : '[' ( ~( '{' | ']' ) )*? ']' ;

function_return_signature : ( ~( '=' | 'def' | '{' ) )* ':' ( ~( '=' | 'def' | '{' ) )+ ;

function_body_block : fn_body_block_content+ ;

fn_body_block_content
    : '{' function_body '}'
    | '(' fn_body_block_content ( function_body_expression )? ')'
    ;

function_body_expression
    : ~( 'protected' | 'implicit' | 'private' | 'public' | 'lazy' | '@' | 'sealed' | 'abstract' | 'override'
       | 'class' | 'object' | 'trait' | 'def' | 'val' | 'var' | 'final' | '{' | '}' | 'import' )
    ;

function_body : function_body_statement* ;

function_body_statement
    : block_statement
    | any_function_statement
    ;

block_statement : '{' function_body_statement*? '}' ;

any_function_statement : ~( '{' | '}' ) ;
