#include "hotspots_lumora/languages/parsed_function.hpp"

#include <utility>

namespace hotspots_lumora::languages {

namespace {

template <class Definition>
ParsedFunction convert(Definition&& d) {
  ParsedFunction fn;
  fn.name = std::forward<Definition>(d).name;
  fn.start_line = d.startLine;
  fn.end_line = d.endLine;
  fn.body = std::forward<Definition>(d).body;
  if (!d.embedded.empty()) {
    std::vector<EmbeddedCode> blocks;
    blocks.reserve(d.embedded.size());
    for (const auto& t : d.embedded) blocks.push_back({t.startLine, t.endLine});
    fn.embedded_code = std::move(blocks);
  }
  // A later pair of the same flag replaces an earlier one.
  for (const auto& [flag, value] : d.metadata) {
    switch (flag) {
      case FunctionDefinition::Metadata::TestCode: fn.test_code = value; break;
      case FunctionDefinition::Metadata::OverriddenMethod: fn.overridden_function = value; break;
    }
  }
  if (d.typeOfFunction != FunctionDefinition::FunctionTypes::Unknown) {
    fn.function_type = function_type_name(d.typeOfFunction);
  }
  return fn;
}

}  // namespace

ParsedFunction to_internal_function_format(const FunctionDefinition& definition) { return convert(definition); }

ParsedFunction to_internal_function_format(FunctionDefinition&& definition) {
  return convert(std::move(definition));
}

ParsedFunctions parsed_fns_to_internal_format(std::vector<FunctionDefinition>&& definitions) {
  ParsedFunctions out;
  out.reserve(definitions.size());
  for (auto& d : definitions) out.push_back(convert(std::move(d)));
  return out;
}

std::optional<nlohmann::ordered_json> explain_parsed_function_statistics(const ParsedFunctions& fns) {
  for (std::size_t i = 0; i < fns.size(); ++i) {
    const auto& fn = fns[i];
    if (fn.end_line < fn.start_line) {
      return nlohmann::ordered_json{
          {"problems",
           {{{"path", {i}},
             {"pred", "(>= end-line start-line)"},
             {"val", fn},
             {"in", {i}}}}},
      };
    }
  }
  return std::nullopt;
}

void to_json(nlohmann::ordered_json& j, const ParsedFunction& fn) {
  j = nlohmann::ordered_json{{"name", fn.name}, {"start-line", fn.start_line}, {"end-line", fn.end_line},
                             {"body", fn.body}};
  if (fn.embedded_code) {
    auto blocks = nlohmann::ordered_json::array();
    for (const auto& b : *fn.embedded_code) blocks.push_back({{"start-line", b.start_line}, {"end-line", b.end_line}});
    j["embedded-code"] = std::move(blocks);
  }
  if (fn.test_code) j[kTestCodeFunction] = *fn.test_code;
  if (fn.overridden_function) j[kOverriddenFunction] = *fn.overridden_function;
  if (fn.function_type) j["function-type"] = *fn.function_type;
}

void from_json(const nlohmann::ordered_json& j, ParsedFunction& fn) {
  fn = ParsedFunction{};
  j.at("name").get_to(fn.name);
  j.at("start-line").get_to(fn.start_line);
  j.at("end-line").get_to(fn.end_line);
  if (j.contains("body")) j.at("body").get_to(fn.body);
  if (j.contains("embedded-code")) {
    std::vector<EmbeddedCode> blocks;
    for (const auto& b : j.at("embedded-code")) blocks.push_back({b.at("start-line").get<int>(), b.at("end-line").get<int>()});
    fn.embedded_code = std::move(blocks);
  }
  if (j.contains(kTestCodeFunction)) fn.test_code = j.at(kTestCodeFunction).get<bool>();
  if (j.contains(kOverriddenFunction)) fn.overridden_function = j.at(kOverriddenFunction).get<bool>();
  if (j.contains("function-type")) fn.function_type = j.at("function-type").get<std::string>();
}

}  // namespace hotspots_lumora::languages
