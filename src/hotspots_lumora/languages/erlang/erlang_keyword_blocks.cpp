// The Erlang expressions that a closing "end" ends, for the nesting check before a parse.
// "fun" is left out: "fun f/1" and the fun types of specs have no "end". "maybe" is left out:
// older code uses it as a plain atom.

#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"

namespace hotspots_lumora::languages {
namespace {

const KeywordBlocksRegistration erlang_blocks({"Erlang.g4"},
                                              [] { return KeywordBlockWords{.openers = {"begin", "case", "if", "receive", "try"},
                                               .line_openers = {},
                                               .closers = {"end"},
                                               // Each of these words takes an expression or
                                               // clauses before its "end": closed where it
                                               // stands ("case end"), a line of them typed
                                               // nested each in a clause of the one before it,
                                               // and the recovery read the rest of the text
                                               // hundreds of levels deep.
                                               .drop_unmatched = true,
                                               // "-if(...)." is a preprocessor line, closed by "-endif."
                                               .not_after = "-",
                                               .not_before = "",
                                               // "$(", "$\{": character literals
                                               .literal_signs = "$"}; });

}  // namespace
}  // namespace hotspots_lumora::languages
