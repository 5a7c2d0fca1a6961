/*
 * Reports constructors that take too many arguments. The rule's condition is checked first, and
 * the finding is then built from the segment's argument data: a summary, one link per listed
 * constructor, and the limit for the file's language. The advice depends on cohesion, since a
 * class that also has a cohesion finding is pointed there instead of to the general remedies. The
 * rule description has no segment to inspect and therefore gives the general remedies.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kGeneralDescription =
    "This rule counts the maximum number of arguments of each class constructor. Too many of them lead to a "
    "lower Brivance score. The rationale is that many constructor arguments indicate either a unit with low "
    "cohesion or dependencies injected on the wrong abstraction level.";

constexpr std::string_view kFix =
    "There are several ways of addressing constructor over-injection. Sometimes, you can introduce "
    "[FACADE](https://en.wikipedia.org/wiki/Facade_pattern) services that encapsulate lower-level "
    "dependencies.\n\n"
    "Constructor Over-Injection is often a symptom of a deeper design problem. Investigate the root cause, "
    "and do check out "
    "[this article on constructor over-injection](https://blog.ploeh.dk/2018/08/27/on-constructor-over-injection/) "
    "for some inspiration and examples.";

// Replaces the general fix instead of extending it, so a reader gets one place to start.
constexpr std::string_view kCohesionAdvice =
    "The class has Low Cohesion. Act on the Low Cohesion finding, which is reported separately in this code "
    "review. Improving the cohesion by modularizing the implementation will help mitigate the Constructor "
    "over-injection smell, too.";

// Two shapes of input are handled. With a list of three constructors the text gives their number;
// with an empty list it falls back to the single largest one, such as "Foo with 7 arguments". A
// missing name becomes an empty text.
std::string summarize_total(const FnArgs& a) {
  if (!a.ctors_with_many_args.empty())
    return "This file has " + std::to_string(a.ctors_with_many_args.size()) +
           " constructors that exceed the maximum number of arguments.";
  return a.max_ctor_arg_name.value_or("") + " with " + plain(a.max_ctor_args) + " arguments";
}

}  // namespace

std::optional<FindingDescription> report_constructor_over_injection(const DescriptionContext& context,
                                                                    const Thresholds& ths, const Segment& details) {
  return report_matching_condition(Case{[&] { return constructor_over_injection(ths, details); }, [&] {
    // Dereferenced without a check of its own, so this relies on the condition above holding just
    // for segments that have argument data.
    const FnArgs& a = *details.fn_args;
    FindingDescription d;
    d.where = summarize_total(a);
    // Goes through the list alone: in the fallback case, where the summary names the largest
    // constructor, there are no entries to link.
    d.functions = linked_functions(context, a.ctors_with_many_args,
                                   [](const FunctionEntry& f) {
                                     return "Arguments = " + plain(function_scores::argument_count(f));
                                   });
    // The limit is appended here because it varies with the file's thresholds; the shared text has
    // to stay free of numbers for the rule description.
    d.description = std::string(kGeneralDescription) + " The threshold for the " + language_name_of(ths) +
                    " language is " + plain(ths.number(Th::max_ctor_args)) + " constructor arguments.";
    // The conditional operator binds more loosely than ||, so either cohesion predicate selects
    // the cohesion advice. These are the predicates behind the cohesion findings, which keeps the
    // text's reference to a separate finding true.
    d.fix = low_cohesion_finding(ths, details) || potentially_low_cohesion(ths, details) ? std::string(kCohesionAdvice)
                                                                                          : std::string(kFix);
    return titled(std::move(d), penalty_types::kCtorOverInjection, penalty_types::kCtorOverInjection,
                  kIndicationWarning);
  }});
}

RuleDescription constructor_over_injection_rule_description(const FindingRecord& /*finding*/) {
  return {std::string(kGeneralDescription), std::string(kFix)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
