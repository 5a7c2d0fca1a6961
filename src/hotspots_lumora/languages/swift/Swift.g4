// The Swift function scan: functions, initialisers (failable and generic ones too), and the
// extension, class, struct and enum blocks that qualify their names. An island grammar: every
// other token is one `anything`, every other brace pair one block, so any text whose braces
// pair up parses. Declarations stand only at file level and directly in type bodies (an actor's
// too); protocol bodies, closures and function bodies are blocks. A computed property's body is no
// function, so a function declared there (or in its accessors) is found as well: else its
// complexity would count nowhere.
grammar Swift;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import SwiftSharedRulesLexer;

// No listener reads a function body or a block (a top-level one too) but as text and span,
// and every token inside is one `anything` but the braces, which pair: in the fast stage each is
// passed over to its pairing brace.

translationunit : expression* EOF ;

expression
    : function_declaration
    | class_block
    | member_init
    | init_declaration
    | computed_property
    | top_level_block_statement
    | anything
    ;

anything : ~(LeftBrace | RightBrace) ;

// An extension of a literal type (`extension [String]`) is named by its brackets as written.
class_block : (EXTENSION | CLASS | STRUCT | ENUM | ACTOR) class_name anything*? LeftBrace expression*? RightBrace ;

class_name : ID | '[' ~(LeftBrace | RightBrace | ']')+ ']' ;

// `var name: Type { ... }`: no '=' before the brace (a stored property with observers has one),
// and the head stops at the next declaration, so a stored `var x: Int` takes no later block.
computed_property : 'var' property_head LeftBrace property_statement*? RightBrace ;

property_head : ~(LeftBrace | RightBrace | '=' | 'var' | 'let' | FUNCTION | INIT | CLASS | STRUCT | ENUM | EXTENSION | ACTOR)* ;

// Accessors, conditions and closures within the property are searched too; a function's own
// body is not.
property_statement : function_declaration | property_block | anything ;

property_block : LeftBrace property_statement*? RightBrace ;

top_level_block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } ( top_level_block_statement | anything )*? RightBrace ;

function_declaration : FUNCTION function_name function_scope ;

function_name : ( ~LeftParen )+ ;

// `.init(x)` and `Foo.init(x)` call an initialiser: no declaration.
member_init : '.' INIT ;

// A failable or generic initialiser keeps its '?', '!' or type parameters before the
// parameters; the scope starts after the '('.
init_declaration : INIT ( '?' | '!' )? generic_clause? LeftParen init_scope ;

generic_clause : '<' ( generic_clause | ~('<' | '>' | LeftParen | LeftBrace | RightBrace) )* '>' ;

function_scope : function_signature LeftBrace function_body RightBrace ;

init_scope : init_signature LeftBrace function_body RightBrace ;

// The parameter list runs to its own ')', so a closure given as a default value is no body.
function_signature : parameter_group ( ~LeftBrace )* ;

init_signature : parameter_item* RightParen ( ~LeftBrace )* ;

parameter_group : LeftParen parameter_item* RightParen ;

parameter_item : parameter_group | default_block | ~(LeftParen | RightParen | LeftBrace | RightBrace) ;

default_block : LeftBrace ( default_block | ~(LeftBrace | RightBrace) )* RightBrace ;

function_body : { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? ;

function_body_statement : block_statement | anything ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? RightBrace ;

// `actor` is a word of its own only here: elsewhere in Swift it may name a variable or a
// parameter, and the other grammars read it as a name. An actor's methods are functions of
// its type, as a class's are; before a word and a brace it opens the type's block.
ACTOR : 'actor' ;
