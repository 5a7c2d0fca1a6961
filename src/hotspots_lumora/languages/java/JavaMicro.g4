// The Java function scan: class, enum, interface and record declarations, methods and
// constructors with a body, and fields initialised with an anonymous class. Everything else
// at declaration level is a balanced brace block or a single filler token.
grammar JavaMicro;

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
    | interface_declaration
    | record_declaration
    | property_with_object_initialization
    | function_declaration
    | block_statement
    | anything
    ;

// An enum's constants come first, up to the `;` that ends them (or the enum's `}`). A constant's
// body (`PLUS("+") { ... }`, `RED { ... }`) holds methods as an anonymous class's does: read
// among members, it was a block or, after empty parentheses, a method named after the constant,
// and the methods in it were lost.
class_declaration
    : CLASS class_name ( ~LeftBrace )*? LeftBrace class_members RightBrace
    | ENUM class_name ( ~LeftBrace )*? LeftBrace enum_constant_part* ( SEMICOLON class_members )? RightBrace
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

// Among an enum's constants a name (its annotations' names too) may take arguments and a body;
// every other token stands alone. Each choice here is settled by the next token.
enum_constant_part
    : enum_constant
    | ~( ID | SCOPED_NAME | RECORD | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON )
    ;

// Its arguments hold no declarations: any tokens whose brackets pair, as an annotation's.
enum_constant : ( ID | SCOPED_NAME | RECORD ) annotation_arg_list? ( LeftBrace class_members RightBrace )? ;

// The members of a class's, an enum's or an enum constant's body. One rule reads them all, so
// that a prediction which reads past a member's end meets no more places where members stand
// than it did before enums had rules of their own.
class_members : expression*? ;

// A function's own lines, read for its arguments when they hold more than the function. A
// method of an enum constant's body written on the constant's line (`PLUS { int apply(int a,
// int b) { ... } },`) stands in that body, which read as filler and a block hid its arguments.
// Only a constant that the line's `,` or `;` ends is read so: a constructor written the same
// way (`Point(int x) { ... }`) is followed by another member, or by nothing on its lines.
function_text : enum_constant_on_its_line? expression* EOF ;

enum_constant_on_its_line : annotation* ( ID | SCOPED_NAME | RECORD ) annotation_arg_list? LeftBrace class_members RightBrace enum_constant_end ;
