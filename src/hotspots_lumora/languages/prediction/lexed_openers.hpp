#pragma once

// The closing of unaffordable openers (unmatched_openers.hpp) over a hand lexer's tokens, for a
// measure that reads them without a token stream: the same openers closed or left out as a
// parse of the same tokens would close, without a token object a token.

#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// Closes, in `tokens` (EOF last), each unmatched opener the parse cannot afford, as
// close_unaffordable_openers does over a stream of the same tokens: `lexer` is the generated
// lexer they stand for (its grammar's keyword blocks, its closers' types). A closer put in
// has no characters, stands just past its opener, on its line. True when the text's openers
// and closers all pair.
bool close_unaffordable_openers(std::vector<LexedToken>& tokens, std::u32string_view chars,
                                const antlr4::Recognizer* lexer);

// Whether the closing above would leave `tokens` (EOF last) as they are, closing or leaving out
// no opener: a parse of those tokens then reads them as they were lexed.
bool lexed_openers_stay(const std::vector<LexedToken>& tokens, std::u32string_view chars,
                        const antlr4::Recognizer* lexer);

}  // namespace hotspots_lumora::languages
