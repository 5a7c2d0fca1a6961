// The parameters of a Groovy function: each argument with optional annotations and 'final',
// then a plain, array or variable-arity type and a name, a generic type and a name, or a bare
// name, with an optional default value. An island grammar: outside a function header every
// token is one `anything`, and a body is read only as balanced braces.
grammar GroovyMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/groovy/groovy_slashy_string.hpp"
using hotspots_lumora::languages::groovy_slashy_may_start;
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import GroovySharedRulesParser;

singlefunctionscope : expression* EOF ;

// The text of one function as the scan cut it: its lines, which may begin or end with other
// text ('class A { static f(x) { } }' on one line), or a script statement the scan took for a
// function ('for (i in 0..<n) {'). A class header's brace and a stray closing brace are single
// tokens, and a braced block that no accepted header opens is passed over whole, so that the
// declarations inside it are not read as the function's own.
expression
    : function_declaration
    | class_opening
    | passed_block
    | RightBrace
    | anything
    ;

// It may run to the end of the text: the else block that a script's if opens on its last line
// ('} else {'). Where its brace pairs, the fast stage passes over it at once.
passed_block : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } ( block_statement | ~( LeftBrace | RightBrace ) )*? ( RightBrace | EOF ) ;

class_opening : ( CLASS | TRAIT | ENUM ) ~LeftBrace*? LeftBrace ;

function_declaration
    : function_name function_definition_params_list throw_spec? LeftBrace function_body RightBrace
    ;

fun_arg : parameter_annotation* 'final'? ( generic_args | parameter | dynamic ) default_value? ;

parameter_annotation : '@' ( ID | SCOPED_NAME ) parenthesised? ;

// A parenthesised group with the groups inside it ('@Ann(elem = { owner.answer() })').
parenthesised : LeftParen ( ~( LeftParen | RightParen ) | parenthesised )*? RightParen ;

// A value ends at the first ',' or ')' outside its groups: parentheses ('a = g(h(1)) + 2'),
// a list or map ('xs = [1, 2]', 'm = [a: 1, b: 2]'), a closure ('c = { a, b -> a }') and the
// type arguments of a constructor ('new HashMap<String, Integer>()'). It may show no token at
// all: a one-character literal ('1') is dropped by the lexer.
default_value
    : '=' ( parenthesised | bracketed | block_statement | generic_type | ~( ',' | LeftParen | RightParen | '[' | ']' | LeftBrace | RightBrace ) )*?
    ;

// A list or map literal with the groups inside it ('[[1, 2], [3]]').
bracketed : '[' ( ~( '[' | ']' ) | bracketed )*? ']' ;

type_name : ( ID | SCOPED_NAME ) '[]'* ;

// Of arrays and of variable arity too ('Class<?>[] types', 'List<String>... rest').
generic_args : type_name generic_type '[]'* '...'? ID ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ( ~( '<' | '>' ) )*? generic_type? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

argument_type : type_name ;

// A variable-arity parameter ('Object... rest') keeps its element type.
parameter : argument_type '...'? ID ;

// An untyped parameter, of variable arity too ('... rest').
dynamic : '...'? ID ;

function_definition_params_list : LeftParen function_definition_params_list_details? RightParen ;

function_definition_params_list_details
    : fun_arg
    | function_definition_params_list_details ',' fun_arg
    ;
