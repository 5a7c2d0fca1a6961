#pragma once

// What Perl quotes by other means than one-line strings, for LiteralReadingLexer: the quote
// operators (`q qq qw qr m s tr y`, any delimiter, `s{...}{...}` in two parts), `/.../` where
// an operand is expected, here-documents (`<<EOF`, `<<"EOF"`, `<<'EOF'`, `<<~EOF`), strings
// that run over lines, documentation blocks (also at the start of the text and, without a
// closing `=cut`, to its end) and the data after `__END__` or `__DATA__`.

#include <cstddef>
#include <vector>

#include "PerlComplexityLexer.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"

namespace hotspots_lumora::languages {

class PerlLiterals {
 public:
  quoting::Reading read(const quoting::Position& at);

 private:
  quoting::Reading documentation(const quoting::Position& at);
  // Just past the first `=cut` that starts a line at or after `from`; npos when none does.
  std::size_t cut_after(quoting::Text text, std::size_t from);

  bool cuts_found_ = false;
  std::vector<std::size_t> cuts_;
};

using PerlTextLexer = LiteralReadingLexer<generated::PerlLexer, PerlLiterals>;
using PerlComplexityTextLexer = LiteralReadingLexer<generated::PerlComplexityLexer, PerlLiterals>;
using PerlNestedComplexityTextLexer = LiteralReadingLexer<generated::PerlNestedComplexityLexer, PerlLiterals>;

}  // namespace hotspots_lumora::languages
