// The PHP function scan through the parse entry: methods qualified by their class,
// declarations and assigned closures named as written, their lines and bodies, and the
// constructs the scan does not take for functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace rc = hotspots_lumora::recommendations::complexity;

namespace {

using Expected = vx_test::ExpectedFunction;

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics("src/a.php", text), expected);
}

TEST(PhpFunctionScan, MethodsAreQualifiedByTheirClassAndDeclarationsKeepTheirNames) {
  expect_functions(
      "<?php\n"
      "namespace App;\n"
      "function main() { return 0; }\n"
      "final class Shape extends Base implements HasArea {\n"
      "  private $w;\n"
      "  public function __construct($w) { $this->w = $w; }\n"
      "  public static function area(): int {\n"
      "    return $this->w * 2;\n"
      "  }\n"
      "}\n"
      "$handler = function ($e) {\n"
      "  log($e);\n"
      "};\n"
      "function add($a, $b): int { return $a + $b; }\n",
      {{"main", 3, 3, "(){return0;}"},
       {"Shape.__construct", 6, 6, "($w){$this->w=$w;}"},
       {"Shape.area", 7, 9, "():int{return$this->w*2;}"},
       {"$handler", 11, 13, "($e){log($e);}"},
       {"add", 14, 14, "($a,$b):int{return$a+$b;}"}});
}

TEST(PhpFunctionScan, BlocksThatAreNoClassesStillHoldFunctions) {
  // A class inside a file-level block still qualifies its methods.
  expect_functions("if (!class_exists('A')) { class A { function f() {} } }", {{"A.f", 1, 1, "(){}"}});
  expect_functions("if (true) { function g() {} }", {{"g", 1, 1, "(){}"}});
  // Trait, enum and anonymous-class bodies are plain blocks: their methods go unqualified.
  expect_functions("trait T { function x() {} }", {{"x", 1, 1, "(){}"}});
  expect_functions("enum Suit { case Hearts;\n public function color(): string { return 'Red'; } }",
                   {{"color", 2, 2, "():string{return'Red';}"}});
  expect_functions("$o = new class { public function m() { return 1; } };", {{"m", 1, 1, "(){return1;}"}});
  expect_functions("namespace A { class B { function g() {} } }", {{"B.g", 1, 1, "(){}"}});
  // Two classes of one name give two entries of one name.
  expect_functions("class A { function f() {} }\nclass A { function f() {} }", {{"A.f", 1, 1, "(){}"},
                                                                               {"A.f", 2, 2, "(){}"}});
}

TEST(PhpFunctionScan, AssignedClosuresAreNamedByTheirTarget) {
  expect_functions("$cb = function () { return 1; };", {{"$cb", 1, 1, "(){return1;}"}});
  expect_functions("$this->handler = function() { return 1; };", {{"handler", 1, 1, "(){return1;}"}});
  expect_functions("Foo.bar = function() {};", {{"Foo.bar", 1, 1, "(){}"}});
  expect_functions("function $x() {}", {{"$x", 1, 1, "(){}"}});
  // A closure body holds no declarations of its own.
  expect_functions("function outer() {\n function inner() {}\n $f = function() { return 1; };\n}",
                   {{"outer", 1, 4, "(){functioninner(){}$f=function(){return1;};}"}});
}

// A `//` comment ends at a `?>` on its line: the markup after the tag is no code (one
// literal of the body), and its quotes and braces open nothing.
TEST(PhpFunctionScan, ALineCommentEndsAtTheClosingTag) {
  expect_functions("<?php function a() { ?>\n<p>{</p>\n<?php } // done ?> it's {\n<?php function b() { return 1; }\n",
                   {{"a", 1, 3, "(){?><p>{</p><?php}"}, {"b", 4, 4, "(){return1;}"}});
  expect_functions("<?php\nfunction c() {\n  // x ?>\n\"{\n<?php\n}\nfunction d() {}\n",
                   {{"c", 2, 6, "(){?>\"{<?php}"}, {"d", 7, 7, "(){}"}});
}

