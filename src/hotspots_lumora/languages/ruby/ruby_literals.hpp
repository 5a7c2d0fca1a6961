#pragma once

// What Ruby quotes, for LiteralReadingLexer: strings in double and single quotes (whole over
// lines, with the strings of the code they embed), here-documents (`<<X`, `<<-X`, `<<~X`,
// the terminator quoted or not), percent literals (`%w{}`, `%i[]`, `%q()`, `%Q`, `%{}`,
// `%r{}` and their kin) and `/.../` patterns, each where an operand is expected, each one
// literal token; a `/` in an operator's place is a division, one catch-all token. A backslash
// that ends a line is dropped with its line break, which ends no statement. So is the line
// break after a `def` that ends its line, before the method's name on the next. A line that is
// `__END__` alone ends the code: it and the data after it are dropped.

#include <cstddef>
#include <string_view>

#include "RubyComplexityLexer.h"
#include "RubyMicroLexer.h"
#include "RubyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"

namespace hotspots_lumora::languages {

class RubyLiterals {
 public:
  // Here-document bodies begin and end at a lone carriage return too (ruby_words.hpp).
  static constexpr bool kLoneCarriageReturnEndsLine = ruby::kLoneCarriageReturnEndsLine;
  quoting::Reading read(const quoting::Position& at);
  // The characters read so far by the embeddings of strings and by the look for the
  // here-documents a string's embeddings open.
  std::size_t steps() const { return started_ ? steps_ + (embedding_budget_ - embedding_steps_) : 0; }

 private:
  // What the embeddings of the text's strings may still read (quoting::string_end), set at the
  // first read: a line of `"#{` left open read each embedding again from every quote.
  bool started_ = false;
  std::size_t embedding_budget_ = 0;
  std::size_t embedding_steps_ = 0;
  std::size_t steps_ = 0;
};

// Just past the terminator of the body of the here-document whose opener (`<<~EOS`, `<<-X`,
// `<<X`, as the lexer took it) starts at `opener`, the body beginning on the line after the
// one that holds `from`; npos where no opener stands there or no line ends the body.
std::size_t ruby_heredoc_body_end(quoting::Text text, std::size_t opener, std::size_t from);

using RubyMicroTextLexer = LiteralReadingLexer<generated::RubyMicroLexer, RubyLiterals>;
using RubyComplexityTextLexer = LiteralReadingLexer<generated::RubyComplexityLexer, RubyLiterals>;
using RubyNestedComplexityTextLexer = LiteralReadingLexer<generated::RubyNestedComplexityLexer, RubyLiterals>;

}  // namespace hotspots_lumora::languages
