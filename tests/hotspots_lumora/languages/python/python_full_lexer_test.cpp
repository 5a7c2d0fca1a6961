// The hand-written pass of the full Python lexer beyond its agreement with the generated lexer
// (which the fast-path register holds): it reads every file of real code itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/python/python_full_lexer.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace py = hotspots_lumora::languages::python;

namespace {

TEST(PythonFullLexer, ReadsEveryFixtureItself) {
  int files = 0;
  for (const char* folder : {"/python", "/../../fuzz/corpus/python"}) {
    const std::filesystem::path dir = std::string(VX_FIXTURES_DIR) + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      const hl::LenientInputStream chars(vx_test::read_file(entry.path().string()));
      EXPECT_TRUE(py::hand_full_lexing(chars.text()).has_value()) << entry.path().string();
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
