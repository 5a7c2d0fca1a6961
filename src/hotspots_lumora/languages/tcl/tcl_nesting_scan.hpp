#pragma once

// The Tcl nesting of a text in one pass over its tokens, as the nesting parse would record it,
// without building its tree: the parse's tree and the allocation and walk of its nodes were
// most of the nesting time of a large file, and the whole text outside functions is parsed
// once per segment.
//
// The pass makes the parse's choices from the same tables of the whole text (TclNestingTables):
// a keyword opens its structure where the tables say the parse takes it, and the words of a
// foreach divide into its variables, lists and body as the parse divides them, each choice the
// first that can still complete the parse. It reads texts whose braces balance, where a '#' is
// always a plain token; it declines any other text, and any choice the tables leave to the
// engine, and the grammar's parse answers instead.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages::tcl {

// The character sequences every token of a decision (of the complexity measure) and every
// structure keyword (of the nesting measure) holds: a text holding none has none.
const std::vector<std::string_view>& tcl_decision_words();
const std::vector<std::string_view>& tcl_structure_words();

// The tokens of `text` as the Tcl parses read them (their types and lines), EOF last, for the
// complexity and the nesting measures, which read the same texts (every function of a file and
// the file as a whole), one measure all through before the other: those kept where the other
// measure lexed this text on this thread, else a lexing, kept for the other where `keep`
// (where it will ask). Throws as a parse's lexing would.
std::vector<NestingToken> tcl_measure_tokens(std::string_view text, bool keep);

// The nesting of a text, over the tokens the nesting parse reads, or nothing where the scan
// declines; a text without a structure keyword is answered without lexing. Throws as the
// parse's lexing would and observes cancellation as the parse would.
std::optional<recommendations::complexity::NestingResult> tcl_nesting_in(std::string_view text);

}  // namespace hotspots_lumora::languages::tcl
