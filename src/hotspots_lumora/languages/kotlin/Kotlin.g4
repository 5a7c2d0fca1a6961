// The Kotlin function scan, argument and cohesion grammar: named functions (block, expression
// and `when` bodies), initialiser blocks, secondary constructors, classes and objects with a
// body, properties, parameters with their annotations, types and defaults, and Spek groups
// and tests. An island grammar: every other token passes one at a time, so a file whose
// braces balance always parses. The order of the alternatives decides the trees, and the
// order of the quoted literals fixes their token types.
grammar Kotlin;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_modifier_names.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
using hotspots_lumora::languages::BlockAllocatedContext;
}

@parser::members {
// Whether the tokens ahead are a type's closing '>' or '?' (one or more), then a modifier the
// lexer reads as a name and a declaration's next word: the body ended with the type, and the
// name is the next declaration's modifier ('x as Array<T>' then 'internal fun f()'), not an
// operand after a '>'. Only such a run of closers is looked at: after any other operator a
// name is the operand.
bool type_ends_body() {
  ssize_t k = 1;
  while (_input->LA(k) == GENERIC_END || _input->LA(k) == QUESTION_MARK) ++k;
  if (k == 1 || _input->LA(k) != ID) return false;
  return hotspots_lumora::languages::kotlin_modifier_name(_input->LT(k)->getText()) &&
         hotspots_lumora::languages::kotlin_declaration_word(_input->LT(k + 1)->getText());
}
}

// No listener reads a body but as text and span: in the fast stage a body or block is passed
// over to its pairing brace, whichever of its two types each brace has (below).

import KotlinSharedRulesLexer;

// A '}' that no return type may take, and a '{' that no one-token expression body or default
// value may take: the parse entry (kotlin_translationunit.cpp) gives every brace this type
// when no parse of the file could read it so, and prediction drops such readings at once
// instead of reading on to the end of the file. The lexer never makes them; everywhere but
// in those rules they stand where '}' and '{' stand.
tokens { BLOCK_END, BLOCK_START }

translationunit : expression* EOF ;

expression
    : declarations_without_bodies
    | guarded_function_expression
    | function_expression
    | function_declaration
    | init_function
    | constructor_function
    | data_class
    | class_block
    | class_block_statement
    | property
    | spek_group
    | spek_test
    | anything
    ;

anything : ~( LeftBrace | BLOCK_START | RightBrace | BLOCK_END ) ;

declarations_without_bodies
    : ( 'expect' | 'abstract' ) FUNCTION
    | 'annotation' ( CLASS | OBJECT )
    ;

class_block : class_container class_name class_header_part*? ( LeftBrace | BLOCK_START ) expression*? ( RightBrace | BLOCK_END ) ;

// A class header never runs into the next declaration: a class without a body ends where a
// 'fun', 'class', 'object' or annotation starts, so it cannot take a later function's body
// for its own. Annotations stay readable inside the primary constructor's parentheses and
// before the word 'constructor'.
class_header_part
    : class_header_parentheses
    | ~( FUNCTION | CLASS | OBJECT | AT | LeftBrace | BLOCK_START | RightBrace | BLOCK_END )
    | parameter_annotation+ CONSTRUCTOR
    ;

// A brace ends the header even inside parentheses: 'class S : Spek({ ... })' has its body there.
class_header_parentheses : LeftParen ( ~( LeftParen | RightParen | LeftBrace | BLOCK_START | RightBrace | BLOCK_END ) | class_header_parentheses )*? RightParen ;

class_container : CLASS | OBJECT ;

class_name : ID ;

data_class : DATA CLASS expression ;

property : ( VAL | VAR ) property_name ;

// 'catch' names a property as it names a parameter or a function ('val catch = handler').
property_name : ID | CATCH | ID extension_property_name ;

extension_property_name : '.' property_name ;

init_function : INIT ( LeftBrace | BLOCK_START ) function_body ( RightBrace | BLOCK_END ) ;

constructor_function : CONSTRUCTOR function_scope ;

