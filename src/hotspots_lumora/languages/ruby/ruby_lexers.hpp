#pragma once

// Hand-written twins of the Ruby lexers with Ruby's quoting read in front of their rules
// (RubyMicroTextLexer, RubyNestedComplexityTextLexer): of the function-scan grammar's token set,
// which the scan, argument and cohesion parses read, and of the nesting grammar's, which the
// nesting and complexity measures read. They give exactly the generated lexers' tokens (types,
// character spans, lines, columns) with the same refusal of runaway bracket nesting, without the
// runtime's lexer DFA walk over every character, which was the larger part of a Ruby review's
// lexing.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie; both put their own rules (the literals their parser rules spell, then `.name`) before
// the shared token set. So a word is a keyword only where the whole word spells it (a longer
// name wins, `end?` and `if!` are function names), a keyword directly followed by one ":" is
// a label of one token (`end: 5`; see ruby_keyword_label.hpp), `if:` and `module:` elsewhere
// take their colon too, a dot
// before a name (also over a line break) is one `.name` token and never `.each`, and
// `Fiber.new` is one token of the scan's. The two sets differ only in their literals: the scan
// has `@`, `@@`, `:`, `<`, `<<`, `**` and most signs as tokens of their own, the nesting set
// `<<` and `+` alone (the rest are catch-all characters there).
//
// So a whole file's scan lexing gives the nesting tokens of the file too, which its nesting and
// complexity measures read next: each scan token is the nesting token of the same characters,
// its literal a catch-all character or `+`, but for `@@`, `**` and `Fiber.new`, which the
// nesting set reads as two tokens each.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

class LenientInputStream;

// The function-scan lexer's tokens of decoded text (types as RubyMicroLexer numbers them), EOF
// last. Throws NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_ruby_scan(std::u32string_view chars);

// The nesting lexer's tokens of decoded text (types as RubyNestedComplexityLexer numbers them),
// EOF last; the same refusals.
std::vector<LexedToken> lex_ruby_nesting(std::u32string_view chars);

// The generated lexers the twins stand for, naming their grammars and vocabularies (the keyword
// blocks a parse pairs, the closers it supplies).
const antlr4::Recognizer* ruby_scan_lexer_twin();
const antlr4::Recognizer* ruby_nesting_lexer_twin();

// The scan tokens as a generated parser reads them, in place of RubyMicroTextLexer.
class RubyScanLexer : public LexedTokenSource {
 public:
  explicit RubyScanLexer(LenientInputStream* chars) : LexedTokenSource(chars, lex_ruby_scan, ruby_scan_lexer_twin()) {}
};

// The nesting lexer's tokens of decoded text made from its scan-lexer tokens `scan` (EOF last)
// alone, as lex_ruby_nesting gives them. Nothing where a scan token the nesting set reads as
// several is not read so exactly: where its rules do not part its characters as the scan's
// token spans them (`Fiber.newer`, `Fiber.new?`), or the quoting reads a character inside it or
// after it otherwise (`@@@class`, `@Fiber.new /x/`).
std::optional<std::vector<LexedToken>> ruby_nesting_tokens_of_scan(const std::vector<LexedToken>& scan,
                                                                   std::u32string_view chars);

// The scan lexer's tokens of `chars`, as lex_ruby_scan gives them. Where the characters were
// decoded from a UTF-8 text still at hand, the nesting tokens of that text made from them
// (ruby_nesting_tokens_of_scan) are kept for the measures' readings of the same text
// (ruby::keep_measure_readings): the whole file's nesting and complexity, read after its scan,
// then neither decode it nor lex it again.
std::vector<LexedToken> lex_ruby_scan_keeping_measures(const LenientInputStream& chars);

// The scan lexer of a whole file's function scan: its lexing keeps the measures' tokens so.
class RubyFileScanLexer : public LexedTokenSource {
 public:
  explicit RubyFileScanLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, &lex_ruby_scan_keeping_measures, ruby_scan_lexer_twin()) {}
};

// The nesting tokens as the nesting grammar's parser (or a measure's lexing) reads them, in
// place of RubyNestedComplexityTextLexer.
class RubyNestingLexer : public LexedTokenSource {
 public:
  explicit RubyNestingLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_ruby_nesting, ruby_nesting_lexer_twin()) {}
};

}  // namespace hotspots_lumora::languages
