// The table rows of Objective-C and Objective-C++: one function scan for both.

#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan's tokens from the hand-written twin of its lexer, in the compact form: the scan of a
// whole file holds every token with its tree.
using ObjectiveCMicroScanLexer = ObjectiveCScanLexer;

ParseFunctionPtr objectivec_micro_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "objectivec-micro",
      parser_spec<ObjectiveCMicroScanLexer, ObjectiveCMicroScanParser, ObjectiveCMicroMethodListener>(
          [](ObjectiveCMicroScanParser& p) {
            // A body reads a conditional of one unpaired branch in place, as C and C++ do: passed
            // over, the brace it closes was left open to the end of the file.
            mark_conditionals_read_in_place<generated::ObjectiveCMicroParser>(p.getTokenStream());
            return p.translationunit();
          }));
  return parser;
}

const ParserRegistration objectivec_rows({".m", ".mm"}, [] {
  return ParserRegistration::Rows{
    {".m", "Objective-C", 10, objectivec_micro_parser()},
    {".mm", "Objective-C", 11, objectivec_micro_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
