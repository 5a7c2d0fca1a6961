/*
 * Turns a file version and its rules into one key and runs the measurement through a memo under
 * that key. The properties travel as JSON text: the computing lambda dumps them, and the caller's
 * copy is parsed back from the memo's answer. Nil stands for a text that could not be read, on the
 * way in and on the way out.
 */
#include "hotspots_lumora/recommendations/code_properties/cache.hpp"

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "veltarion/cache/core.hpp"

namespace hotspots_lumora::recommendations::code_properties {

namespace {

using veltarion::util::Value;
namespace vc = veltarion::cache;

// Changing it makes every earlier key differ.
constexpr long long kKeyFormat = 11;

// An absent text becomes nil, so in the key it differs from a text that is present but empty.
Value optional_text(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }

Value number_value(const veltarion::util::Number& n) {
  if (n.is_double()) return Value(n.to_double());
  return Value::ratio(n.exact().numerator(), n.exact().denominator());
}

// The thresholds without the rule-weight lookup, which is rebuilt for every run.
Value thresholds_value(const brivance::Thresholds& ths) {
  std::vector<Value> values;
  values.reserve(brivance::kThresholdKeyCount);
  // One slot per threshold in enum order, with nil for an unset one. The position alone tells
  // which threshold a value belongs to, so no slot may be skipped.
  for (std::size_t i = 0; i < brivance::kThresholdKeyCount; ++i) {
    const auto& v = ths.value(static_cast<brivance::Th>(i));
    if (!v) {
      values.emplace_back();
    } else if (const auto* n = std::get_if<veltarion::util::Number>(&*v)) {
      values.push_back(number_value(*n));
    } else if (const auto* b = std::get_if<bool>(&*v)) {
      values.emplace_back(*b);
    } else {
      // Neither number nor bool leaves the list of names; std::get throws if the variant holds
      // anything else.
      std::vector<Value> names;
      for (const auto& name : std::get<std::vector<std::string>>(*v)) names.emplace_back(name);
      values.push_back(Value::vector(std::move(names)));
    }
  }
  std::vector<Value> overridden;
  for (const auto& t : ths.overridden_thresholds) overridden.emplace_back(t);
  return Value::vector({Value::vector(std::move(values)),
                        ths.language ? Value(std::string(ths.language->extension)) : Value(),
                        Value(ths.default_rules_overriden), Value::vector(std::move(overridden))});
}

class CodePropertiesMemo : public vc::MemoFnBase {
 public:
  CodePropertiesMemo()
      : MemoFnBase("hotspots-lumora.recommendations.code-properties.cache/code-properties", vc::kScoresTag, nullptr,
                   vc::memo_timeout_hook(), {0, 1, 3, 4}) {}
  Value run(const Value& key, const std::function<vc::Outcome()>& compute) const { return call(key, compute); }
};

const CodePropertiesMemo& memo() {
  // Built on the first call and shared from then on. The namespace-scope reference below makes
  // that call during start-up.
  static const CodePropertiesMemo instance;
  return instance;
}

// Made at start-up so that caches attached to the group before the first measurement reach it.
[[maybe_unused]] const auto& kCodePropertiesMemoRegistered = memo();

// Presence is tested for the address and the sha, while the name must also be non-empty.
bool identified(const VersionId& v) { return v.repo_url && v.sha && !v.name.empty(); }

}  // namespace

Value code_properties_key(const VersionId& version, const brivance::FileRules& rules) {
  const auto model = brivance::brivance_version_for(version.name);
  return Value::vector({optional_text(version.repo_url), Value(version.name), optional_text(version.sha), Value(),
                        Value::vector({thresholds_value(rules.app_code), thresholds_value(rules.test_code)}),
                        Value(kKeyFormat),
                        Value::vector({Value(static_cast<long long>(model.major)),
                                       model.minor ? Value(static_cast<long long>(*model.minor)) : Value()})});
}

std::optional<CodeProperties> cached_code_properties(const VersionId& version, const brivance::FileRules& rules,
                                                     const Measure& measure) {
  const auto& m = memo();
  // Without an attached cache nothing is stored, so no key is built either.
  if (m.current_cache()->is_noop()) return measure();
  const Value stored = m.run(code_properties_key(version, rules), [&]() -> vc::Outcome {
    const auto properties = measure();
    if (!properties) return vc::Outcome{Value(), true, {}};
    // What the caller gets back is what JSON keeps: a median of 5/2 returns as the double 2.5. The
    // flag is true for an unidentified version, which keeps the result from being stored.
    return vc::Outcome{Value(code_properties_to_json(*properties).dump()), !identified(version), {}};
  });
  if (stored.is_nil()) return std::nullopt;
  return code_properties_from_json(nlohmann::ordered_json::parse(stored.as_string()));
}

}  // namespace hotspots_lumora::recommendations::code_properties