class_block_statement : ( LeftBrace | BLOCK_START ) expression*? ( RightBrace | BLOCK_END ) ;

spek_group : ( 'group' | 'given' ) LeftParen group_name RightParen ( LeftBrace | BLOCK_START ) expression*? ( RightBrace | BLOCK_END ) ;

group_name : LITERAL | BACKTICKED ;

spek_test : 'it' LeftParen spek_test_name RightParen ( LeftBrace | BLOCK_START ) function_body ( RightBrace | BLOCK_END ) ;

spek_test_name : LITERAL | BACKTICKED ;

function_declaration : FUNCTION generic_modifier? function_receiver? function_name function_scope ;

// A receiver type in parentheses: 'fun <T> (suspend () -> T).start()'.
function_receiver : LeftParen parameter_type RightParen QUESTION_MARK? '.' ;

function_scope : function_signature full_body ;

guarded_function_expression
    : FUNCTION generic_modifier? function_receiver? function_name function_signature '=' WHEN guarded_expression_content_list
      full_body
    ;

guarded_expression_content
    : ~( 'expect' | 'abstract' | 'annotation' | 'private' | 'public' | 'override' | 'interface' | 'final'
       | 'open' | 'actual' | FUNCTION | CLASS | OBJECT | LeftParen | RightParen | LeftBrace | BLOCK_START | RightBrace
       | BLOCK_END )
    ;

guarded_expression_content_list
    : guarded_expression_content
    | LeftParen guarded_expression_content+ RightParen
    ;

function_expression : FUNCTION generic_modifier? function_receiver? function_name function_signature expression_body ;

generic_modifier : generic_signature '.'? ;

generic_signature : GENERIC_START generic_part* GENERIC_END ;

generic_part : ~( LeftBrace | BLOCK_START | RightBrace | BLOCK_END | GENERIC_START | GENERIC_END ) | generic_signature ;

// Soft keywords name functions too ('fun forEach()', 'fun open()', 'fun init()', 'fun catch()');
// a generic receiver may be nullable ('fun <T> Array<out T>?.orEmpty()') or a member type of a
// generic one ('fun Map<K, V>.Entry.f()', 'fun <T> List<T>.Companion.g()').
function_name
    : ID
    | BACKTICKED
    | INIT
    | CATCH
    | soft_keyword
    | ID extension_function
    | ID generic_modifier function_name
    | ID generic_signature QUESTION_MARK '.' function_name
    ;

extension_function : QUESTION_MARK? '.' function_name ;

full_body : ( LeftBrace | BLOCK_START ) function_body ( RightBrace | BLOCK_END ) ;

// An expression body takes the whole expression (its rules stand at the end of the grammar),
// so that its lines and its decisions are the function's; a body that starts with no operand
// takes one token.
expression_body : '=' ( body_expression | single_line_expression ) ;

single_line_expression : ~BLOCK_START ;

object_creation_expression : object_name object_creation_arguments ;

object_name : ID ;

object_creation_arguments : LeftParen object_creation_arguments_list*? RightParen ;

object_creation_arguments_list : ~( LeftParen | RightParen ) | object_creation_arguments ;

function_call_expression : function_call ;

function_call : function_name function_call_arguments ( QUESTION_MARK? '.' function_name function_call_arguments )* ;

// A call's arguments in parentheses may be followed by a trailing lambda ('run(a) { ... }').
function_call_arguments
    : function_call_trailing_lambda_argument
    | function_call_arguments_list function_call_trailing_lambda_argument?
    ;

function_call_arguments_list : object_creation_arguments ;

function_call_trailing_lambda_argument : block_statement ;

// Type constraints with no return type ('fun <T> f(x: T) where T : A { }') end where a return
// type does.
function_signature : LeftParen function_definition_params_list? RightParen ( return_type | type_constraints )? ;

// A return type ends before the next declaration or the end of its class: a bodyless member
// ('abstract fun f(): T', an interface's 'fun f(): T') takes no later function's body.
return_type : COLON ~( '=' | LeftBrace | BLOCK_START | RightBrace | BLOCK_END | FUNCTION | CLASS | OBJECT | VAL | VAR )+ ;

