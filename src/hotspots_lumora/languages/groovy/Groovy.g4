// The Groovy function scan: class, interface, trait, enum and record declarations, anonymous
// class bodies after '= new', and every name followed by a parenthesised parameter list, an
// optional throws clause and a braced body, at the top level and inside class bodies. An island
// grammar: every other token is one `anything`, and a braced block that is no class or function
// body is read token by token, so any text whose braces pair up parses.
grammar Groovy;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/groovy/groovy_slashy_string.hpp"
using hotspots_lumora::languages::groovy_slashy_may_start;
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import GroovySharedRulesParser;

translationunit : expression* EOF ;

expression
    : class_declaration
    | property_with_object_initialization
    | call_with_closure
    | function_declaration
    | block_statement
    | anything
    ;

// An interface's body holds classes, anonymous ones in its constants among them, as a class's
// does, and a record's its methods ('record Point(int x, int y) { ... }': its components are
// no parameters of a function named after it). Neither word is a token of the shared set:
// 'interface' as a map key ('[interface: x]') or 'record' as a name ('record.save()') is one
// plain token, since the declaration needs a name after it.
class_declaration : ( CLASS | TRAIT | ENUM | INTERFACE | RECORD ) class_name ~LeftBrace*? LeftBrace expression*? RightBrace ;

class_name : ID ;

property_with_object_initialization
    : '=' 'new' ( ID | SCOPED_NAME ) LeftParen function_definition_params_list? RightParen LeftBrace expression+ RightBrace
    ;

// A call whose last argument is a closure, where an operand stands, declares no function: its
// value assigned ('def listener = Mock(Listener) { out(_) >> 1 }'), after an operator
// ('x = 1 + foo(a) { b }'), as an argument ('check(a, each(xs) { it })'), after a '.' or in a
// return. The closure is a block like any other. A declaration's name follows a type, a
// modifier or the end of a statement, never one of these; the '>' and ']' that end a type
// ('List<String> f() {', 'int[] f() {') are no OPERATOR_SIGN.
call_with_closure : ( '=' | ',' | LeftParen | SCOPER | RETURN | OPERATOR_SIGN ) ( ID | SCOPED_NAME ) LeftParen function_definition_params_list? RightParen block_statement ;

function_declaration
    : function_name LeftParen function_definition_params_list? RightParen throw_spec? LeftBrace function_body RightBrace
    ;

// A parameter runs to the next ',' or ')' outside its groups; no third form of several
// parameters side by side: every one of them would be one longer parameter, and the fast
// prediction, which merges the callers of `function_param`, would end a parameter at its
// first token ('int' of 'int depth') as if another stood beside it, and fail.
function_definition_params_list
    : function_param
    | function_definition_params_list ',' function_param
    ;

// A parameter takes parenthesised groups whole: an annotation's arguments ('@Named('id')') and a
// call in a default value ('a = max(1, 2)').
function_param : ( ~( ',' | LeftParen | RightParen ) | function_param_parentheses )+? ;

function_param_parentheses : LeftParen ( ~( LeftParen | RightParen ) | function_param_parentheses )*? RightParen ;

INTERFACE : 'interface' ;
RECORD : 'record' ;
RETURN : 'return' ;
// The signs of operators an operand follows, and the '[' of a list. Not those that may end a
// statement, whatever follows on the next line: the '*' of 'import a.*', '++' and '--'.
OPERATOR_SIGN : [-+%!?:<&|^~[] ;
STEP_SIGN : '++' | '--' ;
