// The Rust grammar of every measure, with four start rules. `translationunit` (the function
// scan, the argument and cohesion measures) finds functions with a body and their
// parameters inside modules, traits, impl blocks and test modules, and structs with their
// fields, enums with their variants and global variables; `cyclomatic_complexity` sorts a
// text's tokens into decisions, look-alikes and the rest; `nested_complexity` finds the
// constructs that nest with their conditions and bodies; `test_code_single_function_scope`
// takes runs of assertion macros. An island grammar: whatever no construct claims passes one
// token at a time, so the three scans take any text and the file scan any text whose braces
// pair up. The order of the alternatives and the non-greedy loops decide the trees.
grammar Rust;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// No listener reads a function body but as text and span (closures, local functions and items
// declared inside a body are tokens of it): in the fast stage a body, and a block inside one,
// is passed over to its pairing brace. Modules, impls, traits and blocks at the top level hold
// declarations and are read as written.

import RustSharedRulesLexer;

// ---- the file

translationunit : expression* EOF ;

expression
  : function_declaration
  | test_module
  | containing_type
  | struct_protocol
  | enum_protocol
  | unit_struct_protocol
  | top_level_block_statement
  | global_variable
  | anything
  ;

anything : ~(LCURLYBRACE | RCURLYBRACE) ;

top_level_block_statement : LCURLYBRACE expression*? RCURLYBRACE ;

test_module : test_module_attribute containing_test_module_type ;

test_module_attribute : POUND LSQUAREBRACKET 'cfg' LPAREN 'test' RPAREN RSQUAREBRACKET ;

containing_test_module_type
  : KW_MOD containing_type_name ( ~(KW_FN | SEMI | LCURLYBRACE) )*? LCURLYBRACE expression* RCURLYBRACE
  ;

containing_type
  : ( KW_MOD | KW_TRAIT ) generic_spec? containing_type_name ( ~(KW_FN | SEMI | LCURLYBRACE) )*?
    LCURLYBRACE expression* RCURLYBRACE
  | KW_IMPL generic_spec? KW_CONST? path_start? containing_type_name ( ~(KW_FN | LCURLYBRACE) )*? KW_FOR
    KW_DYN? reference_prefix? path_start? path_prefix? impl_target_name ( ~(KW_FN | LCURLYBRACE) )*? LCURLYBRACE
    expression* RCURLYBRACE
  | KW_IMPL generic_spec? KW_CONST? KW_DYN? path_start? path_prefix? containing_type_name ( ~(KW_FN | LCURLYBRACE) )*?
    LCURLYBRACE expression* RCURLYBRACE
  ;

// The keywords a path may begin with (`crate::`, `super::super::`, `self::`, `::std::`): the
// type's name is the first name after them.
path_start : PATHSEP? ( ( KW_CRATE | KW_SUPER | KW_SELFVALUE | KW_DOLLARCRATE ) PATHSEP )+ | PATHSEP ;

// The modules before the last name of a path (`fmt::`, `io::ErrorKind::` ...): an impl names
// its type by the last segment, `B` of `a::b::B`.
path_prefix : ( identifier PATHSEP )+ ;

// A trait implemented for a reference or a raw pointer (`impl PartialEq<Str> for &'_ str`,
// `for &'a mut a::B`, `for *const T`) names the type it refers to, not the trait.
reference_prefix
  : ( ( AND | ANDAND ) ( LIFETIME_OR_LABEL | KW_UNDERLINELIFETIME | KW_STATICLIFETIME )? KW_MUT? )+
  | STAR ( KW_CONST | KW_MUT )
  ;

containing_type_name : identifier ;

impl_target_name : identifier ;

// ---- structs, enums and global variables

