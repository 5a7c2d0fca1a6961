// The Visual Basic function scan, argument and cohesion grammar: Class and Structure blocks
// with their names, the member blocks Sub, Function, Operator and Property (with their Get
// and Set parts), parameter lists with their types and defaults, member bodies with the
// lambdas in them, and the Dim lines and one-line properties of classes. An island grammar:
// every other token passes one at a time through `anything`. The order of the alternatives
// decides the trees.
grammar VisualBasic;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import VisualBasicSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/visualbasic/visualbasic_member_names.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_xml_literals.hpp"
}

@lexer::members {
  hotspots_lumora::languages::VisualBasicXmlLexing xml_;

  // A piece of an XML literal's text is one literal. A keyword after a '.' names a member:
  // AttributeTargets.Class, UserDefinedOperator.Or.
  antlr4::Token* emit() override {
    xml_.emit_piece(*this, LITERAL);
    if (type >= AS && type <= ELSEIF &&
        hotspots_lumora::languages::visualbasic_follows_member_dot(*_input, tokenStartCharIndex)) {
      type = ID;
    }
    return antlr4::Lexer::emit();
  }
}

translationunit : expression* EOF ;

expression
    : class_declaration
    | structure_declaration
    | interface_declaration
    | bodiless_member
    | function_declaration
    | field_lambda
    | anything
    ;

// A Delegate, MustOverride or Declare line declares a member that has no body: its Sub or
// Function keyword opens no block, so it cannot take the lines of the members after it.
bodiless_member : ( DELEGATE | MUSTOVERRIDE | DECLARE ) ID* ( SUB | FUNCTION | PROPERTY | OPERATOR ) ;

// A multi-line lambda outside any member, as a field's or a variable's initial value
// (`Private ReadOnly log As Action(Of String) = Sub(m As String) ... End Sub`): its End Sub
// closes the lambda, no member.
field_lambda : lambda_function | lambda_sub ;

// An Interface block as a whole: its members have no bodies, so none of them is a member block.
interface_declaration : INTERFACE .+? END_INTERFACE ;

// A type parameter list after the name may constrain a parameter to Class or Structure.
class_declaration : CLASS class_name generic_spec? class_expression*? END_CLASS ;

class_expression
    : class_declaration
    | structure_declaration
    | interface_declaration
    | bodiless_member
    | function_declaration
    | field_lambda
    | instance_variables
    | anything
    ;

instance_variables
    : simple_property
    | instance_variable
    ;

simple_property : PROPERTY instance_variable_name AS parameter_type ;

instance_variable : DIM instance_variable_list AS ;

instance_variable_list
    : instance_variable_name
    | instance_variable_list ',' instance_variable_name
    ;

instance_variable_name : ID ;

structure_declaration : STRUCTURE class_name generic_spec? expression*? END_STRUCTURE ;

class_name : ID ;

anything : ~(CLASS | END_CLASS | END_SUB | END_FUNCTION | END_OPERATOR | END_PROPERTY | INTERFACE) ;

function_declaration
    : SUB function_name function_scope END_SUB
    | FUNCTION function_name function_scope END_FUNCTION
    | OPERATOR function_name function_scope END_OPERATOR
    | PROPERTY function_name property_scope END_PROPERTY
    ;

// A property may take parameters (`Default Property Item(ByVal index As Integer) As T`), and
// may leave out its type (`ReadOnly Property Remaining`, of type Object) where Get or Set follows.
property_scope : function_parameters? ( AS property_type_declaration )? property_parts ;

property_type_declaration : ( ~('Public' | AS | END | SUB | PROPERTY | END_PROPERTY | GET | SET) )+? ;

property_parts : ( getter | setter )+ ;

getter : GET function_body END_GET ;

// A Set part may leave out its parameter list: its value is then named value.
setter : SET ( function_scope | function_body ) END_SET ;

