// The Ruby row of the complexity table. Ruby files are also measured as a whole, for the
// logic outside functions. Every decision of the complexity grammar is one token (loops,
// .each, raise, every conditional keyword and logical operator), so its tokens are counted in
// one pass instead of parsed into a tree of one node per token, over the lexing the nesting
// measure shares.

#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration ruby_complexity_rows({".rb"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".rb", counted_decision_parser("ruby-complexity", {}, ruby::measure_decisions)},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
