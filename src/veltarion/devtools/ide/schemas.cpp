#include "veltarion/devtools/ide/schemas.hpp"

#include <string>

#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide {

namespace {

using namespace veltarion::schemas;

SpecPtr integer() {
  static const SpecPtr spec = pred("int?", [](const Json& v) { return v.is_number_integer(); });
  return spec;
}

SpecPtr real() {
  static const SpecPtr spec = pred("double?", [](const Json& v) { return v.is_number_float(); });
  return spec;
}

void define_range(const SpecNamespace& ns) {
  const std::vector<std::string> fields{"start-line", "start-column", "end-line", "end-column"};
  for (const auto& f : fields) ns.define(f, integer());
  ns.define("Range", ns.record(fields));
}

void register_review(Registry& r) {
  const SpecNamespace ns(r, kReviewSchemaNs);
  define_range(ns);
  ns.define("category", string_kind());
  ns.define("details", string_kind());
  ns.define("highlight-range", ns.ref_to("Range"));
  ns.define("CodeSmell", ns.record({"category", "highlight-range", "details"}));
  ns.define("function", string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("code-smells", coll_of(ns.ref_to("CodeSmell")));
  ns.define("Function", ns.record({"function", "range", "code-smells"}));
  ns.define("description", string_kind());
  ns.define("remedy", string_kind());
  ns.define("BrivanceRulesError", ns.record({"description", "remedy"}));
  ns.define("file-level-code-smells", coll_of(ns.ref_to("CodeSmell")));
  ns.define("function-level-code-smells", coll_of(ns.ref_to("Function")));
  ns.define("raw-score", string_kind());
  ns.define("score", real());
  ns.define("brivance-rules-error", ns.ref_to("BrivanceRulesError"));
  ns.define("Review", ns.record({"file-level-code-smells", "function-level-code-smells", "raw-score"},
                                {"score", "brivance-rules-error"}));
}

void register_delta(Registry& r) {
  const SpecNamespace ns(r, kDeltaSchemaNs);
  define_range(ns);
  ns.define("change-type", pred("#{\"introduced\" \"degraded\" \"improved\" \"fixed\"}", [](const Json& v) {
              return v == "introduced" || v == "degraded" || v == "improved" || v == "fixed";
            }));
  ns.define("category", string_kind());
  ns.define("description", string_kind());
  ns.define("line", integer());
  ns.define("ChangeDetail", ns.record({"change-type", "category", "description"}, {"line"}));
  ns.define("name", string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("Function", ns.record({"name"}, {"range"}));
  ns.define("function", ns.ref_to("Function"));
  ns.define("change-details", coll_of(ns.ref_to("ChangeDetail")));
  ns.define("FunctionFinding", ns.record({"function", "change-details"}));
  for (const char* f : {"old-score", "new-score", "score-change"}) ns.define(f, real());
  ns.define("file-level-findings", coll_of(ns.ref_to("ChangeDetail")));
  ns.define("function-level-findings", coll_of(ns.ref_to("FunctionFinding")));
  ns.define("Delta", ns.record({"score-change", "file-level-findings", "function-level-findings"},
                               {"old-score", "new-score"}));
}

}  // namespace

void register_specs(Registry& registry) {
  register_review(registry);
  register_delta(registry);
}

const nlohmann::ordered_json& validate_or_explain(std::string_view schema, const nlohmann::ordered_json& value) {
  const auto problems = schemas::explain(schema, value);
  if (problems.empty()) return value;
  nlohmann::ordered_json explained = nlohmann::ordered_json::array();
  for (const auto& p : problems) {
    explained.push_back({{"path", p.path}, {"pred", p.condition}, {"val", p.value}});
  }
  throw_at_user(kErrorConvertingData,
                {{"value", value}, {"schema", std::string(schema)}, {"problems", std::move(explained)}});
}

}  // namespace veltarion::devtools::ide
