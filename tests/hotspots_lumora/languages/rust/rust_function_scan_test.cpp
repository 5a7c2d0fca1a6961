// The Rust function scan through the parse entry: qualified names, lines and bodies, the
// test-code and overridden markers, and what is no function.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::optional<bool> test_code = std::nullopt;
  std::optional<bool> overridden = std::nullopt;
  std::string body = "";  // empty: not checked
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) out += "[" + f.name + "] ";
  return out;
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics("src/a.rs", text);
  ASSERT_EQ(actual.size(), expected.size()) << text << "\n-> " << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].test_code, expected[i].test_code);
    EXPECT_EQ(actual[i].overridden_function, expected[i].overridden);
    if (!expected[i].body.empty()) {
      EXPECT_EQ(actual[i].body, expected[i].body);
    }
    EXPECT_EQ(actual[i].function_type, std::nullopt);
  }
}

TEST(RustFunctionScan, NamesAreQualifiedByModulesTraitsAndImplementedTypes) {
  expect_functions(
      "use std::fmt;\n"
      "fn main() {\n"
      "    println!(\"{}\", add(1, 2));\n"
      "}\n"
      "impl Point {\n"
      "    pub fn new(x: i32) -> Self { Point { x } }\n"
      "}\n"
      "impl fmt::Display for Point {\n"
      "    fn fmt(&self, f: &mut fmt::Formatter) -> fmt::Result {\n"
      "        write!(f, \"x\")\n"
      "    }\n"
      "}\n"
      "mod a {\n"
      "    mod b {\n"
      "        #[inline]\n"
      "        pub(crate) async unsafe fn c() {}\n"
      "    }\n"
      "}\n"
      "trait Shape {\n"
      "    fn area(&self) -> f64;\n"
      "    fn describe(&self) -> String { String::new() }\n"
      "}\n"
      "impl<T: Clone> Wrapper<T> where T: Copy {\n"
      "    fn get(&self) -> T { self.0 }\n"
      "}\n",
      {{"main", 2, 4, std::nullopt, std::nullopt, "println!(\"{}\",add(1,2));"},
       {"Point.new", 6, 6, std::nullopt, std::nullopt, "Point{x}"},
       {"Point.fmt", 9, 11, std::nullopt, true},
       {"a.b.c", 16, 16},
       {"Shape.describe", 21, 21},
       {"Wrapper.get", 24, 24}});
}

TEST(RustFunctionScan, TestModulesMarkTheirFunctionsAsTestCode) {
  expect_functions(
      "#[test]\n"
      "fn outside_checks() { assert!(true); }\n"
      "#[cfg(test)]\n"
      "mod tests {\n"
      "    use super::*;\n"
      "    #[test]\n"
      "    fn adds_two() {\n"
      "        assert_eq!(4, add(2, 2));\n"
      "    }\n"
      "    impl Drop for Guard {\n"
      "        fn drop(&mut self) {}\n"
      "    }\n"
      "}\n",
      {{"outside_checks", 2, 2},
       {"tests.adds_two", 7, 9, true},
       {"tests.Guard.drop", 11, 11, true, true}});
}

// Any test module that closes ends the marking, so what follows a nested one inside the
// outer one is no longer test code.
TEST(RustFunctionScan, ANestedTestModuleEndsTheMarkingOfTheOuterOne) {
  expect_functions(
      "#[cfg(test)]\n"
      "mod tests {\n"
      "    fn before() {}\n"
      "    #[cfg(test)]\n"
      "    mod inner { fn deep() {} }\n"
      "    fn after() {}\n"
      "}\n",
      {{"tests.before", 3, 3, true}, {"tests.inner.deep", 5, 5, true}, {"tests.after", 6, 6}});
}

