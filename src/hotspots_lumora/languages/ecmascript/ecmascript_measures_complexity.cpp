// The complexity and nesting measure rows of JavaScript, TypeScript and Vue.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nesting_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/open_braces.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

// Building this namespace-scope constant is what registers the rows; nothing in the file reads it
// by name. It runs during static initialization, whose order between source files is not fixed.
const ComplexityParserRegistration ecmascript_complexity_rows(ecmascript_rows_of<recommendations::complexity::MeasureRow<int>>(
    recommendations::cc_parser_for<generated::ECMAScriptComplexityLexer, generated::ECMAScriptComplexityParser,
                                   ECMAScriptComplexityCounter>("ecmascript-complexity")));

// Each text is measured with the blocks it leaves open closed at its end (a factory's head).
recommendations::complexity::NestedComplexityParser closed_nesting_parser() {
  using L = generated::ECMAScriptNestedComplexityLexer;
  // This parser measures a text exactly as given. The lambda below captures the handle by value,
  // since it is called after this function has returned and a reference would dangle.
  auto plain = recommendations::complexity::nested_parser_for<L, EcmaScriptNestingParser,
                                                              ECMAScriptNestedComplexityCounter>(
      "ecmascript-nested-complexity");
  // The wrapper carries the same id as the parser it wraps, so both go by
  // "ecmascript-nested-complexity".
  return std::make_shared<const recommendations::complexity::MeasureParser<recommendations::complexity::NestingResult>>(
      recommendations::complexity::MeasureParser<recommendations::complexity::NestingResult>{
          plain->id, [plain](std::string_view path, std::string_view text) {
            // Braces are counted with L, the lexer the grammar itself reads, so both agree on
            // which are open: "function f() { if (a) {" gets "}}" at its end. The closed string is
            // a temporary that lives only until this call returns, so the path and text views must
            // not be kept.
            return (*plain)(path, with_open_braces_closed_as<L>(text));
          }});
}

const NestedComplexityParserRegistration ecmascript_nesting_rows(ecmascript_rows_of<
    recommendations::complexity::MeasureRow<recommendations::complexity::NestingResult>>(closed_nesting_parser()));

}  // namespace

}  // namespace hotspots_lumora::languages
