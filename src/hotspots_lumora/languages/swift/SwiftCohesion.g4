// The functions and properties of Swift files for the cohesion measure: type blocks at file
// level, the 'var' and 'let' names declared directly in their bodies (the name followed by
// '=' or ':'), and functions at file level and directly in type bodies. A nested type's body
// is a plain block. Every other token is one `anything`.
grammar SwiftCohesion;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import SwiftSharedRulesLexer;

translationunit : expression* EOF ;

expression
    : function_declaration
    | class_block
    | member_init
    | init_declaration
    | top_level_block_statement
    | anything
    ;

anything : ~(LeftBrace | RightBrace) ;

class_expression
    : variable_field
    | function_declaration
    | member_init
    | init_declaration
    | top_level_block_statement
    | anything
    ;

class_block : (EXTENSION | CLASS | STRUCT | ENUM) class_name anything*? LeftBrace class_expression*? RightBrace ;

class_name : ID | '[' ~(LeftBrace | RightBrace | ']')+ ']' ;

variable_field : ('var' | 'let') variable_name ('=' | ':') ;

variable_name : ID ;

top_level_block_statement : LeftBrace ( top_level_block_statement | anything )*? RightBrace ;

function_declaration : FUNCTION function_name function_scope ;

function_name : ( ~LeftParen )+ ;

// `.init(x)` and `Foo.init(x)` call an initialiser: no declaration.
member_init : '.' INIT ;

init_declaration : INIT ( '?' | '!' )? generic_clause? LeftParen init_scope ;

generic_clause : '<' ( generic_clause | ~('<' | '>' | LeftParen | LeftBrace | RightBrace) )* '>' ;

function_scope : function_signature LeftBrace function_body RightBrace ;

init_scope : init_signature LeftBrace function_body RightBrace ;

// The parameter list runs to its own ')', so a closure given as a default value is no body.
function_signature : parameter_group ( ~LeftBrace )* ;

init_signature : parameter_item* RightParen ( ~LeftBrace )* ;

parameter_group : LeftParen parameter_item* RightParen ;

parameter_item : parameter_group | default_block | ~(LeftParen | RightParen | LeftBrace | RightBrace) ;

default_block : LeftBrace ( default_block | ~(LeftBrace | RightBrace) )* RightBrace ;

function_body : function_body_statement*? ;

function_body_statement : block_statement | anything ;

block_statement : LeftBrace function_body_statement*? RightBrace ;
