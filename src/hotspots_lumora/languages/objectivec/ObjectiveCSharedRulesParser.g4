// Parser rules shared by the Objective-C grammars. They scan rather than parse: they find
// Objective-C method definitions with their selectors, C and C++ function definitions
// (constructors with member initialisers, destructors and operators included), describe,
// context and it test blocks, preprocessor conditionals at top level and in bodies, and
// bodies balanced by braces, and take every other token one at a time. In a body the first
// branch of a conditional is passed over token by token, so that a brace opened in both
// branches counts once.
grammar ObjectiveCSharedRulesParser;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// The listeners read nothing of a body or block but its text and span, and the it and context
// blocks inside it: in the fast stage it is passed over to its pairing brace (balanced_blocks.hpp)
// unless it holds one of those words, `namespace` (whose reading may take a brace) or a
// conditional (whose first branch the rules read as one run, its braces not counted).
@parser::members {
static constexpr std::size_t kReadInBody[] = {IT, CONTEXT, NAMESPACE, PRE_PROC_IF, PRE_PROC_IFDEF, PRE_PROC_IFNDEF};

void pass_body() { pass_balanced_block(LeftBrace, RightBrace, kReadInBody); }
}

@parser::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

import ObjectiveCSharedRulesLexer;

anything : ~('{' | '}') ;

objective_c_expression
    : objective_c_method_definition
    | cpp_function_definition
    | pre_proc_top_level_start
    | implementation_head_in_else_branch
    | block_statement
    | any_objective_c_statement
    ;

// One implementation headed in both branches of a conditional (#if A, @implementation X, #else,
// @implementation Y, #endif) goes on past its second head and is named by its first.
implementation_head_in_else_branch : PRE_PROC_ELSE '@implementation' ;

// The next @implementation begins an implementation of its own, never a statement of this one.
any_objective_c_statement : ~( '@end' | '@implementation' ) ;

pre_proc_top_level_start : (PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE) pre_proc_top_level_condition ;

pre_proc_top_level_condition
    : '!'? ('1' | '0' | ID)
    | '(' pre_proc_top_level_condition ')'
    | 'defined' '(' pre_proc_top_level_condition ')'
    ;

specta_bdd_test_context : 'describe' '(' unit_test_name ',' '^' '{' specta_unit_test_body* '}' ')' ';' ;

specta_unit_test_body : kiwi_unit_test_context | kiwi_unit_test | block_statement | any_statement ;

kiwi_unit_test_context : 'context' '(' unit_test_name ',' '^' '{' kiwi_unit_test_context_body* '}' ')' ';' ;

kiwi_unit_test_context_body : kiwi_unit_test | block_statement | any_statement ;

kiwi_unit_test : 'it' '(' unit_test_name ',' '^' '{' kiwi_unit_test_body '}' ')' ';' ;

kiwi_unit_test_body : function_body ;

unit_test_name : (VERBATIM_STRING | LITERAL) ;

// A method's head never runs over the end of its implementation: a declaration (- (void)m;)
// just before an @end is no head of the next definition's body. Nor does it close a
// parenthesis it did not open: a head written as a macro's argument
// (NOT_IMPLEMENTED(- (id)init)) is no head of the next method's body. A method without
// parameters may be named by a word read as a keyword elsewhere (- (Class) class). One may
// leave out its return type (- init, an id): then its body follows its selector at once, so
// that a negated name in a declaration (int b = -a;) or a word after a '-' in a #warning line
// heads no body.
objective_c_method_definition
    : ('-' | '+') balanced_parentheses (obj_c_selectors | function_name | obj_c_keyword_name)
      ( method_head_group | ~( '{' | '@end' | '@implementation' | '(' | ')' ) )* '{' function_body '}'
    | ('-' | '+') (obj_c_selectors | function_name | obj_c_keyword_name) '{' function_body '}'
    ;

// Parentheses in a method's head after its name (attributes, macros), paired.
method_head_group : '(' ( method_head_group | ~( '(' | ')' | '{' | '@end' | '@implementation' ) )* ')' ;

// Words the scan reads as keywords of C++ or of test blocks, and plain words in Objective-C.
obj_c_keyword_name : 'class' | 'struct' | 'it' | 'context' | 'describe' ;

obj_c_selectors : obj_c_selector+ ;

obj_c_selector : obj_c_selector_name ':' obj_c_method_type obj_c_method_arg_name ;

