// The Scala function scan and the class members of the cohesion measure: classes, objects and
// traits with brace bodies, `def`s with the extent of their bodies, the test blocks of the common
// test styles, `val`/`var` members and constructor fields, and test-framework imports. An island
// grammar: every other token is one `anything`, so any text whose braces pair up parses. Bodies
// written by indentation reach it braced (scala_indentation.hpp).
// The shared body rules stand in this grammar's own text (after the rules that use them) so that
// the two following-block rules keep their place among them.
grammar Scala;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// No listener reads a function's body or a block in it but as text and span: in the fast stage
// one is passed over to its pairing '}', marked or not.
@parser::members {
  void pass_body() {
    static const std::size_t opener = hotspots_lumora::languages::literal_token_type(getVocabulary(), "'{'");
    static const std::size_t closer = hotspots_lumora::languages::literal_token_type(getVocabulary(), "'}'");
    pass_balanced_block(opener, opener, closer, BLOCK_END);
  }
}

import ScalaSharedRulesLexer;

// A '}' that no complete parse can take alone is marked BLOCK_END before the parse (see
// scala_translationunit.hpp), and the rules that run over single tokens up to a '{', '=' or ']'
// (return types, class headers, generic signatures, imports, test objects) do not take it:
// prediction then drops a reading that runs past the end of a class at once, instead of
// reading on to the end of the file. The lexer never makes one; everywhere else it stands
// where '}' stands.
tokens { BLOCK_END }

translationunit : expression* EOF ;

expression
    : top_level_method_scope
    | function_declaration
    | test_fw_method
    | top_level_block_statement
    | import_scala_test
    | member_variable
    | anything
    ;

member_variable : ( 'val' | 'var' ) member_variable_name ;

member_variable_name : id_name ;

test_expression
    : test_trait
    | function_declaration
    | test_fw_method
    | top_level_block_statement
    | anything
    ;

test_trait : 'trait' class_name ( 'extends' class_name )? 'with' class_name ;

import_scala_test : 'import' ( 'org.scalatest' | ( ~( 'class' | '{' | 'import' | BLOCK_END ) )*? '.specs2' ) ;

top_level_block_statement : '{' expression* ( '}' | BLOCK_END ) ;

// A header ends at its body's '{'. A class, object or trait without a body ('case class P(x:
// Int)') ends before the next definition or member ('val', 'var', 'import'): its
// header never reads on into the next one's, nor takes a later value's block for its body
// ('class E extends Exception' before 'val o = new Ordering[Int] { ... }'). Parameter lists
// are taken whole, so a 'val' inside one stays the header's.
top_level_method_scope
    : ( 'class' | 'object' | 'trait' ) class_name constructor_params?
      ( class_header_parentheses
      | ~( 'def' | 'class' | 'object' | 'trait' | 'val' | 'var' | 'import' | '{' | '(' | ')' | BLOCK_END )
      )*? '{' expression* ( '}' | BLOCK_END )
    ;

// Braces inside a parameter list are a default value's ('f: Int => Int = { x => x }').
class_header_parentheses : '(' ( class_header_parentheses | class_header_braces | ~( '(' | ')' | '{' | '}' | BLOCK_END ) )*? ')' ;

class_header_braces : '{' ( class_header_braces | ~( '{' | '}' | BLOCK_END ) )*? ( '}' | BLOCK_END ) ;

class_name : id_name ;

constructor_params : '(' constructor_member_variable_list? ','? ')' ;

// A loop, not a list that holds its own rest: a prediction reading a long parameter list (a
// generated class with hundreds of fields) then comes back to the same states at each ',' and
// finds them built, where the nested rest gave every field a deeper context and new states,
// so that the reading cost the square of the list's length.
constructor_member_variable_list : constructor_member_variable ( ',' constructor_member_variable )* ;

constructor_member_variable : ( 'val' | 'var' )? member_variable_name ':' ( ~( ',' | ')' ) )*? ;

test_fw_method
    : spec2_group
    | scala_test_spec
    | bdd_describe
    | bdd_scenario
    | plain_test
    ;

spec2_group : spec2_group_name '>>' '{' test_expression* ( '}' | BLOCK_END ) ;

spec2_group_name : LITERAL ;

bdd_describe : ( 'describe' | 'feature' ) '(' bdd_description_name ')' '{' test_expression*? ( '}' | BLOCK_END ) ;

bdd_description_name : LITERAL ;

bdd_scenario : ( 'it' | 'scenario' ) '(' bdd_scenario_name ')' '{' function_body ( '}' | BLOCK_END ) ;

bdd_scenario_name : LITERAL ;

plain_test : ( 'test' | 'ignore' ) '(' plain_test_name ')' '{' function_body ( '}' | BLOCK_END ) ;

plain_test_name : LITERAL ;

scala_test_spec : test_description 'in' test_object_creation? '{' function_body ( '}' | BLOCK_END ) ;

test_description : ( LITERAL | 'it' | 'should' | ID_WORD | INT )+ ;

test_object_creation : 'new' ( ~( '{' | BLOCK_END ) )+? ;

// A def may have several parameter lists ('(a: A)(implicit c: C)'); an expression body runs on
// through the blocks that follow it, so each 'else', 'catch', 'finally' or 'match' block after
// the first is the def's too, as is each block of a call chained onto it.
function_declaration
    : 'def' function_name generic_signature? function_args* function_return_signature?
      ( function_paren_wrapped
      | '='? function_body_expression_block function_body_block? following_function_body_block*
      | function_body_block
      )
    ;

