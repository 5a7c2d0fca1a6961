// The LCOM4 computation apart from any grammar: reference matching by name, the candidate
// index, group combination, and the exclusions, over a parser row of this test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/regex.hpp"

namespace coh = hotspots_lumora::recommendations::cohesion;
namespace hl = hotspots_lumora::languages;

namespace {

hl::ParsedFunction fn(std::string name, int start, int end, std::string body = "", bool overriding = false) {
  hl::ParsedFunction f;
  f.name = std::move(name);
  f.start_line = start;
  f.end_line = end;
  f.body = std::move(body);
  if (overriding) f.overridden_function = true;
  return f;
}

// A file format of this test. Line 1: the fields, "|", then the functions as
// "name start end [override]" separated by commas. The other lines are the bodies.
coh::CohesionProperties parse_listing(std::string_view /*path*/, std::string_view text) {
  coh::CohesionProperties p;
  const std::string header(text.substr(0, text.find('\n')));
  const auto bar = header.find('|');
  std::istringstream fields(header.substr(0, bar));
  for (std::string f; fields >> f;) p.fields.push_back(f);
  std::istringstream fns(header.substr(bar + 1));
  for (std::string entry; std::getline(fns, entry, ',');) {
    std::istringstream in(entry);
    std::string name, flag;
    int start = 0, end = 0;
    if (in >> name >> start >> end) {
      in >> flag;
      p.functions.push_back(fn(name, start, end, "", flag == "override"));
    }
  }
  return p;
}

std::string lines(std::initializer_list<const char*> bodies) {
  std::string out;
  for (const char* b : bodies) {
    out += b;
    out += '\n';
  }
  return out;
}

const coh::CohesionParserRegistration test_rows({
    {".lcomtest",
     std::make_shared<const coh::CohesionParser>(coh::CohesionParser{"listing", parse_listing}),
     std::nullopt,
     {}},
    // Fields matched only after "self.", by a matcher of the language's own.
    {".selftest",
     std::make_shared<const coh::CohesionParser>(coh::CohesionParser{"listing", parse_listing}),
     coh::FieldDetector{[](std::string_view name, const hl::ParsedFunction& f) {
                          return f.body.find("self." + std::string(name)) != std::string::npos;
                        },
                        nullptr},
     {}},
    // Calls written "call:name" only, by a matcher made from the file's functions; fields
    // listed twice are grouped once.
    {".calltest", std::make_shared<const coh::CohesionParser>(coh::CohesionParser{"listing", parse_listing}),
     coh::FieldDetector{nullptr,
                        [](std::vector<std::string> fields, std::string_view /*text*/) {
                          std::sort(fields.begin(), fields.end());
                          fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
                          return fields;
                        }},
     [](const hl::ParsedFunctions& /*fns*/) -> coh::Matcher {
       return [](std::string_view name, const hl::ParsedFunction& f) {
         return f.body.find("call:" + std::string(name)) != std::string::npos;
       };
     }},
});

const coh::SpecialCaseCohesionRegistration test_model_rows({
    {".cohmodel", std::make_shared<const coh::CohesionParser>(coh::CohesionParser{"model", parse_listing})},
});

std::vector<coh::NameGroup> groups(const std::vector<coh::NameGroup>& in) { return coh::combine_related_groups(in); }

}  // namespace

