// The complexity row of Groovy: Groovy bodies are measured with the Java complexity grammar
// and counter, under an id of their own.

#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration groovy_complexity_rows({
    {".groovy", java_complexity_parser("groovy-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
