// The Ruby function scan's fast stage passes over bodies (the register's ruby-passed-bodies entry
// holds what it reads to the grammar's token-by-token reading): the fixture of passed bodies has
// a whole method body passed over, and the argument and cohesion measures' parser, which reads
// a method's text with the grammar's reading of its body, passes nothing.

#include <filesystem>
#include <string>

#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "ruby_passed_bodies.hpp"
#include "support/passed_runs.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

TEST(RubyPassedBodies, TheFixtureOfPassedBodiesHasAWholeBodyPassedOver) {
  const std::string fixture = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "ruby" / "PassedBodies.rb");
  EXPECT_EQ(vx_test::ruby_passed_in(fixture), "a whole body");
}

TEST(RubyPassedBodies, TheMeasuresParserPassesNothing) {
  const auto start = [](hl::ruby::RubyScanParser& p) { return p.scanned_prog(); };
  vx_test::FastScan<hl::RubyScanLexer, hl::ruby::RubyScanParser> measures("def f(x)\n  @x = x\nend\n", true, start);
  ASSERT_NE(measures.root, nullptr);
  EXPECT_EQ(vx_test::passed_runs(measures.root), 0u);
}

}  // namespace
