#pragma once

// The text the Java complexity lexer reads of a Groovy body: the body up to a Spock `where:`
// block (its table is data, not logic), with the contents of single-quoted strings blotted
// out (the Java lexer would read them as code after a lone quote).

#include <string>
#include <string_view>

namespace hotspots_lumora::languages {

std::string groovy_measured_text(std::string_view text);

}  // namespace hotspots_lumora::languages
