/*
 * Checks the scoring and review front end of the devtools: which file types it accepts, how a
 * score is rounded and findings are pruned, what a review returns, what it keeps between calls,
 * and how lines are mapped to the functions around them. The cases build source texts in memory or
 * in a temporary repository, pass them through the score functions and compare the results, often
 * against a second route to the same answer. Answers about git and the work tree come from
 * process-wide settings, so cases that depend on them hold scoped overrides while they run.
 * Reviews also leave results behind in the process, which is why the repeat-review cases choose
 * their file names and call order with care.
 */
#include "veltarion/devtools/score.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"

namespace {

namespace score = veltarion::devtools::score;
namespace vcs = veltarion::devtools::vcs;
namespace fs = std::filesystem;
using hotspots_lumora::recommendations::brivance::PenaltyEntry;
using veltarion::devtools::UserFacingError;
using vx_vcs_test::GitRepo;

// Runs f and hands back the text of the UserFacingError it throws. Another exception type passes
// through and fails the test by itself. If f returns normally, a non-fatal failure is recorded and
// an empty string is returned, so the calling test goes on to its own comparison.
std::string user_error_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const UserFacingError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no user-facing error";
  return {};
}

const std::string kCleanJava =
    "class Clean {\n"
    "  int twice(int x) {\n"
    "    return x * 2;\n"
    "  }\n"
    "}\n";

// Builds the full refusal text, in which only the quoted extension varies. The extension is passed
// with its dot, and a name without one is reported as an empty pair of quotes. The list has to
// agree with the types the code supports.
std::string unsupported_message(const std::string& extension) {
  return "Unsupported file-type \"" + extension +
         "\"! Supported file-types are \".brs, .bs, .c, .cc, .clj, .cljc, .cljs, .cls, .cpp, .cs, .cxx, .dart, "
         ".efx, .emx, .erl, .ex, .exs, .go, .groovy, .h, .hh, .hpp, .hxx, .ipp, .java, .js, .jsx, .kt, .m, .mjs, "
         ".mm, .php, .pl, .pm, .ps1, .psd1, .psm1, .py, .pyi, .rb, .rs, .scala, .sj, .swift, .tcl, .tgr, "
         ".trigger, .ts, .tsx, .vb, .vue\".\n\nSee the file-types help topic for more details.\n"
         "NOTE: the --file-name flag is required when reading from stdin.";
}

// ---- file types

