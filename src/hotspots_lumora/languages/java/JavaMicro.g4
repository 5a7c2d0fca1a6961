// The Java function scan: class, enum, interface and record declarations, methods and
// constructors with a body, and fields initialised with an anonymous class. Everything else
// at declaration level is a balanced brace block or a single filler token.
grammar JavaMicro;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import JavaSharedRulesParser;

translationunit : expression* EOF ;

expression
    : class_declaration
    | interface_declaration
    | record_declaration
    | property_with_object_initialization
    | function_declaration
    | block_statement
    | anything
    ;

class_declaration
    : ( CLASS | ENUM ) class_name ( ~LeftBrace )*? LeftBrace expression*? RightBrace
    ;

interface_declaration
    : INTERFACE interface_name ( ~LeftBrace )*? LeftBrace expression*? RightBrace
    ;

record_declaration
    : RECORD class_name generic_type? record_declaration_arguments ( ~LeftBrace )*? LeftBrace record_member*? RightBrace
    ;

record_declaration_arguments : LeftParen function_definition_params_list? RightParen ;

// The anonymous class body may be empty (= new Foo() {};): otherwise its type name and
// braces would read as a method named after the type.
property_with_object_initialization
    : '=' 'new' ( ID | SCOPED_NAME ) LeftParen function_definition_params_list? RightParen LeftBrace expression* RightBrace
    ;

// Filler among declarations: the tokens after it that can only be filler too stand in this
// node (balanced_blocks.hpp) rather than in a node and a round of the loop each.
anything : ~( 'class' | '{' | '}' ) { pass_filler_tokens(); } ;

// Among a record's members a name followed at once by a body can only be its compact
// constructor (`Point { ... }`): read as filler and a block, it was lost with its decisions.
// These stand last so that the rules above keep their numbers.
record_member : compact_constructor | expression ;

compact_constructor : class_name LeftBrace function_body RightBrace ;