TEST(CohesionReferences, GenericMatcherTable) {
  struct Case {
    std::string name;
    std::string body;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"x", "x", false},  // nothing after the name
      {"x", "x;", true},     {"x", "y.x = 1;", true}, {"x", "returnx;", true}, {"x", "_x;", false},
      {"x", "x1;", false},   {"x", "X;", false},      {"x", "(x)", true},      {"count", "int total = 0;", false},
      {"a.b", "a_b;", true},  // names are pattern text: the dot matches any character
      {"$x", "$x;", false},   // the dollar sign anchors the end of the body
      {"f(", "f(;", false},   // an invalid pattern is no match
      // a letter beyond ASCII goes on with a name, before it or after it; a sign beyond ASCII
      // ends it
      {"x", "x\u00E9;", false}, {"x", "\u00E9x;", false}, {"x", "x\uFF10;", false}, {"@a", "@a\u00E9 = 1", false},
      {"x", "x\u3005;", false}, {"x", "x\u200D;", false}, {"x", "x\u00B7;", false},
      {"a.b", "a.b\u540D;", false}, {"x", "x\u2192y", true}, {"x", "\u00ABx;", true}, {"x", "x\u3000;", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coh::reference_to(c.name, c.body), c.expected) << c.name << " in " << c.body;
  }
}

// The characters beside a name that end it: the class leaves out exactly the name characters
// beyond ASCII that the lexers ask (the wide letters and the name tail), code point for code
// point.
TEST(CohesionReferences, TheNameBoundaryLeavesOutTheSharedNameCharacters) {
  namespace hl = hotspots_lumora::languages;
  const auto continues_name = [](char32_t c) { return hl::is_wide_letter(c) || hl::is_wide_name_tail(c); };
  std::string expected = "[^\\w";
  char code[16];
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (!continues_name(c)) continue;
    char32_t last = c;
    while (last < 0x10FFFF && continues_name(last + 1)) ++last;
    std::snprintf(code, sizeof code, "\\x{%X}", static_cast<unsigned>(c));
    expected += code;
    if (last > c) {
      std::snprintf(code, sizeof code, "-\\x{%X}", static_cast<unsigned>(last));
      expected += code;
    }
    c = last;
  }
  expected += ']';
  EXPECT_EQ(hotspots_lumora::recommendations::name_boundary_class(), expected);
}

TEST(CohesionReferences, PlainWordsAgreeWithTheirPattern) {
  // Bodies built from pieces around the name, non-ASCII and broken UTF-8 included; the
  // matcher decides plain words without the pattern where it can and must agree with it.
  const std::vector<std::string> pieces = {"", "x", "_", " ", ";", "return", "re", "\n", "\xC3\xA9", "\xE2\x82\xAC",
                                           "\xC3", "\xA9", "1", "(", "nn", "n"};
  const std::string name = "n";
  const std::string& boundary = hotspots_lumora::recommendations::name_boundary_class();
  const veltarion::util::Regex pattern("(^|" + boundary + "|return)n" + boundary);
  for (const auto& a : pieces) {
    for (const auto& b : pieces) {
      for (const auto& c : pieces) {
        const std::string body = a + name + b + c;
        EXPECT_EQ(coh::reference_to(name, body), pattern.search(body)) << testing::PrintToString(body);
        const std::string twice = a + name + b + name + c;
        EXPECT_EQ(coh::reference_to(name, twice), pattern.search(twice)) << testing::PrintToString(twice);
      }
    }
  }
}

TEST(CohesionReferences, DottedNamesAgreeWithTheirPattern) {
  // A name with a receiver ('IntArray.indexOf', or a quoted Erlang atom holding dots) is
  // refused without its pattern where a part between its dots is missing; where all are
  // present its text decides around plain characters and the pattern elsewhere (a dot on a
  // line break, a tab or a byte of a multi-byte character), so both agree.
  const std::vector<std::string> names = {"IntArray.indexOf", "a.b", "Array<outT>.f", "a..b", ".a", "a.", "'a.b'", "a.b.f"};
  const std::vector<std::string> pieces = {"",  "IntArray", "indexOf", ".", "_", " ", ";", "return", "a", "b",
                                           "Array<outT>", "f", "(", "\n", "\xC3\xA9", "\r", "\t", "'", "\xC3"};
  for (const auto& name : names) {
    const std::string& boundary = hotspots_lumora::recommendations::name_boundary_class();
    std::string pattern_text = "(^|" + boundary + "|return)" + name + boundary;
    const veltarion::util::Regex pattern(pattern_text, veltarion::util::RegexOptions::untrusted());
    for (const auto& a : pieces) {
      for (const auto& b : pieces) {
        for (const auto& c : pieces) {
          const std::string body = a + b + c + ";";
          EXPECT_EQ(coh::reference_to(name, body), pattern.search(body)) << name << " in " << testing::PrintToString(body);
        }
      }
    }
  }
  EXPECT_TRUE(coh::reference_to("IntArray.indexOf", "x = IntArray.indexOf(1)"));
  EXPECT_FALSE(coh::reference_to("IntArray.indexOf", "x = indexOf(1)"));
}

