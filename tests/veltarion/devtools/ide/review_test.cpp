#include "veltarion/devtools/ide/review.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"
#include "veltarion/cache/file_cache.hpp"

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
namespace score = veltarion::devtools::score;
namespace vcs = veltarion::devtools::vcs;
using Json = nlohmann::ordered_json;
using veltarion::util::Value;

const std::string kContent =
    "class A {\n"                     // 1
    "  void outer() {\n"              // 2
    "    Runnable r = () -> {\n"      // 3
    "      if (a && b &&\n"           // 4
    "          c) { }\n"              // 5
    "    };\n"                        // 6
    "    call();\n"                   // 7
    "  }\n"                           // 8
    "  void other() {}\n"             // 9
    "}\n";

score::ReviewResult result_with(std::vector<Json> findings) {
  score::ReviewResult r;
  r.score = 9.1;
  r.review = std::move(findings);
  score::ScoreRecord record;
  record.result.name = "project/A.java";
  record.result.high_resolution_score = 9.1;
  record.fns = {{"outer", 2, 8, 3, 4}, {"lambda", 3, 6, 18, 6}, {"other", 9, 9, 3, 18}};
  r.raw_score = record;
  r.content = kContent;
  return r;
}

Json fn_entry(const char* title, int start, int end, std::optional<std::string> details = std::nullopt) {
  Json j{{"title", title}, {"start-line", start}, {"end-line", end}};
  if (details) j["details"] = *details;
  return j;
}

Json range(int sl, int sc, int el, int ec) {
  return {{"start-line", sl}, {"start-column", sc}, {"end-line", el}, {"end-column", ec}};
}

Json smell(const char* category, Json highlight, const char* details) {
  return {{"category", category}, {"highlight-range", std::move(highlight)}, {"details", details}};
}

TEST(ToReview, FileLevelSmellsAndSmellsGroupedByTheLargestEnclosingFunction) {
  const auto result = result_with({
      {{"category", "Lines of Code in a Single File"}},
      {{"category", "Bumpy Road Ahead"}, {"functions", Json::array()}},
      {{"category", "Complex Method"}, {"functions", {fn_entry("outer", 2, 8, "cc = 12")}}},
      {{"category", "Complex Conditional"}, {"functions", {fn_entry("lambda", 4, 5, "1 complex conditional")}}},
      {{"category", "Large Method"}, {"functions", {fn_entry("outer", 2, 8), fn_entry("ghost", 20, 22, "in no fn")}}},
      {{"category", "Excess Number of Function Arguments"}, {"functions", {fn_entry("other", 9, 9, "args = 5")}}},
  });
  const Json review = ide::to_review(result, std::nullopt);
  const Json file_level = {smell("Lines of Code in a Single File", range(1, 1, 1, 1), ""),
                           smell("Large Method", range(1, 1, 1, 1), "in no fn")};
  EXPECT_EQ(review.at("file-level-code-smells"), file_level);
  const Json function_level = {
      {{"function", "outer"},
       {"range", range(2, 3, 8, 4)},
       {"code-smells",
        {smell("Complex Method", range(2, 8, 2, 13), "cc = 12"),
         smell("Complex Conditional", range(4, 7, 5, 17), "1 complex conditional"),
         smell("Large Method", range(2, 8, 2, 13), "")}}},
      {{"function", "other"},
       {"range", range(9, 3, 9, 18)},
       {"code-smells", {smell("Excess Number of Function Arguments", range(9, 8, 9, 13), "args = 5")}}}};
  EXPECT_EQ(review.at("function-level-code-smells"), function_level);
  EXPECT_EQ(review.at("score"), 9.1);
  EXPECT_FALSE(review.contains("brivance-rules-error"));
  EXPECT_NO_THROW(ide::validate_or_explain(ide::kReviewSchema, review));

  // The token holds the score record and exactly the function-level smells of this review.
  const Value token = ide::decode_serialized_b64(review.at("raw-score").get<std::string>());
  EXPECT_EQ(*token.get(Value::keyword("raw-score")), ide::to_value(*result.raw_score));
  // Key order aside (a value keeps its map keys sorted).
  EXPECT_EQ(nlohmann::json::parse(ide::value_to_json(*token.get(Value::keyword("function-level-code-smells"))).dump()),
            nlohmann::json::parse(function_level.dump()));
  // Value for value, kinds included, what the JSON form reads back as.
  EXPECT_EQ(*token.get(Value::keyword("function-level-code-smells")), veltarion::util::from_json(function_level));
}

