// Bodies and blocks that the fast stage of the PHP scan passes over as one run of tokens: the
// functions the scan's listener reads (names, spans, body texts, arguments) and those the
// cohesion listener reads from the same tree are those of the grammar's token-by-token
// reading, which the same parse gives with a parse listener attached. Blocks at the top level
// hold declarations and are read as written.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/php/php_function_listener.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

const auto kStart = [](hl::PhpScanParser& p) { return hl::php_translationunit(p); };

TEST(PhpPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<vx_test::PassedCase> cases{
      {"methods with nested blocks",
       "<?php\nclass A {\n  public $n;\n  public function f(int $a): int {\n    if ($a > 0) { while ($a > 1) { $a--; } "
       "}\n"
       "    return $this->n;\n  }\n  private static function g(?A &$x, ...$rest) { }\n}\n",
       true},
      {"empty bodies, blocks in a class body and an abstract method",
       "<?php\nabstract class B { use T { a as b; } abstract function h(); function f() {} function g() { {} } }",
       true},
      {"braces in strings and interpolations",
       "<?php\nfunction s() { return \"}{\" . \"{$a['}']}\" . '}'; }\n"
       "function t($x = ['{' => 1]) { echo <<<EOT\n}{\nEOT;\n}\n",
       true},
      {"closures, arrow functions and anonymous classes in a body",
       "<?php\nfunction outer() {\n  $c = function ($y) use ($z) { return $y; };\n"
       "  $o = new class { function m() { } };\n  $f = fn($q) => [$q];\n"
       "  function inner() { }\n}\n$handler = function ($e) { log($e); };\nfunction next($k) { }\n",
       true},
      {"declarations in top-level blocks",
       "<?php\nnamespace N {\n  function f($a) { { g(); } }\n  class C { function m() { } }\n}\n"
       "if (true) { function h() { } }\n",
       true},
      {"no body at all", "<?php\n$a = 1;\necho $a;\n", false},
      {"a function still being typed",
       "<?php\nclass A {\n  function done() { return 1; }\n  function open($a) {\n    if ($a) {\n", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((vx_test::passing_unlike_reading<hl::PhpScanLexer, hl::PhpScanParser, hl::PhpFunctionListener,
                                               hl::cohesion::PHPCohesionPropertiesListener>(c.text, c.passes, kStart)),
              "")
        << c.what;
  }
}

}  // namespace
