#pragma once

// The assertion groups of one Groovy test function: each run of `assert` lines becomes one
// group of one string per line, the line's text as lexed (no blanks or comments, the
// carriage return of a CR LF line end kept); a blank line inside a run is an empty string.

#include <string_view>

#include "GroovyConsecutiveAssertionsBaseListener.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using GroovyRepeatedAssertions = AssertionRuns<generated::GroovyConsecutiveAssertionsBaseListener,
                                               generated::GroovyConsecutiveAssertionsParser, RunForm::lines>;

// The same groups in one pass over the assertion lexer's tokens of `text`, without a parser
// or a tree. A run of statements in the grammar is exactly a run of 'assert', at least one
// token other than a line break and every line break after them; a run ends where the next
// 'assert' cannot complete a statement (a line break or the end comes right after it, or no
// line break follows). Observes cancellation.
AssertionGroups groovy_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