TEST(ToReview, NoFindingsNoScoreAndARulesProblem) {
  auto result = result_with({});
  result.score = std::nullopt;
  const Json review = ide::to_review(result, vcs::RulesProblem{"Bad rules", "Fix them"});
  EXPECT_EQ(review.at("file-level-code-smells"), Json::array());
  EXPECT_EQ(review.at("function-level-code-smells"), Json::array());
  EXPECT_FALSE(review.contains("score"));
  EXPECT_EQ(review.at("brivance-rules-error"), (Json{{"description", "Bad rules"}, {"remedy", "Fix them"}}));
  EXPECT_FALSE(review.at("raw-score").get<std::string>().empty());
}

TEST(ToReview, WithoutAScoreRecordEverySmellIsShownAtFileLevel) {
  auto result = result_with({{{"category", "Complex Method"}, {"functions", {fn_entry("outer", 2, 8, "cc = 12")}}}});
  result.raw_score = std::nullopt;
  const Json review = ide::to_review(result, std::nullopt);
  EXPECT_EQ(review.at("file-level-code-smells"), (Json{smell("Complex Method", range(1, 1, 1, 1), "cc = 12")}));
  const Value token = ide::decode_serialized_b64(review.at("raw-score").get<std::string>());
  EXPECT_TRUE(token.get(Value::keyword("raw-score"))->is_nil());
}

class EditorReview : public vx_vcs_test::GitRepo {};

TEST_F(EditorReview, AReviewInARepositoryReportsTheLastRulesProblem) {
  write(".veltarion/brivance-rules.json",
        R"({"rule_sets":[{"matching_content_path":"**/*","rules":[{"name":"No Such Rule","weight":0.5},)"
        R"({"name":"Complex Method","weight":7.0}]}]})");
  write("src/B.java", "class B {\n  int f(int x) {\n    return x;\n  }\n}\n");
  std::vector<vcs::RulesProblem> problems;
  vcs::build_context([&](const vcs::RulesProblem& p) { problems.push_back(p); }, root().string());
  ASSERT_EQ(problems.size(), 2u);

  score::ReviewOptions options{{.path = "src/B.java", .repo_path = root().string()}};
  const Json review = ide::review(options);
  EXPECT_EQ(review.at("brivance-rules-error"), vcs::to_json(problems.back()));
  EXPECT_EQ(review.at("score"), 10.0);
  EXPECT_EQ(review.at("function-level-code-smells"), Json::array());
}

TEST_F(EditorReview, UnsupportedFilesAndOptionsFromRequests) {
  const auto options = ide::review_options_from(
      {{"path", "main.tf"}, {"file-name", "x.c"}, {"cache-path", "/tmp/c"}, {"unknown", 1}, {"repo-path", nullptr}});
  EXPECT_EQ(options.path, "main.tf");
  EXPECT_EQ(options.file_name, "x.c");
  EXPECT_EQ(options.cache_path, "/tmp/c");
  EXPECT_FALSE(options.repo_path);
  try {
    ide::review(options);
    ADD_FAILURE() << "reviewed";
  } catch (const veltarion::devtools::UserFacingError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Unsupported file-type \".tf\"")) << e.what();
  }
}

// ---- the warm loop of a long-running server

std::string two_methods(int first_branches, int second_branches) {
  std::string out = "class W {\n";
  for (auto [name, branches] : {std::pair{"f", first_branches}, std::pair{"g", second_branches}}) {
    out += std::string("  int ") + name + "(int x) {\n";
    for (int i = 0; i < branches; ++i) out += "    if (x > " + std::to_string(i) + " && x < 99) { x++; }\n";
    out += "    return x;\n  }\n";
  }
  return out + "}\n";
}

// Every cache file of a folder, by name, with its entries printed in one order.
std::map<std::string, std::vector<std::string>> cache_files(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& f : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto& printed = out[f.path().filename().string()];
    for (const auto& [k, stored] : veltarion::cache::thaw_entries(text.str()))
      printed.push_back(k.fn_id.name() + " " + veltarion::util::to_edn(k.call_key) + " " + veltarion::util::to_edn(stored.value));
    std::sort(printed.begin(), printed.end());
  }
  return out;
}

TEST_F(EditorReview, AWarmReviewIsTheColdOneAndARulesFileChangeIsNotAnsweredFromTheLastReview) {
  namespace cache = veltarion::cache;
  const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(cache::size_lt(1000)));
  score::ReviewOptions options{{.path = "src/W.java", .file_content = two_methods(14, 3), .repo_path = root().string()}};
  auto cold = [&] { return ide::review(options); };
  auto warmed = [&] {
    std::istringstream none;
    return ide::review(options, none, warm);
  };
  const Json before = cold();
  EXPECT_EQ(warmed(), before);
  EXPECT_EQ(warmed(), before) << "answered from the last review";

  write(".veltarion/brivance-rules.json",
        R"({"rule_sets":[{"matching_content_path":"**/*","rules":[{"name":"Complex Method","weight":0.0},)"
        R"({"name":"Complex Conditional","weight":0.0},{"name":"Bumpy Road Ahead","weight":0.0}]}]})");
  const Json after = cold();
  ASSERT_NE(after, before) << "the rules must change the review for this test to mean anything";
  EXPECT_EQ(warmed(), after);
}

