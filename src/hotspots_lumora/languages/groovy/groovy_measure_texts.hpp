#pragma once

// What the Groovy measures read of a body: the text the Java complexity lexer reads, the
// tokens of the nesting lexer as the one-pass nesting scan reads them, and the assertion runs.
//
// The nesting lexer's token types as the scan reads them. A
// for-each head is separated by 'in' or ':'; a condition takes any token but ';' (a closure's
// braces and keywords in it are plain tokens); the counting loop, tried after the for-each
// loop, may hold ':' and 'in' in its parts (a ternary in its first part).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "GroovyConsecutiveAssertionsBaseListener.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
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

// The assertion groups of one Groovy test function: each run of `assert` lines becomes one
// group of one string per line, the line's text as lexed (no blanks or comments, the
// carriage return of a CR LF line end kept); a blank line inside a run is an empty string.
using GroovyRepeatedAssertions = AssertionRuns<generated::GroovyConsecutiveAssertionsBaseListener,
                                               generated::GroovyConsecutiveAssertionsParser, RunForm::lines>;

// The same groups in one pass over the assertion lexer's tokens of `text`, without a parser
// or a tree. A run of statements in the grammar is exactly a run of 'assert', at least one
// token other than a line break and every line break after them; a run ends where the next
// 'assert' cannot complete a statement (a line break or the end comes right after it, or no
// line break follows). Observes cancellation.
AssertionGroups groovy_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