// Valid PHP that C-like reading takes wrong: a "#" comment, keywords in any letter case, a
// command in backquotes, the data after __halt_compiler().
TEST(PhpFunctionScan, CommentsCaseAndDataAsPhpReadsThem) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<Expected> expected;
  };
  for (const Case& c : std::vector<Case>{
           {"a # comment holding a closing brace", "<?php\nfunction f() {\n  return 1; # }\n}\nfunction g() {}\n",
            {{"f", 2, 4, "(){return1;}"}, {"g", 5, 5, "(){}"}}},
           {"a # comment opening a block", "<?php\nfunction f($hash) {\n  # while ($hash) {\n  return 1;\n}\n",
            {{"f", 2, 5, "($hash){return1;}"}}},
           {"a # comment in a parameter list", "function f($a, # (the first\n  $b) {}", {{"f", 1, 2, "($a,$b){}"}}},
           {"a # comment ending at the closing tag", "<?php function a() { # } ?>\n<p>{</p>\n<?php }\n",
            {{"a", 1, 3, "(){?><p>{</p><?php}"}}},
           {"an attribute after a # comment", "# a\nfunction f(#[A] $x) {}", {{"f", 2, 2, "(#[A]$x){}"}}},
           {"keywords in upper and mixed case", "FUNCTION shout($x) { RETURN $x; }\nClass A { Public Function m() {} }",
            {{"shout", 1, 1, "($x){RETURN$x;}"}, {"A.m", 2, 2, "(){}"}}},
           {"a command holding a brace", "function f() {\n  return `ls {`;\n}\nfunction g() {}",
            {{"f", 1, 3, "(){return`ls {`;}"}, {"g", 4, 4, "(){}"}}},
           {"data after __halt_compiler", "<?php\nfunction f() {}\n__halt_compiler();\n}}function g() {",
            {{"f", 2, 2, "(){}"}}},
       }) {
    SCOPED_TRACE(c.what);
    expect_functions(c.text, c.expected);
  }
}

struct NoFunctionCase {
  const char* what;
  const char* text;
};

class PhpNoFunction : public ::testing::TestWithParam<NoFunctionCase> {};

TEST_P(PhpNoFunction, IsNotReported) {
  const auto fns = hl::parse_function_statistics("src/a.php", GetParam().text);
  EXPECT_TRUE(fns.empty()) << GetParam().what << ": " << vx_test::names_of(fns);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PhpNoFunction,
    ::testing::Values(
        NoFunctionCase{"an empty file", ""},
        NoFunctionCase{"only the opening tag and statements", "<?php\necho 'hi';\n$x = 5;\n"},
        NoFunctionCase{"an interface method", "interface I { public function a(); }"},
        NoFunctionCase{"an abstract method", "abstract class A { abstract protected function a(); }"},
        NoFunctionCase{"a closure with a use clause", "$f = function($a) use ($b) { return 1; };"},
        NoFunctionCase{"an arrow function", "$f = fn($x) => $x * 2;"},
        NoFunctionCase{"a closure passed as an argument", "array_map(function($x) { return $x; }, $a);"},
        NoFunctionCase{"a method named by a keyword", "class A { public function catch() {} }"},
        NoFunctionCase{"an empty parameter slot", "function f(,) {}"},
        NoFunctionCase{"a default with an unclosed list", "function f($a = [, $b) {}"},
        NoFunctionCase{"an array inside a parameter attribute", "function f(#[Attr([1,2])] $x) {}"},
        NoFunctionCase{"a variadic parameter with a default", "function f(...$x = 1) {}"}));

TEST(PhpFunctionScan, HeadersTheGrammarReads) {
  expect_functions("class A { public function list() {} }", {{"A.list", 1, 1, "(){}"}});
  expect_functions("function f(Foo $x = null, ...$rest,) {}", {{"f", 1, 1, "(Foo$x=null,...$rest,){}"}});
  expect_functions("function f(): static|null {}", {{"f", 1, 1, "():static|null{}"}});
  expect_functions("function f(): int\n{\n  return 1;\n}", {{"f", 1, 4, "():int{return1;}"}});
  expect_functions("function f(array $o = [1, [2, 3]], $d = array(), $e = PHP_EOL, $s = 'a') {}",
                   {{"f", 1, 1, "(array$o=[1,[2,3]],$d=array(),$e=PHP_EOL,$s='a'){}"}});
  expect_functions("function __construct(private readonly int $x, #[SensitiveParameter] public $y,) {}",
                   {{"__construct", 1, 1, "(privatereadonlyint$x,#[SensitiveParameter]public$y,){}"}});
  // A bodiless method with a return type ends at its ";": the next method keeps its body.
  expect_functions("trait T {\n abstract public function a(): int;\n public function b() { return 1; }\n}",
                   {{"b", 3, 3, "(){return1;}"}});
  expect_functions("abstract class A {\n abstract protected function a(): int;\n public function b() { return 1; }\n}",
                   {{"A.b", 3, 3, "(){return1;}"}});
  // Where a "}" stands between the colon and the next body, the bodiless method is no function.
  expect_functions("interface I { public function a(): int; }\nfunction g() { }", {{"g", 2, 2, "(){}"}});
  // A method keeps its own lines when modifiers stand on the line before it.
  // Escaped quotes and backslashes in single-quoted strings end at the string's own last quote.
  expect_functions("class S {\n  const Q = '(?:\\'([^\\'\\\\\\\\]*)\\')';\n"
                   "  function t($c) { if ('\\\\' === $c) { return '{'; } return '}'; }\n  function u() {}\n}\n",
                   {{"S.t", 3, 3, "($c){if('\\\\'===$c){return'{';}return'}';}"}, {"S.u", 4, 4, "(){}"}});
  // A function that returns by reference, and names past ASCII.
  expect_functions("class A {\n  protected function &path(string $n) { return $this->a; }\n"
                   "  public function &count(): int { return 1; }\n}\nfunction &ref() {}\n",
                   {{"A.path", 2, 2, "(string$n){return$this->a;}"}, {"A.count", 3, 3, "():int{return1;}"}, {"ref", 5, 5, "(){}"}});
  expect_functions("class E { public function route\xc3\x80" "ction() {} }\nfunction caf\xc3\xa9() {}",
                   {{"E.route\xc3\x80" "ction", 1, 1, "(){}"}, {"caf\xc3\xa9", 2, 2, "(){}"}});
  expect_functions("class A {\n  #[Pure]\n  public static\n  function s() {\n  }\n}", {{"A.s", 4, 5, "(){}"}});
}

