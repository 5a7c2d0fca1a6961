#pragma once

// The decisions of one C# text counted in one pass over the tokens of the CSharpComplexity
// lexer, as the grammar's parse counts its nodes: a for, foreach, while or if after a blank or
// a line break and before an optional blank and '('; a catch before an optional blank and '(';
// a case or goto before a blank; a default before an optional blank and ':'; a continue before
// an optional blank and ';'; each '??', '&&' and '||'; a '?' whose run of tokens reaches a ':'
// before any '{', ';', if, for, while, continue or switch (the tokens between count nothing);
// and a switch before optional blanks and '{' that reaches the first '}' directly followed by
// ';' (at least one token inside), once for itself and once for every '=>' inside.

#include <cstddef>
#include <span>
#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The C# complexity parse function.
recommendations::ComplexityParser csharp_complexity_parser(std::string id);

}  // namespace hotspots_lumora::languages