type_constraints : ID ~( '=' | LeftBrace | BLOCK_START | RightBrace | BLOCK_END | FUNCTION | CLASS | OBJECT | VAL | VAR )+ ;

function_definition_params_list : function_param ( ',' function_param )* ','? ;

function_param : parameter_annotation* parameter_modifier? parameter_name COLON parameter_type default_parameter_value? ;

parameter_annotation : AT annotation_target? annotation_name annotation_arguments? ;

annotation_target : ID COLON ;

annotation_name : ID ( '.' ID )* ;

annotation_arguments : object_creation_arguments ;

// 'vararg', and the inline modifiers 'noinline' and 'crossinline' (plain names to the lexer).
parameter_modifier : 'vararg' | ID ;

// Soft keywords and backticked words name parameters as well as plain names do ('out: Appendable',
// 'catch: E', '`var`: Int').
parameter_name : CONSTRUCTOR | INIT | CATCH | BACKTICKED | ID | soft_keyword ;

// A type may carry annotations ('@UnsafeVariance V') and stand in parentheses, a nullable
// function type among them ('(() -> Unit)?').
parameter_type
    : parameter_annotation+ parameter_type
    | LeftParen parameter_type RightParen nullable_parameter?
    | suspend_function_type
    | ID nullable_parameter?
    | generic_parameter_type nullable_parameter?
    | labmda_argument
    | function_argument_signature
    | wildcard
    | nested_parameter_type
    ;

suspend_function_type : 'suspend' ( labmda_argument | function_argument_signature | ID '.' function_argument_signature ) ;

nested_parameter_type : ID '.' parameter_type ;

wildcard : ASTERIX ;

// A type may be marked nullable more than once ('Int??'): redundant, but valid.
nullable_parameter : QUESTION_MARK+ ;

generic_parameter_type : ID GENERIC_START generic_arg_type_list GENERIC_END ;

generic_arg_type_list
    : generic_type_modifiers? parameter_type
    | generic_arg_type_list ',' generic_type_modifiers? parameter_type
    ;

generic_type_modifiers : 'in' | 'out' ;

labmda_argument : extension_argument_name? LeftParen function_definition_params_list? RightParen '->' lambda_return_type ;

// The receiver of a function type, generic ones included ('SelectBuilder<Boolean>.() -> Unit').
extension_argument_name : ID '.' ID? | generic_parameter_type '.' ;

lambda_return_type : parameter_type ;

// A function type's receiver, generic or nullable, may come before parameters without names
// ('G<T>.(Int) -> Unit', 'KtTypeReference?.() -> T'); a plain one goes on as a qualified name
// ('S.(Int) -> Unit'), and after 'suspend' as the rule there reads it ('suspend S.(Int) -> Unit').
function_argument_signature : function_type_receiver? LeftParen type_arguments_params_list? RightParen '->' lambda_return_type ;

function_type_receiver : generic_parameter_type QUESTION_MARK? '.' | ID QUESTION_MARK '.' ;

// The parameters of a function type may be named ('(acc: R, T) -> R').
type_arguments_params_list
    : function_type_param
    | type_arguments_params_list ',' function_type_param
    ;

function_type_param : ( parameter_name COLON )? parameter_type ;

default_parameter_value : '=' default_paramter_value_specifier ;

// A default value is any expression up to the parameter's ',' or ')': brackets and type
// arguments are taken whole ('0.toLong()', 'mapOf<String, Int>()', '{ it }').
default_paramter_value_specifier : default_value_part+ ;

default_value_part
    : block_statement
    | default_value_parentheses
    | generic_signature
    | negative_value
    | ~( ',' | LeftParen | RightParen | LeftBrace | BLOCK_START | RightBrace | BLOCK_END )
    ;

default_value_parentheses
    : LeftParen ( ~( LeftParen | RightParen | LeftBrace | BLOCK_START | RightBrace | BLOCK_END ) | default_value_parentheses
                | block_statement )*? RightParen
    ;

