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
//
// Arguments: the parameter names of a definition's header as its parameter list holds them
// (annotations, defaults and the lambdas in them skipped), without self and cls, for the
// function scan's listener.

#include <optional>
#include <string>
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

// The type a hidden token is given where the measures' tokens keep it (EOF is the largest type).
inline constexpr std::size_t kHiddenToken = antlr4::Token::EOF - 1;

// `tokens` as the full lexer lays them out (full_lexer_tokens), EOF last. Observes cancellation.
int count_decisions(const std::vector<LaidToken>& tokens);

// Nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> nesting_of(const std::vector<LaidToken>& tokens);

// What the parameter reading tells apart among a definition header's tokens.
enum class HeaderToken { open_paren, opener, closer, star, name, lambda, colon, comma, line_end, other };

// The names a method's receiver bears.
inline bool is_receiver_name(std::string_view name) { return name == "self" || name == "cls"; }

// Reads a definition's parameter names from the header tokens after 'def': the names at the
// parameter list's own bracket level (annotations, defaults and the lambdas in them skipped),
// without the receiver: the first parameter, unstarred and named self or cls, of a definition
// whose header is indented (`indented`; a method's always is). `next()` gives the next token's
// kind (line_end at the end of the header's line or tokens), `text()` that token's text.
// Returns whether the list was read to its closing parenthesis.
template <class Next, class Text>
bool read_parameter_names(Next&& next, Text&& text, bool indented, std::vector<std::string>& names) {
  int brackets = 0;
  bool in_list = false;
  bool expect_name = false;
  bool first = true;     // no parameter read yet
  bool starred = false;  // a star stands before the name expected
  int lambda_heads = 0;  // lambdas whose parameters run up to their ':'
  for (;;) {
    const HeaderToken kind = next();
    if (kind == HeaderToken::line_end) return false;
    const bool opener = kind == HeaderToken::open_paren || kind == HeaderToken::opener;
    if (!in_list) {
      if (brackets == 0 && kind == HeaderToken::open_paren) {
        in_list = true;
        brackets = 1;
        expect_name = true;
      } else if (opener) {
        ++brackets;
      } else if (kind == HeaderToken::closer) {
        --brackets;
      } else if (brackets == 0 && kind == HeaderToken::colon) {
        return false;
      }
      continue;
    }
    if (opener) {
      ++brackets;
      expect_name = false;
      continue;
    }
    if (kind == HeaderToken::closer) {
      if (--brackets == 0) return true;
      continue;
    }
    if (brackets > 1) continue;
    if (expect_name) {
      if (kind == HeaderToken::star) {
        starred = true;
        continue;
      }
      expect_name = false;
      const bool receiver_place = first && !starred && indented;
      first = false;
      starred = false;
      if (kind == HeaderToken::name) {
        std::string name = text();
        if (!(receiver_place && is_receiver_name(name))) names.push_back(std::move(name));
        continue;
      }
    }
    if (kind == HeaderToken::lambda) {
      ++lambda_heads;
    } else if (kind == HeaderToken::colon && lambda_heads > 0) {
      --lambda_heads;
    } else if (kind == HeaderToken::comma && lambda_heads == 0) {
      expect_name = true;
    }
  }
}

}  // namespace hotspots_lumora::languages::python