TEST(Scorable, RefusesWhatNoReviewerHandlesWithTheWholeMessage) {
  struct Case {
    const char* what;
    vcs::ReviewOptions options;
    std::string extension;
  };
  // Each row pairs the options with the extension the message must quote. In the last row path and
  // file_name disagree: a.tf wins over A.java, so a supported file_name does not rescue an
  // unsupported path.
  const Case cases[] = {
      {"terraform, although a parser exists", {.path = "main.tf"}, ".tf"},
      {"no name at all", {}, ""},
      {"no extension", {.file_name = "Makefile"}, ""},
      {"the path decides over the file name", {.path = "a.tf", .file_name = "A.java"}, ".tf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(user_error_message([&] { score::scorable(c.options); }), unsupported_message(c.extension)) << c.what;
  }
}

TEST(Scorable, AcceptsSupportedTypesWhateverTheirCase) {
  EXPECT_NO_THROW(score::scorable({.path = "src/Main.JAVA"}));
  EXPECT_NO_THROW(score::scorable({.file_name = "a.tsx"}));
  // Pins the size of the set, so adding or dropping a type also means changing this number and the
  // list in unsupported_message, which names the same 51.
  EXPECT_EQ(score::supported_extensions().size(), 51u);
}

TEST(Scorable, AnUnsupportedFileIsRefusedBeforeAnythingIsRead) {
  std::istringstream in("never read");
  // Any git call during the refusal would throw a runtime_error, which is not a UserFacingError,
  // so the expectation below would fail.
  vcs::ScopedGit guard([](const auto&) -> std::string { throw std::runtime_error("no git expected"); });
  EXPECT_THROW(score::review({}, {{.path = "/no/such/main.tf"}}, in), UserFacingError);
  // The read position is still at the start, which shows that standard input was not consumed
  // before the refusal.
  EXPECT_EQ(in.tellg(), 0);
}

TEST(Scorable, CompletionListsEveryParsedTypeWithoutDots) {
  // The padding lets the first and the last word match a search with a space on either side, so "
  // java " is found wherever it stands and is not confused with a longer word.
  const std::string words = " " + score::generate_vx_completion_output() + " ";
  EXPECT_NE(words.find(" java "), std::string::npos) << words;
  EXPECT_EQ(words.find('.'), std::string::npos) << words;
}

// ---- the presented score

TEST(PresentableScore, FloorsToTwoDecimalsAboveTheCutOffAndKeepsEveryDigitBelow) {
  struct Case {
    double h;
    double presented;
  };
  // The results are floored, not rounded: 5.555 gives 5.55. Binary fractions show through as well:
  // 8.29 * 100 falls just short of 829, so the floor is 828 and the result 8.28; 4.35 becomes 4.34
  // in the same way. 1.0999 keeps its four decimals because it lies below the cut-off. The
  // comparison is exact, so even a tiny difference in the arithmetic fails here.
  const Case cases[] = {{1.0999, 1.0999}, {1.1, 1.1},   {5.555, 5.55}, {9.99, 9.99},
                        {10.0, 10.0},     {8.29, 8.28}, {4.35, 4.34},  {1.0000001, 1.0000001}};
  for (const auto& c : cases) EXPECT_EQ(score::presentable_score(c.h), c.presented) << c.h;
}

TEST(PresentableScore, NothingForAScoreThatIsNotPositive) {
  EXPECT_EQ(score::presentable_score(0.0), std::nullopt);
  EXPECT_EQ(score::presentable_score(-2.0), std::nullopt);
  EXPECT_EQ(score::presentable_score(std::nullopt), std::nullopt);
  // NaN compares false with everything, so a check written as "reject when h <= 0" would let it
  // through; it has to be rejected like the other non-positive inputs.
  EXPECT_EQ(score::presentable_score(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// ---- pruning

score::Interpretation interpretation(std::optional<std::string> category, bool with_function) {
  score::Interpretation i;
  i.title = "t";
  i.description = "d";
  i.short_description = "s";
  i.category = std::move(category);
  // Without a function the list is set but empty, which is the shape that makes a Large Method
  // finding drop out of the pruned review.
  if (with_function) {
    hotspots_lumora::recommendations::brivance::descriptions::LinkedFunction f;
    f.title = "run";
    i.functions = std::vector{f};
  } else {
    i.functions = std::vector<hotspots_lumora::recommendations::brivance::descriptions::LinkedFunction>{};
  }
  return i;
}

TEST(PruneReview, KeepsPenalisedRulesAndVisibleLargeMethodsNarrowed) {
  const std::vector<PenaltyEntry> penalties{{"Complex Method", 2.0, false}};
  const std::vector<score::Interpretation> all{
      interpretation("Bumpy Road Ahead", true),  // not penalised
      interpretation("Complex Method", true),
      interpretation(std::nullopt, true),         // no category
      interpretation("Large Method", true),       // shown without a penalty of its own
      interpretation("Large Method", false),      // nothing to show
  };
  // Of the five inputs the second and the fourth survive, in their input order. The second has a
  // penalty; the fourth is a Large Method that has a function to show. Having functions is not
  // enough elsewhere, as the unpenalised Bumpy Road Ahead shows.
  const auto pruned = score::prune_review(penalties, all);
  ASSERT_EQ(pruned.size(), 2u);
  EXPECT_EQ(pruned[0].at("category"), "Complex Method");
  EXPECT_EQ(pruned[1].at("category"), "Large Method");
  // Pruning also narrows the survivors: the title and short description go, while indication is
  // present even though the helper above does not set it.
  for (const auto& p : pruned) {
    EXPECT_FALSE(p.contains("title"));
    EXPECT_FALSE(p.contains("short-description"));
    EXPECT_TRUE(p.contains("description") && p.contains("indication") && p.contains("functions"));
  }
}

// ---- score functions

TEST(ScoreFunctions, TrimmedRangesOverLinesOfEitherLineBreak) {
  hotspots_lumora::languages::ParsedFunction named;
  named.name = "run";
  named.start_line = 2;
  named.end_line = 3;
  hotspots_lumora::languages::ParsedFunction anonymous;
  anonymous.start_line = 1;
  anonymous.end_line = 1;
  const auto fns = score::to_score_functions("x\r\n    run() {\r\n  }  \n", {named, anonymous});
  ASSERT_EQ(fns.size(), 2u);
  EXPECT_EQ(fns[0], (score::ScoreFunction{"run", 2, 3, 5, 4}));
  EXPECT_EQ(fns[1], (score::ScoreFunction{std::nullopt, 1, 1, 1, 2}));
  // Columns are UTF-16 code units: "é" is one, the emoji two.
  const auto wide = score::to_score_functions("  s = \"\xC3\xA9\xF0\x9F\x98\x80\"; ", {anonymous});
  // Two blanks put the start at 3. The opening quote is column 7, the accented letter 8, the emoji
  // 9 and 10, the closing quote 11 and the semicolon 12, so the exclusive end is 13 once the
  // trailing blank is trimmed. Counting bytes would give 16.
  EXPECT_EQ(wide[0], (score::ScoreFunction{std::nullopt, 1, 1, 3, 13}));
}

// ---- reviews

TEST(Review, ACleanJavaFileFromStandardInputScoresTenWithNoFindings) {
  // Fixes the answer to whether the process runs inside a work tree for the length of the test, so
  // the result does not depend on the directory the tests are started from.
  vcs::ScopedInsideWorkTree outside(false);
  std::istringstream in(kCleanJava);
  const auto result = score::review({}, {{.file_name = "Clean.java"}}, in);
  EXPECT_EQ(result.score, 10.0);
  EXPECT_TRUE(result.review.empty());
  // The whole text is compared: a review without findings is written as an empty array, not left
  // out, and no further keys appear.
  EXPECT_EQ(score::to_json(result).dump(), R"({"score":10.0,"review":[]})");
  // The raw record is absent because include_extra_internals was not set; the next test sets it
  // and gets the record.
  EXPECT_FALSE(result.raw_score);
}

TEST(Review, HandedOverContentWithExtrasCarriesTheScoreRecordAndTheContent) {
  vcs::ScopedInsideWorkTree outside(false);
  score::ReviewOptions options{{.path = "Clean.java", .file_content = kCleanJava}};
  // This switch makes the result carry raw_score and the reviewed content besides the score and
  // findings.
  options.include_extra_internals = true;
  const auto result = score::server_review({}, options);
  ASSERT_TRUE(result.raw_score);
  EXPECT_EQ(result.raw_score->result.name, "Clean.java");
  EXPECT_TRUE(result.raw_score->result.details);
  ASSERT_EQ(result.raw_score->fns.size(), 1u);
  EXPECT_EQ(result.raw_score->fns[0].name, "twice");
  EXPECT_EQ(result.raw_score->fns[0].start_line, 2);
  EXPECT_EQ(result.content, kCleanJava);
}

TEST(Review, AFileWithoutCodeHasNoScore) {
  vcs::ScopedInsideWorkTree outside(false);
  const auto result = score::server_review({}, {{.path = "Empty.java", .file_content = "\n"}});
  EXPECT_EQ(result.score, std::nullopt);
  // The key must be there with an explicit null, since at() throws for a missing key. A file with
  // nothing to score is therefore distinct from a result that lacks the field.
  EXPECT_EQ(score::to_json(result).at("score"), nullptr);
}

TEST(Review, WithACachePathTheFunctionCachesGoToTheirTwoFiles) {
  vx_test::TempDir cache("vx-review-cache");
  vcs::ScopedInsideWorkTree outside(false);
  score::ReviewOptions options{{.path = "Clean.java", .file_content = kCleanJava}};
  // The subdirectory is not created here, so the review has to make it before it can write its
  // caches.
  options.cache_path = (cache.path() / "c").string();
  const auto first = score::review({}, options);
  // The second review starts with the cache files of the first in place and must come to the same
  // score.
  const auto again = score::review({}, options);
  EXPECT_EQ(first.score, again.score);
  bool stats = false, scores = false;
  // Iterating over a missing directory throws. With this guard, caches that were not written show
  // up as a failed expectation at the end instead.
  if (fs::exists(cache.path() / "c"))
    for (const auto& e : fs::directory_iterator(cache.path() / "c")) {
      stats = stats || e.path().string().ends_with(".fn-stats.bin");
      scores = scores || e.path().string().ends_with(".fn-scores.bin");
    }
  EXPECT_TRUE(stats && scores);
}

TEST(CacheKey, LeavesTheContentOutAndPrefersTheCacheFileName) {
  vcs::FileInfo info{.file_name = "a.js", .file_content = "x", .cache_file_name = "project/a.js"};
  const auto key = score::cache_key(info);
  // Searches for the quoted form because a lone x could turn up in another part of the key.
  EXPECT_EQ(key.find("\"x\""), std::string::npos) << key;
  EXPECT_NE(key.find("project/a.js"), std::string::npos) << key;
  info.file_content = "changed";
  // Same file, different content, same key: the key identifies the file, so it cannot tell by
  // itself whether a cached entry still matches the content.
  EXPECT_EQ(score::cache_key(info), key);
}

// One method branching on every one of its many cases.
std::string branchy_java() {
  std::string text = "class Branchy {\n  int pick(int x) {\n    int y = 0;\n";
  // Twenty separate if statements put the method far above the complexity threshold of 9, so small
  // changes in how branches are counted do not disturb the tests that expect a Complex Method
  // finding.
  for (int i = 0; i < 20; ++i)
    text += "    if (x == " + std::to_string(i) + ") {\n      y = y + " + std::to_string(i) + ";\n    }\n";
  return text + "    return y;\n  }\n}\n";
}

std::vector<std::string> categories(const score::ReviewResult& result) {
  std::vector<std::string> out;
  // Both at() and get() throw when a category is missing or null, so this also requires that every
  // presented finding has one.
  for (const auto& r : result.review) out.push_back(r.at("category").get<std::string>());
  return out;
}

// ---- the rule set a review resolves

TEST(ReviewRules, EveryLanguageIsReviewedUnderItsOwnRuleSet) {
  namespace rec = hotspots_lumora::recommendations;
  // A default context brings no custom rules, so what rules_for returns below has to come from the
  // language's own set.
  const auto context = score::rules_context_of(vcs::ReviewContext{});
  for (const auto& ext : score::supported_extensions()) {
    const std::string name = "src/x" + ext;
    const auto& own = rec::language_rule_set_for(hotspots_lumora::languages::extension_of(name));
    const auto rules = rec::rules_for(rec::brivance::RulesProject{}, context, name);
    // Application and test code have separate threshold sets, and both must match the language's
    // values for every defined key.
    for (const auto* ths : {&rules.app_code, &rules.test_code}) {
      for (const auto& d : rec::brivance::threshold_definitions()) {
        EXPECT_EQ(ths->value(d.key), own.thresholds.value(d.key)) << name << " " << d.name;
      }
      // A language's own weight table, where it has one, weighs every rule it lists.
      ASSERT_TRUE(ths->penalty_weight_fn) << name;
      // For a language without its own weight table, the check stops at the presence of a weight
      // function; there are no values to compare it with.
      if (!own.weights) continue;
      for (const auto& [rule, weight] : *own.weights) EXPECT_EQ(ths->penalty_weight_fn(rule), weight) << name << rule;
    }
  }
}

// Seven decisions in one definition: over Clojure's threshold of 8, under everyone else's 9.
const std::string kSevenIfsClojure =
    "(defn pick [a]\n"
    "  [(if (= a 1) 1 2) (if (= a 2) 1 2) (if (= a 3) 1 2) (if (= a 4) 1 2)\n"
    "   (if (= a 5) 1 2) (if (= a 6) 1 2) (if (= a 7) 1 2)])\n";

TEST(ReviewRules, ScoringParsedFunctionsIsTheReviewsScoring) {
  vcs::ScopedInsideWorkTree outside(false);
  const auto review = score::server_review({}, {{.path = "src/pick.clj", .file_content = kSevenIfsClojure}});
  // The code lies between Clojure's threshold and the common one, so this single finding appears
  // only if the Clojure rule set was really chosen.
  EXPECT_EQ(categories(review), std::vector<std::string>{"Complex Method"});
  EXPECT_LT(review.score.value(), 10.0);
  // The folder bench scores the functions it parsed itself: the same record as the review's.
  const auto fns = hotspots_lumora::languages::parse_function_statistics("src/pick.clj", kSevenIfsClojure);
  // Here the functions are parsed by the caller, while with_content below starts from the text
  // alone. Equal scores, penalties and functions show that the two entry points do not drift
  // apart.
  const auto parsed = score::score_parsed({}, "src/pick.clj", kSevenIfsClojure, fns);
  const auto whole = score::with_content({}, {"src/pick.clj", kSevenIfsClojure});
  ASSERT_TRUE(parsed && whole);
  EXPECT_EQ(parsed->result.high_resolution_score, whole->result.high_resolution_score);
  EXPECT_EQ(parsed->result.penalties, whole->result.penalties);
  EXPECT_EQ(parsed->fns, whole->fns);
  const auto& complex = parsed->result.details->app_code.complex_functions;
  ASSERT_EQ(complex.size(), 1u);
}

// ---- texts with no code

// Everything a review hands on: the score record as the editor's token carries it, and the
// presented review with the record and the content.
std::string handed_on(const std::optional<score::ScoreRecord>& record, const std::string& content) {
  // The extras are switched on so that the comparison of the returned text covers the raw record
  // and the content too, not just the score and findings.
  score::ReviewOptions options;
  options.include_extra_internals = true;
  const auto presented = score::to_review_return_object(record, {}, content, options);
  // A missing record becomes the bare word none, which is not valid JSON and so cannot be mistaken
  // for a dumped record.
  const std::string raw = record ? veltarion::devtools::ide::value_to_json(veltarion::devtools::ide::to_value(*record)).dump()
                                 : std::string("none");
  return raw + "\n" + score::to_json(presented).dump();
}

// The review without the kept blank results: the scan and the scoring themselves.
std::string full_review(const std::string& name, const std::string& content) {
  // Parsing may throw a ParseException for a format that cannot be empty. It is left to the
  // caller, which uses it to tell such formats apart.
  const auto fns = hotspots_lumora::languages::parse_function_statistics(name, content);
  return handed_on(score::score_parsed({}, name, content, fns), content);
}

TEST(BlankReview, AKeptBlankResultIsTheFullReviewsUnderEveryLanguageShapeAndName) {
  // The shapes cover no text at all, both line breaks, lines of mere blanks, a byte order mark
  // alone and with a line break, and the less common whitespace characters.
  const std::string shapes[] = {"", "\n", "\n\n  \n", "\r\n", "\r\n  \r\n\t\r\n", "\xEF\xBB\xBF",
                                "\xEF\xBB\xBF\n", " \t\f\v"};
  // The first name of each kind reviews in full and keeps the result; the others take it.
  // A thread keeps a bounded number of texts and drops them all when full, so the names of
  // one kind come together.
  const char* names[] = {"pkg/first", "pkg/sub/__init__", "other", "tests/first_test", "tests/helpers/util_test"};
  // With 51 extensions, 8 shapes and 5 names, this makes 2040 combinations.
  for (const auto& ext : score::supported_extensions()) {
    for (const auto& shape : shapes) {
      for (const char* stem : names) {
        const std::string name = std::string(stem) + ext;
        const std::string where = name + " " + ::testing::PrintToString(shape);
        // Must be read before with_content, which itself keeps a result. For one extension and
        // shape, pkg/first fills the store and pkg/sub/__init__ must then find the entry already
        // there.
        const bool kept_before = score::kept_blank_review({}, name, shape) != nullptr;
        const auto record = score::with_content({}, {name, shape});
        std::string full;
        try {
          full = full_review(name, shape);
        } catch (const hotspots_lumora::languages::ParseException&) {
          // A format that cannot be empty (an XML one) has no result to keep: the review goes
          // the full way every time and gives none.
          EXPECT_FALSE(record) << where;
          EXPECT_EQ(score::kept_blank_review({}, name, shape), nullptr) << where;
          continue;
        }
        // Whether the record was computed now or taken from the store, its serialised form must
        // equal that of a full scan, character for character.
        EXPECT_EQ(handed_on(record, shape), full) << where;
        EXPECT_NE(score::kept_blank_review({}, name, shape), nullptr) << where;
        ASSERT_TRUE(record) << where;
        // An entry first kept for pkg/first and handed to another file must carry the name asked
        // for, not the one it was stored under.
        EXPECT_EQ(record->result.name, name) << where;
        // The first name of each kind is left out, since it may be the one that creates the entry.
        if (std::string_view(stem) != "pkg/first" && std::string_view(stem) != "tests/first_test")
          EXPECT_TRUE(kept_before) << where;
      }
    }
  }
}

TEST(BlankReview, OnlyBlankTextsWithoutCustomRulesAreKept) {
  EXPECT_TRUE(score::blank_text(""));
  EXPECT_TRUE(score::blank_text("\xEF\xBB\xBF \r\n"));
  // The first two bytes of a byte order mark are not a mark, so they count as content.
  EXPECT_FALSE(score::blank_text("\xEF\xBB"));
  EXPECT_FALSE(score::blank_text("\n# a comment\n"));
  // The explicit length keeps the NUL in the string. Built from the literal alone it would end at
  // the NUL and be a plain blank line.
  EXPECT_FALSE(score::blank_text(std::string("\n\0\n", 3)));
  // These bytes are the UTF-8 form of a no-break space, which is not treated as blank.
  EXPECT_FALSE(score::blank_text("\xC2\xA0"));

  const std::string code = "def f():\n    return 1\n";
  // Called for its side effect: the review runs in full, and the next line checks that a text with
  // code leaves no kept entry.
  score::with_content({}, {"pkg/kept_code.py", code});
  EXPECT_EQ(score::kept_blank_review({}, "pkg/kept_code.py", code), nullptr);

  // Custom rules may set other thresholds for another path: such a review keeps nothing and
  // takes nothing.
  vcs::ReviewContext custom;
  custom.brivance_custom_rules = std::make_shared<const vcs::CustomRuleSets>(
      vcs::CustomRuleSets{{"repo", {hotspots_lumora::recommendations::brivance::CustomRuleset{}}}});
  score::with_content({}, {"pkg/kept.py", "\n\n"});
  // Shows first that the text is kept and can be found under another name. Without this, the null
  // result for the custom context below would prove nothing.
  EXPECT_NE(score::kept_blank_review({}, "pkg/other.py", "\n\n"), nullptr);
  EXPECT_EQ(score::kept_blank_review(custom, "pkg/other.py", "\n\n"), nullptr);
  // Even a direct request to keep is ignored under custom rules. Three line breaks are used
  // because two are already in the store from the lines above, and that entry would hide the
  // result.
  score::keep_blank_review(custom, "pkg/custom.py", "\n\n\n", {}, std::nullopt);
  EXPECT_EQ(score::kept_blank_review({}, "pkg/custom.py", "\n\n\n"), nullptr);

  // A long blank text goes the full way every time.
  const std::string long_blank(5000, '\n');
  score::with_content({}, {"pkg/long.py", long_blank});
  EXPECT_EQ(score::kept_blank_review({}, "pkg/long.py", long_blank), nullptr);
}

// ---- the findings of a file reviewed again

// A class with a complex method, two near-copies and a method of many arguments; `pick_tail`
// ends the complex method, `extra` adds branches to it, `copy_tail` ends the second copy.
std::string smelly_java(const std::string& pick_tail = "", int extra = 0, const std::string& copy_tail = "") {
  std::string text = "class Smelly {\n  int pick(int x) {\n    int y = 0;\n";
  // With extra = 3 there are 23 branches instead of 20. The three additional ones take nine lines,
  // so the methods that follow also move down by nine.
  for (int i = 0; i < 20 + extra; ++i)
    text += "    if (x == " + std::to_string(i) + ") {\n      y = y + " + std::to_string(i) + ";\n    }\n";
  // The tail lands on the line of the return, so a trailing comment changes the text but not a
  // single line number or branch count.
  text += "    return y;" + pick_tail + "\n  }\n";
  for (const std::string& name : {"first", "second"}) {
    text += "  int " + name + "(int a, int b, int c, int d, int e, int f) {\n    int r = a + b;\n";
    // Twelve identical statements in both methods form the duplicated body; they differ only in
    // the method name and, if given, in copy_tail at the end of the second.
    for (int i = 0; i < 12; ++i) text += "    r = r * " + std::to_string(i) + " + c - d;\n";
    text += "    return r + e + f;" + std::string(name == std::string("second") ? copy_tail : "") + "\n  }\n";
  }
  return text + "}\n";
}

// No repository path is passed, so the caller has to fix the work tree answer first. The flag
// decides where the findings arrive: in findings as records, or in review as JSON.
score::ReviewResult reviewed_as(const std::string& path, const std::string& content, bool as_records) {
  score::ReviewOptions options{{.path = path, .file_content = content}};
  options.findings_as_records = as_records;
  return score::server_review({}, options);
}

// The findings of a file reviewed again, after an edit that keeps its measures or one that
// changes them, are those of a file never reviewed before (a name of its own each time).
TEST(ReviewAgain, FindingsAfterAnyEditAreThoseOfAFreshReview) {
  vcs::ScopedInsideWorkTree outside(false);
  const struct {
    const char* edit;
    std::string content;
  } cases[] = {
      {"a comment: the same measures", smelly_java(" // typed")},
      {"the same text", smelly_java()},
      {"more branches", smelly_java("", 3)},
      {"every line one down", "\n" + smelly_java()},
      {"one copy apart", smelly_java("", 0, " // x\n    int z = 1; z = z + 2;")},
  };
  // Counts on across both rounds: Fresh1 to Fresh5 in the first, Fresh6 to Fresh10 in the second.
  // Starting again at 1 would reuse names that have already been reviewed, and the expected values
  // would no longer come from a first review.
  int fresh = 0;
  for (const bool as_records : {true, false}) {
    // Each form has a path of its own, so results kept in the records round cannot serve the JSON
    // round.
    const std::string kept_path = as_records ? "src/again/Kept.java" : "src/again/KeptJson.java";
    // Reviewed twice: the second review of a name is kept.
    reviewed_as(kept_path, smelly_java(), as_records);
    const auto before = reviewed_as(kept_path, smelly_java(), as_records);
    // Makes sure there are findings to compare; two empty results would be equal in every case
    // below.
    ASSERT_TRUE(as_records ? before.findings && !before.findings->empty() : !before.review.empty());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.edit) + (as_records ? " (records)" : " (JSON)"));
      const auto expected = reviewed_as("src/again/Fresh" + std::to_string(++fresh) + ".java", c.content, as_records);
      const auto again = reviewed_as(kept_path, c.content, as_records);
      EXPECT_EQ(again.score, expected.score);
      EXPECT_EQ(again.findings, expected.findings);
      EXPECT_EQ(again.review, expected.review);
      // And back to the first text, found kept.
      const auto back = reviewed_as(kept_path, smelly_java(), as_records);
      EXPECT_EQ(back.findings, before.findings);
      EXPECT_EQ(back.review, before.review);
    }
  }
}

using ReviewInRepo = GitRepo;

TEST_F(ReviewInRepo, FindingsShowOnlyForPenalisedRulesAndTheRepositorysWeightsApply) {
  write("src/Branchy.java", branchy_java());
  const score::ReviewOptions options{{.path = "src/Branchy.java", .repo_path = root().string()}};
  // Built before the rules file exists, so this context carries the defaults and gives the score
  // to compare with.
  const auto plain = score::review(vcs::build_context(nullptr, root().string()), options);
  ASSERT_TRUE(plain.score);
  EXPECT_LT(*plain.score, 10.0);
  const auto found = categories(plain);
  EXPECT_NE(std::find(found.begin(), found.end(), "Complex Method"), found.end());

  write(".veltarion/brivance-rules.json",
        R"({"rule_sets": [{"matching_content_path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.0}]}]})");
  // The rules are taken up when the context is built, so a new one is needed after writing the
  // file; the earlier kind would go on using the defaults.
  const auto context = vcs::build_context(nullptr, root().string());
  EXPECT_FALSE(context.bv_rules_error);
  const auto relaxed = score::review(context, options);
  const auto left = categories(relaxed);
  EXPECT_EQ(std::find(left.begin(), left.end(), "Complex Method"), left.end());
  ASSERT_TRUE(relaxed.score);
  // A weight of zero removes the finding and also its penalty, so the score rises.
  EXPECT_GT(*relaxed.score, *plain.score);
}

