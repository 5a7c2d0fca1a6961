// The Ruby row of the complexity table. Ruby files are also measured as a whole, for the
// logic outside functions.

#include "RubyComplexityParser.h"
#include "hotspots_lumora/languages/ruby/ruby_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration ruby_complexity_rows({
    {".rb", recommendations::cc_parser_for<RubyComplexityTextLexer, generated::RubyComplexityParser,
                                           RubyComplexityCounter>("ruby-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
