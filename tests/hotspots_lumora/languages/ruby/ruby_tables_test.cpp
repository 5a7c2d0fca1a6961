// The rows of the shared tables reach Ruby files: line counting, rule sets, the model's
// minor version, the supported languages and every measure table.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

TEST(RubyTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".rb");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Ruby");
  EXPECT_TRUE(loco->is_comment("# note"));
  EXPECT_NE(hr::extension_to_rules(".rb"), nullptr);
  const auto meta = hr::brivance::metadata_for(".rb");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Ruby");
  // Ruby results carry minor version 28, so results stored before strings over lines were read
  // as strings, before methods on variables, one-line methods in modules and the nesting of
  // assigned blocks, `until` and guarded ends were read right, before here-documents in a
  // string's code, keywords as variables, symbols and keys, and blocks after "<<" were, and
  // before here-documents and percent literals as a method's first argument after a dot,
  // loop conditions over lines, assigned loops and classes named from `::` were, and before
  // keywords after a dot stopped counting as decisions and blocks in parentheses were nested,
  // before an endless method ending in a string over lines ended on its closing quote, and
  // before one ending in a here-document ended on its terminator, and before characters
  // written with "?", operators' symbols, setters named with keyword words and blocks after a
  // logical operator were read right, and before parameters named with test-suite words, with
  // defaults whose brackets hold commas or with keys spelt as keywords were read as
  // parameters, and before destructuring parameters counted one each and methods defined on an
  // expression in parentheses were read as methods, and before a backslash's continued line,
  // blocks after ";", `case` and `for` after other tokens, conditions ended by `then`, methods
  // defined in a condition and classes of one line holding methods were read right, and
  // before an `if` after a block's parameters and a method defined in a modifier's condition
  // were, and before parameters named `raise` were read as parameters, and before keys,
  // keyword arguments and keyword parameters spelt as keywords (`end: 5`, `if: x`) stopped
  // counting as decisions and opening or closing blocks, and before symbols spelt as keywords
  // (`:raise`, `:then`, `:if=>`) did and a keyword ending a ternary's branch (`c ? begin 1
  // end: 2`) was read as a key, and instance and class variables named by keywords (`@raise`,
  // `@then`) counted as decisions and opened blocks, and before blocks typed inside a bracket
  // that closes before them were left out and braces typed under a head whose lines step right
  // were paired with it, and before names holding letters beyond ASCII (`def größe`) were
  // read whole, and before names holding any other character beyond ASCII (`def ∂x`, `x‿y`,
  // `end→:`, `<<~FIN→`) were, and before an elsif whose condition ran into `end` was read as a
  // closed elsif, and before an `if:` label counted again, a method named on the line after its
  // `def` and an endless method ended with its expression, keyword defaults held brackets and
  // text after `__END__` was data, and before a loop whose value is taken (`w = while c do`)
  // was read as one block with its `do`, and before a block taken as a hash value or keyword
  // argument (`a: if c`, `"k" => while c do`) was read as one block, and before a lone carriage
  // return ended a statement (and a block comment's `=end` line ended with one, or with a
  // carriage return and line feed), are not reused.
  EXPECT_EQ(hr::brivance::brivance_version_for("lib/a.rb").minor, std::optional<int>(29));
  EXPECT_NE(hotspots_lumora::languages::find_parser_row(".rb"), nullptr);
  EXPECT_NE(hr::complexity_parser_for(".rb"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".rb"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".rb"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".rb"), nullptr);
}

}  // namespace