// The head runs to the body's brace but never over a `;` outside square brackets (`[u8; 4]` in a
// generic default): the `;` ends a unit or tuple struct, so a head reaching past it took the
// next struct's body for its own (`struct A; struct B { x: u8 }` gave A the field x).
struct_protocol
  : KW_STRUCT identifier ( bracketed_type | ~(KW_FN | LCURLYBRACE | SEMI | LSQUAREBRACKET) )*? LCURLYBRACE
    struct_expression* RCURLYBRACE
  ;

struct_expression : member_declaration | anything ;

// A field's type ends at its first comma, also one inside brackets; the last field of a body
// may go without one and then runs to the closing brace.
member_declaration
  : identifier COLON ( ~(LCURLYBRACE | RCURLYBRACE) )*? COMMA
  | identifier COLON ( ~(LCURLYBRACE | RCURLYBRACE | COMMA) )+
  ;

unit_struct_protocol : KW_STRUCT identifier SEMI ;

enum_protocol : KW_ENUM identifier ( ~(KW_FN | LCURLYBRACE) )*? LCURLYBRACE enum_expression* RCURLYBRACE ;

enum_expression : enum_variant_declaration | anything ;

enum_variant_declaration : identifier enum_variant_payload? COMMA? ;

enum_variant_payload
  : LCURLYBRACE enum_variant_struct_body RCURLYBRACE
  | LPAREN enum_variant_tuple_body RPAREN
  | EQ ( ~(COMMA | RCURLYBRACE) )*?
  ;

enum_variant_struct_body : ( LCURLYBRACE enum_variant_struct_body RCURLYBRACE | ~(LCURLYBRACE | RCURLYBRACE) )* ;

enum_variant_tuple_body : ( LPAREN enum_variant_tuple_body RPAREN | ~(LPAREN | RPAREN) )* ;

global_variable
  : ( KW_CONST | KW_LET | KW_STATIC ) variable_modifiers? identifier
  | 'thread_local!' LPAREN KW_STATIC variable_modifiers identifier
  | 'lazy_static!' LPAREN KW_STATIC variable_modifiers identifier
  ;

variable_modifiers : KW_MUT | KW_REF ;

// ---- functions

function_declaration
  : KW_FN identifier generic_spec? function_params function_return_spec? where_clause?
    LCURLYBRACE function_body RCURLYBRACE
  ;

where_clause : KW_WHERE ( ~(SEMI | LCURLYBRACE) )*? ;

// `union` is a keyword only before a union's name, and `test` and `cfg` are tokens of their own
// only for the test-module attribute: all three are names anywhere else (`fn union`, `fn test`).
identifier : KW_MACRORULES | KW_UNION | 'test' | 'cfg' | NON_KEYWORD_IDENTIFIER | RAW_IDENTIFIER | LIFETIME_OR_LABEL ;

function_return_spec : RARROW return_type_part+? ;

return_type_part : bracketed_type | ~(SEMI | LCURLYBRACE | LSQUAREBRACKET | RSQUAREBRACKET) ;

bracketed_type : LSQUAREBRACKET ( bracketed_type | ~(LSQUAREBRACKET | RSQUAREBRACKET) )* RSQUAREBRACKET ;

function_params : LPAREN function_params_list? COMMA? RPAREN ;

function_params_list
  : function_param
  | function_params_list COMMA function_param
  ;

function_param
  : selfParam
  | function_pointer_param
  | function_param_pattern COLON function_param_type
  | AND? KW_MUT? identifier COLON function_param_type
  | outerAttribute function_param
  | complex_param_pattern COLON function_param_type
  ;

complex_param_pattern
  : ( balanced_group
    | ~(COMMA | COLON | LCURLYBRACE | RCURLYBRACE | LSQUAREBRACKET | RSQUAREBRACKET | LPAREN | RPAREN)
    )+
  ;

function_param_pattern : LPAREN function_param_pattern_parts RPAREN ;

function_param_pattern_parts : function_param_pattern_part ( COMMA function_param_pattern_part )* COMMA? ;

function_param_pattern_part : identifier | function_param_pattern ;