TEST(RustFunctionScan, WhatIsNoFunction) {
  const std::vector<std::string> texts = {
      "",
      "trait T { fn a(&self); }\n",
      "extern \"C\" { fn abs(x: i32) -> i32; }\n",
      // Reserved words are no names.
      "fn box() {}\nfn try() {}\nfn become() {}\n",
      // A function in a plain brace block: a macro body, an initialiser, a test function's body.
      "macro_rules! m { () => { fn g() {} } }\n",
      "const X: S = S { f: { fn h() {} } };\n",
      // A closure and a bare signature.
      "let f = |x| x + 1;\nfn f(u8) {}\n",
  };
  for (const auto& text : texts) expect_functions(text, {});
}

TEST(RustFunctionScan, ImplPathsFromAKeywordAndNamesTheLexerHasWordsFor) {
  // The type of an impl is the last name of its path, after a leading `crate::`, `super::`,
  // `self::` or `::` and any modules; `union`, `test` and `cfg` name functions like any other word.
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/rust/keyword_paths.rs");
  EXPECT_EQ(vx_test::function_complexities("src/a.rs", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"W.fmt", 3, 6, "2"},
                {"Circle.area", 9, 9, "1"},
                {"Pt.to", 12, 12, "1"},
                {"Reader.read", 15, 15, "1"},
                {"W.default", 18, 18, "1"},
                {"union", 20, 20, "1"},
                {"test", 21, 21, "2"},
                {"cfg", 22, 22, "1"},
                {"ErrorKind.fmt", 24, 24, "1"},
                {"Stack.push", 27, 27, "1"},
            }));
  // A function in the body of a function named test is part of that body.
  expect_functions("fn test() { fn inner() {} }\n", {{"test", 1, 1}});
}

// A trait implemented for a path, a reference or a raw pointer names the implementing type by
// the last segment of its path, never by the trait or the path's first module.
TEST(RustFunctionScan, TraitImplsForPathsAndReferencesNameTheImplementingType) {
  expect_functions(
      "impl X for a::B {\n    fn f(&self) {}\n}\n"
      "impl PartialEq<Str> for &'_ str {\n    fn eq(&self) -> bool { true }\n}\n"
      "impl<'a> X for &'a mut a::b::C {\n    fn g(&self) {}\n}\n"
      "impl X for &&D {\n    fn h(&self) {}\n}\n"
      "impl<T> Send for *const a::E<T> {\n    fn i(&self) {}\n}\n"
      "impl X for dyn a::F {\n    fn j(&self) {}\n}\n",
      {{"B.f", 2, 2, std::nullopt, true},
       {"str.eq", 5, 5, std::nullopt, true},
       {"C.g", 8, 8, std::nullopt, true},
       {"D.h", 11, 11, std::nullopt, true},
       {"E.i", 14, 14, std::nullopt, true},
       {"F.j", 17, 17, std::nullopt, true}});
}

TEST(RustFunctionScan, FunctionsNestedInABodyArePartOfIt) {
  expect_functions("fn outer() {\n    fn inner() {}\n    inner()\n}\nfn r#test() {}\nfn testing() {}\n",
                   {{"outer", 1, 4, std::nullopt, std::nullopt, "fninner(){}inner()"},
                    {"r#test", 5, 5},
                    {"testing", 6, 6}});
}

TEST(RustFunctionScan, BracesInLiteralsAndCommentsPairNothing) {
  expect_functions(
      "/*\n * A comment with a brace {\n */\n"
      "fn f() {\n    let s = \"}\";\n    let c = '{';\n    let b = b\"\\\\\";\n}\n"
      "fn g() {}\n",
      {{"f", 4, 8}, {"g", 9, 9}});
}

// Names take letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK) wherever an ASCII letter may
// stand, in types, functions, lifetimes and labels; a keyword's letters inside one are no
// keyword. Each function is measured from its lines.
TEST(RustFunctionScan, NamesWithLettersBeyondAscii) {
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"Größe.ändern", 7, 13, "4"}, {"berechne_größe", 16, 22, "2"}, {"вычислить", 24, 30, "3"},
      {"计算", 33, 40, "3"},         {"a‿b", 44, 44, "2"},         {"wert１", 46, 51, "3"},
      {"after", 53, 53, "1"},
  };
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/rust/wide_names.rs");
  EXPECT_EQ(vx_test::function_complexities("src/a.rs", text), expected);
}

}  // namespace
