#pragma once

// A reference pattern, "(^|[^\w]|return)" then a text then "[^\w]", decided without compiling
// it where the text is literal ASCII: an occurrence of the text at the start of the body or
// after a non-word character or "return", with a non-word character after it.

#include <optional>
#include <string_view>

namespace hotspots_lumora::recommendations {

// Whether the pattern of `text` matches `body`; nothing when a neighbour of an occurrence that
// could still match is not ASCII: only the pattern knows how such bytes decode. `text` must
// be ASCII and hold no pattern character.
std::optional<bool> literal_reference(std::string_view text, std::string_view body);

}  // namespace hotspots_lumora::recommendations
