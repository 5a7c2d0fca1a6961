// The C# cohesion grammar: the classes and structs of a file with their fields, properties
// with an accessor block, object-initialised fields and functions. Every function body is
// bounded exactly: a block body at the '}' that closes it, an arrow body at the first ';' of
// its own nesting level. Nested types, records and everything else pass as single tokens and
// balanced brace blocks.
grammar CSharpCohesion;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/csharp/csharp_local_function_heads.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import CSharpSharedRulesParser;

translationunit : expression* EOF ;

// Nothing outside a class body is a function or a field.
expression
    : pre_proc_open_branches
    | pre_proc_top_level_start
    | namespace_block
    | class_declaration
    | block_statement
    | pre_proc_closing_else
    | anything
    ;

class_declaration
    : ( CLASS | STRUCT ) class_name ( ~SEMICOLON )*? LeftBrace inside_class_expression* RightBrace
    ;

// A field or a property is tried before a function, a function before its tokens one by one.
inside_class_expression
    : variable_field
    | property_accessor
    | property_with_object_initialization
    | function_declaration
    | pre_proc_open_branches
    | block_statement
    | pre_proc_closing_else
    | anything
    ;

variable_field : variable_name ( SEMICOLON | property_with_object_initialization | '=' ) ;

variable_name : ID ;

accessor_rule : 'private' | 'public' | 'internal' ;

// Only the first accessor is looked at; the rest of the block is taken by the items.
property_accessor
    : variable_name LeftBrace accessor_rule? ( 'get' | 'set' ) inside_object_initialization+ RightBrace
    ;

property_with_object_initialization
    : '=' 'new' ID LeftParen function_definition_params_list? RightParen LeftBrace inside_object_initialization+ RightBrace
    ;

inside_object_initialization : block_statement | anything ;

full_method_definition
    : LeftBrace function_body RightBrace
    | expression_body_definition
    ;

expression_body_definition : ARROW_OPERATOR expression_function_body SEMICOLON ;

// Up to the '}' that closes the body: no statement takes a '}' of its own level, so the loop
// ends there on one token of lookahead.
function_body : { pass_body(); } function_body_statement* ;

// Up to the first ';' of its own nesting level, which no statement of an arrow body takes.
expression_function_body : expression_body_statement* ;

expression_body_statement
    : pre_proc_block
    | new_object_expr
    | block_statement
    | arrow_body_token
    ;

arrow_body_token : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | NAMESPACE | LeftBrace | RightBrace | SEMICOLON ) ;

// No local functions here: their tokens are items of the enclosing body, and ';' is an item.
function_body_statement
    : pre_proc_block
    | new_object_expr
    | block_statement
    | any_statement
    ;

// `class` is an item too: a brace block here may be a nested type's body holding a class of its
// own, or a member with a `where T : class` constraint.
any_statement : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | NAMESPACE | LeftBrace | RightBrace ) ;

PRIVATE : 'private' ;
PUBLIC : 'public' ;
INTERNAL : 'internal' ;
