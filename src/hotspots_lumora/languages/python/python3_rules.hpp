#pragma once

// Groups of Python3 rules that several listeners of the full grammar switch on.

#include <cstddef>

#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::python {

using P3 = generated::Python3Parser;

// The constructs that open a nesting block: each if branch, the loops, an except clause's
// header and a conditional expression standing in an expression statement.
inline bool opens_nesting_block(std::size_t rule) {
  return RuleSet<P3::RuleIf_stmt_main_branch, P3::RuleIf_stmt_elif_branch, P3::RuleIf_stmt_else_branch,
                 P3::RuleWhile_stmt, P3::RuleFor_stmt, P3::RuleExcept_clause, P3::RuleTernary_if_expr>::contains(rule);
}

// The conditions whose 'and' and 'or' are branches of a complex conditional.
inline bool is_test_condition(std::size_t rule) {
  return RuleSet<P3::RuleIf_stmt_test_condition, P3::RuleElif_stmt_test_condition, P3::RuleWhile_stmt_test_condition,
                 P3::RuleTernary_if_test_condition>::contains(rule);
}

// Leaves of the tree as far as decisions go: literals, names of imports and decorators.
inline bool holds_no_decision(std::size_t rule) {
  return RuleSet<P3::RuleStr, P3::RuleNumber, P3::RuleDotted_name, P3::RuleImport_stmt>::contains(rule);
}

// Parts of statements that hold no function definition (a lambda is none).
inline bool holds_no_definition(std::size_t rule) {
  return RuleSet<P3::RuleSimple_stmt, P3::RuleParameters, P3::RuleType_params, P3::RuleTest, P3::RuleExprlist,
                 P3::RuleTestlist, P3::RuleWith_item, P3::RuleExcept_clause, P3::RuleDecorators,
                 P3::RuleArglist>::contains(rule);
}

// Token groups of the full grammar's lexer that the token scans and the prediction shortcuts
// read by.
inline bool opens_bracket(std::size_t type) {
  return type == P3::OPEN_PAREN || type == P3::OPEN_BRACK || type == P3::OPEN_BRACE;
}
inline bool closes_bracket(std::size_t type) {
  return type == P3::CLOSE_PAREN || type == P3::CLOSE_BRACK || type == P3::CLOSE_BRACE;
}
inline bool is_layout(std::size_t type) { return type == P3::NEWLINE || type == P3::INDENT || type == P3::DEDENT; }

// Tokens that can continue an `expr` outside brackets.
inline bool continues_expr(std::size_t type) {
  static constexpr std::size_t kTypes[] = {
      P3::NAME, P3::STRING_LITERAL, P3::BYTES_LITERAL, P3::DECIMAL_INTEGER, P3::OCT_INTEGER, P3::HEX_INTEGER,
      P3::BIN_INTEGER, P3::FLOAT_NUMBER, P3::IMAG_NUMBER, P3::NONE, P3::TRUE, P3::FALSE, P3::ELLIPSIS, P3::DOT,
      P3::STAR, P3::POWER, P3::ADD, P3::MINUS, P3::NOT_OP, P3::DIV, P3::MOD, P3::IDIV, P3::AT, P3::OR_OP, P3::XOR,
      P3::AND_OP, P3::LEFT_SHIFT, P3::RIGHT_SHIFT};
  static constexpr TypeSet<> kSet(kTypes);
  return kSet(type);
}

}  // namespace hotspots_lumora::languages::python
