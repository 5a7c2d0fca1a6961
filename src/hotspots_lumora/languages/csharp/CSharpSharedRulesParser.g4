// Parser rules shared by the C# grammars: declaration level (namespaces, types, property
// initialisers, top-level conditions), function headers with their parameters and types,
// and bodies read as flat statements apart from brace blocks, local functions, object
// creations and conditional blocks. Whatever the rules cannot classify passes one token
// at a time, so every file with balanced braces parses.
grammar CSharpSharedRulesParser;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/csharp/csharp_local_function_heads.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// Its grammars' listeners read nothing of a body or block but its text and span, and the names
// and parameters of the local functions in it: in the fast stage a body or block is passed over
// to its pairing brace unless it holds a conditional directive (whose first branch the body's
// rules take whole, its braces not counted), `class` or `namespace` (which statements do not
// take), `operator` (a local operator's name) or what may be a local function's head
// (csharp_local_function_heads.hpp). The grammars importing these rules take these members.
@parser::members {
static constexpr std::size_t kReadInBody[] = {PRE_PROC_IF, PRE_PROC_IFDEF, PRE_PROC_IFNDEF, PRE_PROC_ELSE,
                                              PRE_PROC_ENDIF, CLASS, NAMESPACE, OPERATOR};
void pass_body() {
  static const hotspots_lumora::languages::CSharpLocalFunctionHeads heads(
      {ID, SCOPED_NAME, LeftParen, RightParen, LeftBrace, RightBrace, SEMICOLON, ARROW_OPERATOR, CLASS, SELECT, FROM,
       PRE_PROC_IF, PRE_PROC_IFDEF, PRE_PROC_IFNDEF, PRE_PROC_ELSE, PRE_PROC_ENDIF},
      getVocabulary());
  pass_balanced_block(LeftBrace, RightBrace, kReadInBody, heads);
}
}

import CSharpSharedRulesLexer;

translationunit : expression* EOF ;

expression
    : function_declaration
    | property_with_object_initialization
    | pre_proc_top_level_start
    | namespace_block
    | class_declaration
    | block_statement
    | anything
    ;

anything : ~( LeftBrace | RightBrace ) ;

namespace_block : NAMESPACE ( ID | SCOPED_NAME ) LeftBrace expression* RightBrace ;

// `= new Widget() { Size = 3 }`: the initialiser block is not a function named Widget.
property_with_object_initialization
    : '=' 'new' ID LeftParen function_definition_params_list? RightParen LeftBrace function_body RightBrace
    ;

class_declaration
    : ( CLASS | STRUCT | RECORD ) class_name primary_constructor_args? ( ~LeftBrace )*? LeftBrace expression* RightBrace
    ;

primary_constructor_args : LeftParen function_definition_params_list RightParen ;

class_name : ID ;

// Only the directive and its first operand: both branches are then read as declarations.
pre_proc_top_level_start : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_top_level_condition ;

pre_proc_top_level_condition
    : '!'? ( '1' | '0' | ID )
    | LeftParen pre_proc_top_level_condition RightParen
    | 'defined' LeftParen pre_proc_top_level_condition RightParen
    ;

function_declaration
    : function_name generic_return_spec? LeftParen function_definition_params_list? RightParen generic_type_constraints? ':' member_init_list full_method_definition
    | function_name generic_return_spec? LeftParen function_definition_params_list? RightParen generic_type_constraints? pre_proc_initialiser? full_method_definition
    | function_type_signature function_name generic_return_spec? LeftParen function_definition_params_list? RightParen generic_type_constraints? pre_proc_initialiser? full_method_definition
    | pre_proc_branch_heads function_type_signature? function_name generic_return_spec? LeftParen function_definition_params_list? RightParen generic_type_constraints? PRE_PROC_ENDIF full_method_definition
    ;