// A file reviewed again under other rules shows what those rules make of it, however often it
// was reviewed under the others with the same measures.
TEST_F(ReviewInRepo, AFileReviewedAgainUnderOtherRulesShowsTheirFindings) {
  write("src/Again.java", branchy_java());
  const score::ReviewOptions options{{.path = "src/Again.java", .repo_path = root().string()}};
  const auto has_complex_method = [&](const vcs::ReviewContext& context) {
    const auto found = categories(score::review(context, options));
    return std::find(found.begin(), found.end(), "Complex Method") != found.end();
  };
  const auto plain = vcs::build_context(nullptr, root().string());
  // Reviewed twice under the same rules, so that a result for this name and these measures may
  // already be kept when the rules change.
  EXPECT_TRUE(has_complex_method(plain));
  EXPECT_TRUE(has_complex_method(plain));
  write(".veltarion/brivance-rules.json",
        R"({"rule_sets": [{"matching_content_path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.0}]}]})");
  const auto relaxed = vcs::build_context(nullptr, root().string());
  EXPECT_FALSE(has_complex_method(relaxed));
  EXPECT_FALSE(has_complex_method(relaxed));
  // The context built before the rules file still applies the defaults although the file is now on
  // disk, and must not receive the relaxed result from the reviews in between.
  EXPECT_TRUE(has_complex_method(plain));
  EXPECT_FALSE(has_complex_method(vcs::build_context(nullptr, root().string())));
}