function_name : AND | AndAlso | OR | OrElse | ID | OPERATORS | '=' ;

function_scope : generic_spec? function_parameters function_body ;

generic_spec : LEFT_PAREN OF generic_arg ( ',' generic_arg )* RIGHT_PAREN ;

// A type parameter, with its variance (In, Out) where it has one.
generic_arg : ID? plain_parameter_type generic_constraint? ;

generic_constraint : AS ( '{' generic_constraint_list '}' | specific_constraint ) ;

generic_constraint_list
    : specific_constraint
    | generic_constraint_list ',' specific_constraint
    ;

specific_constraint : CLASS | STRUCTURE | INTERFACE | parameter_type ;

function_parameters : LEFT_PAREN function_parameters_list? RIGHT_PAREN ;

function_parameters_list
    : function_parameter
    | function_parameters_list ',' function_parameter
    ;

// Modifiers, attributes, the name and array parentheses are one run of tokens up to the As;
// a parameter without As (of type Object) ends at its comma or at the list's ')'.
function_parameter : parameter_run ( AS parameter_type )? default_parameter_value? ;

parameter_run : ( ~(',' | AS | OF | '=' | LEFT_PAREN | RIGHT_PAREN | END_SUB | END_FUNCTION | END_OPERATOR) | balanced_group )+ ;

// Parentheses with what they hold, nested ones included.
balanced_group : LEFT_PAREN ( balanced_group | ~(LEFT_PAREN | RIGHT_PAREN | END_SUB | END_FUNCTION | END_OPERATOR) )* RIGHT_PAREN ;

// A type may carry a nullable mark or array bounds after it (Integer?, Integer(,),
// List(Of Integer)()); a generic type may be qualified.
// A plain name is a scoped type of one part: were it an alternative of its own, the fast stage,
// which merges every caller's follow, could not tell it from a qualified name at the '.'.
parameter_type
    : ( scoped_parameter_type initialized_by_fn_call?
      | generic_parameter_type
      ) type_suffix*
    ;

type_suffix : balanced_group | ANY_CHAR ;

initialized_by_fn_call : function_parameters ;

plain_parameter_type : ID ;

scoped_parameter_type
    : plain_parameter_type
    | scoped_parameter_type '.' plain_parameter_type
    ;

generic_parameter_type : scoped_parameter_type LEFT_PAREN OF generic_parameter_type_list RIGHT_PAREN ;

generic_parameter_type_list
    : parameter_type
    | generic_parameter_type_list ',' parameter_type
    ;

// A default value runs to the parameter's end: -1, 1.5, Color.Red, New List(Of Integer).
default_parameter_value : '=' ( ~(',' | LEFT_PAREN | RIGHT_PAREN | END_SUB | END_FUNCTION | END_OPERATOR) | balanced_group )+ ;

function_body : function_body_statement*? ;

function_body_statement
    : single_lambda
    | lambda_function
    | lambda_sub
    | ~(SUB | END_SUB | FUNCTION | END_FUNCTION | END_OPERATOR | PROPERTY | END_PROPERTY | END_GET | END_SET)
    ;

single_lambda : (SUB | FUNCTION) lambda_function_parameters single_lambda_body ;

lambda_function_parameters : LEFT_PAREN single_line_lambda_function_parameters_list? RIGHT_PAREN ;

single_line_lambda_function_parameters_list
    : lambda_function_parameter
    | single_line_lambda_function_parameters_list ',' lambda_function_parameter
    ;

lambda_function_parameter
    : ID
    | function_parameter
    ;

single_lambda_body : lambda_expression ;

lambda_expression : (',' | '.' | IF | LEFT_PAREN | RIGHT_PAREN | ID | INTEGER | OPERATORS)+ ;

lambda_function : FUNCTION lambda_function_parameters function_body_statement+? END_FUNCTION ;

lambda_sub : SUB lambda_function_parameters function_body_statement+? END_SUB ;
