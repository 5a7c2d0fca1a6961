#pragma once

// Groups of Python3 rules that several listeners of the full grammar switch on.

#include <cstddef>

#include "Python3Parser.h"

namespace hotspots_lumora::languages::python {

using P3 = generated::Python3Parser;

// The constructs that open a nesting block: each if branch, the loops, an except clause's
// header and a conditional expression standing in an expression statement.
inline bool opens_nesting_block(std::size_t rule) {
  switch (rule) {
    case P3::RuleIf_stmt_main_branch:
    case P3::RuleIf_stmt_elif_branch:
    case P3::RuleIf_stmt_else_branch:
    case P3::RuleWhile_stmt:
    case P3::RuleFor_stmt:
    case P3::RuleExcept_clause:
    case P3::RuleTernary_if_expr:
      return true;
    default:
      return false;
  }
}

// The conditions whose 'and' and 'or' are branches of a complex conditional.
inline bool is_test_condition(std::size_t rule) {
  switch (rule) {
    case P3::RuleIf_stmt_test_condition:
    case P3::RuleElif_stmt_test_condition:
    case P3::RuleWhile_stmt_test_condition:
    case P3::RuleTernary_if_test_condition:
      return true;
    default:
      return false;
  }
}

// Leaves of the tree as far as decisions go: literals, names of imports and decorators.
inline bool holds_no_decision(std::size_t rule) {
  switch (rule) {
    case P3::RuleStr:
    case P3::RuleNumber:
    case P3::RuleDotted_name:
    case P3::RuleImport_stmt:
      return true;
    default:
      return false;
  }
}

// Parts of statements that hold no function definition (a lambda is none).
inline bool holds_no_definition(std::size_t rule) {
  switch (rule) {
    case P3::RuleSimple_stmt:
    case P3::RuleParameters:
    case P3::RuleType_params:
    case P3::RuleTest:
    case P3::RuleExprlist:
    case P3::RuleTestlist:
    case P3::RuleWith_item:
    case P3::RuleExcept_clause:
    case P3::RuleDecorators:
    case P3::RuleArglist:
      return true;
    default:
      return false;
  }
}

// Token groups of the full grammar's lexer that the token scans and the prediction shortcuts
// read by.
inline bool opens_bracket(std::size_t type) {
  return type == P3::OPEN_PAREN || type == P3::OPEN_BRACK || type == P3::OPEN_BRACE;
}
inline bool closes_bracket(std::size_t type) {
  return type == P3::CLOSE_PAREN || type == P3::CLOSE_BRACK || type == P3::CLOSE_BRACE;
}

// Tokens that can continue an `expr` outside brackets.
inline bool continues_expr(std::size_t type) {
  switch (type) {
    case P3::NAME:
    case P3::STRING_LITERAL:
    case P3::BYTES_LITERAL:
    case P3::DECIMAL_INTEGER:
    case P3::OCT_INTEGER:
    case P3::HEX_INTEGER:
    case P3::BIN_INTEGER:
    case P3::FLOAT_NUMBER:
    case P3::IMAG_NUMBER:
    case P3::NONE:
    case P3::TRUE:
    case P3::FALSE:
    case P3::ELLIPSIS:
    case P3::DOT:
    case P3::STAR:
    case P3::POWER:
    case P3::ADD:
    case P3::MINUS:
    case P3::NOT_OP:
    case P3::DIV:
    case P3::MOD:
    case P3::IDIV:
    case P3::AT:
    case P3::OR_OP:
    case P3::XOR:
    case P3::AND_OP:
    case P3::LEFT_SHIFT:
    case P3::RIGHT_SHIFT:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages::python