TEST(CohesionGroups, DottedNamesFoundInOneReadingOfEachBodyAgreeWithTheirOwnTest) {
  // The generic matcher reads every body once for all names of the dotted shape, and refuses a
  // name with pattern characters where a body lacks text every match holds; each caller must
  // join a name's group exactly where the name's own test finds it in the caller's body:
  // at the end of a body, after "return", inside a longer atom, beside non-ASCII bytes and
  // with a dot on a line break or a control character.
  // Names with pattern characters too, each of which a body must hold some text for.
  const std::vector<std::string> names = {"IntArray.indexOf", "a.b", "a..b", "a.", "'a.b'", "a.b.f", "'a'", ".a", "x-y",
                                          "'a_++'", "ab?", "a|b", "b{0}a", "x(-y)?", "\\x01", "\xC3\xA9+"};
  const std::vector<std::string> pieces = {"",  "IntArray", "indexOf", ".", "_",    " ",      ";", "return", "a",
                                           "b", "'a",       "b'",      "f", "(", "\n", "\xC3\xA9", "\x01", "\xC3", "x-y", "_'"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    hl::ParsedFunctions fns = {fn(name, 1, 2)};
    coh::NameGroup expected{name};
    for (const auto& a : pieces) {
      for (const auto& b : pieces) {
        for (const auto& c : pieces) {
          const std::string caller = "zz" + std::to_string(fns.size());
          fns.push_back(fn(caller, 1, 2, a + b + c));
          if (coh::reference_to(name, fns.back().body)) expected.insert(caller);
        }
      }
    }
    const auto out = coh::group_connected_functions({}, {}, {}, fns);
    const auto it = std::find_if(out.begin(), out.end(), [&](const coh::NameGroup& g) { return g.contains(name); });
    ASSERT_NE(it, out.end());
    EXPECT_EQ(*it, expected);
  }
}

TEST(CohesionReferences, APatternThatHitsTheMatchLimitIsNoMatch) {
  // Exponential backtracking at the run of a's; the match further on is never reached.
  const std::string body = " " + std::string(40, 'a') + "c ab;";
  const std::string& boundary = hotspots_lumora::recommendations::name_boundary_class();
  const veltarion::util::Regex pattern("(^|" + boundary + "|return)(a+)+b" + boundary,
                                       veltarion::util::RegexOptions::untrusted());
  ASSERT_THROW(pattern.search(body), veltarion::util::RegexLimitError);  // the premise
  EXPECT_FALSE(coh::reference_to("(a+)+b", body));
  EXPECT_TRUE(coh::reference_to("(a+)+b", " ab;"));
}

TEST(CohesionReferences, AbsentLiteralReferenceOnlyForPlainWords) {
  EXPECT_TRUE(coh::absent_literal_reference("count", "total;"));
  EXPECT_FALSE(coh::absent_literal_reference("count", "recount;"));
  EXPECT_FALSE(coh::absent_literal_reference("a.b", "total;"));  // other shapes are always tested
}