function_pointer_param : identifier COLON AND? KW_DYN? function_pointer_param_type ;

function_pointer_param_type
  : KW_FN LPAREN function_pointer_params_list? RPAREN RARROW ( ~(COMMA | LCURLYBRACE | RPAREN) )+?
  ;

function_pointer_params_list
  : function_param_type
  | function_pointer_params_list COMMA function_param_type
  ;

function_param_type : parenthesized_param_type | function_param_type_part+ ;

function_param_type_part
  : angle_group
  | balanced_group
  | ~(GT | LT | COMMA | LCURLYBRACE | RCURLYBRACE | LSQUAREBRACKET | RSQUAREBRACKET | LPAREN | RPAREN)
  ;

parenthesized_param_type : LPAREN function_param_type ( COMMA function_param_type )* COMMA? RPAREN ;

angle_group
  : LT ( angle_group
       | balanced_group
       | ~(GT | LT | LCURLYBRACE | RCURLYBRACE | LSQUAREBRACKET | RSQUAREBRACKET | LPAREN | RPAREN)
       )* GT
  ;

balanced_group
  : LPAREN balanced_token* RPAREN
  | LSQUAREBRACKET balanced_token* RSQUAREBRACKET
  | LCURLYBRACE balanced_token* RCURLYBRACE
  ;

balanced_token : balanced_group | ~(LCURLYBRACE | RCURLYBRACE | LSQUAREBRACKET | RSQUAREBRACKET | LPAREN | RPAREN) ;

selfParam : outerAttribute* ( shorthandSelf | typedSelf ) ;

outerAttribute : POUND LSQUAREBRACKET ( ~RSQUAREBRACKET )*? RSQUAREBRACKET ;

shorthandSelf : ( AND lifetime? )? KW_MUT? KW_SELFVALUE ;

lifetime : KW_STATICLIFETIME | KW_UNDERLINELIFETIME | LIFETIME_OR_LABEL ;

typedSelf : KW_MUT? KW_SELFVALUE COLON function_param_type ;

function_body : { pass_balanced_block(LCURLYBRACE, RCURLYBRACE); } function_body_expression* ;

function_body_expression : function_body_block | anything ;

function_body_block : LCURLYBRACE { pass_balanced_block(LCURLYBRACE, RCURLYBRACE); } function_body_expression*? RCURLYBRACE ;

generic_spec : LT ( generic_spec | ~(GT | LT) )* GT ;

// ---- cyclomatic complexity: a flat scan, look-alikes claimed before decisions

cyclomatic_complexity : cc_expression* EOF ;

cc_expression : non_branching_construct | cc_introducing_construct | cc_anything ;

// `for<'a>`, an `impl Trait for` header, and a '&&' or '||' where an operand begins (a double
// borrow, a closure without parameters) only look like decisions.
non_branching_construct
  : higher_ranked_bound
  | trait_impl_header
  | ( operand_start | LCURLYBRACE | SEMI ) ( ANDAND | OROR )
  ;

higher_ranked_bound : KW_FOR LT ;

trait_impl_header : KW_IMPL ( ~(KW_FOR | SEMI | LCURLYBRACE) )*? KW_FOR ;

operand_start : operand_start_in_condition | FATARROW | LPAREN ;

operand_start_in_condition : KW_MOVE | KW_RETURN | KW_ASYNC | OR | EQ | LT | COMMA | COLON | LSQUAREBRACKET ;

cc_introducing_construct : conditional | loop | let_else_clause | cc_operators ;

let_else_clause : KW_LET ( ~SEMI )*? KW_ELSE ;

conditional : KW_IF | KW_MATCH ;

loop : KW_FOR | KW_LOOP | KW_WHILE ;

cc_operators : ANDAND | OROR ;

cc_anything : . ;

// ---- nesting: constructs with their conditions and braced bodies

nested_complexity : nested_complexity_expression* EOF ;

