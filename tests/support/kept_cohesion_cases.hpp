#pragma once

// The check of a language whose function scan walks the cohesion listener over its own tree
// and keeps that reading: the cohesion measure of the same text takes it, once, and equals a
// parse of its own; the scan's functions are its own listener's walked alone; a reading kept
// for another text is never taken.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace vx_test {

// `Kept` is the kept reading (KeptCohesion<...>); `scan_alone` the scan listener's functions
// of a text walked alone. Gives the cohesion properties read from the scan.
template <class Kept>
hotspots_lumora::recommendations::cohesion::CohesionProperties expect_scan_reading_serves_cohesion(
    const std::string& path, const std::string& text, const std::string& other_path, const std::string& other,
    const std::function<hotspots_lumora::languages::ParsedFunctions(const std::string&)>& scan_alone) {
  namespace coh = hotspots_lumora::recommendations::cohesion;
  const auto& scan = *hotspots_lumora::languages::find_parser_row(hotspots_lumora::languages::extension_of(path))
                          ->parse_function;
  const auto own = coh::extract_cohesion_properties(path, text);
  const auto own_other = coh::extract_cohesion_properties(other_path, other);

  const auto functions = scan.parse(path, text, nullptr);
  const auto from_scan = coh::extract_cohesion_properties(path, text);
  EXPECT_EQ(from_scan.functions, own.functions) << path;
  EXPECT_EQ(from_scan.fields, own.fields) << path;
  EXPECT_FALSE(Kept::take(text).has_value()) << path;  // taken once
  EXPECT_EQ(functions, scan_alone(text)) << path;

  scan.parse(path, text, nullptr);
  const auto after_other_scan = coh::extract_cohesion_properties(other_path, other);
  EXPECT_EQ(after_other_scan.functions, own_other.functions) << path;
  EXPECT_EQ(after_other_scan.fields, own_other.fields) << path;
  return from_scan;
}

}  // namespace vx_test
