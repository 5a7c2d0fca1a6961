// The Swift function scan: functions, initialisers whose parameter list follows 'init'
// directly, and the extension, class, struct and enum blocks that qualify their names. An
// island grammar: every other token is one `anything`, every other brace pair one block, so
// any text whose braces pair up parses. Declarations stand only at file level and directly in
// type bodies; protocol and actor bodies, closures, accessors and function bodies are blocks.
grammar Swift;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import SwiftSharedRulesLexer;

translationunit : expression* EOF ;

expression
    : function_declaration
    | class_block
    | init_declaration
    | top_level_block_statement
    | anything
    ;

anything : ~(LeftBrace | RightBrace) ;

class_block : (EXTENSION | CLASS | STRUCT | ENUM) class_name anything*? LeftBrace expression*? RightBrace ;

class_name : ID ;

top_level_block_statement : LeftBrace ( top_level_block_statement | anything )*? RightBrace ;

function_declaration : FUNCTION function_name function_scope ;

function_name : ( ~LeftParen )+ ;

init_declaration : INIT LeftParen function_scope ;

function_scope : function_signature LeftBrace function_body RightBrace ;

function_signature : ( ~LeftBrace )+ ;

function_body : function_body_statement*? ;

function_body_statement : block_statement | anything ;

block_statement : LeftBrace function_body_statement*? RightBrace ;
