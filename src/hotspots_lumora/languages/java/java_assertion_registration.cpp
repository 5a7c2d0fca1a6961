// The assertion parser row of Java.

#include <memory>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/java/java_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

// Registers the assertion parser for .java files through the constructor of a namespace-scope
// constant. The row's parser ignores the path and returns what java_assertion_groups finds in the
// body.
const AssertionParserRegistration java_assertion_rows({".java"}, [] {
  return AssertionParserRegistration::Rows{
    {".java", "Java",
     std::make_shared<const AssertionParser>(AssertionParser{
         "java-consecutive-assertions",
         [](std::string_view /*path*/, std::string_view body) { return java_assertion_groups(body); }})},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
