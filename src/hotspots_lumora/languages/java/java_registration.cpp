// The table rows of Java.

#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_method_listener.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration java_rows({".java"}, [] {
  return ParserRegistration::Rows{
    {".java", "Java", 40,
     make_function_scan("java-micro",
                        parser_spec<JavaScanLexer, JavaScanParser, JavaMethodListener>(
                            [](generated::JavaMicroParser& p) { return p.translationunit(); }),
                        // A method reads alone as the member of a class of its own.
                        java_member_rescan())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
