// The Objective-C and Objective-C++ function scan: an island grammar. It finds namespaces,
// extern "C" blocks, C++ classes and structs, Objective-C implementations, using-directives,
// top-level preprocessor conditionals, describe blocks and function definitions with their
// names and bodies, and passes over every other token one at a time or inside a block
// balanced by braces.
grammar ObjectiveCMicro;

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

translationunit : expression* EOF ;

// The order is the precedence of the constructs: the first one that can be completed wins.
expression
    : typedef_declaration
    | cpp_function_definition
    | pre_proc_top_level_start
    | using_namespace
    | namespace_block
    | extern_c_block
    | class_declaration
    | specta_bdd_test_context
    | block_statement
    | anything
    ;

using_namespace : 'using' 'namespace' ID ';' ;

// A namespace's head may hold more than its name: a nested one (`a::b`, `a::inline b`),
// attributes (`[[deprecated]]`), a visibility or ABI macro with its arguments or without
// (`fmt FMT_VISIBILITY("default")`, `v1 FOO_ABI`, `a __attribute__((visibility("default")))`).
namespace_block : 'namespace' namespace_head '{' expression* scope_end ;

namespace_head : ( namespace_attribute | ID | SCOPED_NAME | ANY_CHAR )* ;

namespace_attribute : ID balanced_parentheses ;

// A namespace, class or extern "C" block ends at its brace, or where a text still being typed
// ends before its brace is written: the definitions in it are read all the same.
scope_end : '}' | EOF ;

// EXTERN_C already holds the opening brace.
extern_c_block : EXTERN_C expression* scope_end ;

// An implementation still being typed, its @end not yet written, keeps its methods: it ends at
// the end of the text. The end is a token, never optional: an implementation that could end
// anywhere would make every prediction inside it read on into the rest of the file.
class_declaration
    : ('class' | 'struct') class_name ~('{' | ';')*? '{' expression* scope_end
    | '@implementation' class_name objective_c_expression* ( '@end' | EOF )
    ;

class_name : ID ;

// Statement words are no function names: a line of if (x) { still being typed, its openers
// closed where they stand, is no definition of a function if. A selector part may still be one.
statement_word : 'if' | 'while' | 'for' | 'switch' ;

obj_c_selector_name : ID | statement_word | 'namespace' | obj_c_keyword_name ;

// A type definition through its ';', braces included: typedef NS_ENUM(NSInteger, S) { A, B };
// names a type, not a function NS_ENUM.
typedef_declaration : 'typedef' ( block_statement | ~( '{' | '}' | ';' ) )* ';' ;
