// The Python rows of the argument table: Python has no primitive types the measure counts,
// so each parameter's name stands as its type. The names are read off the full grammar's
// tokens in one pass (python_token_scan.hpp), with no tree.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr python_argument_parser() {
  static const auto parser = [] {
    const fa::PrimitiveTypes& types = *fa::primitive_types("empty-set-for-dynamic-languages");
    return std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
        "python3-parameter-scan",
        [&types](std::string_view /*path*/, std::string_view text) {
          std::vector<arguments::ArgumentDescription> descriptions;
          for (std::string& name : python::parameter_names_in(text)) descriptions.emplace_back(std::move(name));
          return fa::statistics_for(fa::argument_records(descriptions), types);
        },
        &types});
  }();
  return parser;
}

const fa::ArgumentParserRegistration python_argument_rows({".py", ".pyi"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".py", python_argument_parser()},
    {".pyi", python_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
