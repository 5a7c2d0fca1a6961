#pragma once

// The BrightScript nesting of a text in one pass over its tokens, as the nesting parse records
// it, without building its tree of a node or more per token. The choices are those the parse's
// predictions make (BrightScriptBlockPredictions) from the same tables of the whole text: a
// FOR, WHILE or IF opens a block where the rest of the text can still close it and every block
// open around it, a one-line IF runs to the THEN its line's statement follows, and a body ends
// at the first closer of its kind after which the rest still completes. The scan declines where the parse
// would ask its engine, where brackets do not pair (the parse closes such openers first) and
// past the depth where the parse gives up; the grammar's parse answers there.

#include <optional>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting of a text, over the tokens the nesting parse reads (lexed once with the complexity
// count's), or nothing where the scan declines. Throws where the parse's lexing and nesting
// check would; observes cancellation as the parse would.
std::optional<recommendations::complexity::NestingResult> scan_brightscript_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser brightscript_nesting_grammar_parser(std::string id);

// The BrightScript nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser brightscript_nesting_parser(const std::string& id);

}  // namespace hotspots_lumora::languages