TEST_F(ReviewInRepo, ABrokenRulesFileReviewsWithTheDefaultsAndReportsItsRemedy) {
  write("src/Clean.java", kCleanJava);
  write(".veltarion/brivance-rules.json", "{ not json");
  const auto context = vcs::build_context(nullptr, root().string());
  ASSERT_TRUE(context.bv_rules_error);
  EXPECT_EQ(context.bv_rules_error->remedy, "Verify that the brivance-rules.json file is valid JSON.");
  // The error is also part of the serialised context, under a key written with hyphens, with the
  // same remedy text.
  EXPECT_EQ(vcs::to_json(context).at("bv-rules-error").at("remedy"),
            "Verify that the brivance-rules.json file is valid JSON.");
  const auto result = score::review(context, {{.path = "src/Clean.java", .repo_path = root().string()}});
  EXPECT_EQ(result.score, 10.0);
}

TEST_F(ReviewInRepo, EveryWayOfNamingTheFileReviewsItUnderItsAnalysisName) {
  write("src/Clean.java", kCleanJava);
  vx_test::TempDir outside("vx-outside");
  // Lies outside the repository, so its review has no repository name to put in front and keeps
  // the full path.
  const auto loose = outside.write("Loose.java", kCleanJava).string();
  const std::string repo = root().string();
  struct Case {
    const char* what;
    vcs::ReviewOptions options;
    std::optional<bool> inside;  // the working directory's answer, when the case fixes it
    std::string name;
  };
  // Content, relative path and absolute path all lead to project/src/Clean.java once a repository
  // is known. Without one, the path is kept as it was given.
  const Case cases[] = {
      {"content handed over, no repository", {.path = "x/Clean.java", .file_content = kCleanJava}, false, "x/Clean.java"},
      {"content handed over with its repository",
       {.path = "src/Clean.java", .file_content = kCleanJava, .repo_path = repo}, std::nullopt, "project/src/Clean.java"},
      {"a path with its repository", {.path = "src/Clean.java", .repo_path = repo}, std::nullopt, "project/src/Clean.java"},
      {"an absolute path with its repository", {.path = (root() / "src/Clean.java").string(), .repo_path = repo},
       std::nullopt, "project/src/Clean.java"},
      {"a path found inside the working directory's repository", {.path = "src/Clean.java"}, true,
       "project/src/Clean.java"},
      {"a path outside any repository", {.path = loose}, false, loose},
  };
  vcs::ScopedRepoPath working_repo(repo);  // the process may have met another work tree before
  for (const auto& c : cases) {
    // Declared inside the loop so that an override ends with its case. Cases without a fixed
    // answer leave it empty and see the unmodified behaviour.
    std::optional<vcs::ScopedInsideWorkTree> inside;
    if (c.inside) inside.emplace(*c.inside);
    score::ReviewOptions options{c.options};
    options.include_extra_internals = true;
    const auto result = score::review({}, options);
    ASSERT_TRUE(result.raw_score) << c.what;
    EXPECT_EQ(result.raw_score->result.name, c.name) << c.what;
    EXPECT_EQ(result.content, kCleanJava) << c.what;
    EXPECT_EQ(result.score, 10.0) << c.what;
  }
}

