#pragma once

// What a function scan leaves for the measures after it: its functions and the cohesion reading
// it kept for the text; for tests that hold a scan from kept readings of pieces to the scan of
// the whole text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace vx_test {

struct ScanLeft {
  hotspots_lumora::languages::ParsedFunctions functions;
  std::optional<hotspots_lumora::languages::ParsedFunctions> cohesion;
  std::vector<std::string> fields;
};

// What the scan of `text` that found `functions` leaves: the cohesion reading kept for the text
// by `CohesionListener`'s kept reading, taken.
template <class CohesionListener>
ScanLeft scan_left(const std::string& text, hotspots_lumora::languages::ParsedFunctions functions) {
  ScanLeft left;
  if (auto kept = hotspots_lumora::languages::KeptCohesion<CohesionListener>::take(text)) {
    left.cohesion = kept->functions;
    left.fields = kept->fields;
  }
  left.functions = std::move(functions);
  return left;
}

// The same functions, cohesion reading and fields; and for each function the same columns and
// arguments read from the tree, which are no part of a function's equality.
inline void expect_same_left(const ScanLeft& a, const ScanLeft& b, const std::string& note) {
  EXPECT_EQ(a.functions, b.functions) << note;
  EXPECT_EQ(a.cohesion, b.cohesion) << note;
  EXPECT_EQ(a.fields, b.fields) << note;
  ASSERT_EQ(a.functions.size(), b.functions.size()) << note;
  for (std::size_t i = 0; i < a.functions.size(); ++i) {
    const auto& x = a.functions[i];
    const auto& y = b.functions[i];
    EXPECT_EQ(x.start_column, y.start_column) << note << " " << x.name;
    EXPECT_EQ(x.end_column, y.end_column) << note << " " << x.name;
    EXPECT_EQ(x.scanned_arguments == nullptr, y.scanned_arguments == nullptr) << note << " " << x.name;
    if (x.scanned_arguments && y.scanned_arguments) {
      EXPECT_EQ(x.scanned_arguments->size(), y.scanned_arguments->size()) << note << " " << x.name;
    }
  }
}

// Each piece's text, of a text whose characters are its bytes.
template <class Piece>
std::vector<std::string> piece_texts(const std::string& text, const std::vector<Piece>& pieces) {
  std::vector<std::string> out;
  for (const auto& piece : pieces) out.push_back(text.substr(piece.begin, piece.end - piece.begin));
  return out;
}

}  // namespace vx_test
