#pragma once

// What PHP quotes by other means than one-line strings, for LiteralReadingLexer:
// here-documents `<<<X`, `<<<"X"` (heredoc) and `<<<'X'` (nowdoc), the body up to the closing
// identifier, which may be indented and may be followed by code on its line (`X;`,
// `X, $y);`); strings in double quotes, whole over lines and with the strings of the code
// they embed (`"{$a["k"]}"`); strings in single quotes that run over lines; and the markup
// outside `<?php ... ?>`, from a `?>` (or the start of a text that opens with markup, such as
// `<!DOCTYPE html>`) up to the next `<?`: one literal per stretch, so no word, brace or quote
// of a template's HTML, CSS or script reaches the grammars as code (a stretch of blanks and
// line breaks alone is dropped, as blanks are). A `//` or `#` comment ends at a `?>` on its
// line; a `#` comment is dropped here, since the token rules know only `//`. Backquoted
// strings (shell commands) embed code as double-quoted ones do, and the text after
// `__halt_compiler();` is data, dropped.

#include <cstddef>

#include "PHPComplexityLexer.h"
#include "PHPLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"

namespace hotspots_lumora::languages {

class PhpLiterals {
 public:
  quoting::Reading read(const quoting::Position& at);

 private:
  quoting::Reading quoted_string(const quoting::Position& at);
  quoting::Reading hash_comment(const quoting::Position& at) const;
  quoting::Reading line_comment(const quoting::Position& at) const;
  quoting::Reading markup(const quoting::Position& at) const;

  // Text outside `<?php ... ?>` is markup from `markup_from_` on (just past the `?>`); past
  // `__halt_compiler();` the rest of the text, from `halted_from_`, is data.
  bool started_ = false;
  bool markup_ = false;
  std::size_t markup_from_ = 0;
  std::size_t halted_from_ = 0;
  // What the embeddings of the text's strings may still read (quoting::string_end).
  std::size_t embedding_steps_ = 0;
};

using PhpTextLexer = LiteralReadingLexer<generated::PHPLexer, PhpLiterals>;
using PhpComplexityTextLexer = LiteralReadingLexer<generated::PHPComplexityLexer, PhpLiterals>;
using PhpNestedComplexityTextLexer = LiteralReadingLexer<generated::PHPNestedComplexityLexer, PhpLiterals>;

}  // namespace hotspots_lumora::languages
