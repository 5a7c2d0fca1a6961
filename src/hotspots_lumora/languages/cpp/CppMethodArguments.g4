// The formal parameters of one C or C++ function: an island grammar that finds a definition
// head (name, parameter list, exception and virtual specifiers, trailing return type) before
// a braced body and splits its parameter list into one `fun_arg` per parameter. Everything
// around and inside the head is taken by catch-all rules.
grammar CppMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// The measure reads nothing of a body: in the fast stage a body or block is passed over to
// its pairing brace, unless it holds a directive or `namespace`, which the body's rules read
// on their own (a conditional's first branch is one unit, its braces not counted).
@parser::members {
static constexpr std::size_t kReadInBody[] = {PRE_PROC_IF, PRE_PROC_IFDEF, PRE_PROC_IFNDEF, PRE_PROC_IN_PLACE,
                                               PRE_PROC_ELSE, PRE_PROC_ELIF, PRE_PROC_ENDIF, NAMESPACE};
}

@parser::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

import CppSharedRulesLexer;

singlefunctionscope : expression* EOF ;

expression : function_declaration | block_statement | anything ;

// An explicit specialisation names its template arguments between its name and its list. A
// function that returns a pointer to a function or a member has its list inside the pointer's
// parentheses, the pointed-to function's list after them (void (*handler(int s))(int) { ... }).
// The readings that share a name and a parameter list part after the list, so that no prediction
// reads the list once for each.
function_declaration
    : function_name generic_type? function_definition_params_list
      ( function_qualifier* throw_spec? virt_specifier* function_annotation*
        ( trailing_return_type? constructor_initialisers? | later_branch_heads PRE_PROC_ENDIF )
      | RightParen annotation_arguments function_qualifier* throw_spec? function_annotation*
      )
      LeftBrace function_body RightBrace
    | function_name old_style_parameter_names old_style_declaration+ LeftBrace function_body RightBrace
    ;

// The heads of a conditional's later branches, between the first head and the one body after the
// #endif (#ifdef W, void f(const wchar_t* s), #else, void f(const char* s), #endif, { ... }): the
// definition has the first head's parameters.
later_branch_heads
    : ( ( PRE_PROC_ELSE | PRE_PROC_ELIF ) ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE
         | PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF | LeftBrace | RightBrace | SEMICOLON )* )+
    ;

// An old-style C head, int add(a, b) int a; char *b; { ... }: the list names the parameters,
// the declarations before the body give their types, one argument per declarator; a name the
// declarations leave out is a parameter of type int all the same.
old_style_parameter_names : LeftParen ID ( ',' ID )* RightParen ;

old_style_declaration : fun_arg ( ',' old_style_declarator )* SEMICOLON ;

old_style_declarator : type_modifiers*? parameter_name ;

// What may stand between a member function's parameter list and its body besides its noexcept
// or throw clause: int A::get(int a) const & { ... } still has the parameter list of A::get.
function_qualifier : 'const' | 'volatile' | AMP ;

// An annotation macro after the parameter list, with its arguments if any: the list before it
// is the function's (void A::Run(int x) LOCKS_EXCLUDED(mu_) { ... } has the parameter x).
function_annotation : ID annotation_arguments? | GROUP_SPECIFIER annotation_arguments ;

annotation_arguments : LeftParen ( annotation_arguments | ~( LeftParen | RightParen | LeftBrace | RightBrace ) )* RightParen ;

// A constructor's member initialisers: P::P(int a) : B(a, f(a)), c_{a} { ... } has the one
// parameter of P::P; the parenthesised or braced values are arguments of calls, not parameters.
// As in the function scan, a conditional's directive lines may stand before, between and after
// them (an initialiser built in one configuration only), and a macro call may stand before
// one with no comma after it: the head stays the constructor's.
constructor_initialisers
    : COLON initialiser_directive* constructor_initialiser ( ( ',' | initialiser_directive )* constructor_initialiser )*
      initialiser_directive*
    ;

// A directive line among the initialisers, its condition any tokens but brackets, ';' and ','.
initialiser_directive
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ELIF ) initialiser_condition
    | PRE_PROC_ELSE
    | PRE_PROC_ENDIF
    ;

initialiser_condition
    : ( initialiser_value | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ELIF
         | PRE_PROC_ELSE | PRE_PROC_ENDIF | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON | ',' ) )+?
    ;

constructor_initialiser : ( ID | SCOPED_NAME ) generic_type? initialiser_value DEREFERENCE* ;

initialiser_value
    : LeftParen ( initialiser_value | ~( LeftParen | RightParen | LeftBrace | RightBrace ) )* RightParen
    | LeftBrace ( initialiser_value | ~( LeftParen | RightParen | LeftBrace | RightBrace ) )* RightBrace
    ;

