#pragma once

// Function bodies cut from the file's own lines. The function scan's bodies lose the file's
// line breaks and white space, and a function's lines include those of its local functions;
// the measures that parse a function again need its text as the file holds it, with every
// local function counted once, as a function of its own.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/parsed_function.hpp"

namespace hotspots_lumora::recommendations {

using languages::ParsedFunction;
using languages::ParsedFunctions;

// The text split at its line ends ("\n" or "\r\n"), without them; views into `text`.
// A text that ends with a line end has no empty last line; the empty text has no line.
std::vector<std::string_view> split_lines(std::string_view text);

// The local functions of each parent, by the parent's name: the run of functions right
// after a function that lie strictly inside its lines. A run's functions are never parents
// themselves, so a function nested two deep belongs to the outermost one.
std::map<std::string, ParsedFunctions, std::less<>> local_functions_by_parent(const ParsedFunctions& functions);

// The functions with `body` replaced by their lines of the file joined with "\n": each
// top-level function followed by its local functions, whose lines are left out of the
// parent's body. A top-level function named like any local function is dropped.
ParsedFunctions code_by_function_name(const std::vector<std::string_view>& lines_in_file,
                                      const ParsedFunctions& functions);

// `code_by_function_name` of the text's lines (cut at "\n" or "\r\n", empty lines at the end
// dropped): the one body cutter for every measure that parses a function's text again.
ParsedFunctions parsed_fn_to_newline_preserving(std::string_view text, const ParsedFunctions& functions);

}  // namespace hotspots_lumora::recommendations
