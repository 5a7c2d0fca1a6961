// Analysis warnings: one record per warning, its kind in a qualified keyword field that picks
// the kind's record schema; every field is a keyword of the warnings namespace.

#include "veltarion/analysis/schemas/kinds.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"

namespace veltarion::analysis::specs {

using namespace schemas;

namespace {

std::string q(std::string_view name) { return std::string(kWarningsNs) + "/" + std::string(name); }

}  // namespace

void register_warning_specs(Registry& registry) {
  const SpecNamespace w(registry, kWarningsNs);
  const SpecPtr integer = kinds::integer();
  w.define("warning-type", keyword_kind());
  // Entries are sequences; conformed, each becomes a record of its named positions.
  w.define("hotspots", coll_of(named_tuple({{"name", kinds::text()}, {"revisions", integer}, {"old-rank", integer},
                                            {"new-rank", integer}, {"rank", integer}})));
  w.define("authors", coll_of(named_tuple({{"author-name", kinds::text()}, {"last-contribution", kinds::text()}})));
  for (const char* field : {"threshold-months", "yellow-markers", "red-markers", "mergeable-aliases", "mergeable-authors",
                            "supervision-warnings"})
    w.define(field, kinds::natural());
  for (const char* field : {"author-increase", "monthly-output-decrease", "weekly-authors-delta", "weekly-output-decrease"})
    w.define(field, kinds::number());
  // number-of-risk-commits, red-warnings and yellow-warnings have no entry: presence only.

  const std::vector<std::pair<const char*, std::vector<const char*>>> kinds_and_fields{
      {"rising-hotspots", {"hotspots"}},
      {"complexity-increase", {"yellow-markers", "red-markers"}},
      {"ex-authors", {"authors", "threshold-months"}},
      {"teamless-authors", {"authors"}},
      {"author-alias-merge-suggestions", {"mergeable-aliases", "mergeable-authors"}},
      {"high-risk-commits", {"number-of-risk-commits"}},
      {"branch-long-ttl", {"red-warnings", "yellow-warnings"}},
      {"notes-category-warning", {"supervision-warnings"}},
      {"monthly-brooks-law-category-warning", {"author-increase", "monthly-output-decrease"}},
      {"monthly-development-output-category-warning", {"monthly-output-decrease"}},
      {"weekly-onboarding-output-category-warning", {"weekly-authors-delta", "weekly-output-decrease"}},
  };
  std::vector<std::pair<std::string, SpecPtr>> methods;
  for (const auto& [kind, fields] : kinds_and_fields) {
    std::vector<std::string> required;
    for (const char* f : fields) required.push_back(q(f));
    methods.emplace_back(q(kind), keys(std::string(kWarningsNs), required));
  }
  const SpecNamespace ns(registry, kNs);
  ns.define("analysis-warning", keyword_multi_spec(q("warning-type"), std::move(methods)));
  ns.define("analysis-warnings", coll_of(ns.ref_to("analysis-warning")));
}

}  // namespace veltarion::analysis::specs
