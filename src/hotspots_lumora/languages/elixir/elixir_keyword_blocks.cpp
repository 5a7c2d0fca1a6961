// The Elixir blocks that a closing "end" ends, for the nesting check before a parse: every
// "do" block ("do:" is a token of its own) and every anonymous function. What a heredoc holds
// (markdown, a regular expression's "\[") pairs nothing.

#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"

namespace hotspots_lumora::languages {
namespace {

const KeywordBlocksRegistration elixir_blocks({"Elixir.g4"}, [] { return KeywordBlockWords{.openers = {"do", "fn"},
                                                              .line_openers = {},
                                                              .closers = {"end"},
                                                              // a field or an atom: "x.do", ":fn"
                                                              .not_after = ".:",
                                                              .not_before = ":",
                                                              .verbatim_quote = "\"\"\""}; });

}  // namespace
}  // namespace hotspots_lumora::languages
