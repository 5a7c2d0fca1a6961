// The runs of tokens the Dart scan's parser reads in the fast stage (the register holds its
// trees to the engine's on every text).
#include <antlr4-runtime.h>

#include <string>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "support/dart_scan_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

vx_test::TwoStageTree tree_of(const std::string& text, bool answered) { return vx_test::dart_scan_tree(text, answered); }

void expect_engines_tree(const std::string& text) {
  const auto answered = tree_of(text, true);
  const auto engine = tree_of(text, false);
  EXPECT_EQ(answered.tree, engine.tree) << text;
  EXPECT_EQ(answered.full_pass, engine.full_pass) << text;
}

// A static field's initialiser, a parameter's default and the arguments of an annotation, an
// enum value or a redirection are runs of tokens: what no measure reads inside is not read as
// an expression, so forms the grammar knows no expression of (collection for and if, records,
// spreads, a conditional) take no second stage.
TEST(DartScanPrediction, InitialisersDefaultsAndArgumentsAreReadInTheFastStage) {
  for (const auto& text : vx_test::dart_runs_of_tokens()) {
    EXPECT_FALSE(tree_of(text, true).full_pass) << text;
    expect_engines_tree(text);
  }
}

}  // namespace

