// The PowerShell listeners walk by rule index and skip the subtrees that cannot hold what
// they read; walked by the generated dispatch over every node instead, each must report the
// same over a script that holds every construct.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "support/listener_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// Declaring enter_rule as deleted hides the inherited member of that name, so name lookup stops
// here and a call is ill-formed. The rest of the listener, its handlers and its results, is
// inherited untouched, so the way the tree is walked is the one thing that differs between the two
// sides of each comparison below.
struct DispatchedFunctions : hl::PowerShellFunctionListener {
  void enter_rule(int) = delete;
};
// Without this the comparisons could pass for nothing: if the concept still accepted the derived
// type, both sides would take the same rule-index walk and agree trivially. Each derived type has
// its own assert because each inherits from a different listener.
static_assert(!hl::RuleSwitchListener<DispatchedFunctions>);
struct DispatchedComplexity : hl::PowerShellComplexityCounter {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedComplexity>);
struct DispatchedNesting : hl::PowerShellNestedComplexityCounter {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedNesting>);
struct DispatchedArguments : hl::arguments::PowerShellMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedArguments>);
struct DispatchedCohesion : hl::cohesion::PowerShellCohesionPropertiesListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedCohesion>);

const std::string kScript = R"(param([string]$Mode = 'a', $Count)
$script:total = 0
${name} += 1
function global:Add-Item([int]$n, $m = @{ k = 1 }) {
  param($late)
  if ($n -and $m -or $Mode) {
    foreach ($x in $m) { while ($true) { break } }
  } elseif ($n) { } else { switch -regex ($x) { 'a' { $total += 1 } } }
  do { $n-- } while ($n -gt 0 -and $m)
  try { 1 } catch { 2 }
  $inner = { param($skip) }
}
$handler = { param($h) $total }
Context 'outer' {
  $ctx = 1
  BeforeEach { param($b) }
  Context "inner" { It 'works' { if ($a) { param($no) } } }
  function In-Context { }
}
Describe 'suite' { It "top" { } }
if ($Mode -or $Count) { function Nested { } }
class Shape : Base {
  [int] $Size = 1
  Shape([int] $s) : base($s) { $this.Size = $s }
  static [int] Area([int] $k, $j) { if ($k) { return $j } }
}
)";

// Result appears in no parameter, so callers must name it along with Listener, while Start and
// Read are deduced. `start` picks the grammar rule the parse begins at, and `read` turns the
// listener into a plain value that can be compared.
template <class Listener, class Result, class Start, class Read>
Result read_with(Start start, Read read) {
  const auto grammar = hl::parser_spec<gen::PowerShellLexer, gen::PowerShellParser, Listener>(start);
  return hl::run_parse(grammar, read, "a.ps1", kScript);
}

auto translationunit = [](gen::PowerShellParser& p) { return p.translationunit(); };

template <class Listener>
std::vector<std::string> functions_of() {
  return read_with<Listener, std::vector<std::string>>(translationunit, [](auto& l) {
    std::vector<std::string> out;
    // Name, lines and body are joined into one string, so a difference in any of them fails the
    // comparison: startLine 4 and endLine 12 give "4-12" between name and body.
    for (const auto& f : l.getFunctions())
      out.push_back(f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " " + f.body);
    return out;
  });
}

template <class Counter>
std::vector<int> nesting_of() {
  return read_with<Counter, std::vector<int>>([](gen::PowerShellParser& p) { return p.complexity_scope(); },
                                              [](auto& c) {
                                                // Everything is flattened into one vector: the total
                                                // first, then three numbers for each shape, then
                                                // three for each complex conditional. Order counts,
                                                // so both walks must also report their findings in
                                                // the same sequence.
                                                std::vector<int> out{c.complexityValue()};
                                                for (const auto& b : c.shapes()) {
                                                  out.insert(out.end(), {b.depth, b.linesOfCode, b.startLine});
                                                }
                                                for (const auto& e : c.complexConditionals()) {
                                                  out.insert(out.end(), {e.startLine, e.endLine, e.numberOfBranches});
                                                }
                                                return out;
                                              });
}

TEST(PowerShellWalk, RuleSwitchesReadWhatTheFullDispatchReads) {
  const auto functions = functions_of<hl::PowerShellFunctionListener>();
  // A fixed count keeps two walks that both found nothing from passing as equal.
  EXPECT_EQ(functions.size(), 9u);
  EXPECT_EQ(functions, functions_of<DispatchedFunctions>());

  const auto decisions = [](auto& c) { return c.complexityValue(); };
  const auto cc_scope = [](gen::PowerShellParser& p) { return p.cyclomatic_complexity_scope(); };
  // 14 fits four `if`, one `elseif`, `foreach`, `while`, `do` and `catch`, one for the `switch`
  // with its single clause, and four `-and`/`-or`. The extra parentheses keep the comma between
  // the template arguments from splitting the macro's arguments.
  EXPECT_EQ((read_with<hl::PowerShellComplexityCounter, int>(cc_scope, decisions)), 14);
  EXPECT_EQ((read_with<DispatchedComplexity, int>(cc_scope, decisions)), 14);

  EXPECT_EQ(nesting_of<hl::PowerShellNestedComplexityCounter>(), nesting_of<DispatchedNesting>());

  const auto types = [](gen::PowerShellParser& p) { return p.translationunit(); };
  const auto args = vx_test::argument_types<gen::PowerShellLexer, gen::PowerShellParser,
                                            hl::arguments::PowerShellMethodArgumentsExtractor>(types, "a.ps1", kScript);
  // A function's parameter is listed by name even when typed (`[int]$n` gives "n"), a class
  // method's by its type where it has one: `Area([int] $k, $j)` gives "int", "j". The script's own
  // `$Mode` and `$Count` are absent, as are `$skip` and `$no` from the blocks nested inside
  // Add-Item and It.
  EXPECT_EQ(args, (std::vector<std::string>{"n", "m", "late", "h", "b", "int", "int", "j"}));
  EXPECT_EQ(args, (vx_test::argument_types<gen::PowerShellLexer, gen::PowerShellParser, DispatchedArguments>(
                      types, "a.ps1", kScript)));

  const auto cohesion = vx_test::cohesion_result<gen::PowerShellLexer, gen::PowerShellParser,
                                                 hl::cohesion::PowerShellCohesionPropertiesListener>(types, "a.ps1",
                                                                                                     kScript);
  // `$ctx`, set in a Context body, counts as a field beside the script's variables, and
  // `$this.Size` comes from the class. `$Count` and `$handler` are not listed.
  EXPECT_EQ(cohesion.fields, (std::vector<std::string>{"$Mode", "$script:total", "${name}", "$ctx", "$this.Size"}));
  const auto dispatched =
      vx_test::cohesion_result<gen::PowerShellLexer, gen::PowerShellParser, DispatchedCohesion>(types, "a.ps1", kScript);
  EXPECT_EQ(cohesion.fields, dispatched.fields);
  EXPECT_EQ(cohesion.functions, dispatched.functions);
}

}  // namespace
