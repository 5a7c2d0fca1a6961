#pragma once

// The rows of a code-owner file, each a file pattern and its owners exactly as written, in
// file order. Both row styles count alike: owners separated by white space, and owners after
// "owners=" separated by commas.

#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages::codeowners {

struct CodeOwnerPattern {
  std::string pattern;              // escapes ("\#", "\ ") kept as written
  std::vector<std::string> owners;  // handles with their "@", quoted handles with their quotes, e-mails
};

// Parses `text` (`file_path` only names it in the trace of syntax errors). Any text parses:
// what forms no row is skipped.
std::vector<CodeOwnerPattern> code_owner_patterns(std::string_view file_path, std::string_view text);

}  // namespace hotspots_lumora::languages::codeowners