throw_spec : ( NOEXCEPT | THROW ) ~( LeftBrace | ARROW )*? ;

// A C variadic parameter ('...', three '.' tokens here) takes the arguments after the named
// ones: one argument, as the variadic parameters of the other languages count. Attributes may
// stand before a parameter and after its name ([[maybe_unused]] int a, int b __attribute__((unused))).
// A parameter of any other shape (signed char unnamed, a type given by decltype, one whose
// words a conditional's directive splits) is still one: each balanced run of tokens up to a
// ',' or ')' outside its groups.
fun_arg
    : parameter_attribute* ( 'const' | type_word )* ( generic_args | parameter | function_pointer | dynamic )
      parameter_attribute* default_value?
    | variadic
    | other_parameter
    ;

parameter_attribute : '[' '[' ~( ']' )* ']' ']' | GROUP_SPECIFIER annotation_arguments ;

other_parameter : ( initialiser_value | ~( ',' | LeftParen | RightParen | LeftBrace | RightBrace ) )+ ;

variadic : DEREFERENCE DEREFERENCE DEREFERENCE ;

// Words before a parameter's type name that are not part of it: struct order *a has the type
// order.
type_word : STRUCT | CLASS | 'union' | 'enum' | 'volatile' | 'register' ;

// A default value runs to the ',' or ')' outside its groups: = {1, 2}, = (3 + 4), a lambda.
default_value : '=' ( initialiser_value | ~( ',' | LeftParen | RightParen | LeftBrace | RightBrace ) )+ ;

// 'unsigned' alone (unsigned n) reaches the parser as an ID (the lexer's action), so UNSIGNED
// here only begins a two-word type name (unsigned long n).
type_name : UNSIGNED? ( ID | SCOPED_NAME | 'auto' ) '[]'? ;

generic_args : type_name generic_type type_modifiers*? parameter_name ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ~( '<' | '>' )*? generic_type? ;

generic_arg_list : generic_arg | generic_arg_list ',' generic_arg ;

parameter : type_name type_modifiers*? parameter_name ;

dynamic : ID LeftParen parameter_name RightParen ;

function_pointer : function_pointer_part+ ;

// A parameter that is not a type name and a declarator: a word (of an unnamed two-word type,
// signed char, too), a pointer or reference mark, a qualifier, or a parenthesised group. A
// group is the declarator of a pointer to a function, a member or an array ((*cb), (A::*m),
// (&a)[N]) or the parameter list of the function pointed to, whose commas stay inside it: a
// comma outside every group ends the parameter, so void f(int (*cb)(int), int a) has two.
function_pointer_part
    : ID | SCOPED_NAME | SCOPER | AMP | STAR | 'const' | 'volatile' | NOEXCEPT | UNSIGNED | array_modifier | '[]'
    | function_pointer_group
    ;

function_pointer_group
    : LeftParen ( function_pointer_part | type_word | UNSIGNED | 'auto' | ',' | DEREFERENCE | '<' | '>' )* RightParen
    ;

array_modifier : '[' ( ID | INT ) ']' ;

type_modifiers : STAR | AMP | 'const' | 'volatile' | 'auto' | array_modifier ;

// A declarator's name and marks; a brace begins a default value's group, never a name.
parameter_name : ~( ',' | LeftParen | RightParen | LeftBrace | RightBrace )+? ;

function_definition_params_list : LeftParen function_definition_params_list_details? RightParen ;

function_definition_params_list_details : fun_arg | function_definition_params_list_details ',' fun_arg ;

anything : ~( LeftBrace | RightBrace ) ;

using_namespace : 'using' NAMESPACE ( ID | SCOPED_NAME ) SEMICOLON ;

namespace_alias : NAMESPACE ID '=' ( ID | SCOPED_NAME ) SEMICOLON ;

function_name : '~'? ( OPERATOR | SCOPED_OPERATOR | ID | SCOPED_NAME ) ;

function_body : { pass_balanced_block(LeftBrace, RightBrace, kReadInBody); } function_body_statement*? ;

function_body_statement : pre_proc_block | block_statement | using_namespace | namespace_alias | any_statement ;

trailing_return_type : ARROW ~( LeftBrace )+? ;

virt_specifier : 'final' | 'override' ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace, kReadInBody); } function_body_statement*? RightBrace ;

pre_proc_block
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_condition? pre_proc_block_statement*?
      ( PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF )
    ;

pre_proc_block_statement
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) pre_proc_condition? pre_proc_block_statement*? PRE_PROC_ENDIF
    | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ENDIF )
    ;

pre_proc_condition : '!' | '1' | '0' | ID ;

any_statement : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | NAMESPACE | LeftBrace | RightBrace ) ;
