#pragma once

// One lexing of a Perl text for the function scan, the complexity measure and the nesting
// measure. Their three lexers are the one shared token set plus the literal tokens each
// grammar names ('%', '@', '$', ';', ',' and 'my' in the scan's; '%', '@', '$' and 'my' in the
// nesting grammar's; none in the complexity grammar's). A literal token wins only where the
// shared rules match the same characters with no longer match, so where the scan's lexer makes
// one, the others make the shared rule's token for those characters (a word is an ID, a sign
// ANY_CHAR), and every other token is the same rule's in all three: the scan's tokens, with
// their types renamed, are each lexer's own.
//
// The scan lexes the whole text and keeps its tokens for the whole text's nesting and
// complexity; the complexity measure lexes each function's text and keeps its tokens for that
// function's nesting. Each reading is kept on the thread that read it and taken once by each
// measure that will ask.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The character sequences every decision token of Perl's complexity needs: a text holding
// none has no decision, and the complexity measure answers it without lexing.
const std::vector<std::string_view>& perl_decision_words();

// The type the complexity lexer, and the nesting lexer, gives the characters of a scan token
// of type `scan_type` (EOF stays EOF).
std::size_t perl_complexity_type(std::size_t scan_type);
std::size_t perl_nesting_type(std::size_t scan_type);

// The scan lexer's tokens of `text`, EOF last. Throws as lex_tokens does.
std::vector<LexedToken> perl_scan_tokens_of(std::string_view text);

// The scan lexer's tokens of `text`: those kept for it on this thread, else a lexing; kept for
// the nesting measure when `keep_for_nesting` holds (it will ask about the same text next).
std::shared_ptr<const std::vector<LexedToken>> perl_measure_tokens(std::string_view text, bool keep_for_nesting);

// The scan's lexer: the hand-written twin of the scan lexer (perl_lexer.hpp) as a generated
// parser reads it, whose tokens of a whole text `keeping_perl_tokens` keeps.
class PerlScanLexer : public LexedTokenSource {
 public:
  explicit PerlScanLexer(LenientInputStream* chars);
};

// `scan` (a parse function lexing with PerlScanLexer), keeping the tokens its lexing made
// of each text for that text's nesting and complexity.
ParseFunctionPtr keeping_perl_tokens(ParseFunctionPtr scan);

// The nesting parse function over the scan lexer's tokens of each text (kept or lexed): the
// one-pass scan (perl_nesting_scan.hpp), else the nesting grammar's parser reading them as its
// own lexer's tokens.
recommendations::complexity::NestedComplexityParser perl_nesting_over_measure_tokens(std::string id);

}  // namespace hotspots_lumora::languages