// A parenthesised body ends at its ')' unless a 'match' block, an operator or a block follows:
// then the expression runs on as any other body does ('= (a) && { ... }', '= (xs).map { ... }',
// '= (xs corresponds ys) { case ... }', the block being the argument the expression is applied to).
function_paren_wrapped
    : '=' '(' function_paren_wrapped_body+ ')'
      ( 'match' function_body_block
      | function_paren_wrapped_operation
      | function_body_block following_function_body_block*
      )?
    ;

function_paren_wrapped_operation
    : ( ID_SPECIAL | ANY_CHAR ) function_body_expression_block? function_body_block? following_function_body_block*
    ;

function_paren_wrapped_body
    : ~( '(' | ')' )
    | '(' function_paren_wrapped_body*? ')'
    ;

// An expression body takes a parenthesised group whole, braces inside it included, so a call
// with an anonymous class among its arguments ('run(a, new S { ... }) match { ... }') is one
// body and the defs of that class are no functions of their own.
function_body_expression_block : ( function_body_expression_token | function_body_parentheses )+ ;

function_body_expression_token
    : ~( 'protected' | 'implicit' | 'private' | 'public' | 'lazy' | '@' | 'sealed' | 'abstract' | 'override'
       | 'class' | 'object' | 'trait' | 'def' | 'val' | 'var' | 'final' | 'case' | '{' | '}' | BLOCK_END | 'import'
       | '(' | ')' )
    | body_case
    ;

// A 'case class' or 'case object' after a body is the next definition, not the body's end;
// any other 'case' (a pattern of a match without braces) stays in the body.
body_case : 'case' ~( 'class' | 'object' | '{' | '}' | BLOCK_END | '(' | ')' ) ;

function_body_parentheses : '(' ( ~( '(' | ')' | '{' | '}' | BLOCK_END ) | function_body_parentheses | block_statement )*? ')' ;

function_args : '(' function_definition_params_list? ')' ;

function_definition_params_list
    : function_param
    | function_definition_params_list ',' function_param
    ;

// A parameter takes parenthesised groups whole: a function type ('f: (Int, Int) => Int') or a
// default value with a call ('c: D => T = make(_)').
function_param : ( ~( '(' | ')' ) | function_param_parentheses )+? ;

function_param_parentheses : '(' ( ~( '(' | ')' ) | function_param_parentheses )*? ')' ;

anything : ~( '{' | '}' | BLOCK_END ) ;

id_name : ( ID_WORD | ID_SPECIAL ) ;

// After 'def' the words of the test forms ('describe', 'it', 'test', ...) name a method as any
// other word does ('def describe: String', 'def test(x: Int)').
function_name : id_name | test_word ;

test_word : 'it' | 'should' | 'describe' | 'scenario' | 'feature' | 'test' | 'ignore' ;

// Type parameters pair their brackets ('[M[_], A]', '[CC[X] <: Traversable[X]]'): the parameter
// lists follow the last ']'.
generic_signature : '[' ( generic_signature | ~( '{' | '[' | ']' | BLOCK_END ) )*? ']' ;

// A return type ends before the next declaration: an abstract def ('def f: Int') followed by a
// class, a val or a type alias takes neither the class's body nor the value for its own (nor
// counts as a function of its class), nor does it reach for a later ':' inside that
// declaration's parameters. A singleton type ends in '.type' ('this.type'), read first so that
// its '.' does not end the type before the 'type'. An existential
// type's braces are the type's ('c.Expr[T[t] forSome { type t }]').
function_return_signature
    : ( ID_SPECIAL 'type' | ~( '=' | 'def' | 'class' | 'object' | 'trait' | 'val' | 'var' | 'type' | '{' | BLOCK_END ) )* ':'
      ( ID_SPECIAL 'type'
      | ~( '=' | 'def' | 'class' | 'object' | 'trait' | 'val' | 'var' | 'type' | 'forSome' | '{' | BLOCK_END )
      | existential_clause
      )+ refinement_clause?
    ;

existential_clause : 'forSome' block_statement ;

// A structural refinement ending the return type (`: Reifier { val global: g.type } = ...`): a
// block that a '=' follows is the type's, and the body comes after the '='. A block with no '='
// after it stays a body (or whatever else it was).
refinement_clause : block_statement '=' ;

function_body_block : fn_body_block_content+ ;

following_function_body_block : following_function_body_expressions*? function_body_block ;

following_function_body_expressions
    : ( 'if' | 'if' 'else' | 'else' | 'catch' | 'finally' | 'match' ) function_body_expression*?
    | chained_call
    ;

// A call chained onto a block with the next block as its argument ('.groupBy { ... }.mapValues {
// ... }', '.foldLeft(z) { ... }'): the chain is the body's, which ended at the first block and
// left the others, with their lines, to no function.
chained_call : ID_SPECIAL ID_WORD function_body_parentheses* ;

fn_body_block_content
    : '{' function_body ( '}' | BLOCK_END )
    | '(' fn_body_block_content ( function_body_expression )? ')'
    ;

function_body_expression
    : ~( 'protected' | 'implicit' | 'private' | 'public' | 'lazy' | '@' | 'sealed' | 'abstract' | 'override'
       | 'class' | 'object' | 'trait' | 'def' | 'val' | 'var' | 'final' | 'case' | '{' | '}' | BLOCK_END | 'import' )
    | body_case
    ;

function_body : { pass_body(); } function_body_statement* ;

function_body_statement
    : block_statement
    | any_function_statement
    ;

block_statement : '{' { pass_body(); } function_body_statement*? ( '}' | BLOCK_END ) ;

any_function_statement : ~( '{' | '}' | BLOCK_END ) ;
