/*
 * Reports functions with high cyclomatic complexity, together with the language's recommended
 * limit and advice on where to start. A first step gathers the functions to show, plus counts of
 * Brain Methods and complex conditionals; the description, links and advice are then all built
 * from that one collection. When a segment has no per-function records, its single highest
 * complexity stands in for them. The rule description rebuilds the threshold sentence from the
 * finding's file name and stored threshold.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"

#include <set>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace fr = function_scores;

constexpr std::string_view kGeneralRefactoring =
    "There are many reasons for Complex Methods. Sometimes, another design approach is beneficial such as a) "
    "modeling state using an explicit state machine rather than conditionals, or b) using table lookup "
    "rather than long chains of logic. In other scenarios, the function can be split using "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html). Just make sure to extract "
    "natural and cohesive functions. Complex Methods can also be addressed by identifying complex "
    "conditional expressions and then using the "
    "[DECOMPOSE CONDITIONAL](https://refactoring.com/catalog/decomposeConditional.html) refactoring.";

// What the describing functions need to know about a segment. The Brain Methods and the
// conditional count affect just the advice, while complex_functions supplies the links and the
// summaries.
struct ComplexFns {
  std::vector<ComplexFunction> complex_functions;
  std::set<std::string> brain_methods;
  std::size_t n_complex_conditionals = 0;
};

// Gives nothing when the segment has neither records nor a complex maximum. The result can also
// hold an empty function list, for example when each complex function is already shown as a Brain
// Method, so callers have to test for both.
std::optional<ComplexFns> complex_functions_to_report(const Thresholds& ths, const Segment& s) {
  if (!s.complex_functions.empty()) {
    ComplexFns out;
    out.brain_methods = fr::names_of_brain_methods(ths, s);
    // Only the record a Brain Method finding stands for is left out: an overload of the
    // same name is a function of its own.
    std::set<std::size_t> shown_as_brain_methods;
    // Records are excluded by index and not by name. If two overloads are called f and the one at
    // index 0 is the Brain Method, the one at index 1 can still be listed.
    for (const auto& [name, index] : fr::brain_method_records(ths, s)) shown_as_brain_methods.insert(index);
    const auto complex_names = fr::names_of_complex_functions(s);
    for (std::size_t i = 0; i < s.complex_functions.size(); ++i) {
      const auto& f = s.complex_functions[i];
      // Records without a name are skipped, as they cannot be looked up among the complex names.
      if (f.name && complex_names.count(*f.name) && !shown_as_brain_methods.count(i)) out.complex_functions.push_back(f);
    }
    // The set counts distinct function names: two records named f and one named g give 2.
    std::set<std::string> conditionals;
    for (const auto& c : s.complex_conditionals) conditionals.insert(c.name);
    out.n_complex_conditionals = conditionals.size();
    return out;
  }
  // Fallback for segments that carry just the maximum: one entry is made from its name and value,
  // with no line range.
  if (fr::complex_function_exists(ths, s)) {
    ComplexFns out;
    out.complex_functions.push_back(ComplexFunction{s.cc_max_name, std::nullopt, std::nullopt, s.cc_max});
    return out;
  }
  return std::nullopt;
}

// The wording is "lower than" because a value at the threshold already counts as complex: with a
// threshold of 9, a complexity of 8 is fine and 9 is not.
std::string threshold_sentence(std::string_view language, std::string_view threshold) {
  std::string out = "A Complex Method has a high cyclomatic complexity. The recommended threshold for the ";
  out += language;
  out += " language is a cyclomatic complexity lower than ";
  out += threshold;
  out += ".";
  return out;
}

std::string summarize_in_where(const std::vector<ComplexFunction>& fns) {
  if (fns.size() == 1) return "One method has high complexity.";
  return std::to_string(fns.size()) + " methods have high complexity.";
}

// Complex conditionals take precedence: a module with both kinds of finding is told about the
// conditionals and not about the Brain Methods. The general advice closes the text in all three
// cases.
std::string complex_method_refactoring(const ComplexFns& c) {
  if (c.n_complex_conditionals > 0)
    return "This module has " + std::to_string(c.n_complex_conditionals) +
           " COMPLEX CONDITIONALS. Make sure to address them first (reported separately). This will improve your "
           "COMPLEX METHODS too.\n\n" +
           std::string(kGeneralRefactoring);
  if (!c.brain_methods.empty())
    return "This module has " + std::to_string(c.brain_methods.size()) +
           " BRAIN METHODS. Make sure to address them first (reported separately).\n\n" +
           std::string(kGeneralRefactoring);
  return std::string(kGeneralRefactoring);
}

FindingDescription describe_complex_method(const DescriptionContext& context, const Thresholds& ths,
                                           const ComplexFns& c) {
  const std::string sentence = threshold_sentence(language_name_of(ths), plain(ths.number(Th::god_function_cc)));
  FindingDescription d;
  d.where = summarize_in_where(c.complex_functions);
  d.functions = linked_functions(context, c.complex_functions,
                                 [](const ComplexFunction& f) { return "cc = " + plain(f.cc); });
  d.description = sentence + "\n\n" + std::string(kMethodSmellsHierarchyDescription);
  // The identity function leaves names unformatted here, so the short description carries them as
  // plain text.
  d.short_description =
      "Complex implementations in: " +
      name_complex_offenders([](std::string_view n) { return std::string(n); }, c.complex_functions) + ". " +
      sentence;
  d.fix = complex_method_refactoring(c);
  return d;
}

}  // namespace

std::string name_complex_offenders(const std::function<std::string(std::string_view)>& format,
                                   const std::vector<ComplexFunction>& fns) {
  std::vector<std::string> texts;
  texts.reserve(fns.size());
  // A function run with complexity 12 gives "run (cc = 12)" when the format leaves names
  // unchanged. A missing name is passed to the format as an empty text.
  for (const auto& f : fns) texts.push_back(format(f.name.value_or("")) + " (cc = " + plain(f.cc) + ")");
  return named_offenders_for_max_functions_to_report(texts);
}

std::optional<FindingDescription> report_complex_method(const DescriptionContext& context, const Thresholds& ths,
                                                        const Segment& details) {
  const auto c = complex_functions_to_report(ths, details);
  // An empty list would otherwise yield a finding that says "0 methods have high complexity."
  if (!c || c->complex_functions.empty()) return std::nullopt;
  return titled(describe_complex_method(context, ths, *c), penalty_types::kComplexMethod,
                penalty_types::kComplexMethod, kIndicationWarning);
}

RuleDescription complex_method_rule_description(const FindingRecord& finding) {
  // No thresholds object is available here, so the language comes from the file name, or from an
  // empty name if the finding has none. The stored threshold may be absent, hence the variant of
  // the formatter that copes with an unknown value.
  return {threshold_sentence(filename_to_language(finding.file_name.value_or("")),
                             plain_or_unknown(finding.threshold)),
          std::string(kGeneralRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