TEST_F(EditorReview, AReviewKeptWrittenIsTheColdOnesTextAndAHitHandsBackTheSameText) {
  namespace cache = veltarion::cache;
  const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(cache::size_lt(1000)),
                                                     [](const Json& review) { return rpcwire::wire_text(review); });
  score::ReviewOptions options{{.path = "src/W.java", .file_content = two_methods(14, 3), .repo_path = root().string()}};
  auto warmed = [&] {
    std::istringstream none;
    return ide::warm_review(options, none, warm);
  };
  const auto first = warmed();
  EXPECT_TRUE(first->review.is_null()) << "only the text is kept";
  EXPECT_EQ(first->written, rpcwire::wire_text(ide::review(options)));
  EXPECT_EQ(warmed(), first) << "answered from the kept text";

  options.file_content = two_methods(3, 14);
  EXPECT_EQ(warmed()->written, rpcwire::wire_text(ide::review(options))) << "other content, its own review";
  std::istringstream none;
  EXPECT_THROW(ide::review(options, none, warm), std::logic_error) << "no record to hand back";
}

TEST_F(EditorReview, AWarmEditTakesWhatItCanFromTheServersCacheAndItsCacheFilesKeepWhatTheRunUsed) {
  namespace cache = veltarion::cache;
  auto shared = cache::make_cache(cache::size_lt(1000));
  const ide::WarmCaches warm = ide::make_warm_caches(shared);
  std::istringstream none;
  score::ReviewOptions first{{.path = "src/W.java", .file_content = two_methods(6, 3)}};
  ide::review(first, none, warm);
  const std::size_t after_first = shared->entries().size();
  ASSERT_GT(after_first, 0u) << "the review's parse and measure entries went to the server's cache";

  const std::filesystem::path warm_dir = root() / "warm-cache", cold_dir = root() / "cold-cache";
  score::ReviewOptions edited{{.path = "src/W.java", .file_content = two_methods(6, 4)}};
  edited.cache_path = warm_dir.string();
  const Json warm_review = ide::review(edited, none, warm);
  edited.cache_path = cold_dir.string();
  const Json cold_review = ide::review(edited, none);
  EXPECT_EQ(warm_review, cold_review);
  EXPECT_EQ(cache_files(warm_dir), cache_files(cold_dir))
      << "entries taken from the server's cache are in the cache files as if computed";
  EXPECT_GT(shared->entries().size(), after_first) << "the edit's new entries are kept for the next one";
}

// A class of five near-copies and one method of its own; `edit` gives the methods it names
// other lines.
std::string copied_methods(const std::map<int, std::string>& edit = {}) {
  std::string out = "class Copies {\n";
  for (int m = 0; m < 6; ++m) {
    out += "  int m" + std::to_string(m) + "(int[] xs, int y) {\n    int total = 0;\n";
    if (const auto e = edit.find(m); e != edit.end()) {
      out += e->second;
    } else if (m == 5) {
      for (int i = 0; i < 12; ++i) out += "    System.out.println(\"line " + std::to_string(i * 7) + "\" + y);\n";
    } else {
      for (int i = 0; i < 12; ++i)
        out += "    for (int x : xs) { if (x > " + std::to_string(i) + ") { total += x * y; } }\n";
    }
    out += "    return total + " + std::to_string(m) + ";\n  }\n";
  }
  return out + "}\n";
}

// The functions the review names as copies.
std::vector<std::string> duplicated_functions(const Json& review) {
  std::vector<std::string> names;
  if (!review.contains("function-level-code-smells")) return names;
  for (const auto& fn : review.at("function-level-code-smells"))
    for (const auto& smell : fn.at("code-smells"))
      if (smell.at("category") == "Code Duplication") names.push_back(fn.at("function").get<std::string>());
  return names;
}

