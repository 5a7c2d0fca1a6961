// A line of openers typed into a function's body, as an editor sends it while someone types:
// the one-pass nesting scans read it as the grammar's parse does, closed where the parse
// closes it, so they answer it themselves with the result of the same line closed, instead of
// declining the whole text to the grammar.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/groovy/groovy_measure_texts.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

struct TypedBody {
  const char* name;
  std::string head, tail;
  std::function<std::optional<hc::NestingResult>(std::string_view)> scan;
};

TEST(TypedOpenersScan, ALineOfOpenersTypedInABodyIsScannedAsTheLineClosed) {
  const std::vector<TypedBody> bodies = {
      {"groovy", "void t() {\n  int i = 0\n  while (i < 3) {\n    ",
       "\n    for (j in xs) {\n      if (j && k) { f(j) }\n    }\n  }\n}\n", hl::scan_groovy_nesting},
      {"kotlin", "fun t() {\n  while (i < 3) {\n    ", "\n    for (j in xs) {\n      if (j && k) { f(j) }\n    }\n  }\n}\n",
       [](std::string_view text) {
         return hl::scan_nesting_tokens<hl::kotlin::NestingTokens>(hl::kotlin::measure_tokens(text, false));
       }},
      {"dart", "void t() {\n  while (i < 3) {\n    ",
       "\n    for (var j in xs) {\n      if (j && k) { f(j); }\n    }\n  }\n}\n",
       [](std::string_view text) {
         return hl::scan_nesting_tokens<hl::DartNestingTokens>(hl::dart::parsed_measure_tokens(text));
       }},
      {"php", "<?php\nfunction t() {\n  while ($i < 3) {\n    ",
       "\n    foreach ($xs as $j) {\n      if ($j && $k) { f($j); }\n    }\n  }\n}\n", hl::scan_php_nesting},
  };
  for (const auto& body : bodies) {
    for (const int n : {10, 300}) {
      std::string typed, closed;
      for (int i = 0; i < n; ++i) typed += "if (x) { ", closed += "if (x) {} ";
      const auto read = body.scan(body.head + typed + body.tail);
      const auto balanced = body.scan(body.head + closed + body.tail);
      ASSERT_TRUE(balanced.has_value()) << body.name << " " << n;
      ASSERT_TRUE(read.has_value()) << body.name << " " << n;
      EXPECT_EQ(*read, *balanced) << body.name << " " << n;
    }
  }
}

}  // namespace
