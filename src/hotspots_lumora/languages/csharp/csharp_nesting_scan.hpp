#pragma once

// The nesting of one C# function in one pass over the tokens of its nesting lexer: the shared
// scan of the if/else/switch/for/while/do nesting grammars (nestedcomplexity/nesting_scan.hpp),
// with C#'s foreach keyword, its empty statement as a body, conditions that may hold lambdas
// and switch expressions.

#include <optional>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting result of one function's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_csharp_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser csharp_nesting_grammar_parser(std::string id);

// The C# nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser csharp_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
