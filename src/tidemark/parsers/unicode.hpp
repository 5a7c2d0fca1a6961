#pragma once

// Git's quoted paths. With its default path quoting git prints a path that holds non-ASCII
// bytes or special characters in double quotes, C style: every byte above 127 (and control
// characters) as a backslash and three octal digits, and \" \\ \t \n and the like for the
// usual escapes. These turn such a text back into the file's name. All pure.

#include <string>
#include <string_view>

namespace tidemark::parsers::unicode {

// The text begins or ends with a double quote.
bool quotes_present(std::string_view text);
// Without one double quote at its start and one at its end, each removed only where present.
std::string trim_quotes_simple(std::string_view text);
// The quotes of the quoted halves of a rename pattern ("old" => "new") or of a single quoted
// path removed; escapes are left alone.
std::string trim_quotes(std::string_view text);
// Every octal escape (backslash and three octal digits) replaced by the byte of its value's
// low eight bits. Escapes are read left to right, so "\\" is one escaped backslash and an
// octal escape right behind it is still decoded; other escapes stay as they are.
std::string unescape_octals(std::string_view text);
// Every escape git writes decoded into its byte, and the bytes read as UTF-8 (a malformed
// sequence becomes U+FFFD). Unknown escapes stay as they are, backslash included.
std::string compose(std::string_view text);

}  // namespace tidemark::parsers::unicode