// A part or its argument may be named by a word read as a keyword elsewhere
// (context:(void *)context, class:).
obj_c_selector_name : ID | obj_c_keyword_name ;

obj_c_method_type : '(' obj_c_method_type_type ')' ;

// A type with its parentheses paired: block types (void (^)(id r)) and function pointers.
obj_c_method_type_type : ( balanced_parentheses | ~( '(' | ')' ) )* ;

balanced_parentheses : '(' ( balanced_parentheses | ~( '(' | ')' ) )* ')' ;

obj_c_method_arg_name : ID | obj_c_keyword_name ;

cpp_function_definition
    : 'explicit'? function_name '(' function_definition_params_list? ')' ':' member_init_list '{' function_body '}'
    | 'explicit'? function_name '(' function_definition_params_list? ')' '{' function_body '}'
    | function_type_signature function_name '(' function_definition_params_list? ')' function_modifier* '{' function_body '}'
    ;

// Qualifiers and annotation macros after the parameter list (NS_REQUIRES_SUPER,
// __attribute__((unused))).
function_modifier : ('const' | 'override') | ID balanced_parentheses? ;

// An implementation's @implementation and @end stand outside every head, and so does the head
// of an extern "C" block, which holds the block's opening brace. `namespace` stands in one only
// after `struct` (C's `struct namespace *find(...)`): anywhere else it begins a namespace's
// head, whose macro after the name (`inline namespace v1 ABI_TAG(x) {`) was read as a
// definition holding the whole namespace.
function_type_signature
    : ( 'struct' 'namespace'
      | ~(PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF | 'typedef' | '(' | ')' | '{' | '}' | ';'
         | '@implementation' | '@end' | EXTERN_C | 'namespace')
      )+? ;

// In Objective-C `namespace` is a plain word and may name a method or a C function.
function_name : '~'? (ID | SCOPED_NAME | OPERATOR | 'namespace') ;

member_init_list
    : member_init_list_param
    | member_init_list ',' member_init_list_param
    ;

// An initialiser is a name and its value in parentheses or braces.
member_init_list_param : member_init_name ( '(' member_init_value? ')' | '{' member_init_value? '}' ) ;

member_init_name : ID | SCOPED_NAME ;

member_init_value : ( balanced_group | ~( '(' | ')' | '{' | '}' | ';' ) )+ ;

// Parameter lists: runs of tokens split by the commas outside brackets, with parentheses and
// braces paired (function pointers, blocks, calls and braced lists in default values). Every
// choice here is made on the next token, so the fast prediction decides a head without knowing
// what called the rule. A ';' may stand only inside braces (a block's body).
function_definition_params_list : function_param ( ',' function_param )* ;

function_param : ( balanced_group | ~( '(' | ')' | '{' | '}' | ';' | ',' ) )+ ;

balanced_group
    : '(' ( balanced_group | ~( '(' | ')' | '{' | '}' | ';' ) )* ')'
    | '{' ( balanced_group | ~( '(' | ')' | '{' | '}' ) )* '}'
    ;

function_body : { pass_body(); } function_body_statement*? ;

function_body_statement : pre_proc_block | block_statement | namespace_word | any_statement ;

block_statement_body : kiwi_unit_test_context | kiwi_unit_test | function_body_statement ;

block_statement : '{' { pass_body(); } block_statement_body*? '}' ;

// An #elif ends the first branch as an #else does: the branches after it are read. A
// conditional of one branch whose braces do not pair opens with PRE_PROC_IN_PLACE instead: an
// ordinary statement, its branch read as the body's own and its #endif a token like any other.
pre_proc_block
    : (PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF) pre_proc_condition? pre_proc_block_statement*?
      (PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF) ;

pre_proc_block_statement
    : (PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE) pre_proc_condition? pre_proc_block_statement*? PRE_PROC_ENDIF
    | ~(PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ENDIF)
    ;

pre_proc_condition : ('!' | '1' | '0' | ID) ;

any_statement : ~(PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | 'namespace' | '{' | '}') ;

// In a body `namespace` opens no block: a message or selector (`[self namespace]`), a
// using-directive (`using namespace std;`) or an alias (`namespace fs = std::filesystem;`).
namespace_word : 'namespace' ( ID ~'{' | ~( ID | '{' | '}' ) ) ;
