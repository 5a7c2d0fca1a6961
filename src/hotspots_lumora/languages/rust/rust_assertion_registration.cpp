// The assertion parser row of Rust.

#include "RustParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

// The object has namespace scope, so its constructor runs during static initialization and no code
// here calls it by name. Parsing starts at the rule for test code in a single function, not at
// translationunit, which the argument row starts from.
const AssertionParserRegistration rust_assertion_rows({".rs"}, [] {
  return AssertionParserRegistration::Rows{
    {".rs", "Rust",
     make_assertion_parser("rust-test-code",
                           parser_spec<RustTokensLexer, PredictingParser<generated::RustParser, TypedClosureSimulator>, RustRepeatedAssertions>(
                               [](generated::RustParser& p) { return p.test_code_single_function_scope(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
