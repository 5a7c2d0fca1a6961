#include "hotspots_lumora/recommendations/brivance/delta_describers/large_assertion_blocks.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

std::optional<Number> n_large_blocks(const Segment* s) {
  if (s == nullptr || !s->assertions) return std::nullopt;
  return number_of(s->assertions->n_large_assertion_blocks);
}

std::vector<Location> functions_with_large_blocks(const Segment* s) {
  std::vector<Location> out;
  if (s == nullptr || !s->assertions || !s->assertions->fns_with_large_assertion_blocks) return out;
  for (const auto& f : *s->assertions->fns_with_large_assertion_blocks)
    out.push_back(to_location<LargeAssertionFunction>(nullptr, &f));
  return out;
}

}  // namespace

std::string large_assertion_blocks_description(std::string_view change_type, const std::optional<Number>& value_before,
                                               const std::optional<Number>& value, const std::optional<Number>& t1,
                                               const std::optional<Number>& t2) {
  switch (parse_change(change_type)) {
    case Change::Improved:
      return fill("The number of large assertion blocks decreases from %d to %d, threshold = %d",
                  {whole(value_before), whole(value), whole(t2)});
    case Change::Degraded:
      return fill("The number of large assertion blocks increases from %d to %d, threshold = %d",
                  {whole(value_before), whole(value), whole(t2)});
    case Change::Introduced:
    case Change::Unchanged:
      return fill("The test suite contains %d assertion blocks with at least %d assertions, threshold = %d",
                  {whole(value), whole(t1), whole(t2)});
    case Change::Fixed: break;
  }
  return "The test suite no longer contains large assertion blocks that exceed the threshold";
}

std::vector<ChangeDetail> large_assertion_blocks_changes(const Thresholds& ths, const Segment* old_code,
                                                         const Segment* new_code, std::string_view reviewer_change) {
  const auto before = n_large_blocks(old_code);
  const auto value = n_large_blocks(new_code);
  const std::string_view type = segment_change_type(reviewer_change, before, value);
  ChangeDetail d = detail_of(type,
                             large_assertion_blocks_description(type, before, value,
                                                                ths.number(Th::max_consecutive_assertion_statements),
                                                                ths.number(Th::many_large_assertion_blocks)),
                             value, before);
  d.locations = functions_with_large_blocks(new_code);
  std::vector<ChangeDetail> out;
  out.push_back(std::move(d));
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