// A review after an edit is the cold review of the edited text, duplication included, whether
// the edited method stays a copy, stops being one or becomes one.
TEST_F(EditorReview, AWarmReviewAfterAnEditFindsTheDuplicationOfACold) {
  namespace cache = veltarion::cache;
  using Names = std::vector<std::string>;
  std::string copy;
  for (int i = 0; i < 12; ++i) copy += "    for (int x : xs) { if (x > " + std::to_string(i) + ") { total += x * y; } }\n";
  std::string unlike;
  for (int i = 0; i < 12; ++i) unlike += "    y = y * " + std::to_string(i + 3) + " - xs.length;\n";
  struct Edit {
    const char* what;
    std::map<int, std::string> methods;
    Names copies;
  };
  const std::vector<Edit> edits{
      {"a line of a copy changed", {{2, copy + "    total -= 1; // edited\n"}}, {"m0", "m1", "m2", "m3", "m4"}},
      // Four copies are not above the number of copies a file is flagged for.
      {"a copy rewritten", {{2, unlike}}, {}},
      {"the method of its own made a copy", {{5, copy}}, {"m0", "m1", "m2", "m3", "m4", "m5"}},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(cache::size_lt(1000)));
    score::ReviewOptions options{{.path = "src/Copies.java", .file_content = copied_methods()}};
    std::istringstream none;
    ASSERT_EQ(duplicated_functions(ide::review(options, none, warm)), (Names{"m0", "m1", "m2", "m3", "m4"}));
    options.file_content = copied_methods(edit.methods);
    const Json warm_review = ide::review(options, none, warm);
    EXPECT_EQ(duplicated_functions(warm_review), edit.copies);
    EXPECT_EQ(warm_review, ide::review(options)) << "the cold review of the edited text";
  }
}

// A copy edited a few lines at a time, so that its distance to the other copies crosses the
// bound and back: each warm review is the cold one, and the copies it names follow the distance.
TEST_F(EditorReview, ACopyEditedAcrossTheSimilarityBoundAndBackReviewsAsCold) {
  namespace cache = veltarion::cache;
  using Names = std::vector<std::string>;
  // The method's first `n` loops rewritten: 5 keep it a copy, 6 take it past the bound.
  const auto rewritten = [](int n) {
    std::string out;
    for (int i = 0; i < 12; ++i)
      out += i < n ? "    while (q < " + std::to_string(i) + ") { count -= z / w; q--; }\n"
                   : "    for (int x : xs) { if (x > " + std::to_string(i) + ") { total += x * y; } }\n";
    return out;
  };
  const Names five{"m0", "m1", "m2", "m3", "m4"};
  struct Step {
    int rewritten;
    Names copies;  // four copies are not above the number a file is flagged for
  };
  const std::vector<Step> steps{{4, five}, {5, five}, {6, {}}, {5, five}, {6, {}}, {7, {}}, {5, five}};
  // A roomy server cache, and one so small that a review's new entries push out those it
  // found there a moment before.
  for (const auto& conf : {cache::bytes_lt(std::size_t{64} << 20), cache::size_lt(6)}) {
    SCOPED_TRACE(conf.size_limit ? "a small cache" : "a roomy cache");
    const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(conf));
    score::ReviewOptions options{{.path = "src/Copies.java", .file_content = copied_methods()}};
    std::istringstream none;
    ide::review(options, none, warm);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.rewritten);
      options.file_content = copied_methods({{2, rewritten(step.rewritten)}});
      const Json warm_review = ide::review(options, none, warm);
      Names named = duplicated_functions(warm_review);
      std::sort(named.begin(), named.end());
      EXPECT_EQ(named, step.copies);
      EXPECT_EQ(warm_review, ide::review(options)) << "the cold review of the edited text";
    }
  }
}

// The text of method `m` of copied_methods(), from its first line to the next method's.
std::string method_text(const std::string& file, int m) {
  const auto from = file.find("  int m" + std::to_string(m) + "(");
  const auto to = file.find("  int m", from + 1);
  return file.substr(from, (to == std::string::npos ? file.rfind('}') : to) - from);
}

std::string without(std::string file, const std::string& part) { return file.erase(file.find(part), part.size()); }

std::string with_before_end(std::string file, const std::string& part) { return file.insert(file.rfind('}'), part); }

std::string replaced(std::string file, const std::string& from, const std::string& to) {
  return file.replace(file.find(from), from.size(), to);
}

// Functions added, removed, renamed, copied and moved: the review after each is the cold one,
// line numbers of the unchanged methods shifting included.
TEST_F(EditorReview, AWarmReviewAfterAnyEditOfTheMethodsIsTheColdReview) {
  namespace cache = veltarion::cache;
  const std::string file = copied_methods();
  const std::string m1 = method_text(file, 1), m5 = method_text(file, 5);
  struct Edit {
    const char* what;
    std::string text;
  };
  const std::vector<Edit> edits{
      {"a body line added", replaced(file, "    return total + 3;", "    total++;\n    return total + 3;")},
      {"a method added", with_before_end(file, replaced(m5, "int m5(", "int m6("))},
      {"a copy removed", without(file, method_text(file, 3))},
      {"a copy renamed", replaced(file, "int m2(", "int renamed(")},
      {"a copy duplicated", with_before_end(file, replaced(m1, "int m1(", "int again("))},
      {"a copy moved to the end", with_before_end(without(file, m1), m1)},
      {"the method of its own moved to the front", replaced(without(file, m5), "  int m0(", m5 + "  int m0(")},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    ASSERT_NE(edit.text, file);
    const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(cache::bytes_lt(std::size_t{64} << 20)));
    score::ReviewOptions options{{.path = "src/Copies.java", .file_content = file}};
    std::istringstream none;
    ide::review(options, none, warm);
    options.file_content = edit.text;
    EXPECT_EQ(ide::review(options, none, warm), ide::review(options));
  }
}

