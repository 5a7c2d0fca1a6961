// The measures' tokens of a Python text: the nesting measure takes the tokens the complexity
// measure lexed of the same text.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"

namespace py = hotspots_lumora::languages::python;

namespace {

TEST(PythonMeasureTokens, TheNestingMeasureTakesTheTokensTheComplexityMeasureLexed) {
  const std::string text = "def lone():\n    if a or b:\n        return 1\n";
  const auto first = py::measure_tokens(text, true);
  EXPECT_EQ(py::measure_tokens(text, false), first);  // the kept tokens themselves
  EXPECT_NE(py::measure_tokens(text, false), first);  // taken once
}

}  // namespace
