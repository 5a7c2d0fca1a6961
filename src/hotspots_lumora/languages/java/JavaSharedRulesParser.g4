// Parser rules shared by the Java grammars: function headers (modifiers, annotations,
// generic types, parameters, throws clauses) and bodies read only as balanced braces.
grammar JavaSharedRulesParser;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import JavaSharedRulesLexer;

anything : ~( 'class' | '{' | '}' ) ;

class_name : ID ;

interface_name : ID ;

function_declaration
    : function_prelude? function_name '(' function_definition_params_list? ')' throw_spec? '{' function_body '}'
    ;

function_prelude
    : function_access_modifier? non_access_modifier? function_prelude_annotation return_type
    ;

function_access_modifier : 'private' | 'protected' | 'public' ;

non_access_modifier : 'final' | 'static' | 'abstract' | 'transient' | 'synchronized' | 'volatile' ;

return_type : generic_type? type_name generic_type? ;

function_prelude_annotation : type_use_annotation? annotation* ;

annotation : annotation_id annotation_arg_list? ;

annotation_id : '@' ( ID | SCOPED_NAME ) ;

type_use_annotation : '<' type_use_annotation_parts '>' ;

type_use_annotation_parts
    : type_use_annotation_part
    | type_use_annotation_parts ',' type_use_annotation_part
    ;

type_use_annotation_part : annotation type_name ;

// `record` names a record declaration only before a type name: as a method or parameter name
// it is an ordinary identifier, and reading it as the keyword lost the whole method.
function_name : ID | SCOPED_NAME | RECORD ;

exception : ID | SCOPED_NAME ;

throw_spec
    : 'throws' annotation? exception
    | throw_spec ( ',' exception )+
    ;

fun_arg : annotation* 'final'? ( generic_args | parameter ) ;

// An annotation's arguments are any tokens whose brackets pair (annotation_argument): element
// values hold signed numbers and suffixes, class literals of arrays, array initialisers,
// nested annotations and constant expressions, and none may fail the head that holds them.
annotation_arg_list : '(' annotation_argument* ')' ;

// Kept for the rule numbering, as are the three rules after it; no rule refers to them.
decorator_parameters
    : decorator_parameter
    | decorator_parameters ',' decorator_parameter
    ;

decorator_parameter : annotation_arg_constraint_value | SCOPED_NAME | ID | LITERAL | INT ;

annotation_arg_constraint_value : ID '=' decorator_parameter_value ;

decorator_parameter_value
    : annotation
    | ( ~( ',' | '(' | ')' ) )*?
    | '(' decorator_parameter_value ')'
    | '{' ( ~'}' )*? '}'
    ;

type_name : ( ID | SCOPED_NAME ) '[]'* ;

// Array brackets may also follow the type arguments (Node<K,V>[] tab) or the name
// (byte b[], the C form); both are ordinary Java, and a parameter that failed to match
// would drop its whole method from the scan.
generic_args : type_name generic_type '[]'* vararg? argument_name '[]'* ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ( ~( '<' | '>' ) )*? generic_type? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

argument_type : type_name vararg? ;

vararg : '...' ;

parameter : argument_type argument_name '[]'* ;

argument_name : ID | RECORD ;

function_definition_params_list
    : fun_arg
    | function_definition_params_list ',' fun_arg
    ;

// No listener reads inside a body or a block but its text: the fast stage passes over the
// tokens to the pairing brace at once (balanced_blocks.hpp), anything else reads them here.
function_body : { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? ;

// Any other token stands in the body as itself, not in a node of its own: a whole file's tree
// holds a node per token fewer.
function_body_statement : block_statement | ~( '{' | '}' ) ;

block_statement : '{' { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? '}' ;

// Kept for the rule numbering; no rule refers to it.
any_statement : ~( '{' | '}' ) ;

// It stands last so that the rules above keep their numbers.
annotation_argument
    : '(' annotation_argument* ')'
    | '{' annotation_argument* '}'
    | ~( '(' | ')' | '{' | '}' )
    ;

// What ends an enum's constant: the next one follows, or the enum's members do.
enum_constant_end : ',' | SEMICOLON ;
