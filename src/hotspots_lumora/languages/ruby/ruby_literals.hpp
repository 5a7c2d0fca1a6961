#pragma once

// What Ruby quotes, for LiteralReadingLexer: strings in double and single quotes (whole over
// lines, with the strings of the code they embed), here-documents (`<<X`, `<<-X`, `<<~X`,
// the terminator quoted or not), percent literals (`%w{}`, `%i[]`, `%q()`, `%Q`, `%{}`,
// `%r{}` and their kin) and `/.../` patterns, each where an operand is expected, each one
// literal token; a `/` in an operator's place is a division, one catch-all token.

#include "RubyComplexityLexer.h"
#include "RubyMicroLexer.h"
#include "RubyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/quoted_literals.hpp"

namespace hotspots_lumora::languages {

struct RubyLiterals {
  quoting::Reading read(const quoting::Position& at) const;
};

using RubyMicroTextLexer = LiteralReadingLexer<generated::RubyMicroLexer, RubyLiterals>;
using RubyComplexityTextLexer = LiteralReadingLexer<generated::RubyComplexityLexer, RubyLiterals>;
using RubyNestedComplexityTextLexer = LiteralReadingLexer<generated::RubyNestedComplexityLexer, RubyLiterals>;

}  // namespace hotspots_lumora::languages
