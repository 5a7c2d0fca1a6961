// The complexity and nesting measure rows of JavaScript, TypeScript and Vue.

#include <string>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nesting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration ecmascript_complexity_rows(ecmascript_rows_of<recommendations::complexity::MeasureRow<int>>(
    recommendations::cc_parser_for<generated::ECMAScriptComplexityLexer, generated::ECMAScriptComplexityParser,
                                   ECMAScriptComplexityCounter>("ecmascript-complexity")));

const NestedComplexityParserRegistration ecmascript_nesting_rows(ecmascript_rows_of<
    recommendations::complexity::MeasureRow<recommendations::complexity::NestingResult>>(
    recommendations::complexity::nested_parser_for<generated::ECMAScriptNestedComplexityLexer,
                                                   EcmaScriptNestingParser, ECMAScriptNestedComplexityCounter>(
        "ecmascript-nested-complexity")));

}  // namespace

}  // namespace hotspots_lumora::languages
