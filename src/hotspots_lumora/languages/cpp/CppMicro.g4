// The C and C++ function scan: an island grammar. It finds namespaces, classes and structs,
// extern "C" blocks, access specifiers, using-directives, top-level preprocessor
// conditionals, the tests and suites of three unit-test macro families and function
// definitions with their names and bodies, and passes over every other token one at a time.
grammar CppMicro;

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

import CppSharedRulesParser;

translationunit : expression* EOF ;

// The order is the precedence of the constructs: the first one that can be completed wins.
expression
    : typedef_macro_declaration
    | ms_unit_test_suite
    | access_specifiers
    | function_declaration
    | ms_unit_test
    | mc_unit_test_suite
    | mc_unit_test
    | google_unit_test
    | pre_proc_top_level_start
    | using_namespace
    | namespace_block
    | extern_c_block
    | class_declaration
    | block_statement
    | anything
    ;

// A namespace's head may hold more than its name: a nested inline one (`A::inline B`),
// attributes (`[[deprecated("x")]]`), a visibility macro or attribute with its arguments
// (`std _GLIBCXX_VISIBILITY(default)`, `A __attribute__((visibility("default")))`).
namespace_block : NAMESPACE namespace_head LeftBrace expression* scope_end ;

namespace_head : ( namespace_attribute | specifier_group | ID | SCOPED_NAME | ANY_CHAR )* ;

namespace_attribute : ID parenthesised ;

// A namespace, class or extern "C" block ends at its brace, or where a text still being typed
// ends before its brace is written: the definitions in it are read all the same.
scope_end : RightBrace | EOF ;

access_specifiers : ( PUBLIC | PROTECTED | PRIVATE ) COLON ;

// EXTERN_C carries the opening brace.
extern_c_block : EXTERN_C expression* scope_end ;

// Attributes and an alignment may stand before the name: struct __attribute__((packed)) P {.
class_declaration
    : ( CLASS | STRUCT ) specifier_group* class_name ( ~( LeftBrace | SEMICOLON ) )*? LeftBrace expression* scope_end
    ;

class_name : ID | SCOPED_NAME ;

// Preprocessor conditionals outside function bodies.

pre_proc_top_level_start : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) pre_proc_top_level_conditions ;

pre_proc_top_level_conditions
    : pre_proc_top_level_condition
    | pre_proc_top_level_conditions ( '&&' | '||' | '^' ) pre_proc_top_level_condition
    ;

pre_proc_top_level_condition
    : '!'? ( '1' | '0' | ID | '=' | DEFINED | LeftParen ID RightParen )+?
    | LeftParen pre_proc_top_level_condition RightParen
    | DEFINED LeftParen pre_proc_top_level_condition RightParen
    ;

// Unit-test macros.

google_unit_test
    : GOOGLE_TEST LeftParen test_case_name ',' test_name RightParen LeftBrace function_body RightBrace
    // A test whose head stands in a conditional's branches, one head a configuration (a test
    // disabled where it fails): each branch its head and the body's brace alone, the body after
    // the #endif. Read as the conditional and a test, the first head's body took the other
    // heads' braces and ran on past every test after it. The first head names the test. Such
    // a conditional's directive is marked before the scan, so no other #if is read this way.
    | PRE_PROC_TEST_HEADS google_test_condition
      GOOGLE_TEST LeftParen test_case_name ',' test_name RightParen LeftBrace google_test_other_head+
      PRE_PROC_ENDIF function_body RightBrace
    ;

google_test_other_head
    : ( PRE_PROC_ELIF google_test_condition | PRE_PROC_ELSE )
      GOOGLE_TEST LeftParen ( ~( LeftParen | RightParen | LeftBrace | RightBrace ) )* RightParen LeftBrace
    ;

// The rest of a directive line before such a head: any tokens but braces, ';' and directives.
google_test_condition
    : ( ~( GOOGLE_TEST | LeftBrace | RightBrace | SEMICOLON | PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF
         | PRE_PROC_IN_PLACE | PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF ) )*
    ;

test_case_name : ID | SCOPED_NAME | DEREFERENCED_OBJECT ;

// A test's name may be a word the scan reads as a keyword elsewhere: TEST(ostream_test, template),
// TEST(module_test, namespace).
test_name : ID | 'template' | 'typedef' | NAMESPACE ;

ms_unit_test_suite : TEST_CLASS LeftParen ms_unit_test_suite_name RightParen LeftBrace expression* RightBrace ;

ms_unit_test_suite_name : ID ;

ms_unit_test : ms_type_of_test_method LeftParen ms_unit_test_suite_name RightParen LeftBrace function_body RightBrace ;

ms_type_of_test_method
    : TEST_METHOD | TEST_METHOD_INITIALIZE | TEST_METHOD_CLEANUP | TEST_CLASS_INITIALIZE
    | TEST_CLASS_CLEANUP | TEST_MODULE_INITIALIZE | TEST_MODULE_CLEANUP
    ;