nested_value_access
    : ID
    | nested_value_access '.' ID
    ;

function_body : { pass_balanced_block(LeftBrace, BLOCK_START, RightBrace, BLOCK_END); } function_body_statement*? ;

function_body_statement : block_statement | anything ;

block_statement : ( LeftBrace | BLOCK_START ) { pass_balanced_block(LeftBrace, BLOCK_START, RightBrace, BLOCK_END); } function_body_statement*? ( RightBrace | BLOCK_END ) ;

// The rules below come last so that the quoted literals they hold first (the '-') take the
// last token types: the parse entry names some earlier literals by their number.
soft_keyword
    : DATA | FOREACH | 'out' | 'vararg' | 'suspend' | 'it' | 'expect' | 'abstract' | 'annotation' | 'open'
    | 'final' | 'actual' | 'override' | 'private' | 'public' | 'group' | 'given'
    ;

negative_value : '-' ( INT | FLOATS | nested_value_access ) ;

// An expression body: operands joined by operators, with calls, index brackets, trailing lambdas
// and member or safe access, and the keyword forms 'if (...) ... else ...', 'when ... { ... }',
// 'try { ... } catch (...) { ... } finally { ... }' and 'object : T { ... }'. Brackets are taken
// whole. An operand follows only an operator, never an operand or a bracket: what starts the
// next declaration (a modifier, 'fun', 'val', an annotation, a ';' or a '}') ends the body.
// These rules stand last, so that their new literals take the last token types.
body_expression : body_operator* body_value body_tail* ;

// A type closes a body too ('as? Impl<D>', 'as T?'), and a modifier named by a plain name after
// it is the next declaration's (type_ends_body). Only a tail that opens with a type's closer is
// asked: the others are told apart by their first tokens alone.
body_tail
    : body_group | '!!' | body_lead_operator body_operator* body_value
    | {!type_ends_body()}? ( GENERIC_END | QUESTION_MARK ) body_operator* body_value
    | QUESTION_MARK? '.' soft_keyword | GENERIC_END | QUESTION_MARK
    ;

body_value : body_operand | body_group | keyword_named_call ;

// A call of a function named by a soft keyword ('given { ... }', 'data(x)', 'suspend { ... }'):
// with its brackets only, since such a word before anything else starts the next declaration.
keyword_named_call
    : ( DATA | 'vararg' | 'suspend' | 'expect' | 'abstract' | 'annotation' | 'open' | 'final' | 'actual'
      | 'override' | 'private' | 'public' | 'group' | 'given' )
      ( object_creation_arguments | block_statement )
    ;

body_group : object_creation_arguments | block_statement | '[' ( ~( '[' | ']' | LeftBrace | BLOCK_START | RightBrace | BLOCK_END ) | body_group )*? ']' ;

// A soft keyword that may start a declaration ('open', 'data', 'private') is a name only after
// a '.' ('.open()'): after a type's '>' or '?' it is the next declaration's modifier. 'catch'
// starts none: where an operand may stand it is a name ('.catch { e -> ... }' of a flow), and
// a try's clause follows the '}' of its block, where no operand may.
body_operand
    : ID | LITERAL | MULTI_LINE_STRING | BACKTICKED | LITERAL_CHAR | INT | FLOATS | WHEN | OBJECT | INIT | CONSTRUCTOR
    | FOREACH | 'it' | 'out' | CATCH
    ;

body_operator : body_lead_operator | GENERIC_END | QUESTION_MARK ;

// The operators but a type's closing '>' and '?', which may also end a body (body_tail).
// 'if (...)' and 'catch (...)' stand before their branch as a prefix does; '::class' names a
// class without starting one.
body_lead_operator
    : IF object_creation_arguments
    | CATCH object_creation_arguments
    | COLON COLON CLASS
    | ELSE | THROW | 'finally' | 'in' | 'is' | 'as' | '.' | ',' | '=' | '-' | '->' | COLON | ASTERIX
    | GENERIC_START | AND | OR | NULL_COALESCING | OPERATORS | ANY_CHAR
    ;
