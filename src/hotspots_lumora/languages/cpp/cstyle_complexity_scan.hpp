#pragma once

// The decisions of one C, C++ or Objective-C text counted in one pass over the tokens of the
// CStyleComplexity lexer, as the grammar's parse counts its `complexity` nodes: a for, foreach,
// while or if after a blank or a line break and before an optional blank and '(', or an
// `if consteval` (`if !consteval`) after one; a case
// after one and before a blank; a default after one and before an optional blank and ':'; a
// catch before an optional blank and '('; a throw or goto before a blank; a continue before
// an optional blank and ';'; and each '&&', '||' and '?', but an '&&' that declares a reference
// (declared_references.hpp).

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The CStyleComplexity lexer's tokens of `text`, EOF last, read by hand: the count reads them
// without the runtime's lexer walk over every character (a test holds the two to the same
// tokens).
std::vector<LexedToken> lex_cstyle_complexity(std::string_view text);

// The complexity parse function of the C family.
recommendations::ComplexityParser cstyle_complexity_parser(std::string id);

}  // namespace hotspots_lumora::languages
