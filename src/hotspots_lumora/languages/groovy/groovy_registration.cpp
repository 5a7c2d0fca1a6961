// The table row of Groovy, listed after Go.

#include "GroovyParser.h"
#include "hotspots_lumora/languages/groovy/groovy_function_listener.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration groovy_rows({".groovy"}, [] {
  return ParserRegistration::Rows{
    {".groovy", "Groovy", 43,
     make_function_scan("groovy-functions",
                        parser_spec<GroovyScanLexer, PredictingParser<generated::GroovyParser, TypedClosureSimulator>,
                                    GroovyMethodListener>([](generated::GroovyParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