TEST(CohesionReferences, WordsReferenceNamesAfterReturn) {
  const coh::WordLookup lookup{{"count", "total"}, {5}};
  struct Case {
    std::string word;
    std::set<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"count", {"count"}},
      {"returncount", {"count"}},
      {"returnreturncount", {"count"}},
      {"xreturntotal", {"total"}},
      {"recount", {}},
      {"return", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(coh::references_in_word(lookup, c.word), c.expected) << c.word;
}

TEST(CohesionReferences, CandidateIndexListsFunctionsByWord) {
  const hl::ParsedFunctions fns = {fn("f", 1, 4, "a = 1; a++;"), fn("g", 5, 8, "returnb;"), fn("h", 9, 12, "c;")};
  const std::vector<std::string> refs = {"a", "b", "a.b", "zz"};
  const auto index = coh::candidate_index(refs, fns);
  EXPECT_EQ(index.names, (std::set<std::string, std::less<>>{"a", "b", "zz"}));
  EXPECT_EQ(index.functions_by_reference.at("a"), std::vector<std::size_t>{0});
  EXPECT_EQ(index.functions_by_reference.at("b"), std::vector<std::size_t>{1});
  EXPECT_FALSE(index.functions_by_reference.contains("zz"));
  EXPECT_TRUE(coh::candidate_index({}, fns).names.empty());
}

// Indexing again after an edit gives what indexing afresh gives: a body changed, the same body
// under other names, names in another order, and a body that appears twice.
TEST(CohesionReferences, CandidateIndexAfterAnEditIsTheIndexMadeAfresh) {
  const hl::ParsedFunctions before = {fn("f", 1, 4, "a = 1; b++;"), fn("g", 5, 8, "returnb; f();"),
                                      fn("h", 9, 12, "c; g();")};
  const std::vector<std::string> refs = {"a", "b", "c", "f", "g", "h"};
  struct Case {
    const char* what;
    hl::ParsedFunctions fns;
    std::vector<std::string> refs;
  };
  hl::ParsedFunctions edited = before;
  edited[1].body = "returnc; h();";
  hl::ParsedFunctions twice = before;
  twice.push_back(fn("k", 13, 16, "a = 1; b++;"));
  const std::vector<Case> cases{
      {"the same functions", before, refs},
      {"one body changed", edited, refs},
      {"a name fewer", before, {"a", "c", "f", "g", "h"}},
      {"the names in another order", before, {"h", "g", "f", "c", "b", "a"}},
      {"a body twice", twice, refs},
  };
  const auto fresh = [](const std::vector<std::string>& names, const hl::ParsedFunctions& fns) {
    coh::CandidateIndex out;
    std::thread([&] { out = coh::candidate_index(names, fns); }).join();  // nothing kept in a new thread
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    coh::candidate_index(refs, before);
    const auto index = coh::candidate_index(c.refs, c.fns);
    const auto expected = fresh(c.refs, c.fns);
    EXPECT_EQ(index.names, expected.names);
    EXPECT_EQ(index.functions_by_reference, expected.functions_by_reference);
  }
  EXPECT_EQ(coh::candidate_index(refs, edited).functions_by_reference.at("c"), (std::vector<std::size_t>{1, 2}));
}

TEST(CohesionGroups, CombiningGivesConnectedComponents) {
  using G = std::vector<coh::NameGroup>;
  const auto out = groups({{"f", "g"}, {"h"}, {"f"}, {"g"}, {"h", "g"}, {"k"}, {}});
  std::set<coh::NameGroup> as_set(out.begin(), out.end());
  EXPECT_EQ(as_set, (std::set<coh::NameGroup>{{"f", "g", "h"}, {"k"}, {}}));
  EXPECT_EQ(groups({}), G{});
  // A later group that bridges two earlier ones merges all three.
  EXPECT_EQ(groups({{"a"}, {"b"}, {"a", "b"}}), (G{{"a", "b"}}));
}

TEST(CohesionGroups, GenericMatchingOfFieldsAndCalls) {
  // f uses a; g uses a and calls h; h uses b; k uses nothing.
  const hl::ParsedFunctions fns = {fn("f", 1, 4, "x = a;"), fn("g", 5, 8, "y = a; h();"), fn("h", 9, 12, "z = b;"),
                                   fn("k", 13, 16, "log();")};
  const std::vector<std::string> fields = {"a", "b", "a"};
  const auto out = coh::group_connected_functions({}, {}, fields, fns);
  std::set<coh::NameGroup> as_set(out.begin(), out.end());
  EXPECT_EQ(as_set, (std::set<coh::NameGroup>{{"f", "g", "h"}, {"k"}}));
}

TEST(CohesionGroups, GenericMatchingOfDottedNamesAgreesWithEachPair) {
  // Names of one class share their receiver, and the matcher remembers which bodies hold
  // each part between the dots: the groups must be those of testing every pair afresh.
  // Bodies hold a receiver without the method, the method without the receiver, both
  // apart, a name within a longer word, and a name whose dot matches another character.
  const std::vector<std::string> names = {"Form.add", "Form.get", "Form.a.b", "Type.add", "Type.build",
                                          "<global>", "Form.", ".get"};
  const std::vector<std::string> bodies = {"$this->add(1);",        "Form::create(); get();", "x = Form.add(2);",
                                           "Type.build(); Form;",   "FormXget;",              "Form_a_b; add;",
                                           "return Type.add(<global> );", "",             "\xC3\xA9Type.add\xC3\xA9;"};
  hl::ParsedFunctions fns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    fns.push_back(fn(names[i], static_cast<int>(4 * i + 1), static_cast<int>(4 * i + 4), bodies[i % bodies.size()]));
  }
  // Bodies beyond the names, so every body meets every name.
  for (std::size_t i = names.size(); i < bodies.size(); ++i) {
    fns.push_back(fn("f" + std::to_string(i), static_cast<int>(4 * i + 1), static_cast<int>(4 * i + 4), bodies[i]));
  }
  // Further records of names already seen, as the clauses of one Erlang function are: each
  // record's body counts for its name, and the name's callers are those of every record.
  const std::vector<std::pair<std::string, std::string>> more_records = {
      {"Form.get", "Type.build();"}, {"'enc_Etcd.Req'", "'enc_Etcd.Req'(x);"}, {"'enc_Etcd.Req'", "Form_get;"},
      {"Type.add", ""}, {"k", "'enc_Etcd.Req'(y);"}};
  for (const auto& [name, body] : more_records) {
    const auto line = static_cast<int>(4 * fns.size() + 1);
    fns.push_back(fn(name, line, line + 3, body));
  }
  const std::vector<std::string> fields = {"Form.a", "a.b", "get", "Type.", "x"};
  const coh::Matcher each_pair = [](std::string_view name, const hl::ParsedFunction& f) {
    return coh::reference_to(name, f.body);
  };
  // Every name against every record afresh, one group per field and per record.
  std::vector<coh::NameGroup> afresh;
  for (const auto& field : fields) {
    coh::NameGroup users;
    for (const auto& f : fns) {
      if (coh::reference_to(field, f.body)) users.insert(f.name);
    }
    afresh.push_back(users);
  }
  for (const auto& callee : fns) {
    coh::NameGroup callers{callee.name};
    for (const auto& f : fns) {
      if (coh::reference_to(callee.name, f.body)) callers.insert(f.name);
    }
    afresh.push_back(callers);
  }
  const auto expected = coh::combine_related_groups(afresh);
  const auto generic = coh::group_connected_functions({}, {}, fields, fns);
  const auto language = coh::group_connected_functions(each_pair, each_pair, fields, fns);
  const std::set<coh::NameGroup> expected_set(expected.begin(), expected.end());
  EXPECT_EQ(std::set<coh::NameGroup>(generic.begin(), generic.end()), expected_set);
  EXPECT_EQ(std::set<coh::NameGroup>(language.begin(), language.end()), expected_set);
  EXPECT_GT(expected.size(), 1U);  // the premise: the table splits into several groups
}