// A class with fields, accessors, a nested class and methods of some length: its cohesion and
// function measures both move as it is edited.
const std::string kBasket = R"java(package shop;

public class Basket {
  private int count;
  private String label;
  private final java.util.List<String> items = new java.util.ArrayList<>();

  public int getCount() {
    return count;
  }

  public void add(String item, int n) {
    for (int i = 0; i < n; i++) {
      if (item != null && !item.isEmpty() && n < 100) {
        items.add(item);
        count++;
      }
    }
  }

  public String describe(String prefix) {
    String text = prefix + " {" + label + "}";
    if (label == null || label.isEmpty()) {
      text = prefix;
    }
    return text;
  }

  static class Note {
    String text() {
      return "note";
    }
  }

  public void clear() {
    items.clear();
    count = 0;
  }
}
)java";

// An editor's run of edits, each on the text the last one left: every warm review through the
// server's caches (and the last readings each edit is read against) is the cold review of its
// text, whether the edit stays inside a body, moves a function's end, adds or takes out a
// method, falls in a comment or a string, or breaks the syntax for a while.
TEST_F(EditorReview, AWarmReviewAfterEachEditOfARunIsTheColdReview) {
  namespace cache = veltarion::cache;
  struct Edit {
    const char* what;
    std::string from;  // the first place of this in the text
    std::string to;
  };
  std::string branches;
  for (int i = 0; i < 6; ++i) branches += "    if (prefix.length() > " + std::to_string(i) + " && label != null) { text += i; }\n";
  const std::vector<Edit> edits{
      {"a statement in a body", "        count++;\n", "        count++;\n        count += 0;\n"},
      {"a word in a body", "count += 0;", "count += 1;"},
      {"the line taken out again", "        count += 1;\n", ""},
      {"a comment inside a body", "    return text;\n", "    // a { that closes nothing\n    return text;\n"},
      {"a string inside a body", "\" {\"", "\" {{\""},
      {"a body grown by branches", "    return text;\n", branches + "    return text;\n"},
      {"a body cut short", branches, ""},
      {"the accessor made one line, read as a field", "  public int getCount() {\n    return count;\n  }\n",
       "  public int getCount() { return count; }\n"},
      {"the accessor grown again", "  public int getCount() { return count; }\n",
       "  public int getCount() {\n    int c = count;\n    return c;\n  }\n"},
      {"a method added", "  public void clear() {", "  public int size() {\n    return items.size();\n  }\n\n  public void clear() {"},
      {"a method taken out", "  public int size() {\n    return items.size();\n  }\n\n", ""},
      {"a brace left open", "        items.add(item);\n", "        if (n > 2) {\n        items.add(item);\n"},
      {"and closed", "        items.add(item);\n", "        items.add(item);\n        }\n"},
      {"a comment left open", "    items.clear();\n", "    /* items.clear();\n"},
      {"and closed", "    count = 0;\n  }\n}", "    count = 0; */\n  }\n}"},
      {"a quote left open", "    count = 0; */", "    count = \"0; */"},
      {"and closed", "    count = \"0; */", "    count = 0; */"},
      {"inside the nested class", "      return \"note\";\n", "      if (label == null) { return \"none\"; }\n      return \"note\";\n"},
      {"a parameter renamed", "String item, int n", "String item, int times"},
      {"a method renamed", "describe(String prefix)", "describeAll(String prefix)"},
  };
  std::vector<std::string> texts{kBasket};
  for (const Edit& edit : edits) {
    std::string next = texts.back();
    const auto at = next.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.what;
    texts.push_back(next.replace(at, edit.from.size(), edit.to));
  }
  const ide::WarmCaches warm = ide::make_warm_caches(cache::make_cache(cache::bytes_lt(std::size_t{64} << 20)));
  std::istringstream none;
  std::vector<Json> warm_reviews;
  for (const std::string& text : texts) {
    score::ReviewOptions options{{.path = "src/Basket.java", .file_content = text}};
    warm_reviews.push_back(ide::review(options, none, warm));
  }
  // Each cold review after one of a text with no function, which no edit can be read against.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "the first text" : edits[i - 1].what);
    score::ReviewOptions options{{.path = "src/Basket.java", .file_content = "class Basket {}\n"}};
    ide::review(options);
    options.file_content = texts[i];
    EXPECT_EQ(warm_reviews[i], ide::review(options));
  }
}

}  // namespace

