// The assertion parser row of Groovy: a pass over the assertion lexer's tokens that finds the
// runs the grammar's parse finds (the grammar and its listener stay as the definition, held to
// the pass by a test).

#include <memory>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration groovy_assertion_rows({".groovy"}, [] {
  return AssertionParserRegistration::Rows{
    {".groovy", "Groovy",
     std::make_shared<const AssertionParser>(AssertionParser{
         "groovy-consecutive-assertions",
         [](std::string_view /*path*/, std::string_view body) { return groovy_assertion_groups(body); }})},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