TEST(CohesionValue, ExclusionsAndLanguageMatchers) {
  struct Case {
    const char* what;
    std::string path;
    std::string text;
    std::int64_t expected;
  };
  // Functions of 3 lines or fewer are small.
  const std::string four = lines({".", ".", ".", "."});
  const std::vector<Case> cases = {
      {"no functions", "a.lcomtest", "a|\n", 1},
      {"three isolated", "a.lcomtest", "|f 2 5,g 6 9,h 10 13\n" + four + four + four, 3},
      {"a small bridge joins, then leaves", "a.lcomtest",
       "a b|f 2 5,g 6 9,s 10 11\n" + lines({"a;", ".", ".", ".", "b;", ".", ".", ".", "a; b;", "."}), 1},
      {"an overriding bridge connects nothing", "a.lcomtest",
       "a b|f 2 5,g 6 9,s 10 13 override\n" + lines({"a;", ".", ".", ".", "b;", ".", ".", ".", "a; b;", ".", ".", "."}),
       2},
      {"a group of small functions vanishes", "a.lcomtest",
       "a c|f 2 5,p 6 8,q 9 11\n" + lines({"a;", ".", ".", ".", "c;", ".", ".", "c;", ".", "."}), 1},
      {"two functions of one name are one", "a.lcomtest", "|f 2 5,f 6 9,g 10 13\n" + four + four + four, 2},
      {"a call joins", "a.lcomtest", "|f 2 5,g 6 9\n" + lines({"g();", ".", ".", "."}) + four, 1},
      {"a model reader", "shop.cohmodel", "|f 2 5,g 6 9\n" + four + four, 2},
      {"upper-case extension", "A.LCOMTEST", "|f 2 5,g 6 9\n" + four + four, 2},
      {"generic matcher", "a.lcomtest",
       "a|f 2 5,g 6 9,h 10 13\n" + lines({"a;", ".", ".", ".", "self.a;", ".", ".", ".", "self.a;", ".", ".", "."}), 1},
      {"a language's call matcher", "a.calltest",
       "|f 2 5,g 6 9,h 10 13\n" + lines({"g();", ".", ".", ".", "call:h", ".", ".", "."}) + four, 2},
      // Its matcher needs "self.": the bare use joins nothing.
      {"a language's field matcher", "a.selftest",
       "a|f 2 5,g 6 9,h 10 13\n" + lines({"a;", ".", ".", ".", "self.a;", ".", ".", ".", "self.a;", ".", ".", "."}), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coh::lcom4_value_of(c.path, c.text), c.expected) << c.what;
  }
}

