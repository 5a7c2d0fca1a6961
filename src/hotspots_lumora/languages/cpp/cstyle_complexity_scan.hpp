#pragma once

// The decisions of one C, C++ or Objective-C text counted in one pass over the tokens of the
// CStyleComplexity lexer, as the grammar's parse counts its `complexity` nodes: a for, foreach,
// while or if after a blank or a line break and before an optional blank and '(', or an
// `if consteval` (`if !consteval`) after one; a case
// after one and before a blank; a default after one and before an optional blank and ':'; a
// catch before an optional blank and '('; a throw or goto before a blank; a continue before
// an optional blank and ';'; and each '&&', '||' and '?'.

#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The complexity parse function of the C family.
recommendations::ComplexityParser cstyle_complexity_parser(std::string id);

}  // namespace hotspots_lumora::languages
