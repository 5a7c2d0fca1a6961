// The Apex grammar of the function scan, the argument measure and the cohesion measure. An
// island grammar: classes, functions (methods, constructors, triggers, properties with
// accessor bodies), fields and brace blocks are recognised, every other token passes one at a
// time. Braces are only ever consumed in pairs, so a file parses whatever Apex it holds as
// long as its braces balance.
grammar Apex;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// No listener reads a body or a block but as text and span: in the fast stage each is passed
// over to its pairing brace. Bodies and blocks do not take `class` (a class there is a syntax
// error that sends the text to the full-context stage), so one holding it at any depth is read
// as written.
@parser::members {
  void pass_body() {
    static constexpr std::size_t kReadInBody[] = {CLASS};
    pass_balanced_block(LeftBrace, RightBrace, kReadInBody);
  }
}

translationunit : expression* EOF ;

expression
    : function_declaration
    | variable_field
    | class_declaration
    | block_statement
    | anything
    ;

anything : ~( LeftBrace | RightBrace ) ;

// A field with an initialiser ends at its '=': the initialiser's tokens follow as expressions.
variable_field : variable_name ( SEMICOLON | property_with_object_initialization | '=' ) ;

variable_name : ID ;

property_with_object_initialization
    : '=' NEW ID LeftParen function_definition_params_list? RightParen LeftBrace function_body RightBrace ;

property_accessor : ID? ( GET | SET ) LeftBrace function_body RightBrace ;

// A property is a function when one of its accessors has a body; the others may end at a
// semicolon and any may take an access modifier, as in a lazily built instance
// (get { if (i == null) { i = new A(); } return i; } private set;).
getters_and_or_setter : bodiless_accessor* property_accessor ( property_accessor | bodiless_accessor )* ;

class_declaration : CLASS class_name ( ~SEMICOLON )*? LeftBrace expression* RightBrace ;

class_name : ID ;

function_declaration
    : TRIGGER function_name ON ( ~LeftParen )+? function_definition_params_list LeftBrace function_body RightBrace
    | function_name function_definition_params_list LeftBrace function_body RightBrace
    | function_type_signature function_name function_definition_params_list LeftBrace function_body RightBrace
    | function_name LeftBrace getters_and_or_setter RightBrace
    ;

function_type_signature : ( ~( '=' | TRIGGER | LeftParen | RightParen | LeftBrace | RightBrace | SEMICOLON ) )+? ;

// An accessor takes a brace or a semicolon after get or set; a method so named takes its
// parameter list, so the words name methods too.
function_name : '~'? ( ID | SCOPED_NAME | GET | SET ) ;

fun_arg : FINAL? ( generic_args | parameter ) ;

// The collection type Set shares its word with the accessor keyword.
type_name : ( ID | SCOPED_NAME | GET | SET ) '[]'? ;

// An array of a generic type (List<String>[] rows) is a parameter too.
generic_args : type_name generic_type '[]'? ID ;

generic_type : '<' generic_arg_list '>' ;

generic_arg : ( ~( '<' | '>' ) )*? generic_type? ;

generic_arg_list
    : generic_arg
    | generic_arg_list ',' generic_arg
    ;

argument_type : type_name ;

parameter : argument_type ID ;

function_definition_params_list : LeftParen function_definition_params_list_details? RightParen ;

function_definition_params_list_details
    : fun_arg
    | function_definition_params_list_details ',' fun_arg
    ;

// A body's plain tokens stand in it as themselves, not each in two nodes of its own: most of a
// file's tokens are in bodies, and a node costs the parse and every walk of the tree.
function_body : { pass_body(); } ( block_statement | ~( CLASS | LeftBrace | RightBrace ) )*? ;

// Kept for the rule numbering; no rule refers to it.
function_body_statement : block_statement | any_statement ;

block_statement : LeftBrace { pass_body(); } ( block_statement | ~( CLASS | LeftBrace | RightBrace ) )*? RightBrace ;

// Kept for the rule numbering; no rule refers to it.
any_statement : ~( CLASS | LeftBrace | RightBrace ) ;

// Last, so the numbers of the rules before it stay.
bodiless_accessor : ID? ( GET | SET ) SEMICOLON ;

fragment ESCAPED : '\\\\' | '\\\'' ;

LITERAL : '\'' ( ESCAPED | ~['] )*? '\'' ;

// Three quotes in a row: longer than the empty literal, so they vanish.
LITERAL_CHAR : '\'' . '\'' -> skip ;

CLASS_TYPE_INFO : '.' C L A S S ;

// Apex reads its keywords in any letter case (`Public Class A`, `Get { ... }`); a longer
// word stays a name.
CLASS : C L A S S ;

TRIGGER : T R I G G E R ;

NEW : N E W ;
GET : G E T ;
SET : S E T ;
ON : O N ;
FINAL : F I N A L ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;

BlockComment : '/*' .*? '*/' -> skip ;

LineComment : '//' ~[\n\r]* -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

// Names take letters beyond ASCII ('berechneGröße'): whole blocks of scripts, without the
// blanks, punctuation, arrows, operators and byte-order mark between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;

SCOPER : '.' ;

SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;

INT : [0-9]+ ;

ANY_CHAR : . ;

fragment A : [aA] ;
fragment C : [cC] ;
fragment E : [eE] ;
fragment F : [fF] ;
fragment G : [gG] ;
fragment I : [iI] ;
fragment L : [lL] ;
fragment N : [nN] ;
fragment O : [oO] ;
fragment R : [rR] ;
fragment S : [sS] ;
fragment T : [tT] ;
fragment W : [wW] ;
