// The Visual Basic function scan, argument and cohesion grammar: Class and Structure blocks
// with their names, the member blocks Sub, Function, Operator and Property (with their Get
// and Set parts), parameter lists with their types and defaults, member bodies with the
// lambdas in them, and the Dim lines and one-line properties of classes. An island grammar:
// every other token passes one at a time through `anything`. The order of the alternatives
// decides the trees.
grammar VisualBasic;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import VisualBasicSharedRulesLexer;

translationunit : expression* EOF ;

expression
    : class_declaration
    | structure_declaration
    | function_declaration
    | anything
    ;

// No rule refers to it: an Interface block is read token by token where it stands.
interface_declaration : INTERFACE .+? END_INTERFACE ;

class_declaration : CLASS class_name class_expression*? END_CLASS ;

class_expression
    : class_declaration
    | structure_declaration
    | function_declaration
    | instance_variables
    | anything
    ;

instance_variables
    : simple_property
    | instance_variable
    ;

simple_property : PROPERTY instance_variable_name AS parameter_type ;

instance_variable : DIM instance_variable_list AS ;

instance_variable_list
    : instance_variable_name
    | instance_variable_list ',' instance_variable_name
    ;

instance_variable_name : ID ;

structure_declaration : STRUCTURE class_name expression*? END_STRUCTURE ;

class_name : ID ;

anything : ~(CLASS | END_CLASS | END_SUB | END_FUNCTION | END_OPERATOR | END_PROPERTY | INTERFACE) ;

function_declaration
    : SUB function_name function_scope END_SUB
    | FUNCTION function_name function_scope END_FUNCTION
    | OPERATOR function_name function_scope END_OPERATOR
    | PROPERTY function_name property_scope END_PROPERTY
    ;

property_scope : ( LEFT_PAREN RIGHT_PAREN )? AS property_type_declaration property_parts ;

property_type_declaration : ( ~('Public' | AS | END | SUB | PROPERTY | END_PROPERTY | GET | SET) )+? ;

property_parts : ( getter | setter )+ ;

getter : GET function_body END_GET ;

setter : SET function_scope END_SET ;

function_name : AND | AndAlso | OR | OrElse | ID | OPERATORS ;

function_scope : generic_spec? function_parameters function_body ;

generic_spec : LEFT_PAREN generic_arg RIGHT_PAREN ;

generic_arg : OF plain_parameter_type generic_constraint? ;

generic_constraint : AS '{' generic_constraint_list '}' ;

generic_constraint_list
    : specific_constraint
    | generic_constraint_list ',' specific_constraint
    ;

specific_constraint : CLASS | STRUCTURE | INTERFACE | ID ;

function_parameters : LEFT_PAREN function_parameters_list? RIGHT_PAREN ;

function_parameters_list
    : function_parameter
    | function_parameters_list ',' function_parameter
    ;

// Modifiers, attributes, the name and array parentheses are one run of tokens up to the As.
function_parameter : ( ~(',' | AS | END_SUB | END_FUNCTION | END_OPERATOR) )+? AS parameter_type default_parameter_value? ;

parameter_type
    : plain_parameter_type initialized_by_fn_call?
    | scoped_parameter_type initialized_by_fn_call?
    | generic_parameter_type
    ;

initialized_by_fn_call : function_parameters ;

plain_parameter_type : ID ;

scoped_parameter_type
    : plain_parameter_type
    | scoped_parameter_type '.' plain_parameter_type
    ;

generic_parameter_type : plain_parameter_type LEFT_PAREN OF generic_parameter_type_list RIGHT_PAREN ;

generic_parameter_type_list
    : parameter_type
    | generic_parameter_type_list ',' parameter_type
    ;

default_parameter_value : '=' . ;

function_body : function_body_statement*? ;

function_body_statement
    : single_lambda
    | lambda_function
    | lambda_sub
    | ~(SUB | END_SUB | FUNCTION | END_FUNCTION | END_OPERATOR | PROPERTY | END_PROPERTY | END_GET | END_SET)
    ;

single_lambda : (SUB | FUNCTION) lambda_function_parameters single_lambda_body ;

lambda_function_parameters : LEFT_PAREN single_line_lambda_function_parameters_list? RIGHT_PAREN ;

single_line_lambda_function_parameters_list
    : lambda_function_parameter
    | single_line_lambda_function_parameters_list ',' lambda_function_parameter
    ;

lambda_function_parameter
    : ID
    | function_parameter
    ;

single_lambda_body : lambda_expression ;

lambda_expression : (',' | '.' | IF | LEFT_PAREN | RIGHT_PAREN | ID | INTEGER | OPERATORS)+ ;

lambda_function : FUNCTION lambda_function_parameters function_body_statement+? END_FUNCTION ;

lambda_sub : SUB lambda_function_parameters function_body_statement+? END_SUB ;