// ---- the findings as records

// A service whose methods grow in branching and nesting: smells of functions and of the file.
std::string growing_service(int methods) {
  std::string out = "package bench;\n\npublic class Service {\n";
  for (int m = 0; m < methods; ++m) {
    out += "  public int handle" + std::to_string(m) + "(int a, int b, int c, int d, String s) {\n    int r = 0;\n";
    for (int depth = 0; depth < 1 + m % 5; ++depth)
      out += std::string(4 + depth * 2, ' ') + "if (a > " + std::to_string(depth) + " && b < c || d == " +
             std::to_string(depth) + ") {\n";
    for (int k = 0; k < 4 + m % 3; ++k) out += "      if (s.length() > " + std::to_string(k) + ") r += " + std::to_string(k) + ";\n";
    for (int depth = 1 + m % 5; depth > 0; --depth) out += std::string(2 + depth * 2, ' ') + "}\n";
    out += "    return r;\n  }\n\n";
  }
  return out + "}\n";
}

// The editor's review reads the kept findings as records, not through their JSON form: it must
// be the review that form gives, smell for smell.
TEST_F(EditorReview, TheReviewOfTheFindingRecordsIsTheReviewOfTheirJsonForm) {
  const std::pair<const char*, std::string> cases[] = {
      {"src/A.java", kContent},
      {"src/W.java", two_methods(14, 3)},
      {"src/Copies.java", copied_methods()},
      {"src/Service.java", growing_service(100)},
  };
  bool file_level = false, function_level = false;
  for (const auto& [path, content] : cases) {
    score::ReviewOptions options{{.path = path, .file_content = content, .repo_path = root().string()}};
    options.include_extra_internals = true;
    const score::ReviewResult as_json = score::review({}, options);
    options.findings_as_records = true;
    const score::ReviewResult as_records = score::review({}, options);
    EXPECT_TRUE(as_records.review.empty()) << path;
    ASSERT_TRUE(as_records.findings.has_value()) << path;
    EXPECT_EQ(as_records.findings->size(), as_json.review.size()) << path;
    const Json review = ide::to_review(as_json, std::nullopt);
    EXPECT_EQ(ide::to_review(as_records, std::nullopt), review) << path;
    file_level = file_level || !review.at("file-level-code-smells").empty();
    function_level = function_level || !review.at("function-level-code-smells").empty();
  }
  EXPECT_TRUE(file_level && function_level) << "the fixtures must show smells of both kinds";
}

// ---- the function groups a writing server keeps

namespace {

// The warm caches of a server that sends its answers written and keeps each function's group so.
ide::WarmCaches writing_caches() {
  namespace cache = veltarion::cache;
  return ide::make_warm_caches(cache::make_cache(cache::bytes_lt(std::size_t{64} << 20)),
                               [](const Json& review) { return rpcwire::wire_text(review); },
                               [](std::string written) { return rpcwire::responses::written(std::move(written)); });
}

std::string written_warm(const ide::WarmCaches& warm, const std::string& path, const std::string& content) {
  score::ReviewOptions options{{.path = path, .file_content = content}};
  std::istringstream none;
  return ide::warm_review(options, none, warm)->written;
}

std::string written_cold(const std::string& path, const std::string& content) {
  score::ReviewOptions options{{.path = path, .file_content = content}};
  return rpcwire::wire_text(ide::review(options));
}

struct TextEdit {
  const char* what;
  std::string text;
};

// Each edit of `file`, reviewed warm by a server that has just reviewed `file`, is written as
// the cold review writes it; so is `file` again after it, and under another name.
void expect_edits_written_as_cold(const std::string& path, const std::string& file, const std::vector<TextEdit>& edits) {
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    ASSERT_NE(edit.text, file);
    const ide::WarmCaches warm = writing_caches();
    ASSERT_EQ(written_warm(warm, path, file), written_cold(path, file));
    EXPECT_EQ(written_warm(warm, path, edit.text), written_cold(path, edit.text));
    EXPECT_EQ(written_warm(warm, path, file), written_cold(path, file)) << "the edit taken back";
    EXPECT_EQ(written_warm(warm, "src/Other.java", file), written_cold("src/Other.java", file))
        << "the first text again, under another name";
  }
}

// The text of method `name` of a service, from its first line to the next method's.
std::string service_method(const std::string& file, const std::string& name) {
  const auto from = file.find("  public int " + name + "(");
  const auto to = file.find("  public int ", from + 1);
  return file.substr(from, (to == std::string::npos ? file.rfind('}') : to) - from);
}

}  // namespace

