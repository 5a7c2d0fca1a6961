// The Ruby blocks that a closing "end" ends, for the checks before a parse. "if", "unless",
// "while", "until" and "for" open only where a statement starts (elsewhere they are
// modifiers), and a "do" after a loop's condition shares the loop's "end"; "def" opens unless
// the method is of one line (`def size = @items.size`), which has none. An opening word
// nothing matches is dropped before the parse: the function scan reads a `begin` only at a
// line start or after another token, so a line of them closed would not parse. Where the
// words do not pair, an "end" at the start of a line ends the block begun on a line indented
// as far: a block being typed ("    if x", "    x.each do |y|") is the one dropped, not the
// class around the whole file, which would send the parse to its full-context pass. A line
// that a backslash continues goes on as one statement: an "if" at the start of the next is a
// modifier (`raise E, "x" \` / `  if y`), or opens after a sign as on one line (`x = \` / `if y`). A `for` is never a modifier and opens after other
// tokens too (`x.report { for i in 1..n; f; end }`), and an "if" or "unless" whose condition
// `then` ends opens a block there (`vs.select {|n| if n > 2 then n end}`).

#include "RubyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"

namespace hotspots_lumora::languages {
namespace {

using W = ruby::Words<generated::RubyNestedComplexityLexer>;

const KeywordBlocksRegistration ruby_blocks({"RubyMicro.g4", "RubyComplexity.g4", "RubyNestedComplexity.g4"},
                                            [] { return KeywordBlockWords{.openers = W::texts_of(W::openers),
                                             .line_openers = W::texts_of(W::line_openers),
                                             // and a hash value's ("=>"), as in the grammars
                                             .line_openers_after = "(=>",
                                             .closers = W::texts_of(W::closers),
                                             .loop_openers = W::texts_of(W::loop_openers),
                                             .shared_word = W::text_of(W::loop_body),
                                             .loop_openers_anywhere = W::texts_of(W::loop_openers_anywhere),
                                             .opening_word_after = W::text_of(W::opening_after),
                                             .definition_openers = W::texts_of(W::definition_openers),
                                             .drop_unmatched = true,
                                             .ends_align = true,
                                             // a method or a symbol ("range.begin", "Foo::class",
                                             // ":end"); a key ("class:") is a token of its own, and
                                             // a keyword the lexer leaves before a ":" is one the
                                             // grammars read (`c ? begin 1 end: 2`)
                                             .not_after = ".:",
                                             .not_before = "?!",
                                             // but a key's ":" before a value (`a: if c`)
                                             .spaced_openers_after = ":",
                                             .lone_cr_ends_lines = ruby::kLoneCarriageReturnEndsLine,
                                             .line_continuation = "\\"}; });

}  // namespace
}  // namespace hotspots_lumora::languages
