// The parameters of a Groovy function: each argument with optional annotations and 'final',
// then a plain, array or variable-arity type and a name, a generic type and a name, or a bare
// name, with an optional default value. An island grammar: outside a function header every
// token is one `anything`, and a body is read only as balanced braces.
grammar GroovyMethodArguments;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import GroovySharedRulesParser;

singlefunctionscope : expression* EOF ;

expression
    : function_declaration
    | anything
    ;

function_declaration
    : function_name function_definition_params_list throw_spec? LeftBrace function_body RightBrace
    ;

fun_arg : parameter_annotation* 'final'? ( generic_args | parameter | dynamic ) default_value? ;

parameter_annotation : '@' ( ID | SCOPED_NAME ) ( LeftParen ~RightParen*? RightParen )? ;

// A value ends at the first ',' or parenthesis; a call's argument group may close it.
default_value : '=' ( ~( ',' | LeftParen | RightParen ) )+? ( LeftParen ~RightParen*? RightParen )? ;

type_name : ( ID | SCOPED_NAME ) '[]'? ;

generic_args : type_name generic_type ID ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ( ~( '<' | '>' ) )*? generic_type? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

argument_type : type_name ;

// A variable-arity parameter ('Object... rest') keeps its element type.
parameter : argument_type '...'? ID ;

dynamic : ID ;

function_definition_params_list : LeftParen function_definition_params_list_details? RightParen ;

function_definition_params_list_details
    : fun_arg
    | function_definition_params_list_details ',' fun_arg
    ;