// After any edit the answer written from the kept groups is, byte for byte, the cold review's
// text: functions changed inside, moved by lines or columns, added, removed, renamed or copied,
// and the first text again after them.
TEST_F(EditorReview, AnEditWrittenFromTheKeptFunctionGroupsIsTheColdReviewsText) {
  const std::string file = growing_service(24);
  const std::string m3 = service_method(file, "handle3"), m7 = service_method(file, "handle7");
  const std::string last = service_method(file, "handle23");
  const std::vector<TextEdit> edits{
      {"a line inside one method", replaced(file, m7, replaced(m7, "    return r;", "    return r + 1;"))},
      {"a comment added to a line, the measures as they were",
       replaced(file, m7, replaced(m7, "    return r;", "    return r; // checked"))},
      {"a line added, later methods move down", replaced(file, m3, replaced(m3, "    return r;", "    r++;\n    return r;"))},
      {"a method's first line indented", replaced(file, m7, replaced(m7, "  public int handle7", "      public int handle7"))},
      {"a method added", with_before_end(file, replaced(m7, "handle7(", "added("))},
      {"a method removed", without(file, m3)},
      {"a method renamed", replaced(file, "handle7(", "renamed(")},
      {"a method's body copied", with_before_end(file, replaced(last, "handle23(", "again("))},
      {"a method made to call another, the cohesion joining them",
       replaced(file, m7, replaced(m7, "    return r;", "    return r + handle3(a, b, c, d, s);"))},
      {"an unclosed method added at the end", file.substr(0, file.rfind('}')) + "  int broken(\n"},
      {"a statement at the very start of a method's body",
       replaced(file, m7, replaced(m7, "String s) {\n", "String s) { r = 1;\n"))},
      {"a comment just before a method's closing brace",
       replaced(file, m7, replaced(m7, "    return r;\n  }", "    return r;\n    /* end */}"))},
      {"a comment across lines inside a method", replaced(file, m7, replaced(m7, "    return r;", "    /* a {\n b */ return r;"))},
      {"a text block across lines inside a method",
       replaced(file, m7, replaced(m7, "    return r;", "    String t = \"\"\"\n      } /*\n      \"\"\";\n    return r;"))},
      {"a comment opened inside a method, left open", replaced(file, m7, replaced(m7, "    return r;", "    /* return r;"))},
      {"a text block opened inside a method, left open",
       replaced(file, m7, replaced(m7, "    return r;", "    String t = \"\"\"\n    return r;"))},
      {"a comment opened in one method, closed in a later one",
       replaced(replaced(file, m3, replaced(m3, "    return r;", "    return r; /*")), m7,
                replaced(m7, "    return r;", "    */ return r;"))},
  };
  expect_edits_written_as_cold("src/Service.java", file, edits);
}

// Keystrokes one after another in one method of a file of near-copies, as an editor sends them:
// typed and taken back at the method's first line, in its middle and at its end, the method
// edited past its copies and back. Each warm answer, continued from the comparisons the keystroke
// before left, is the cold review's text byte for byte.
TEST_F(EditorReview, KeystrokesInACopyAreWrittenAsTheColdReview) {
  const std::string file = growing_service(16);
  const std::string path = "src/Service.java";
  const std::string m12 = service_method(file, "handle12");
  const ide::WarmCaches warm = writing_caches();
  ASSERT_EQ(written_warm(warm, path, file), written_cold(path, file));
  struct Place {
    const char* what;
    std::string after;  // the text the keystrokes follow
  };
  const std::vector<Place> places{{"the first line", "String s) {"},
                                  {"the middle", "r += 1;\n"},
                                  {"the end", "    return r;"}};
  // Long enough to take the method past the similarity bound of its copies; no bracket, so that
  // every keystroke leaves the methods as they were found.
  std::string typed;
  for (int i = 0; i < 10; ++i) typed += " r += a * d - b;";
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    const auto at = m12.find(place.after);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> versions;
    for (std::size_t n = 1; n <= typed.size(); n += 29) versions.push_back(typed.substr(0, n));
    for (std::size_t n = typed.size(); n-- > 0;)
      if (n % 37 == 0) versions.push_back(typed.substr(0, n));
    for (const auto& version : versions) {
      SCOPED_TRACE(version);
      std::string method = m12;
      method.insert(at + place.after.size(), version);
      const std::string text = replaced(file, m12, method);
      EXPECT_EQ(written_warm(warm, path, text), written_cold(path, text));
    }
  }
  // The keystrokes do take the method from its copies.
  const auto copies_of = [&](const std::string& text) {
    const score::ReviewOptions options{{.path = path, .file_content = text}};
    const auto names = duplicated_functions(ide::review(options));
    return std::count(names.begin(), names.end(), "handle12");
  };
  std::string method = m12;
  method.insert(m12.find("    return r;"), typed + "\n");
  EXPECT_EQ(copies_of(file), 1);
  EXPECT_EQ(copies_of(replaced(file, m12, method)), 0);
}

