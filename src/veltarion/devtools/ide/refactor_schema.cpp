#include "veltarion/devtools/ide/refactor_schema.hpp"

#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide::refactor_schema {

namespace {

using schemas::SpecNamespace;
using schemas::SpecPtr;

SpecPtr integer() {
  static const SpecPtr spec = schemas::pred("int?", [](const Json& v) { return v.is_number_integer(); });
  return spec;
}

SpecPtr strings() {
  static const SpecPtr spec = schemas::coll_of(schemas::string_kind());
  return spec;
}

// Field names repeat with other meanings in nested records (`details` is a list in a reason
// and a text in a recommended action), so those records have namespaces of their own.
void register_response(const SpecNamespace& ns, schemas::Registry& r) {
  const SpecNamespace reason(r, std::string(kNs) + ".reason");
  reason.define("message", schemas::string_kind());
  reason.define("lines", schemas::coll_of(integer()));
  reason.define("columns", schemas::coll_of(integer()));
  reason.define("ReasonDetails", reason.record({"message", "lines", "columns"}));
  reason.define("summary", schemas::string_kind());
  reason.define("details", schemas::coll_of(reason.ref_to("ReasonDetails")));
  reason.define("Reason", reason.record({"summary"}, {"details"}));

  const SpecNamespace action(r, std::string(kNs) + ".recommended-action");
  action.define("description", schemas::string_kind());
  action.define("details", schemas::string_kind());
  action.define("RecommendedAction", action.record({"description", "details"}));

  ns.define("title", schemas::string_kind());
  ns.define("level", schemas::pred("#{0 1 2 3 4}", [](const Json& v) {
              return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 4;
            }));
  ns.define("recommended-action", action.ref_to("RecommendedAction"));
  ns.define("review-header", schemas::string_kind());
  ns.define("Confidence", ns.record({"title", "level", "recommended-action"}, {"review-header"}));

  ns.define("added-code-smells", strings());
  ns.define("removed-code-smells", strings());
  ns.define("RefactoringProperties", ns.record({"added-code-smells", "removed-code-smells"}));
  ns.define("cached?", schemas::pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  ns.define("Metadata", ns.record({}, {"cached?"}));

  ns.define("used", integer());
  ns.define("limit", integer());
  ns.define("reset", schemas::string_kind());
  ns.define("CreditsInfo", ns.record({"used", "limit"}, {"reset"}));

  ns.define("code", schemas::string_kind());
  ns.define("declarations", schemas::string_kind());
  ns.define("refactoring-properties", ns.ref_to("RefactoringProperties"));
  ns.define("reasons", schemas::coll_of(reason.ref_to("Reason")));
  ns.define("confidence", ns.ref_to("Confidence"));
  ns.define("metadata", ns.ref_to("Metadata"));
  ns.define("trace-id", schemas::string_kind());
  ns.define("credits-info", ns.ref_to("CreditsInfo"));
  ns.define("RefactorResponse",
            ns.record({"code", "refactoring-properties", "reasons", "confidence", "metadata", "trace-id"},
                      {"declarations", "credits-info"}));
}

void register_candidate(const SpecNamespace& ns) {
  for (const char* f : {"start-line", "start-column", "end-line", "end-column"}) ns.define(f, integer());
  ns.define("Range", ns.record({"start-line", "start-column", "end-line", "end-column"}));
  ns.define("category", schemas::string_kind());
  ns.define("line", integer());
  ns.define("RefactoringTarget", ns.record({"category", "line"}));
  for (const char* f : {"name", "body", "function-type", "file-type", "nippy-b64"}) ns.define(f, schemas::string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("refactoring-targets", schemas::coll_of(ns.ref_to("RefactoringTarget")));
  ns.define("FnToRefactor",
            ns.record({"name", "body", "file-type", "range", "refactoring-targets"}, {"function-type", "nippy-b64"}));
}

}  // namespace

void register_specs(schemas::Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  register_candidate(ns);
  register_response(ns, registry);
}

std::string encode_b64(const Json& record) { return *encode_serialized_b64(util::from_json(record)); }

Json decode_b64(std::string_view token) { return value_to_json(decode_serialized_b64(token)); }

}  // namespace veltarion::devtools::ide::refactor_schema
