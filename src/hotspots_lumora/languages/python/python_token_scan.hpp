#pragma once

// The Python complexity and nesting measures read off the tokens of the full grammar's lexer
// (with its layout and keyword tokens), in one pass each, without a parse.
//
// Complexity: each counted rule of the grammar has a token that only it takes, or one that
// only it takes at the start of a statement. elif, while, for (a loop or a comprehension's
// clause), except, raise, and, or each count wherever they stand; if counts where it begins
// a statement (never in a conditional expression, a comprehension filter or a case guard);
// else counts where it begins a statement and the last compound statement begun at its
// indentation is an if. On text the grammar accepts this is the count of the tree; on text
// it rejects the scan counts every such token, where the recovering parse kept only part.
//
// Nesting: the blocks and complex conditionals the nesting counter records over the tree of
// `mc_cabe_complexity_entry_point`, from the statements the layout tokens delimit: if, elif
// and else-of-if branches to the end of their suites, loops to the end of their else suites,
// except headers, and conditional expressions standing as elements of an expression
// statement's target or value lists (an operand of plain expression tokens directly followed
// by 'if', as the parser's shortcut predicts them) to the end of their else part; the 'and'
// and 'or' of if, elif and while conditions and of those expressions' conditions, each
// ending at its right operand. Where the statements do not fit the grammar's shape (a
// clause with nothing before it to continue, a compound statement in a one-line suite,
// tokens after the text's own block, a character no token takes) the scan declines and the
// grammar decides.

#include <optional>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages::python {

// Blocks nested deeper than this are refused as a parse would refuse them (NestingTooDeep).
inline constexpr int kMaxBlockNesting = 1000;

// One default-channel token of the full lexer: its type, the line it starts on and the line
// its last character stands on.
struct LaidToken {
  std::size_t type = 0;
  int line = 0;
  int last_line = 0;
  bool operator==(const LaidToken&) const = default;
};

// `tokens` as the full lexer lays them out (full_lexer_tokens), EOF last. Observes cancellation.
int count_decisions(const std::vector<LaidToken>& tokens);

// Nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> nesting_of(const std::vector<LaidToken>& tokens);

// The names a method's receiver bears.
inline bool is_receiver_name(std::string_view name) { return name == "self" || name == "cls"; }

}  // namespace hotspots_lumora::languages::python
