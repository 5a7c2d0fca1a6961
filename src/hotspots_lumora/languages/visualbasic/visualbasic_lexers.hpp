#pragma once

// Hand-written twins of two of the Visual Basic lexers (function scan, nesting), which share
// one token set with the third (complexity, whose count reads the nesting tokens): they give
// exactly the generated lexers' tokens (types, character spans, lines, columns), with the same
// refusal of runaway bracket nesting, at a fraction of the cost and without the parse lock.
// The generated lexers walk the runtime's shared DFA for every character and allocate a token
// object each; over a file that was more than the parses of all the measures together.
//
// At each position the longest match of any rule wins, the earlier rule on a tie. Keywords
// match in any letter case; a two-word keyword (End Sub, Select Case) is its first word, blanks
// or tabs, and its second word's letters, whatever follows them. A double-quoted literal ends
// at the next double quote (its loop is not greedy, so `""` ends it too), over line breaks; an
// interpolated one ($"...") is greedy, takes "{{" as text and reads each hole's code, strings
// and braced groups in it, to the hole's closing brace; a
// single-quoted literal ends at the next quote on its line and wins over the comment only
// where both end at the line's end. A keyword right after a '.' is a name. An XML literal's
// text is a literal a piece, as every Visual Basic lexer reads it (visualbasic_xml_literals.hpp).

#include <string_view>
#include <vector>

#include "VisualBasicLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens of `text` (line breaks are tokens there), EOF last. Throws
// NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_visualbasic_nesting(std::string_view text);

// The function-scan lexer's tokens of decoded text, EOF last; observes cancellation. Runaway
// nesting is not refused here: every reading of these tokens goes through a token stream
// whose nesting check (the same brackets and keyword blocks, as the twin names its grammar)
// refuses it before any parse starts, so the check runs once per reading.
std::vector<LexedToken> lex_visualbasic_scan(std::u32string_view chars);

// How many characters the scan lexing of `chars` read inside interpolated strings and their
// holes, and in looking for XML literals: each a bounded number of times, however many strings
// reach a hole left open or elements an end tag never written.
struct VisualBasicReadSteps {
  std::size_t interpolations = 0;
  std::size_t xml = 0;
};
VisualBasicReadSteps visualbasic_read_steps(std::u32string_view chars);

// The scan tokens as a generated parser reads them: in a ParserSpec, in place of the
// generated VisualBasicLexer.
using VisualBasicScanLexer = TwinLexingSource<generated::VisualBasicLexer, lex_visualbasic_scan>;

}  // namespace hotspots_lumora::languages
