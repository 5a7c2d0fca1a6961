#pragma once

// One lexing of a Python file for its function scan and for the complexity and nesting
// measures of the file. The function scan notes the file it read and lexes it with the full
// lexer (or, where its memo answered, the first measure that asks about that file does). A
// function's text is lexed itself; its tokens are then kept for the nesting measure, which
// asks about the same text after the complexity measure did.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"

namespace hotspots_lumora::languages::python {

using SharedLaidTokens = std::shared_ptr<const std::vector<LaidToken>>;

// The full lexer's default-channel tokens of `text`, EOF last. Throws NestingTooDeep where its
// brackets nest deeper than a parse allows.
std::vector<LaidToken> full_lexer_tokens(std::string_view text);

// The nesting of a text, of its full lexer's tokens.
std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text);

// The full lexer's tokens of `text`: those kept for it on this thread, else those of the
// scanned file where `text` is that file, else a lexing, kept for the nesting measure when
// `keep_for_nesting` holds.
SharedLaidTokens measure_tokens(std::string_view text, bool keep_for_nesting);

// `scan`, noting on its thread each text it reads for measure_tokens; a scan that
// lexes with PythonScanLexer lexes the file there for the measures too.
ParseFunctionPtr noting_scanned_file(ParseFunctionPtr scan);

// The function scan's lexer. In a scan of the noted file, it lexes the file once with the full
// lexer, keeps those tokens for the measures and makes the scan lexer's tokens of them: the
// scan lexer has the same layout, string, name and skipped-text rules, and no other words,
// numbers or operators, so each full-lexer token is one scan token (keywords, hidden ones
// too, are names; strings are strings) or the scan tokens of its characters (a number's
// digits and signs each one character, its letters a name; each character of an operator).
// Where that could read the text otherwise (a word glued before a string, a number glued to
// a word, a triple-quoted string running to the end), and for any other text, the scan
// lexer's own tokens.
class PythonScanLexer : public LexedTokenSource {
 public:
  explicit PythonScanLexer(LenientInputStream* chars);
};

// The scan lexer's tokens made of the full lexer's lexing of `text`, nothing where they could
// differ from its own; and its own (EOF's span empty at the end, as a hand-written source
// gives it). For the test that holds the two to each other.
std::optional<std::vector<LexedToken>> scan_tokens_from_full_lexer(std::string_view text);
std::vector<LexedToken> scan_lexer_tokens_of(std::string_view text);

}  // namespace hotspots_lumora::languages::python
