// The PHP row of the language parser table, listed after Groovy.

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr php_function_scan() {
  return std::make_shared<const ParseFunction>(ParseFunction{
      "php-translationunit", [grammar = php_translation_unit_spec<PhpScanAndCohesionListener>()](
                                 std::string_view path, std::string_view text, ParseTimings* timings) {
        return run_parse(
            grammar,
            [text](PhpScanAndCohesionListener& both) {
              PhpKeptCohesion::keep(text, recommendations::cohesion::parse_results_to_cohesion_properties(both.second()));
              return to_parsed_functions(both.first());
            },
            path, text, timings);
      },
      std::nullopt});
}

const ParserRegistration php_rows({
    {".php", "PHP", 44, php_function_scan()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