function_type_signature
    : ( ~( '=' | 'new' | ',' | 'in' | PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ELSE | PRE_PROC_ENDIF
         | CLASS | SELECT | FROM | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )+?
    ;

// A conversion operator is named by its target type, `?` and `[]` included (`bool?`, `byte[]`);
// an operator written with symbols by the word and its symbols (`operator==`).
function_name : '~'? ( ID | SCOPED_NAME ) ( '?' | '[]' )* | operator_symbol_name ;

operator_symbol_name : OPERATOR ID? ( '=' | '!' | '~' | '<' | '>' | '*' | ANY_CHAR )+ ;

generic_return_spec : generic_type ;

generic_type : '<' generic_arg_list '>' ;

// A nested constructed type may carry suffixes (`List<int>[]`, `List<int>?`). No type argument
// holds a brace, a ';', '=' or '=>': a '<' of a comparison (`i < n ? a : b; ... x > y`) opens no
// list that would run on to a '>' many statements later.
generic_arg : ( ~( '<' | '>' | '=' | ARROW_OPERATOR | LeftBrace | RightBrace | SEMICOLON ) | generic_type )*? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

// The initialiser's arguments end at the ")" that closes its "(". Read on to the next "{"
// instead, an expression-bodied constructor would take the following member's header as its
// initialiser and that member's block as its body. Parentheses and braces in the arguments
// (`new Key[] { k }`, a lambda's block) are read as balanced groups, so that no "{" of theirs
// opens the body, and the next token always settles where the arguments end.
member_init_list : member_init_name LeftParen member_init_argument* RightParen ;

member_init_name : ( 'base' | 'this' ) ;

fun_arg : modifier* ( generic_args | parameter | tupleTypedParameter ) default_value? | ARGLIST ;

modifier : 'ref' | 'out' | 'in' | 'params' | 'this' | SCOPED | READONLY | metadata_argument_modifier ;

metadata_argument_modifier : '[' ( ~( ARROW_OPERATOR | LeftBrace | SEMICOLON ) )+? ']' ;

nullable : '?' ;

default_value : '=' ( ~( ',' | LeftParen | RightParen | SEMICOLON ) )+? ( LeftParen ( ~RightParen )*? RightParen )? ;

qualified_name : ( ID ':' ':' )? ( ID | SCOPED_NAME ) ;

type_name : qualified_name ;

generic_args : type_name generic_type typeSuffix* parameter_name ;

argument_type : type_name typeSuffix* ;

parameter : argument_type parameter_name ;

// Contextual keywords name parameters too (`Type from`, `string select`, `LogRecord record`).
parameter_name : ID | SELECT | FROM | RECORD | SCOPED | 'where' ;

tupleTypedParameter : tupleType typeSuffix* parameter_name ;

tupleType : LeftParen tupleElement ( ',' tupleElement )* ','? RightParen ;

// Element names are optional: `(int, int) t`.
tupleElement : typeBlob identifier? ;

typeBlob : typePrimary typeSuffix* ;

typePrimary
    : qualified_name typeArgs?
    | tupleType
    ;

typeArgs : '<' typeArg ( ',' typeArg )* '>' ;

typeArg : typeBlob | '?' ;

// Nullable, arrays of any rank (`[]`, `[,]`) and pointers, in any sequence (`T[][]`, `int*[]`).
typeSuffix : nullable | '[]' | '[' ','* ']' | '*' ;

identifier : qualified_name ;

function_definition_params_list
    : fun_arg
    | function_definition_params_list ',' fun_arg
    ;

generic_type_constraints
    : 'where' ( ~( ARROW_OPERATOR | PUBLIC | PROTECTED | PRIVATE | ABSTRACT | INTERNAL | LeftBrace | SEMICOLON ) )+?
    ;

full_method_definition
    : LeftBrace function_body RightBrace
    | expression_body_definition
    ;

expression_body_definition : ARROW_OPERATOR expression_function_body SEMICOLON ;

expression_function_body : expression_body_statement* ;

function_body : { pass_body(); } function_body_statement* ;

function_body_statement : expression_body_statement | SEMICOLON ;

expression_body_statement
    : pre_proc_block
    | new_object_expr
    | local_function
    | block_statement
    | any_statement
    ;

local_function : local_function_return_type function_declaration ;

// One token: a type name, or the `>` or `]` that ends a return type read as statements.
local_function_return_type : type_name | '>' | ']' ;

new_object_expr : 'new' ( ID | SCOPED_NAME ) ;

block_statement : LeftBrace { pass_body(); } function_body_statement*? RightBrace ;

// Conditional code in a body: the first branch is taken whole, braces included, up to the
// #else or #endif of its level; the #else branch is read as code.
pre_proc_block
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_condition? pre_proc_block_statement*? ( PRE_PROC_ELSE | PRE_PROC_ENDIF )
    ;

pre_proc_block_statement
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_condition? pre_proc_block_statement*? PRE_PROC_ENDIF
    | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ENDIF )
    ;

