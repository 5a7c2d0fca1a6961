#pragma once

// The full lexer's tokens for the complexity and nesting measures of a Python text, and the
// function scan's tokens made of the full lexer's lexing. A text's tokens are kept for the
// nesting measure, which asks about the same text after the complexity measure did.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"

namespace hotspots_lumora::languages::python {

using SharedLaidTokens = std::shared_ptr<const std::vector<LaidToken>>;

// The nesting of a text, of its full lexer's tokens.
std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text);

// The full lexer's tokens of `text`: those kept for it on this thread, else a lexing, kept
// for the nesting measure when `keep_for_nesting` holds.
SharedLaidTokens measure_tokens(std::string_view text, bool keep_for_nesting);

// The function scan's lexer. It lexes the text with the full lexer's hand-written pass and
// makes the scan lexer's tokens of those: the scan lexer has the same layout, string, name and
// skipped-text rules, and no other words, numbers or operators, so each full-lexer token is
// one scan token (keywords, hidden ones too, are names; strings are strings) or the scan
// tokens of its characters (a number's digits and signs each one character, its letters a
// name; each character of an operator). Where that could read the text otherwise (a word
// glued before a string, a number glued to a word, a triple-quoted string running to the
// end), and where the pass declines, the scan lexer's own tokens.
class PythonScanLexer final : public LexedTokenSource {
 public:
  explicit PythonScanLexer(LenientInputStream* chars);
};

// The scan lexer's tokens made of the full lexer's pass over `text`, nothing where they could
// differ from its own or the pass declines; and its own (EOF's span empty at the end, as a hand-written source
// gives it). For the test that holds the two to each other.
std::optional<std::vector<LexedToken>> scan_tokens_from_full_lexer(std::string_view text);
std::vector<LexedToken> scan_lexer_tokens_of(std::string_view text);

}  // namespace hotspots_lumora::languages::python