// A '{' before '&&' or '||' opens a level of braces here too: the operator begins an operand.
nested_complexity_expression : nested_braces | non_branching_construct | nesting_expression | match_guard | cc_anything ;

// A match guard (`Some(x) if x > 0 => {`) is a further condition of its match, no construct:
// the arm after its `=>` is read as any other arm, a block there being a level of braces. Its
// condition holds no '{' outside its parentheses. An `if` that can be read as a construct is
// one: braces in a guard's parentheses that run on past their '}' never make it a guard.
match_guard : KW_IF condition_part+ FATARROW ;

nesting_expression : conditional_clause | loop_clause | iteration_clause ;

conditional_clause : conditional some_condition multi_line_conditional_expression ;

// A `for` pattern runs to its `in` with braces of its own (`for S { a, b } in xs {`).
iteration_clause
  : KW_FOR for_pattern KW_IN some_condition multi_line_conditional_expression
  | KW_WHILE some_condition multi_line_conditional_expression
  ;

for_pattern : ( pattern_braces | ~(KW_FOR | KW_LOOP | KW_WHILE | SEMI | LCURLYBRACE | KW_IN) )* ;

loop_clause : KW_LOOP multi_line_conditional_expression ;

// A condition runs to the first '{' outside its `let` patterns and parentheses; a pattern's
// braces (`if let S { a, .. } = s`) are its own, and a '&&' or '||' right after its '=' begins
// the operand. A block that begins the condition (`if { c } {`) and braces inside its
// parentheses (`if f(S { a }) {`, `if xs.any(|x| { x }) {`) are levels of braces holding
// constructs, as in a body; their operators are not the condition's. An `if` or a `match`
// inside its parentheses (`if f(match k { .. }) {`) is a construct nested in it. A '=>'
// outside parentheses ends no condition: such an `if` is a match guard.
some_condition
  : nested_braces condition_part*
  | condition_part+
  ;

condition_part
  : let_pattern
  | condition_parens
  | operand_start_in_condition ( ANDAND | OROR )
  | conditional_operator
  | ~(KW_FOR | KW_LOOP | KW_WHILE | SEMI | LCURLYBRACE | KW_LET | LPAREN | RPAREN | FATARROW)
  ;

// A '&&' or '||' right after the '(' or a '=>' begins an operand (`f(|| x)`), as after
// operand_start.
condition_parens
  : LPAREN ( ANDAND | OROR )? ( nested_braces | condition_construct | condition_part | FATARROW ( ANDAND | OROR )? )* RPAREN
  ;

condition_construct : conditional_clause ;

let_pattern : KW_LET ( pattern_braces | ~(KW_FOR | KW_LOOP | KW_WHILE | SEMI | LCURLYBRACE | EQ) )* EQ ( ANDAND | OROR )? ;

pattern_braces : LCURLYBRACE ( pattern_braces | ~(KW_FOR | KW_LOOP | KW_WHILE | SEMI | LCURLYBRACE | RCURLYBRACE) )* RCURLYBRACE ;

conditional_operator : ANDAND | OROR ;

multi_line_conditional_expression : LCURLYBRACE nested_complexity_expression*? RCURLYBRACE ;

// A '{' that opens no construct's body (a struct literal, a block, a closure's body, a
// let-else's else) is a level of braces: the body around it runs on past its '}'.
nested_braces : LCURLYBRACE nested_complexity_expression*? RCURLYBRACE ;

// ---- assertion runs of one test function

test_code_single_function_scope : test_code_expression* EOF ;

test_code_expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : ( KW_ASSERT | KW_ASSERT_EQ | KW_ASSERT_NE ) assert_condition SEMI? ;

assert_condition : LPAREN assert_parts*? RPAREN ;

assert_parts
  : ~(KW_ASSERT | KW_ASSERT_EQ | KW_ASSERT_NE | LPAREN | RPAREN)
  | LPAREN assert_parts* RPAREN
  ;