pre_proc_condition : ( '!' | '1' | '0' | ID ) ;

any_statement : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | CLASS | NAMESPACE | LeftBrace | RightBrace | SEMICOLON ) ;

// A definition whose head differs between the branches of a conditional is read in its last
// branch's configuration. The measures take a definition's lines from its start on, and from
// the last head on those lines hold one definition whole, its braces paired; read from the
// first head, the other heads would be code and their braces unpaired. Two shapes:
//
//   heads sharing one body          heads each opening the body
//   #if A                           #if A
//   IList<T> Get<T>()               IList<T> Get<T>() {
//   #else                               var l = new List<T>();
//   IList Get()                     #else
//   #endif                          IList Get() {
//   { ... }                             var l = new ArrayList();
//                                   #endif
//                                       ... }
//
// In the first, the earlier heads are passed over as tokens up to the last #else. In the
// second, each earlier branch is passed over up to its #else with the brace it leaves open,
// so that the last head is an ordinary definition (or type) whose body runs through the
// #endif. A branch that closes every brace it opens is neither: its declarations are read.
pre_proc_branch_heads
    : pre_proc_if_word pre_proc_head_token+? ( PRE_PROC_ELSE pre_proc_head_token+? )*? PRE_PROC_ELSE
    ;

pre_proc_open_branches : pre_proc_if_word pre_proc_open_branch ( PRE_PROC_ELSE pre_proc_open_branch )*? PRE_PROC_ELSE ;

pre_proc_open_branch : pre_proc_head_token+? LeftBrace ( pre_proc_branch_block | pre_proc_branch_token )*? ;

// Blocks and tokens of its own: the fast (SLL) prediction settles a choice as soon as every
// rule state it is in is shared by two readings, taking the first alternative, which this
// reading is. Through shared blocks it would be chosen on a branch that closes its braces
// before its #else shows it wrong.
pre_proc_branch_block : LeftBrace ( pre_proc_branch_block | pre_proc_branch_token )* RightBrace ;

pre_proc_branch_token : pre_proc_head_token | SEMICOLON | ARROW_OPERATOR ;

pre_proc_if_word : PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ;

pre_proc_head_token
    : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ELSE | PRE_PROC_ENDIF
       | LeftBrace | RightBrace | SEMICOLON | ARROW_OPERATOR )
    ;

member_init_argument
    : ~( LeftParen | RightParen | LeftBrace | RightBrace )
    | LeftParen member_init_argument* RightParen
    | LeftBrace member_init_argument* RightBrace
    ;

// A constructor's initialiser under a conditional of its own (`Decimal(int v)` / `#if X` /
// `: this()` / `#endif` / `{`): as for heads that differ by branch, the constructor is read in
// the configuration without the branch, its body right after the parameters.
pre_proc_initialiser : pre_proc_if_word pre_proc_head_token*? ':' member_init_list PRE_PROC_ENDIF ;

// An #else branch of closing braces alone, where the #if branch closes a type and opens
// another (`}` / `class TimeType {` ... `#else` / `}` / `#endif`): the #if branch is read as
// code and this branch passed over, so that its braces close nothing twice.
pre_proc_closing_else : PRE_PROC_ELSE RightBrace+ PRE_PROC_ENDIF ;
