// The Java cohesion grammar: the top-level classes of a file with their fields (plain and
// initialised with an anonymous object) and their methods and constructors with a body.
// Everything else passes as single tokens and balanced brace blocks, so any input whose
// braces balance parses without error.
grammar JavaCohesion;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import JavaSharedRulesParser;

translationunit : expression* EOF ;

expression
    : class_declaration
    | block_statement
    | anything
    ;

// Unlike the shared rule, the keyword class is filler here too: a class that cannot be
// completed leaves its keyword as one token.
anything : ~( '{' | '}' ) ;

class_declaration
    : 'class' class_name ( ~'{' )*? '{' inside_class_expression*? '}'
    ;

// A record among a class's members is a nested type, its body passed over as a nested class's
// is (with `record` read as filler, its name, components and body read as a method of that
// name). Its head ends at its body's `{`, never past a `;`. Top-level records stay filler and a
// block.
record_declaration : RECORD class_name ( ~( '{' | ';' ) )*? block_statement ;

variable_field : variable_name ( ';' | property_with_object_initialization | '=' ) ;

// A field may be named `record` (a keyword only where a record is declared).
variable_name : ID | RECORD ;

inside_class_expression
    : variable_field
    | property_with_object_initialization
    | function_declaration
    | block_statement
    | record_declaration
    | anything
    ;

// The anonymous class body may be empty (= new Foo() {};): otherwise its type name and
// braces would read as a method named after the type.
property_with_object_initialization
    : '=' 'new' ( ID | SCOPED_NAME ) '(' function_definition_params_list? ')' '{' inside_object_initialization* '}'
    ;

inside_object_initialization : block_statement | anything ;
