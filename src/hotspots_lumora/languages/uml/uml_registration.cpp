// The table rows of UML model files: the function scan, and the whole-file readers of the
// argument and cohesion measures. Their complexity and nesting rows are those of the C
// family, since the functions' bodies are C++.

#include <memory>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/uml/rsa_rte_model_parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

ParseFunctionPtr model_parser() {
  static const ParseFunctionPtr parser = std::make_shared<const ParseFunction>(ParseFunction{
      "rsa-rte-model", [](std::string_view path, std::string_view text, ParseTimings* /*timings*/) {
        return uml::parse_rsa_rte_model(path, text);
      },
      std::nullopt});
  return parser;
}

std::vector<fa::MeasuredFunction> model_arguments(std::string_view path, std::string_view text) {
  std::vector<fa::MeasuredFunction> out;
  for (const auto& op : uml::parse_rsa_rte_function_arguments(path, text)) {
    fa::MeasuredFunction m;
    m.name = op.name;
    // Figures read from the model are complete as they stand; string arguments are not
    // recognised in models.
    m.statistics = fa::ArgumentStatistics{true, static_cast<std::int64_t>(op.types.size()), op.n_primitives(), 0};
    out.push_back(std::move(m));
  }
  return out;
}

coh::CohesionParserPtr model_cohesion_parser() {
  static const coh::CohesionParserPtr parser = std::make_shared<const coh::CohesionParser>(coh::CohesionParser{
      "rsa-rte-model-cohesion", [](std::string_view path, std::string_view text) {
        auto p = uml::parse_cohesion_properties(path, text);
        return coh::CohesionProperties{std::move(p.functions), std::move(p.fields)};
      }});
  return parser;
}

const ParserRegistration uml_rows({".emx", ".efx"}, [] {
  return ParserRegistration::Rows{
    {".emx", "UML model", 51, model_parser()},
    {".efx", "UML model fragment", 52, model_parser()},
}; });

// The behaviours' code is escaped XML in the file; the scan's bodies are the code itself.
const recommendations::ScannedBodiesRegistration uml_scanned_bodies({".emx", ".efx"});

const fa::SpecialCaseArgumentsRegistration uml_argument_rows({".emx", ".efx"}, [] {
  return fa::SpecialCaseArgumentsRegistration::Rows{
    {".emx", model_arguments},
    {".efx", model_arguments},
}; });

const coh::SpecialCaseCohesionRegistration uml_cohesion_rows({".emx", ".efx"}, [] {
  return coh::SpecialCaseCohesionRegistration::Rows{
    {".emx", model_cohesion_parser()},
    {".efx", model_cohesion_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
