// The C# function scan: namespaces, class, struct and record scopes, methods, constructors,
// finalizers, local functions and expression-bodied members. A type keyword opens a class
// scope before anything can read it as a function's return type.
grammar CSharpMicro;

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

expression
    : class_declaration
    | function_declaration
    | property_with_object_initialization
    | pre_proc_open_branches
    | pre_proc_top_level_start
    | namespace_block
    | block_statement
    | pre_proc_closing_else
    | anything
    ;

// Also with a dotted or generic type (`= new List<int>() { 1, 2 }`): otherwise the type name,
// its parentheses and the initialiser block read as a function named after the type.
property_with_object_initialization
    : '=' 'new' ( ID | SCOPED_NAME ) generic_type? LeftParen function_definition_params_list? RightParen LeftBrace function_body RightBrace
    ;

// A signature never holds `struct` or `record`: with modifiers or attributes in front
// (`public record Point(int X) { ... }`), a record or struct with a primary constructor
// would otherwise be read as one function named after the type, its members lost inside
// that function's body. Without the keyword the declaration starts at it, as a class scope.
function_type_signature
    : ( ~( '=' | 'new' | ',' | 'in' | PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_ELSE | PRE_PROC_ENDIF
         | CLASS | STRUCT | RECORD | SELECT | FROM | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )+?
    ;
