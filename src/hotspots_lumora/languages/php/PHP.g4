// The PHP function scan, argument and cohesion grammar: named classes with their untyped
// properties and methods, standalone functions and closures assigned to a name, with their
// parameters, types and default values, assignment targets at the top level, and the nesting
// of braces. An island grammar: every other token passes one at a time, so a file whose
// braces pair up always parses. The order of the alternatives decides the trees.
grammar PHP;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// No listener reads a function body or a block inside it, nor a block of a class body, but as
// text and span (closures, anonymous classes and functions declared inside a body are tokens
// of it): in the fast stage each is passed over to its pairing brace. Blocks at the top level
// hold declarations and are read as written.

import PHPSharedRulesLexer;

translationunit : global_expression* EOF ;

global_expression
    : function_declaration
    | global_variable
    | class_block
    | top_level_block_statement
    | global_anything
    ;

expression
    : function_declaration
    | class_block
    | top_level_block_statement
    | global_anything
    ;

global_anything : ~(LeftBrace | RightBrace) ;

anything : ~(LeftBrace | RightBrace) ;

variable_field : PARAMETER_NAME ;

global_variable : variable_field ASSIGN ;

class_block : CLASS class_name anything*? LeftBrace class_body*? RightBrace ;

class_name : ID ;

class_body
    : instance_or_class_variable
    | member_function
    | class_block_statement
    | anything
    ;

instance_or_class_variable : access_rule variable_field (SEMICOLON | ASSIGN) ;

access_rule : (PUBLIC | PRIVATE | PROTECTED) ;

// A '&' before the name returns by reference.
member_function : FUNCTION AMPERSAND? member_function_name function_scope ;

member_function_name : ID ;

class_block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } class_block_statement_content*? RightBrace ;

class_block_statement_content : class_block_statement | anything ;

top_level_block_statement : LeftBrace expression*? RightBrace ;

function_declaration
    : FUNCTION AMPERSAND? function_name function_scope
    | function_name ASSIGN FUNCTION function_scope
    ;

function_name : (PARAMETER_NAME | ID | SCOPED_NAME) ;

function_scope : LeftParen function_definition_params_list? RightParen return_type? LeftBrace function_body RightBrace ;

// A return type ends at the body's "{"; a ";" or "}" first means a method without a body (an
// abstract or interface method), which is no function and takes no other method's body.
return_type : COLON ~(LeftBrace | RightBrace | SEMICOLON)*? ;

function_definition_params_list : function_param ( COMMA function_param )* COMMA? ;

function_param
    : parameter_attribute* parameter_modifier* plain_param
    | parameter_attribute* parameter_modifier* variable_params
    | parameter_attribute* parameter_modifier* param_with_default_value
    ;

parameter_modifier : access_rule | READONLY ;

parameter_attribute : ATTRIBUTE_START parameter_attribute_content*? RightBracket ;

parameter_attribute_content : parameter_attribute | ~(RightBracket) ;

plain_param : type_hint? parameter_reference? parameter_name ;

variable_params : type_hint? parameter_reference? TRIPLE_DOTS parameter_name ;

param_with_default_value : plain_param ASSIGN parameter_default_value ;

parameter_reference : AMPERSAND ;

parameter_name : (PARAMETER_NAME | ID) ;

type_hint : type_expr ;

type_expr : type_term ( (PIPE | AMPERSAND) type_term )* ;

type_term : QUESTION_MARK? ( type_name | parenthesized_type_expr ) ;

parenthesized_type_expr : LeftParen type_expr RightParen ;

type_name : ID | namespaced_type_name ;

namespaced_type_name : NS_SEPARATOR? ID ( NS_SEPARATOR ID )* ;

// Any run of tokens up to the "," or ")" that ends the parameter, with its parentheses and
// brackets balanced: `null`, `-1`, `0.5`, `self::C`, `Foo::class`, `['a' => 1]`, `new Foo()`.
parameter_default_value : default_part+ ;

default_part
    : default_group
    | ~(COMMA | LeftParen | RightParen | LeftBracket | RightBracket | LeftBrace | RightBrace)
    ;

default_group
    : LeftParen default_item* RightParen
    | LeftBracket default_item* RightBracket
    ;

default_item
    : default_group
    | ~(LeftParen | RightParen | LeftBracket | RightBracket | LeftBrace | RightBrace)
    ;

function_body : { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? ;

function_body_statement : block_statement | anything ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? RightBrace ;

// The scan's own block comment comes before every shared rule, so a one-line block comment
// is always dropped here rather than read as a slash-delimited text.
BlockComment : '/*' .*? '*/' -> skip ;