mc_unit_test_suite : BR_TEST_CLASS LeftParen mc_unit_test_suite_name mc_unit_test_args? RightParen LeftBrace expression* RightBrace ;

mc_unit_test_suite_name : ID ;

mc_unit_test_args : ',' mc_unit_test_args_list ;

mc_unit_test_args_list
    : mc_unit_test_arg
    | mc_unit_test_args_list ',' mc_unit_test_arg
    ;

// The single digits 1 and 0 are tokens of their own; a suite or test given one of them as
// an argument is still a suite or test.
mc_unit_test_arg : LITERAL | LITERAL_CHAR | ID | INT | FLOAT | '1' | '0' ;

mc_unit_test : mc_type_of_test_method LeftParen mc_unit_test_suite_name mc_unit_test_args? RightParen LeftBrace function_body RightBrace ;

mc_type_of_test_method
    : BR_TEST_CLASS_INITIALIZE | BR_TEST_CLASS_CLEANUP | BR_TEST_METHOD_INITIALIZE | BR_TEST_METHOD_CLEANUP | BR_TEST_METHOD
    ;

// Function definitions.
//
// A constructor may hold annotation words before its initialisers (View(int a) FOO : a_(a),
// a function-try-block's try): it keeps its name. The handlers of a function-try-block are read
// by the listener, as the constructs after the body. Without initialisers a head that starts
// with its name takes no annotation, so a macro call before a definition is not the head of
// it.
//
// A definition whose heads stand in a conditional's branches has a head in every branch: with
// the #if branch's head alone the code of the other configurations would be a body without
// one, so an #endif inside a body (that of a conditional in it) never ends a branch body.

// Directive lines may stand right after the ':' too (an initialiser built in one configuration
// only, written first).
ctor_member_init : COLON member_init_directive* member_init_list ;

function_declaration
    : 'explicit'? function_name LeftParen function_definition_params_list? RightParen 'const'? ref_qualifier? throw_spec?
      virt_specifier* ( function_annotation* ctor_member_init )? LeftBrace function_body RightBrace
    | plain_function_declaration
    | plain_function_in_preproc_block_if LeftBrace function_body ( plain_function_in_preproc_block_else LeftBrace function_body )+? PRE_PROC_ENDIF function_body RightBrace
    | plain_function_in_preproc_block_if ( plain_function_in_preproc_block_else )*? plain_function_in_preproc_block_else PRE_PROC_ENDIF LeftBrace function_body RightBrace
    | '~' function_name LeftParen function_definition_params_list? RightParen throw_spec? LeftBrace function_body RightBrace
    ;

plain_function_in_preproc_block_if : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_top_level_conditions plain_function_declaration_start ;

plain_function_in_preproc_block_else
    : PRE_PROC_ELIF pre_proc_top_level_conditions plain_function_declaration_start
    | PRE_PROC_ELSE plain_function_declaration_start
    ;

// After the parameter list: qualifiers, annotation macros (LOCKS_EXCLUDED(mu), volatile),
// a trailing return type and, in old-style C, the declarations of the parameters. An explicit
// specialisation names its template arguments before the list (template <> void put<char>(...)).
// A name in parentheses keeps a function-like macro of that name from expanding
// (int (ns::fileno)(FILE* f) { ... }). A function that returns a pointer to a function or to a
// member has its name and parameter list inside the pointer's parentheses and the pointed-to
// function's list after them: void (*handler(int sig, void (*f)(int)))(int) { ... },
// int (A::*getter(bool))(int) const { ... }.
plain_function_declaration_start
    : function_type_signature
      ( ( function_name template_arguments? | LeftParen function_name RightParen )
        LeftParen function_definition_params_list? RightParen
        'const'? ref_qualifier? throw_spec? virt_specifier* function_annotation* trailing_return_type?
        parameter_declaration*
      | LeftParen pointer_to function_name LeftParen function_definition_params_list? RightParen RightParen
        parenthesised 'const'? ref_qualifier? throw_spec? function_annotation*
      )
    ;

// The pointer of a returned pointer to a function or a member: `*`, `A::*`.
pointer_to : ( ( ID | SCOPED_NAME ) SCOPER )? STAR ;

ref_qualifier : '&&' | AMP ;

// A constructor may have words before its name (constexpr, inline, an export macro, a
// template header) and still its member initialisers: the definition is the constructor's,
// not one of its last initialiser with the body.
plain_function_declaration : plain_function_declaration_start ctor_member_init? LeftBrace function_body RightBrace ;

throw_spec
    : NOEXCEPT parenthesised?
    | THROW ( ~( LeftBrace | ARROW ) )*?
    ;

// A macro or qualifier word after the parameter list, with its arguments, or an attribute.
function_annotation : ID parenthesised? | specifier_group ;

// An attribute, alignment or declared type with its group (__attribute__((cold)), alignas(8),
// decltype(auto)): one piece of a head wherever it stands, its group no parameter list.
specifier_group : GROUP_SPECIFIER parenthesised ;

