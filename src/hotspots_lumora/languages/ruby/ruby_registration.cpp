// The table rows of Ruby.

#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_micro_function_listener.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration ruby_rows({
    {".rb", "Ruby", 45,
     make_function_scan("ruby-micro",
                        parser_spec<RubyMicroTextLexer, ruby::RubyScanParser, RubyMicroFunctionListener>(
                            [](generated::RubyMicroParser& p) { return p.prog(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
