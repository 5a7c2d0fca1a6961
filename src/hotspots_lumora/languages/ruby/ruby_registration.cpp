// The table rows of Ruby.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"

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

}  // namespace

}  // namespace hotspots_lumora::languages
