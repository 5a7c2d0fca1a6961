// The Erlang expressions that a closing "end" ends (erlang_words.hpp), for the nesting check
// before a parse.

#include <string>
#include <vector>

#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"

namespace hotspots_lumora::languages {
namespace {

std::vector<std::string> opener_texts() {
  std::vector<std::string> out;
  for (const TableWord& w : erlang::kBlockOpeners) out.emplace_back(w.text);
  return out;
}

const KeywordBlocksRegistration erlang_blocks({"Erlang.g4"}, [] {
  return KeywordBlockWords{.openers = opener_texts(),
                           .line_openers = {},
                           .closers = {"end"},
                           // Each of these words takes an expression or clauses before its "end":
                           // closed where it stands ("case end"), a line of them typed nested
                           // each in a clause of the one before it, and the recovery read the rest
                           // of the text hundreds of levels deep.
                           .drop_unmatched = true,
                           // "-if(...)." is a preprocessor line, closed by "-endif."
                           .not_after = "-",
                           .not_before = "",
                           // "$(", "$\{": character literals
                           .literal_signs = "$"};
});

}  // namespace
}  // namespace hotspots_lumora::languages
