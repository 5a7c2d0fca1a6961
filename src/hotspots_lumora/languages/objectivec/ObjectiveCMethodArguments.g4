// The formal parameters of one Objective-C, C or C++ function: an island grammar that finds
// a C or C++ head (name, parameter list, qualifiers, exception clause, virt-specifiers,
// trailing return type, member initialisers) before a braced body and splits its parameter
// list into one `fun_arg` per parameter, and finds an Objective-C method definition with one
// selector part per typed argument. Everything around and inside the
// head is taken by catch-all rules.
grammar ObjectiveCMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

@parser::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

import ObjectiveCSharedRulesParser;

singlefunctionscope : expression* EOF ;

expression : cpp_function_definition | objective_c_method_definition | block_statement | anything ;

// The type of one selector part, between its parentheses, which pair inside it (block types).
obj_c_method_type_type : ( balanced_parentheses | ~( '(' | ')' ) )* ;

// A selector part's argument without a type in parentheses is an id (- (void) add: o), and a
// part may have no name of its own (- (void) set: (int)a : (int)b); a part or its argument may
// be named by a word that is a keyword of C++ (override: (BOOL)flag). The function scan names
// methods by the parts it reads with its own rule.
obj_c_selector : obj_c_selector_name? ':' obj_c_method_type? obj_c_method_arg_name ;

obj_c_selector_name : ID | obj_c_keyword_name | 'override' ;

obj_c_method_arg_name : ID | obj_c_keyword_name | 'override' ;

// Only the name and the parameters: return types, storage classes and template heads before
// it are single tokens.
cpp_function_definition
    : function_name function_definition_params_list function_qualifier* throw_spec? virt_specifier*
      function_annotation* trailing_return_type? constructor_initialisers? '{' function_body '}'
    ;

// An annotation macro after the parameter list, with its arguments if any: the list before it
// is the function's (void run(int x) NS_REQUIRES_SUPER { ... } has the parameter x).
function_annotation : ID balanced_parentheses? ;

// What may stand between a member function's parameter list and its body besides its noexcept
// or throw clause: int A::get(int a) const & { ... } still has the parameter list of A::get. An
// rvalue qualifier (&&) is two '&' tokens here.
function_qualifier : 'const' | 'volatile' | '&' ;

// final is no keyword in Objective-C: it stays a word everywhere else (a selector part's
// argument may be called final).
virt_specifier : 'override' | { _input->LT(1)->getText() == "final" }? ID ;

// A trailing return type ends at the body's brace, never past a ';' or a '}'.
trailing_return_type : DEREFERENCE ~( '{' | ';' | '}' )+? ;

// A constructor's member initialisers: P::P(int a) : B(a, f(a)), c_{a} { ... } has the one
// parameter of P::P; the parenthesised or braced values are arguments of calls, not parameters.
constructor_initialisers : ':' constructor_initialiser ( ',' constructor_initialiser )* ;

constructor_initialiser : ( ID | SCOPED_NAME ) generic_type? initialiser_value DEREFERENCE* ;

initialiser_value
    : '(' ( initialiser_value | ~( '(' | ')' | '{' | '}' ) )* ')'
    | '{' ( initialiser_value | ~( '(' | ')' | '{' | '}' ) )* '}'
    ;

throw_spec : ( 'noexcept' | 'throw' ) ~'{'*? ;

// A C variadic parameter ('...', three '.' tokens here) takes the arguments after the named
// ones: one argument, as the variadic parameters of the other languages count.
fun_arg : ( 'const' | type_word )* ( generic_args | parameter | function_pointer | dynamic ) default_value? | variadic ;

variadic : DEREFERENCE DEREFERENCE DEREFERENCE ;

// Words before a parameter's type name that are not part of it: struct order *a has the type
// order.
type_word : 'struct' | 'class' | 'union' | 'enum' | 'volatile' | 'register' ;

default_value : '=' ~( '(' | ')' | ',' )+? ( '(' ~')'*? ')' )? ;

// 'unsigned' alone is a type of its own (unsigned n); before a word it is part of that type's
// name (unsigned long n), the first reading where both fit.
type_name : 'unsigned'? ( ID | SCOPED_NAME | 'auto' ) '[]'? | 'unsigned' ;

generic_args : type_name generic_type type_modifiers*? parameter_name ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ~( '<' | '>' )*? generic_type? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

parameter : type_name type_modifiers*? parameter_name ;

// A macro around a parameter.
dynamic : ID '(' parameter_name ')' ;

function_pointer : function_pointer_part+ ;

// A parameter that is not a type name and a declarator: a word, a pointer, block or reference
// mark, a qualifier, or a parenthesised group. A group is the declarator of a pointer to a
// function, a block, a member or an array ((*cb), (^done), (A::*m), (&a)[N]) or the parameter
// list of what it points to, whose commas stay inside it: a comma outside every group ends the
// parameter, so void f(int (*cb)(int), int a) has two.
function_pointer_part
    : ID | SCOPED_NAME | SCOPER | '&' | '*' | '^' | 'const' | 'volatile' | 'noexcept' | array_modifier | '[]'
    | 'unsigned' | function_pointer_group
    ;

function_pointer_group
    : '(' ( function_pointer_part | type_word | 'unsigned' | 'auto' | ',' | DEREFERENCE | '<' | '>' )* ')'
    ;

array_modifier : '[' ( ID | INT ) ']' ;

type_modifiers : '*' | '&' | 'const' | 'volatile' | 'auto' | array_modifier ;

parameter_name : ~( '(' | ')' | ',' )+? ;

function_definition_params_list : '(' function_definition_params_list_details? ')' ;

function_definition_params_list_details
    : fun_arg
    | function_definition_params_list_details ',' fun_arg
    ;
