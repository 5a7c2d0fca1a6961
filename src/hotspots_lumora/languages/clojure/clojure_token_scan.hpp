#pragma once

// The Clojure function scan read off the hand-written lexer's tokens, without a parse tree.
//
// The grammar reads a text as a run of top-level forms, and only a few of them hold functions:
// a definition `(def... name head? body...)`, a record's methods and the branches of a
// top-level reader conditional. Where every bracket of the text pairs, the forms are read by
// counting and their heads as ClojureHeads reads them (clojure_heads.hpp). Where that does not
// settle a form's reading for certain (a bracket that does not pair, a head it is unsure of, a
// record that does not read as one), the grammar reads that top-level form alone, or the whole
// text where the form's reading may depend on the text around it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::languages {

// Reads one top-level form alone with the grammar's function scan: its text, begun with blanks
// up to the form's column, and the functions found in it with lines counted from 1.
using ClojureFormReader = std::function<ParsedFunctions(std::string_view text)>;

// The functions the grammar's function scan finds in the text `tokens` (lex_clojure's, EOF
// last) were lexed from, in the same order with the same names, lines, columns and bodies;
// nothing where the grammar must read the whole text. A top-level form whose reading the scan
// cannot settle is read by `read_form` alone where it can be (`grammar_forms` counts those),
// else (or without `read_form`) the whole text is left to the grammar. With an answer,
// `balanced` says what the mending of unmatched openers before a parse would say of the text
// (close_unaffordable_openers).
std::optional<ParsedFunctions> clojure_token_scan(std::u32string_view chars, const std::vector<LexedToken>& tokens,
                                                  const ClojureFormReader* read_form, bool* balanced = nullptr,
                                                  std::size_t* grammar_forms = nullptr);

// The same of a text, its unsettled forms read by the grammar's scan: lexed, its nesting
// checked as a parse checks it (NestingTooDeep), and cancellation observed. `timings` adds
// what those forms' parses took and whether one needed the full-context pass.
std::optional<ParsedFunctions> clojure_token_scan(std::string_view text, bool* balanced = nullptr,
                                                  std::size_t* grammar_forms = nullptr, std::string_view path = {},
                                                  ParseTimings* timings = nullptr);

// The grammar's function scan alone.
ParsedFunctions clojure_grammar_scan(std::string_view path, std::string_view text, ParseTimings* timings);

}  // namespace hotspots_lumora::languages
