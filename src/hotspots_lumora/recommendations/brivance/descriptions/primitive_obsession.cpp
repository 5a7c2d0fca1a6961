/*
 * Reports how large a share of a segment's functions or arguments use primitive or string types,
 * as two findings that share one implementation. Each finding is a constant record holding its
 * condition, its ratio function and its texts; report() applies such a record to a segment, and
 * rule_description() applies it to a finding record. Both go through description(), so the
 * percentage sentence is the same in a report and in the general rule text.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

// What tells the two findings apart.
struct ArgumentTypeFinding {
  // Passed to titled twice, so one name fills both arguments.
  std::string_view rule;
  // Plain function pointers: a rule function or a lambda without captures fits, but nothing that
  // carries state.
  bool (*condition)(const Thresholds&, const Segment&);
  // Returns a fraction, not a percentage; report() converts it before it reaches the text.
  Number (*ratio)(const Segment&);
  std::string_view explanation;
  // Stands between the explanation and the percentage sentence. It is a blank line for the first
  // finding and empty for the second, whose explanation already ends with a space.
  std::string_view separator;
  std::string_view closing;
  std::string_view fix;
};

// The initializers are matched by position, so they must follow the field order of the struct;
// several neighbours are strings, and swapping those would still compile. A segment without
// argument data has ratio 0.
const ArgumentTypeFinding kPrimitiveObsession{
    penalty_types::kPrimitiveObsession,
    primitive_obsession,
    [](const Segment& s) { return s.fn_args ? primitive_args_ratio_from(*s.fn_args) : Number(0.0); },
    "Code that uses a high degree of built-in primitives such as integers, strings, floats, "
    "lacks a domain language that encapsulates the validation and semantics of function arguments. "
    "Primitive Obsession has several consequences: "
    "1) In a statically typed language the compiler will detect fewer erroneous assignments. "
    "2) Security impact since the possible value range of a variable/argument isn't restricted.",
    "\n\n",
    "all functions have primitive types as arguments.",
    "Primitive Obsession indicates a missing domain language. Introduce new data types that encapsulate the "
    "details and constraints of the domain. For example, instead of `int userId`, consider `User user`."};

const ArgumentTypeFinding kStringHeavyFunctions{
    penalty_types::kStringHeavyFunctionArguments,
    string_heavy_arguments,
    string_arguments_ratio_in,
    "String is a generic type that fail to capture the constraints of the domain object it represents. ",
    "",
    "all function arguments are string types.",
    "Heavy string usage indicates a missing domain language. Introduce data types that encapsulate the "
    "semantics. For example, a user name is better represented as a constrained User type rather than a pure "
    "string, which could be anything."};

// The value is inserted as text before " % of ", so it must not bring its own percent sign. The
// value "80" gives "In this module, 80 % of all functions have primitive types as arguments."
std::string description(const ArgumentTypeFinding& f, std::string_view value) {
  std::string out(f.explanation);
  out += f.separator;
  out += "In this module, ";
  out += value;
  out += " % of ";
  out += f.closing;
  return out;
}

// The condition decides alone whether there is a finding; the ratio serves just the text. A new
// finding of this kind needs a further record and thin wrappers, not a change here.
std::optional<FindingDescription> report(const ArgumentTypeFinding& f, const Thresholds& ths, const Segment& s) {
  return report_matching_condition(Case{[&] { return f.condition(ths, s); }, [&] {
    FindingDescription d;
    d.where = std::string(kAllFunctionsInAFile);
    d.description = description(f, std::to_string(ratio_to_percentage(f.ratio(s).to_double())));
    d.fix = std::string(f.fix);
    return titled(std::move(d), f.rule, f.rule, kIndicationWarning);
  }});
}

// The record's value comes in three forms: absent, which prints the unknown mark, a number, which
// is taken as a ratio and converted as in report(), or text.
RuleDescription rule_description(const ArgumentTypeFinding& f, const FindingRecord& finding) {
  std::string value(kUnknown);
  if (finding.value) {
    if (const auto* n = std::get_if<Number>(&*finding.value)) {
      value = std::to_string(ratio_to_percentage(n->to_double()));
    } else {
      // Text is used as it stands, without conversion. The variant has just two alternatives, so
      // std::get finds a string here once the Number test has failed.
      value = std::get<std::string>(*finding.value);
    }
  }
  return {description(f, value), std::string(f.fix)};
}

}  // namespace

std::optional<FindingDescription> report_primitive_obsession(const Thresholds& ths, const Segment& details) {
  return report(kPrimitiveObsession, ths, details);
}

std::optional<FindingDescription> report_string_heavy_functions(const Thresholds& ths, const Segment& details) {
  return report(kStringHeavyFunctions, ths, details);
}

// Needs neither thresholds nor a segment: the percentage comes from the value stored in the
// record.
RuleDescription primitive_obsession_rule_description(const FindingRecord& finding) {
  return rule_description(kPrimitiveObsession, finding);
}

RuleDescription string_heavy_functions_rule_description(const FindingRecord& finding) {
  return rule_description(kStringHeavyFunctions, finding);
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