// A field's name followed by a letter beyond ASCII is another name in every language whose
// names take such letters: `@aé` uses no `@a`, `$this->aé` no `$this->a`, `self.aé` no
// `self.a`. Each file holds two functions that would share the field `a` were the name read
// only to its ASCII end, and two that share it where the second writes the name alone.
TEST(CohesionValue, ANameGoesOnThroughLettersBeyondAscii) {
  struct Case {
    const char* path;
    std::string (*text)(const std::string& second_use);
  };
  const std::vector<Case> cases = {
      {"a.rb",
       [](const std::string& use) {
         return "class A\n  def initialize\n    @a = 0\n  end\n  def f\n    @a = 1\n    x\n    y\n  end\n  def g\n    " + use +
                " = 2\n    x\n    y\n  end\nend\n";
       }},
      {"a.php",
       [](const std::string& use) {
         return "<?php\nclass A {\n  private $a;\n  function f() {\n    $this->a = 1;\n    x();\n    y();\n  }\n"
                "  function g() {\n    " + use + " = 2;\n    x();\n    y();\n  }\n}\n";
       }},
      {"a.py",
       [](const std::string& use) {
         return "class A:\n    def __init__(self):\n        self.a = 0\n\n    def f(self):\n        self.a = 1\n        x()\n        y()\n\n"
                "    def g(self):\n        " + use + " = 2\n        x()\n        y()\n";
       }},
      {"A.java",
       [](const std::string& use) {
         return "class A {\n  int a;\n  void f() {\n    a = 1;\n    x();\n    y();\n  }\n"
                "  void g() {\n    " + use + " = 2;\n    x();\n    y();\n  }\n}\n";
       }},
  };
  // The second function's use as each language writes it, with a letter after the name and
  // without one.
  const std::map<std::string, std::pair<std::string, std::string>> uses = {
      {"a.rb", {"@a\u00E9", "@a"}},
      {"a.php", {"$this->a\u00E9", "$this->a"}},
      {"a.py", {"self.a\u00E9", "self.a"}},
      {"A.java", {"this.a\u00E9", "this.a"}},
  };
  for (const auto& c : cases) {
    const auto& [other, same] = uses.at(c.path);
    EXPECT_EQ(coh::lcom4_value_of(c.path, c.text(other)), 2) << c.path << "\n" << c.text(other);
    EXPECT_EQ(coh::lcom4_value_of(c.path, c.text(same)), 1) << c.path << "\n" << c.text(same);
  }
}

