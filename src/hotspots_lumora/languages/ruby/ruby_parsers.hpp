#pragma once

// The Ruby function-scan parser as the measures run it: the generated parser, whose
// recovering stage hands the rest of the text back to the first stage as soon as that can
// parse it to the end (after a stray `end` before a large class, full-context prediction
// would otherwise read on to the end of that class).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "RubyMicroParser.h"

namespace hotspots_lumora::languages::ruby {

class RubyScanParser : public generated::RubyMicroParser {
 public:
  using generated::RubyMicroParser::RubyMicroParser;
  std::shared_ptr<antlr4::ANTLRErrorStrategy> full_context_strategy();
};

// One two-stage parse of `text` from `prog`, for holding this parser against the generated
// one: the tree as text (error nodes included), its number of syntax errors and whether the
// second stage ran.
struct ScanTree {
  std::string tree;
  std::size_t errors = 0;
  bool full_pass = false;
};
ScanTree scan_tree(std::string_view text);            // by RubyScanParser
ScanTree generated_scan_tree(std::string_view text);  // by the generated parser

}  // namespace hotspots_lumora::languages::ruby
