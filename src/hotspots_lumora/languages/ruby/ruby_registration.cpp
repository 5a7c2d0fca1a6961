// The table rows of Ruby, one registration object per table.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/ruby/ruby_listeners.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_tokens.hpp"
#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan keeps its tree's cohesion reading for the cohesion measure of the same text; its
// parser passes over the bodies that reading and the scan's read as text alone.
const ParserRegistration ruby_rows({".rb"}, [] {
  return ParserRegistration::Rows{
    {".rb", "Ruby", 45,
     scan_keeping_cohesion<cohesion::RubyCohesionPropertiesListener>(
         "ruby-micro",
         ruby_prog_spec<RubyScanAndCohesionListener, ruby::RubyPassingScanParser>())},
}; });

// The argument row: the function-scan grammar read by the argument extractor. Ruby parameters
// carry no type the measure could call primitive.
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration ruby_argument_rows({".rb"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".rb", fa::make_antlr_parser("ruby-arguments", ruby_prog_spec<arguments::RubyMethodArgumentsExtractor>(),
                                  *fa::primitive_types("empty-set-for-dynamic-languages"))},
}; });

// The cohesion row: the function-scan grammar read by the cohesion listener (the reading the
// function scan kept for this text, else a parse of its own); fields and calls are matched by
// the generic matcher (global variables reach it with their "$" escaped).
namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration ruby_cohesion_rows({".rb"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".rb",
     cohesion_from_scan<cohesion::RubyCohesionPropertiesListener>(
         coh::make_cohesion_parser("ruby-cohesion", ruby_prog_spec<cohesion::RubyCohesionPropertiesListener>())),
     std::nullopt,
     {}},
}; });

// The complexity row. Ruby files are also measured as a whole, for the logic outside
// functions. Every decision of the complexity grammar is one token (loops, .each, raise, every
// conditional keyword and logical operator), so its tokens are counted in one pass instead of
// parsed into a tree of one node per token, over the lexing the nesting measure shares.
const recommendations::ComplexityParserRegistration ruby_complexity_rows({".rb"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".rb", counted_decision_parser("ruby-complexity", {}, ruby::measure_decisions)},
}; });

// The nesting row: function bodies and the code outside functions are measured by the
// one-pass scan over the nesting lexer's tokens (lexed once with the complexity measure), and
// parsed with the nesting grammar from `method` where the scan declines.
namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration ruby_nesting_rows({".rb"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".rb", ruby_nesting_parser("ruby-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
