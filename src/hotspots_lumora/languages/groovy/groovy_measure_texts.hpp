#pragma once

// What the Groovy measures read of a body: the text the Java complexity lexer reads, and the
// tokens of the nesting lexer as the one-pass nesting scan reads them.
//
// The nesting lexer's token types as the scan reads them. A
// for-each head is separated by 'in' or ':'; a condition takes any token but ';' (a closure's
// braces and keywords in it are plain tokens); the counting loop, tried after the for-each
// loop, may hold ':' and 'in' in its parts (a ternary in its first part).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

struct GroovyNestingTokens
    : NamedNestingTokens<generated::GroovyNestedComplexityLexer, generated::GroovyNestedComplexityLexer::SWITCH,
                         generated::GroovyNestedComplexityLexer::IN> {
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kCountingPartsTakeAnyToken = true;
  static bool is_operator(std::size_t type) { return type == L::AND || type == L::OR; }
  static bool is_for_each_separator(std::size_t type) { return type == L::IN || type == L::COLON; }
};

// `text` without the closing braces at its ends that close nothing (a brace of the block before a
// script's catch or else on its first line, or of the class around a method on its last), which
// the scan and the grammar both leave out.
std::string_view without_unopened_closing_braces(std::string_view text);

// The nesting result of a function's text by the one-pass scan of the tokens the grammar's
// parse reads (openers it cannot afford closed where it closes them); nothing where the scan
// declines. Closing braces at the text's ends that close nothing are left out first.
std::optional<recommendations::complexity::NestingResult> scan_groovy_nesting(std::string_view text);

// The text the Java complexity lexer reads of a Groovy body: the body up to a Spock `where:`
// block (its table is data, not logic), with the contents of single-quoted strings blotted
// out (the Java lexer would read them as code after a lone quote).
std::string groovy_measured_text(std::string_view text);

}  // namespace hotspots_lumora::languages
