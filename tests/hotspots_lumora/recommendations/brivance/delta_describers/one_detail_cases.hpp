/*
 * Compares details computed by a describer with the expected change type, text and values of a
 * table row, and requires that no locations are set.
 */
#pragma once

// A table row for the describers that give exactly one detail without locations.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

struct OneDetailCase {
  const char* what;
  std::vector<ChangeDetail> details;
  std::string_view type;
  std::string description;
  // Empty when that revision has no measure.
  std::optional<Number> value_before;
  std::optional<Number> value;
};

// A failed ASSERT leaves only this helper, so a calling loop goes on with its next row.
inline void expect_one_detail(const OneDetailCase& c) {
  ASSERT_EQ(c.details.size(), 1u) << c.what;
  const ChangeDetail& d = c.details[0];
  EXPECT_EQ(d.change_type, c.type) << c.what;
  EXPECT_EQ(d.description, c.description) << c.what;
  EXPECT_EQ(d.value_before, c.value_before) << c.what;
  EXPECT_EQ(d.value, c.value) << c.what;
  EXPECT_FALSE(d.locations.has_value()) << c.what;
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
