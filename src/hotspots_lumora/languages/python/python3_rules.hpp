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

}  // namespace hotspots_lumora::languages::python
