/*
 * Compares the complex conditionals of two revisions of a segment function by function and words
 * one change detail per pair. Each revision is first reduced to a list of per-function summaries;
 * change_details_star pairs them, and a callback compares the two composites, fills the sentence
 * and attaches their products as values. The direction comes from the composites alone, with no
 * reviewer's change type taken in.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/complex_conditional.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

// A missing revision gives an empty list, so the functions of the other revision have no partner
// to be compared with.
std::vector<FunctionConditionalSummary> conditional_complexity_by_fn(const Segment* s) {
  std::vector<FunctionConditionalSummary> out;
  if (s == nullptr) return out;
  out.reserve(s->complex_conditionals.size());
  for (const auto& f : s->complex_conditionals) out.push_back(fn_conditionals_to_summary(f));
  return out;
}

std::int64_t composite_value(const ConditionalComposite& c) { return c.n_branches * c.n_conditionals; }

// Fewer conditionals or fewer branches is an improvement, even when the other part grew.
std::string_view direction_of_change(const ConditionalComposite* b, const ConditionalComposite* n) {
  // The null tests come first because the comparisons below dereference both pointers. The parts
  // decide, not their product: going from 2 conditionals with 7 branches to 1 with 20 is improved,
  // although the reported value rises from 14 to 20.
  if (b == nullptr) return kIntroduced;
  if (n == nullptr) return kFixed;
  if (b->n_conditionals > n->n_conditionals || b->n_branches > n->n_branches) return kImproved;
  if (b->n_conditionals < n->n_conditionals || b->n_branches < n->n_branches) return kDegraded;
  return kUnchanged;
}

std::string description(const std::optional<Number>& threshold, std::string_view change_type,
                        const std::string& name, const ConditionalComposite* before,
                        const ConditionalComposite* now) {
  const auto text = [](const ConditionalComposite* c) { return c != nullptr ? conditional_to_str(*c) : std::string("-"); };
  switch (parse_change(change_type)) {
    case Change::Introduced:
    case Change::Unchanged: return fill("%s has %s, threshold = %d", {name, text(now), whole(threshold)});
    case Change::Degraded:
      return fill("%s increases from %s to %s, threshold = %d", {name, text(before), text(now), whole(threshold)});
    case Change::Improved:
      return fill("%s decreases from %s to %s, threshold = %d", {name, text(before), text(now), whole(threshold)});
    // A fixed function has no composite in the new revision, so its sentence below needs just the
    // name.
    case Change::Fixed: break;
  }
  return fill("%s no longer has a complex conditional", {name});
}

}  // namespace

FunctionConditionalSummary fn_conditionals_to_summary(const ComplexConditionalFunction& fn) {
  FunctionConditionalSummary s;
  s.name = fn.name;
  s.summary.n_conditionals = static_cast<std::int64_t>(fn.details.size());
  for (const auto& d : fn.details) s.summary.n_branches += d.branches;
  // front() and back() are undefined on an empty vector; without details both lines stay unset and
  // the counts stay 0.
  if (!fn.details.empty()) {
    s.start_line = fn.details.front().start_line;
    s.end_line = fn.details.back().end_line;
  }
  return s;
}

std::string conditional_to_str(const ConditionalComposite& c) {
  return std::to_string(c.n_conditionals) + " complex conditionals with " + std::to_string(c.n_branches) +
         " branches";
}

std::vector<ChangeDetail> complex_conditional_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code) {
  const auto threshold = ths.number(Th::complex_conditional_max_branches_warning);
  return change_details_star(
      conditional_complexity_by_fn(old_code), conditional_complexity_by_fn(new_code),
      [&](const FunctionConditionalSummary* o, const FunctionConditionalSummary* w) {
        // These point into the summaries handed to the callback and are used just during this
        // call.
        const ConditionalComposite* b = o != nullptr ? &o->summary : nullptr;
        const ConditionalComposite* n = w != nullptr ? &w->summary : nullptr;
        const std::string_view type = direction_of_change(b, n);
        // The new revision's value goes before the old one's, the reverse of the order in the
        // sentence.
        return detail_of(type, description(threshold, type, name_of_pair(o, w), b, n),
                         n != nullptr ? std::optional<Number>(composite_value(*n)) : std::nullopt,
                         b != nullptr ? std::optional<Number>(composite_value(*b)) : std::nullopt);
      });
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
