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
// on a tie; both put their own rules (the literals their parser rules spell, then `.name`)
// before the shared token set. So a word is a keyword only where the whole word spells it (a
// longer name wins, `end?` and `if!` are function names), a keyword directly followed by one ":"
// is a label of one token (`end: 5`; see ruby_keyword_label.hpp), `if:` and `module:` elsewhere
// take their colon too, a dot before a name (also over a line break) is one `.name` token and
// never `.each`, and `Fiber.new` is one token of the scan's. The two sets differ only in their
// literals: the scan has `@`, `@@`, `:`, `<`, `<<`, `**` and most signs as tokens of their own,
// the nesting set `<<` and `+` alone (the rest are catch-all characters there).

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
using RubyScanLexer = LexedBy<lex_ruby_scan, ruby_scan_lexer_twin>;

// The nesting tokens as the nesting grammar's parser (or a measure's lexing) reads them, in
// place of RubyNestedComplexityTextLexer.
using RubyNestingLexer = LexedBy<lex_ruby_nesting, ruby_nesting_lexer_twin>;

}  // namespace hotspots_lumora::languages