// An edit makes, checks and writes again only the groups of the functions it changed: the other
// functions' groups are taken as they were kept, wherever they now are in the file's order.
TEST_F(EditorReview, AnEditMakesOnlyTheGroupsOfTheFunctionsItChanged) {
  const std::string file = growing_service(12);
  const std::string m5 = service_method(file, "handle5");
  const ide::WarmCaches warm = writing_caches();
  const std::string path = "src/Service.java";
  written_warm(warm, path, file);
  const std::size_t groups = warm.groups->size();
  ASSERT_GE(groups, 10u) << "most methods of the fixture must have smells";

  written_warm(warm, path, replaced(file, m5, replaced(m5, "    return r;", "    return r + 1;")));
  EXPECT_EQ(warm.groups->size(), groups + 1) << "the edited method's group alone";
  written_warm(warm, path, with_before_end(without(file, m5), m5));
  EXPECT_EQ(warm.groups->size(), groups + 1 + 1 + 6) << "the moved method and the six that moved up";
}

namespace {

// A table class in the shape of real collection code: fields and methods of its own that use
// them apart (its cohesion has something to say), an initialiser, and a nested class holding
// fields, methods and a nested class of its own, whose methods branch and nest.
std::string nested_table() {
  std::string out = "package shop;\n\nimport java.util.Map;\n\npublic class Table<R, C, V> {\n";
  out += "  private final Map<R, Map<C, V>> rows;\n  private int size;\n  private String label;\n\n";
  out += "  static {\n    System.loadLibrary(\"table\");\n  }\n\n";
  out += "  public int size() {\n    return size;\n  }\n\n";
  out += "  public String label(String prefix) {\n    if (prefix == null) {\n      return label;\n    }\n    return prefix + label;\n  }\n\n";
  out += "  public boolean hasRow(Object key) {\n    return rows.containsKey(key);\n  }\n\n";
  out += "  private class Column extends AbstractColumn<R, V> {\n    final C columnKey;\n\n";
  out += "    Column(C columnKey) {\n      this.columnKey = columnKey;\n    }\n\n";
  out += "    @WeakOuter\n    private class EntrySet extends AbstractSet<Entry<R, V>> {\n";
  for (int m = 0; m < 6; ++m) {
    const std::string n = std::to_string(m);
    out += "      @Override\n      public int count" + n + "(int a, int b, int c, int d) {\n        int size = 0;\n";
    out += "        for (Map<C, V> map : rows.values()) {\n          if (map.containsKey(columnKey) && a > " + n + ") {\n";
    out += "            if (b < c || d == " + n + ") {\n              size++;\n            }\n          }\n        }\n";
    out += "        return size;\n      }\n\n";
  }
  out += "    }\n  }\n\n";
  out += "  public void clear() {\n    rows.clear();\n    size = 0;\n  }\n}\n";
  return out;
}

}  // namespace

// Edits inside a nested class, which the cohesion reading passes over whole, and around it:
// the warm answer is the cold review's text byte for byte.
TEST_F(EditorReview, AnEditInsideANestedClassIsTheColdReviewsText) {
  const std::string file = nested_table();
  const std::string inner = "        return size;\n      }\n\n      @Override\n      public int count3(";
  const std::vector<TextEdit> edits{
      {"a comment on a nested class's method's line", replaced(file, inner, "        return size; // edit 1" + inner.substr(20))},
      {"a line added in a nested class's method", replaced(file, inner, "        size--;\n" + inner)},
      {"a field added to the nested class", replaced(file, "    final C columnKey;\n", "    final C columnKey;\n    int hits;\n")},
      {"a method added to the nested class", replaced(file, "    Column(C columnKey) {", "    int more() {\n      return 1;\n    }\n\n    Column(C columnKey) {")},
      {"a brace opened in the nested class", replaced(file, inner, "        {\n" + inner)},
      {"a brace closed in the nested class", replaced(file, inner, "        }\n" + inner)},
      {"a comment opened in the nested class, left open", replaced(file, inner, "        /*\n" + inner)},
      {"a quote opened in the nested class", replaced(file, inner, "        \"\n" + inner)},
      {"a line added to the initialiser", replaced(file, "    System.loadLibrary(\"table\");\n", "    System.loadLibrary(\"table\");\n    label = \"t\";\n")},
      {"an outer method made to use another field", replaced(file, "    return rows.containsKey(key);", "    return rows.containsKey(key) && size > 0;")},
  };
  expect_edits_written_as_cold("src/Table.java", file, edits);
}
