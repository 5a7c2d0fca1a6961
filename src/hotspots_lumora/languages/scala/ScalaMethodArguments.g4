// The parameters of one Scala function: the first `def` with its name, type parameters and
// parameter lists, every parameter's optional `implicit`, name and type. Plain, dotted,
// generic, by-name, function and tuple types are told apart; every other token is `anything`.
// The shared signature and body rules stand in this grammar's own text, after its own rules.
grammar ScalaMethodArguments;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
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

// A list written one parameter a line may end with a comma ('def a(\n  path: String,\n  b: Int,\n)').
function_args : '(' ( function_definition_params_list_details ','? )? ')' ;

fun_arg : argument_modifier? parameter ;

// A repeated parameter ('xs: Int*') and a default value ('g: Int = 1', 'h: Int = f(1, 2)') belong
// to the parameter they follow.
// Annotations before the name ('@deprecatedName('t) cause: Throwable') are no part of it.
parameter : parameter_annotation* arg_name ':' arg_type_spec '*'? default_value? ;

parameter_annotation : '@' ( nested_type_name | default_value_parentheses ) default_value_parentheses* ;

default_value : '=' ( ~( ',' | '(' | ')' ) | default_value_parentheses )+ ;

default_value_parentheses : '(' ( ~( '(' | ')' ) | default_value_parentheses )* ')' ;

arg_name : id_name ;

argument_modifier : 'implicit' ;

// Any other type ('=> List[T]', 'a1 => a2 => b', '() => S', 'Phase#Id', '(A, B) <:< (T, U)',
// 'A { type R = Int }') is a run of words and paired brackets up to the ',' or ')' that ends
// the parameter, or the '=' of its default: the parameter counts, its type is complex.
arg_type_spec
    : '=>' type_name
    | type_name '=>' type_name
    | plain_type_arg
    | type_name generic_arg_signature
    | multi_arity_arg
    | complex_type
    ;

complex_type : complex_type_part+ ;

complex_type_part
    : ~( ',' | '(' | ')' | '[' | ']' | '=' | '{' | '}' )
    | '(' ( complex_type_part | ',' )* ')'
    | '[' ( complex_type_part | ',' )* ']'
    | complex_type_braces
    ;

complex_type_braces : '{' ( complex_type_braces | ~( '{' | '}' ) )* '}' ;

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

// Words the lexer keeps for tests and loops name parameters too ('in: ObjectInputStream',
// 'it: Iterator[T]').
id_name : ( ID_WORD | ID_SPECIAL | IN | IT | SHOULD | DESCRIBE | SCENARIO | FEATURE | TEST | IGNORE ) ;

function_name : id_name ;

// Type parameters pair their brackets ('[C[_], A0]', '[CC[X] <: Traversable[X]]').
generic_signature : '[' ( generic_signature | ~( '{' | '[' | ']' ) )*? ']' ;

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