// An empty list right after a parameter's "=" is read by the fast pass.
TEST(PhpFunctionScan, EmptyListDefaultsAreReadByTheFastPass) {
  const auto before = hl::full_context_pass_count().load();
  expect_functions("class A {\n  public function f(array $a = [], $b = []): void {\n  }\n}",
                   {{"A.f", 2, 3, "(array$a=[],$b=[]):void{}"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  expect_functions("function f($a = [[]], $b = [1, []]) {}", {{"f", 1, 1, "($a=[[]],$b=[1,[]]){}"}});
}

// A text being typed ends inside a body: its blocks are read as closed at the end, so the fast
// pass reads it whole (the recovery's full-context pass read on to the end of the text at many
// decisions, over ten times the closed time on a large buffer), the functions before it are
// those of the text without it, and the open one runs to the last line.
TEST(PhpFunctionScan, ATextEndingInsideABodyKeepsWhatComesBefore) {
  std::string before = "<?php\n";
  for (int k = 0; k < 12; ++k) {
    const std::string n = std::to_string(k);
    before += "abstract class C" + n + " {\n  abstract public function size(): int;\n"
              "  public function twice($x) {\n    if ($x > 0) { return $x * 2; }\n    return 0;\n  }\n}\n";
  }
  const auto scan_in_one_pass = [](const std::string& text) {
    const auto full_context_before = hl::full_context_pass_count().load();
    auto fns = hl::parse_function_statistics("src/a.php", text);
    EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
    return fns;
  };
  const auto kept = scan_in_one_pass(before);
  ASSERT_EQ(kept.size(), 12U);
  struct Ending {
    const char* text;
    const char* closers;  // that close what it leaves open
    const char* name;     // of the function it leaves open
    const char* body;     // its body as the scan gives it, up to the end of the text
  };
  for (const Ending ending : {
           Ending{"function f($x) {\n  if ($x > 0) {\n", "}}", "f", "($x){if($x>0){"},
           Ending{"function f($x) {\n  return $x;\n", "}", "f", "($x){return$x;"},
           Ending{"class D {\n  public function g(): int {\n    foreach ($a as $b) {\n      if ($c) { $c = '{';",
                  "}}}}", "D.g", "():int{foreach($aas$b){if($c){$c='{';"},
           Ending{"$h = function ($e) {\n  log($e); // {\n", "}", "$h", "($e){log($e);"},
       }) {
    SCOPED_TRACE(ending.text);
    const std::string text = before + ending.text;
    vx_test::expect_open_at_end(kept, scan_in_one_pass(text), text, ending.name, ending.body);
    // The nesting of the whole text is that of the text closed at its end, in one pass too.
    const auto full_context_before = hl::full_context_pass_count().load();
    EXPECT_EQ(rc::max_nested_complexity_in_file("src/a.php", text),
              rc::max_nested_complexity_in_file("src/a.php", text + ending.closers));
    EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
  }
  // Braces that close more than was opened, or a block whose closer went missing further up
  // (a later line as far left as its own), are left to the recovery as before.
  for (const std::string open : {"}\nfunction f($x) {\n", "class D {\n  function g() { return 1; }\n\nfunction h() {}\n"}) {
    const auto full_context_before = hl::full_context_pass_count().load();
    EXPECT_NO_THROW(hl::parse_function_statistics("src/a.php", before + open)) << open;
    EXPECT_GT(hl::full_context_pass_count().load(), full_context_before) << open;
  }
}

TEST(PhpFunctionScan, TypedAbstractMethodsAndDefaultValues) {
  // A typed abstract method takes no body; a default value is any balanced run of tokens.
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/php/TypedDefaults.php");
  EXPECT_EQ(vx_test::function_complexities("src/a.php", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"M.find", 5, 5, "4"},
                {"P.__construct", 9, 9, "2"},
                {"P.make", 10, 14, "2"},
            }));
  const auto fns = hl::parse_function_statistics("src/a.php", text);
  ASSERT_EQ(fns.size(), 3u);
  EXPECT_EQ(fns[1].body, "($o=null,float$r=0.5,string$c=self::C){if($o){$o=1;}}");
}

}  // namespace
