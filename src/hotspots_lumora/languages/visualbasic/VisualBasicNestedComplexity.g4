// The nesting of Visual Basic code: block and single-line If, the While, Do and For loops and
// Select Case, with the logical operators of an If condition. Line breaks are tokens here, as
// they tell a block If from a single-line one. A tolerant grammar: a construct that cannot be
// completed is read as plain tokens, so no input is a syntax error.
grammar VisualBasicNestedComplexity;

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

method : expression* EOF ;

expression
    : complexity
    | elseif_condition
    | anything
    ;

complexity
    : single_if_line
    | do_while_loop
    | do_until_loop
    | do_loop_while_loop
    | do_loop_until_loop
    | while_loop
    | for_each_loop
    | for_next_loop
    | if_clause
    | select_case
    ;

anything : . ;

single_if_line : IF if_condition_exprs THEN ( ~NEWLINE )+? NEWLINE ;

if_clause : IF if_condition_exprs THEN NEWLINE expression*? END_IF ;

if_condition_exprs : if_condition_expr+ ;

if_condition_expr
    : conditional_operator
    | ~THEN
    ;

conditional_operator : (AND | AndAlso | OR | OrElse) ;

while_loop : WHILE expression*? END_WHILE ;

do_while_loop : DO_WHILE expression*? LOOP ;

do_until_loop : DO_UNTIL expression*? LOOP ;

do_loop_while_loop : DO expression*? LOOP_WHILE ;

do_loop_until_loop : DO expression*? LOOP_UNTIL ;

for_each_loop : FOR EACH expression*? NEXT ;

for_next_loop : FOR ( ~(EACH | TO) )+ TO expression*? NEXT ;

select_case : SELECT_CASE expression*? END_SELECT ;

// An ElseIf line inside its If block: its condition is read like the If's, so its logical
// operators count, but it opens no construct of its own.
elseif_condition : ELSEIF if_condition_exprs THEN ;

// Line breaks are visible here: they end a single-line If and open the body of a block If.
NEWLINE : '\r'? '\n' ;