// A declaration of an old-style C parameter between the parameter list and the body. Its only
// parentheses are those of a pointer declarator (int (*cb)();), whose group opens with '*':
// a group of names after a word is the parameter list of the next head instead.
parameter_declaration : ( pointer_declarator | ~( LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )+ SEMICOLON ;

// #elif may stand in a type signature, #else may not. A template header may hold parentheses
// (FMT_ENABLE_IF(...), (sizeof(T) > 4)) and may be all there is before a constructor's name.
// The head of an extern "C" block holds the block's opening brace: it begins no signature.
// No definition's signature holds 'typedef': the words before one (@end in a header of
// Objective-C code) are no head of the macro it names (typedef NS_ENUM(...) { ... }). Nor does
// one hold `namespace`: it is a namespace's head, whatever stands before its brace. Words
// before it (`inline namespace v1 ABI_TAG(x) {`, `export namespace m`) read as a signature had
// made the macro after the name a definition holding the whole namespace. An attribute's, an
// alignment's or a declared type's group is the one group a signature holds (specifier_group). In C's
// `struct namespace *find(...)` the word is a name, given the type ID before the parse
// (typed_namespaces.hpp).
function_type_signature
    : template_header ( specifier_group | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE
         | PRE_PROC_ELSE | PRE_PROC_ENDIF | NOEXCEPT | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON
         | EXTERN_C | 'typedef' | NAMESPACE | GROUP_SPECIFIER ) )*?
    | ( specifier_group | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ELSE
         | PRE_PROC_ENDIF | NOEXCEPT | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON | EXTERN_C | 'typedef'
         | NAMESPACE | GROUP_SPECIFIER ) )
      ( specifier_group | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ELSE
         | PRE_PROC_ENDIF | NOEXCEPT | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON | EXTERN_C | 'typedef'
         | NAMESPACE | GROUP_SPECIFIER ) )*?
    ;

template_header : 'template' template_parameters ;

template_parameters
    : '<' ( template_parameters | parenthesised | ~( '<' | '>' | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )* '>'
    ;

// typedef NS_ENUM(NSInteger, S) { A, B }; names a type, not a function NS_ENUM.
typedef_macro_declaration : 'typedef' ID parenthesised block_statement ;

// Initialisers split by commas. A conditional's directive lines may stand between them and
// after the last (an initialiser built in one configuration only), and a macro call may stand
// before one with no comma after it (a compiler's warning push and pop): the constructor keeps
// its name.
member_init_list
    : member_init_list_param ( ( ',' | member_init_directive )* member_init_list_param )* member_init_directive*
    ;

// A directive line among the initialisers, its condition any tokens but brackets, ';' and ','
// (whose end is no token: the next initialiser follows it).
member_init_directive
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ELIF ) member_init_condition
    | PRE_PROC_ELSE
    | PRE_PROC_ENDIF
    ;

member_init_condition
    : ( parenthesised | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ELIF | PRE_PROC_ELSE
         | PRE_PROC_ENDIF | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON | ',' ) )+?
    ;

// An initialiser is a name, its template arguments if any, and its value in parentheses or
// braces; a pack expansion may follow.
member_init_list_param
    : member_init_name template_arguments? ( LeftParen member_init_value? RightParen | LeftBrace member_init_value? RightBrace ) pack_expansion?
    ;

member_init_name : ID | SCOPED_NAME ;

member_init_value : ( balanced_group | ~( LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )+ ;

template_arguments : '<' ( template_arguments | ~( '<' | '>' | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )* '>' ;

pack_expansion : DEREFERENCE DEREFERENCE DEREFERENCE ;

// Parameter lists: stepped over as runs of tokens split by the commas outside brackets, with
// parentheses and braces paired (function pointers, calls, braced lists and lambdas in default
// values). Every choice here is made on the next token, so the fast prediction decides a head
// without knowing what called the rule. A ';' may stand only inside braces (a lambda's body).

function_definition_params_list : function_param ( ',' function_param )* ;

function_param : ( balanced_group | ~( LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON | ',' ) )+ ;

balanced_group
    : parenthesised
    | LeftBrace ( balanced_group | ~( LeftParen | RightParen | LeftBrace | RightBrace ) )* RightBrace
    ;

// A trailing return type ends at the body's brace; outside its parenthesised groups it holds no
// ';' or '}', so a declaration with one ('auto f() -> int;') is not read on into the next
// definition. A group may hold braces (decltype(f(T{}))): they open no body, which taken for
// the body's left the real one a block outside the function.
trailing_return_type : ARROW ( parenthesised | ~( LeftBrace | SEMICOLON | RightBrace | LeftParen | RightParen ) )+? ;

parenthesised : LeftParen ( balanced_group | ~( LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )* RightParen ;

// The declarator of an old-style C parameter that points to a function or an array.
pointer_declarator : LeftParen STAR ( ~( LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )* RightParen parenthesised? ;
