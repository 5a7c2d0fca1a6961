#pragma once

// A reference pattern, "(^|B|return)" then a text then "B" (B a character that ends names,
// `name_boundary_class`), decided without compiling it where the text is literal ASCII and its
// neighbours are too: an occurrence of the text at the start of the body or after a non-word
// character or "return", with a non-word character after it.

#include <optional>
#include <string>
#include <string_view>

namespace hotspots_lumora::recommendations {

// Whether the pattern of `text` matches `body`; nothing when a neighbour of an occurrence that
// could still match is not ASCII: only the pattern knows how such bytes decode. `text` must
// be ASCII and hold no pattern character.
std::optional<bool> literal_reference(std::string_view text, std::string_view body);

// The same for a text whose dots each stand for any one character (a name with its receiver,
// 'Form.add', or an Erlang atom such as 'decode_msg_a.B'): nothing too where a dot would stand
// for a control or non-ASCII character, or the text starts with a dot. `text` must be ASCII
// and hold no pattern character but the dot.
std::optional<bool> literal_dotted_reference(std::string_view text, std::string_view body);

// The pattern text of one character that may stand beside a name without continuing it,
// "[^\w...]": neither an ASCII word character nor a name character beyond ASCII (the wide
// letters and the name tail of wide_letters.hpp), so that `@aé` holds no reference to `@a`.
// A byte of malformed UTF-8 matches it no more than it matches any pattern item.
const std::string& name_boundary_class();

}  // namespace hotspots_lumora::recommendations
