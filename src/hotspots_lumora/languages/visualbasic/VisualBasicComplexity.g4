// The decision points of a Visual Basic text, one token at a time: the loop words While,
// Until, Loop Until and For, the condition words If, Else, ElseIf and Select Case, and the logical
// operators. Every other token is `anything`, so no input is a syntax error. Two-word tokens
// such as End If or Do While are single tokens of their own and count nothing.
grammar VisualBasicComplexity;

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
    | anything
    ;

complexity
    : loops
    | conditionals
    ;

anything : . ;

loops : WHILE | UNTIL | LOOP_UNTIL | FOR ;

conditionals
    : IF
    | ELSE
    | ELSEIF
    | SELECT_CASE
    | logical_operator
    ;

logical_operator : AND | AndAlso | OR | OrElse ;
