// The parameters of one Swift function or initialiser: the first 'func' or 'init' whose
// declaration fits (name, parenthesised parameters, whatever stands before the body: effects,
// a result, a where clause; and the body's '{') is carved into labels, names, modifiers, types
// and postludes (variadic marks and defaults). A type is any run of tokens up to the ',' or
// ')' that ends the parameter, its brackets paired (optionals, dictionaries, generics, 'any P',
// function types with their effects); a default pairs its brackets too, so a call or a closure
// given as default ends where the parameter does. The body is read as plain tokens: only the
// first declaration's parameters are the function's (the extractor reads no other), so the
// parse need not look through the body to its end for every declaration. Every other token is
// `anything`, so no input is a syntax error.
grammar SwiftMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
void reset() override {
  nested_comments_.clear();
  antlr4::Lexer::reset();
}
}

singlefunctionscope : expression* EOF ;

// `.init(x)` and `Foo.init(x)` call an initialiser: no declaration.
expression : function_declaration | member_init | anything ;

member_init : '.' INIT ;

// The extractor reads no plain token: the fast stage passes over a run of them at once
// (balanced_blocks.hpp), up to the next token that can begin a declaration.
anything : . { pass_filler_tokens(); } ;

function_declaration : ( FUNCTION function_name | INIT init_marks? ) function_scope ;

function_name : ~LeftParen+ ;

// A failable initialiser's '?' or '!' and an initialiser's type parameters.
init_marks : ~LeftParen+ ;

function_scope : function_signature LeftBrace ;

function_signature : function_parameters return_type? ;

function_parameters : LeftParen function_parameters_list? RightParen ;

function_parameters_list
    : function_parameter
    | function_parameters_list ',' function_parameter
    ;

function_parameter : leading_attribute* label? parameter_name COLON parameter_modifier* parameter_type parameter_postlude ;

// An attribute before the label ('@ViewBuilder', '@UI.Builder<Element>', '@Wrapper(x)'): the
// name follows, so a '(' or '<' after it is the attribute's own.
leading_attribute : AT ID ( '.' ID )* type_group? ;

// A label may be a keyword: 'for', 'in', 'init' and the like, or a backquoted name.
label : ID | INIT | BACK_QUOTED ;

parameter_name : ID | INIT | BACK_QUOTED ;

parameter_modifier : INOUT | attribute ;

// '@escaping', '@Sendable' after the ':'; the arguments of '@convention(c)' stay with the type,
// since a '(' after the attribute's name may as well open the type itself.
attribute : AT ID ( '.' ID )* ;

parameter_type : type_part+ ;

type_part : type_group | ~( ',' | RightParen | '=' | VARIADIC | LeftParen | '[' | ']' | '<' | '>' | LeftBrace | RightBrace ) ;

type_group
    : LeftParen type_content* RightParen
    | '[' type_content* ']'
    | '<' type_content* '>'
    ;

type_content : type_group | ~( LeftParen | RightParen | '[' | ']' | '<' | '>' | LeftBrace | RightBrace ) ;

parameter_postlude : ( VARIADIC | default_value )* ;

default_value : '=' default_part+ ;

default_part : value_group | ~( ',' | RightParen | '=' | LeftParen | '[' | ']' | LeftBrace | RightBrace ) ;

value_group
    : LeftParen value_content* RightParen
    | '[' value_content* ']'
    | LeftBrace value_content* RightBrace
    ;

value_content : value_group | ~( LeftParen | RightParen | '[' | ']' | LeftBrace | RightBrace ) ;

// Effects ('async', 'throws', 'rethrows', 'throws(E)'), the result and a where clause.
return_type : ~LeftBrace+ ;

fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
BACK_QUOTED : '`' ~[\n\r]*? '`' ;
LITERAL_CHAR : '\'' . '\'' -> skip ;

FUNCTION : 'func' ;
INIT : 'init' ;
COLON : ':' ;
ARROW : '->' ;
LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
VARIADIC : '...' ;
INOUT : 'inout' ;
AT : '@' ;

Whitespace : [\t ]+ -> skip ;
// Block comments nest (`/* a /* b */ c */` is one comment): the opener is the rule, and
// nested_comments.hpp reads the rest with a depth counter in one pass.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

// A name may hold letters beyond ASCII ('größe', '计算'), so that a keyword's letters inside one
// ('çif') are no keyword. Swift's names take more still (emoji, combining marks): this is the
// one set of letters beyond ASCII the languages share.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [A-Za-z0-9_] | WIDE_LETTER )* ;
ANY_CHAR : . ;
