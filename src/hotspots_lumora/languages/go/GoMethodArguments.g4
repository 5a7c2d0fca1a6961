// The parameters of one Go function, each classified by the shape of its declaration. An
// island grammar over the function's text: receiver, type parameters, results and body are
// tokens and brace-balanced blocks; only the parameter list is read into `function_param`s.
grammar GoMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import GoSharedRulesLexer;

singlefunctionscope : expression* EOF ;

expression
    : function_declaration
    | top_level_block_statement
    | anything
    ;

anything : ~(LeftBrace | RightBrace) ;

top_level_block_statement : LeftBrace ( top_level_block_statement | anything )*? RightBrace ;

function_declaration : ( FUNCTION | DECLARATION_FUNCTION ) receiver? function_name type_parameters? function_scope ;

type_parameters : LeftBracket .+? RightBracket ;

function_name : ID ;

function_scope : LeftParen function_definition_params_list? RightParen return_type LeftBrace function_body RightBrace ;

// A result ends at the body's brace; a declaration keyword ends a signature without a body.
return_type : ~( LeftBrace | DECLARATION_FUNCTION | TYPE | VAR | CONST )*? ;

function_definition_params_list
    : function_param_definition ','?
    | function_definition_params_list ',' function_param_definition ','?
    ;

function_param_definition : function_param interface_modifier? ;

// The eight named kinds first; any other declaration (a channel, a slice of pointers, a type
// with type arguments, a function type with a result list ...) is one parameter of its own
// shape, so one unusual parameter does not hide the others.
function_param
    : plain_type
    | reference_type
    | array_type
    | variadic_type
    | generic_type
    | function_param_type
    | unnamed_param_type
    | empty_interface_param_type
    | other_param_type
    ;

// The method list of an inline interface or the fields of an inline struct, up to the first '}'.
interface_modifier : LeftBrace ~RightBrace*? RightBrace ;

array_type : ID LeftBracket ~RightBracket*? RightBracket param_type ;

reference_type : ID '*' param_type ;

plain_type : ID param_type ;

variadic_type : ID '...' param_type ;

generic_type : ID generic_type_spec ;

// The shape of a map type: map[K]V with a one-word key and a one-word or empty-interface value.
generic_type_spec : ID LeftBracket ID RightBracket ( EMPTY_INTERFACE | ID ) ;

function_param_type : ID function_param_type_signature function_param_return_spec? ;

empty_interface_param_type : ID empty_interface ;

empty_interface : EMPTY_INTERFACE ;

param_type
    : param_type_part_name
    | param_type '.' param_type_part_name
    ;

param_type_part_name : ID ;

unnamed_param_type : ID ;

function_param_type_signature : FUNCTION LeftParen function_definition_params_list? RightParen ;

function_param_return_spec
    : ID
    | function_param_type_signature
    ;

// Any tokens up to the first ')': the receiver of a generic type with several type parameters
// holds commas.
receiver : LeftParen ( ~RightParen )+? RightParen ;

// The extractor reads no body: the fast stage passes over its tokens to the pairing brace at
// once (balanced_blocks.hpp), anything else reads them here.
function_body : { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? ;

function_body_statement
    : block_statement
    | anything
    ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? RightBrace ;

// A declaration of any other shape: tokens and bracket-balanced groups up to the ',' or ')'
// that ends the parameter.
other_param_type : ( balanced_group | ~(',' | LeftParen | RightParen | LeftBracket | RightBracket | LeftBrace | RightBrace) )+ ;

balanced_group
    : LeftParen balanced_item* RightParen
    | LeftBracket balanced_item* RightBracket
    | LeftBrace balanced_item* RightBrace
    ;

balanced_item
    : balanced_group
    | ~(LeftParen | RightParen | LeftBracket | RightBracket | LeftBrace | RightBrace)
    ;