// The value of a file is kept by what its groups are made of: an edit on a function's lines
// is seen even where the reading's functions stay the same, and an edit past them, on the
// last line and after it, reads as the file reads.
TEST(CohesionValue, AnEditOnAFunctionsLinesIsSeenAfterAReviewOfTheFile) {
  const std::string header = "a|f 2 5,g 6 9\n";
  const std::string shared = header + lines({"a;", ".", ".", ".", "a;", ".", ".", "."});
  const std::string apart = header + lines({"a;", ".", ".", ".", ".", ".", ".", "."});
  const std::string apart_to_the_end = header + lines({"a;", ".", ".", ".", ".", ".", "."}) + "a;";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(coh::lcom4_value_of("a.lcomtest", shared), 1);
    EXPECT_EQ(coh::lcom4_value_of("a.lcomtest", apart), 2);
    EXPECT_EQ(coh::lcom4_value_of("a.lcomtest", apart + "\n\na;\n"), 2);
    EXPECT_EQ(coh::lcom4_value_of("a.lcomtest", apart_to_the_end), 1);
    EXPECT_EQ(coh::lcom4_value_of("a.lcomtest", apart_to_the_end + "\n"), 1);
    // Another file of the same text with other functions excluded.
    EXPECT_EQ(coh::lcom4_value_of("b.calltest", shared), 1);
  }
}

TEST(CohesionValue, SmallFunctionThresholdByExtension) {
  EXPECT_EQ(coh::small_function_threshold_in_loc_for("a.erl"), 5);
  EXPECT_EQ(coh::small_function_threshold_in_loc_for("a.RS"), 0);
  EXPECT_EQ(coh::small_function_threshold_in_loc_for("a.java"), 3);
  EXPECT_EQ(coh::small_function_threshold_in_loc_for("Makefile"), 3);
}

TEST(CohesionProperties, UnsupportedExtensionsAreAnErrorBeforeParsing) {
  for (const char* path : {"Makefile", "lib.old/README", "a.txt"}) {
    EXPECT_FALSE(coh::supports_file_type(path)) << path;
    try {
      coh::extract_cohesion_properties(path, "class A { }");
      FAIL() << path;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("No cohesion algorithm available for file extension ")) << message;
      EXPECT_NE(message.find(". Supported extensions are: ("), std::string::npos) << message;
      EXPECT_NE(message.find("\".java\""), std::string::npos) << message;
      EXPECT_EQ(message.find("cohmodel"), std::string::npos) << message;  // model readers go unnamed
    }
  }
}

TEST(CohesionGroups, ACancelledComputationStopsBetweenNames) {
  const hl::ParsedFunctions fns = {fn("f", 1, 4, "a;"), fn("g", 5, 8, "a;")};
  const std::vector<std::string> fields = {"a"};
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(coh::group_connected_functions({}, {}, fields, fns), veltarion::util::Interrupted);
}