// Sorted because a directory iterator gives no fixed order and the two listings are compared as
// whole vectors. Directories are listed as well, so an empty one left behind would be noticed.
std::vector<std::string> files_below(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(ReviewInRepo, WithoutACachePathNoFileIsWritten) {
  write("src/Clean.java", kCleanJava);
  // Taken after the source file is written, so that the review is the only thing between the two
  // listings.
  const auto before = files_below(tmp_.path());  // the repository, the working directory and HOME
  const auto result = score::review({}, {{.path = "src/Clean.java", .repo_path = root().string()}});
  EXPECT_EQ(result.score, 10.0);
  EXPECT_EQ(files_below(tmp_.path()), before);
}

TEST_F(ReviewInRepo, AGitReferenceIsReviewedAsCommitted) {
  write("src/A.java", "class A { void f() { } }\n this does not parse {{{");  // the working copy differs
  vcs::ScopedInsideWorkTree inside(true);
  // The options name no repository, so these two overrides supply it for resolving the reference.
  vcs::ScopedRepoPath repo(root().string());
  score::ReviewOptions options{{.path = "HEAD:src/A.java"}};
  options.include_extra_internals = true;
  const auto result = score::review({}, options);
  // The working copy holds a different text that does not parse, so this content can only have
  // come from the commit.
  EXPECT_EQ(result.content, "class A {}\n");
  ASSERT_TRUE(result.raw_score);
  EXPECT_EQ(result.raw_score->result.name, "project/src/A.java");
}

TEST_F(ReviewInRepo, AnUnknownRevisionFailsWithGitsFirstErrorLine) {
  const auto message = user_error_message([] { score::review({}, {{.path = "nope:src/A.java"}}); });
  // A search with rfind limited to position 0 is a test for a prefix. The rest of the message is
  // git's own and is left open.
  EXPECT_EQ(message.rfind("git execution failed: fatal: ", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// ---- enclosing functions

// A class whose method m<i> has i body lines; `first_line[i]` is the line of its header.
struct Methods {
  std::string text = "class Many {\n";
  std::vector<int> first_line;
  int line = 2;
  explicit Methods(int count) {
    for (int i = 0; i < count; ++i) {
      first_line.push_back(line);
      text += "  int m" + std::to_string(i) + "(int x) {\n";
      ++line;
      for (int b = 0; b <= i; ++b, ++line) text += "    x = x + " + std::to_string(b) + ";\n";
      text += "    return x;\n  }\n";
      line += 2;
    }
    text += "}\n";
  }
};

std::vector<std::string> names(const std::vector<score::EnclosingFunction>& fns) {
  std::vector<std::string> out;
  for (const auto& f : fns) out.push_back(f.function.name);
  return out;
}

TEST(EnclosingFunctions, SeveralLinesInOneFunctionGiveItOnceWithItsCoordinates) {
  const Methods m(3);
  std::istringstream in(m.text);
  const auto l = std::to_string(m.first_line[2] + 1);
  const auto fns = score::enclosing_functions({.file_name = "Many.java", .line_no = l + "," + l + "," + std::to_string(m.first_line[2] + 2)}, in);
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].function.name, "m2");
  EXPECT_EQ(fns[0].start_column, 3);
  EXPECT_EQ(fns[0].end_column, 4);
  EXPECT_TRUE(fns[0].active_code_size);
}

TEST(EnclosingFunctions, ShortestFirstAndBoundedToTenByDefault) {
  const Methods m(15);
  std::string lines;
  // The lines are asked for from the longest method to the shortest, the reverse of the expected
  // result, so the order returned cannot simply be that of the request.
  for (int i = 14; i >= 0; --i) lines += (lines.empty() ? "" : ",") + std::to_string(m.first_line[i] + 1);
  std::vector<std::int64_t> numbers;
  for (int i = 14; i >= 0; --i) numbers.push_back(m.first_line[i] + 1);

  const auto ten = score::extract_functions("Many.java", m.text, numbers);
  EXPECT_EQ(names(ten), (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}));
  EXPECT_EQ(names(score::extract_functions("Many.java", m.text, numbers, 3)),
            (std::vector<std::string>{"m0", "m1", "m2"}));
  // A limit of zero or below gives nothing; it does not mean "no limit".
  EXPECT_TRUE(score::extract_functions("Many.java", m.text, numbers, 0).empty());
  EXPECT_TRUE(score::extract_functions("Many.java", m.text, numbers, -1).empty());

  // The same lines passed as an option string through the stream take the default limit too, and
  // must give the same ten.
  std::istringstream in(m.text);
  EXPECT_EQ(names(score::enclosing_functions({.file_name = "Many.java", .line_no = lines}, in)), names(ten));
}

TEST(EnclosingFunctions, EqualLengthsKeepTheOrderOfTheirLines) {
  const std::string text =
      "class Two {\n"
      "  void a() {\n    x();\n  }\n"
      "  void b() {\n    y();\n  }\n"
      "}\n";
  EXPECT_EQ(names(score::extract_functions("Two.java", text, {6, 3})), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(names(score::extract_functions("Two.java", text, {3, 6})), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(score::extract_functions("Two.java", text, {0, -4, 1}).empty());
}

TEST(EnclosingFunctions, LineNumberOptionForms) {
  EXPECT_EQ(score::line_numbers_of(std::int64_t{12}), (std::vector<std::int64_t>{12}));
  EXPECT_EQ(score::line_numbers_of(std::string("12,40,-3")), (std::vector<std::int64_t>{12, 40, -3}));
  for (const score::LineNo& missing : {score::LineNo{}, score::LineNo{true}, score::LineNo{false}})
    EXPECT_EQ(user_error_message([&] { score::line_numbers_of(missing); }), "Missing or unknown --line-no argument!");
  // The whole text must be integers separated by bare commas. A blank after a comma, an empty
  // piece, a fraction or a value above the signed 32-bit maximum throws; 2147483648 is one too
  // many, and the largest accepted value is checked below.
  for (const char* bad : {"12, 40", "", "12,", "x", "2147483648", "1.5"})
    EXPECT_THROW(score::line_numbers_of(std::string(bad)), std::invalid_argument) << bad;
  EXPECT_EQ(score::line_numbers_of(std::string("2147483647")), (std::vector<std::int64_t>{2147483647}));
}

TEST(EnclosingFunctions, TheContentIsReadBeforeTheLineNumbersAreLookedAt) {
  vx_test::TempDir dir("vx-enclosing");
  const auto missing = (dir.path() / "Gone.java").string();
  std::istringstream in;
  // Both the file and the line option are missing, and the read error is the one reported, which
  // shows the order of the two checks.
  const auto message = user_error_message([&] { score::enclosing_functions({.path = missing}, in); });
  EXPECT_EQ(message.rfind("Error reading file ", 0), 0u) << message;

  const auto file = dir.write("One.java", "class One {\n  void a() {\n    x();\n  }\n}\n");
  // With a readable file and still no line option, the complaint about the lines comes through.
  EXPECT_EQ(user_error_message([&] { score::enclosing_functions({.path = file.string()}, in); }),
            "Missing or unknown --line-no argument!");
  EXPECT_EQ(names(score::enclosing_functions({.path = file.string(), .line_no = std::int64_t{3}}, in)),
            (std::vector<std::string>{"a"}));
}

}  // namespace
