#pragma once

// The top-level context of a factory is its body with each nested unit's body taken out.
// Taking them out one after another, each by a search through the whole text, costs the
// text's size once per unit: a factory of some thousand nested functions in megabytes of
// text spent more in that than in reading it.

#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages {

// The text with every occurrence of the first part removed, then every occurrence of the
// second part removed from what is left, and so on (the occurrences of one part are found
// left to right without overlap, in the text as the parts before left it). A part that is one
// brace block is looked up among the blocks of its length, so the cost is about the text's
// size and the parts' total size; a part that is none is searched for through the text.
std::string remove_each_in_turn(std::string_view text, const std::vector<std::string_view>& parts);

// The plain form of one step: every occurrence of `part` removed, left to right.
void remove_every_occurrence(std::string& text, std::string_view part);

}  // namespace hotspots_lumora::languages
