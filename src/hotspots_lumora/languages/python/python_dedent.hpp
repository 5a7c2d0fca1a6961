#pragma once

// A Python function body arrives cut out of its file at its own indentation, but the module
// start rule takes no indentation on the first line: the nesting parse shifts every non-blank
// line left by the smallest indentation, which keeps the block structure and the line numbers.

#include <string>
#include <string_view>

namespace hotspots_lumora::languages::python {

// Lines split at "\n" and "\r\n" (trailing empty lines dropped), every non-blank line cut by
// the smallest count of leading space, tab, line feed, vertical tab, form feed or carriage
// return characters (each one character, a tab included), blank lines kept as they are, joined
// with "\n". A text whose smallest indentation is 0 comes back unchanged.
std::string dedent(std::string_view text);

}  // namespace hotspots_lumora::languages::python
