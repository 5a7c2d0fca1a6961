// The complexity and nesting measure rows of the C family. The complexity count also serves
// Objective-C and the C++ bodies of UML model files; the nesting sweeps serve C, C++ and the
// model files.

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_scan.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_nesting_sweeps.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using recommendations::ComplexityParserRegistration;
using cx::NestedComplexityParserRegistration;

std::vector<std::string> complexity_extensions() {
  return {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".m", ".mm", ".emx", ".efx"};
}

std::vector<std::string> nesting_extensions() {
  return {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".emx", ".efx"};
}

std::vector<cx::MeasureRow<int>> complexity_rows() {
  const auto parser = cstyle_complexity_parser("cstyle-complexity");
  std::vector<cx::MeasureRow<int>> rows;
  for (auto& e : complexity_extensions()) rows.push_back({std::move(e), parser});
  return rows;
}

std::vector<cx::MeasureRow<cx::NestingResult>> nesting_rows() {
  const auto parser = cstyle_nested_parser("cstyle-nested-complexity");
  std::vector<cx::MeasureRow<cx::NestingResult>> rows;
  for (auto& e : nesting_extensions()) rows.push_back({std::move(e), parser});
  return rows;
}

const ComplexityParserRegistration cstyle_complexity_rows(complexity_extensions(), complexity_rows);
const NestedComplexityParserRegistration cstyle_nesting_rows(nesting_extensions(), nesting_rows);

}  // namespace

}  // namespace hotspots_lumora::languages
