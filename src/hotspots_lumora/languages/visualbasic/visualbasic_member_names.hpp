#pragma once

// A Visual Basic keyword right after a '.' is the name of a member (AttributeTargets.Class,
// MemberTypes.Property, UserDefinedOperator.Or): it opens no block and is no decision. Every
// Visual Basic lexer retypes such a keyword as a name when it emits it.

#include <cstddef>

#include "antlr4-runtime.h"

namespace hotspots_lumora::languages {

// Whether the token that starts at `start` of `input` stands right after a '.'.
inline bool visualbasic_follows_member_dot(antlr4::CharStream& input, std::size_t start) {
  return start > 0 && input.getText(antlr4::misc::Interval(start - 1, start - 1)) == ".";
}

}  // namespace hotspots_lumora::languages
