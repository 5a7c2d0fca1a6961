// The one lexing of a Python file for its measures: the nesting measure takes the tokens the
// complexity measure lexed of a function's text (that the file's tokens taken from the scan's
// lexing are those of its own the register's python-file-tokens entry holds).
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
