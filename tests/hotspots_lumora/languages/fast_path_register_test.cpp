// The runner of the fast-path register: every entry's fast path against its reference, one
// canonical outcome each, on its pinned texts, the language's fixtures (and any real folder its
// corpus variable names) and its generated texts; and the completeness of the register: every
// parse function of the scan, complexity, nesting, arguments, cohesion and assertion tables is
// held by an entry or declared as its grammar's alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/fast_path_register.hpp"
#include "support/temp_dir.hpp"

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

// One test of the runner: an entry, and which of its parts (every `parts`-th generated text).
struct Run {
  std::string id;
  // Counted from zero, since it is also the index of the part's first generated text; names and
  // messages show it plus one.
  int part = 0;
};

// As the test's name shows it: the entry's id, and the part where there are several.
void PrintTo(const Run& run, std::ostream* out) {
  *out << '"' << run.id << '"';
  // An entry whose parts is zero or less counts as one part, and the same max(1, ...) appears
  // wherever parts is read. The lookup is dereferenced unchecked because ids come from the
  // register itself.
  if (std::max(1, fp::find_entry(run.id)->parts) > 1) *out << " part " << run.part + 1;
}

// Expands the register into test parameters: an entry with parts = 3 gives (id, 0), (id, 1) and
// (id, 2), one with parts = 0 gives just (id, 0). It runs while the suite is being instantiated,
// before any test body.
std::vector<Run> runs() {
  std::vector<Run> out;
  for (const auto& e : fp::entries())
    for (int part = 0; part < std::max(1, e.parts); ++part) out.push_back({e.id, part});
  return out;
}

std::vector<std::filesystem::path> fixtures_of(const fp::Entry& e) {
  std::vector<std::filesystem::path> files;
  // The extension is compared as written, dot included and case sensitive.
  const auto wanted = [&e](const std::filesystem::path& p) {
    return std::find(e.fixture_extensions.begin(), e.fixture_extensions.end(), p.extension().string()) !=
           e.fixture_extensions.end();
  };
  for (const auto& f : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR)))
    if (f.is_regular_file() && wanted(f.path())) files.push_back(f.path());
  // Directory iteration has no specified order. Sorting keeps the order of the fixtures stable,
  // which matters because a run stops after a limited number of differences. Corpus files are
  // appended afterwards, unsorted.
  std::sort(files.begin(), files.end());
  if (e.corpus_variable.empty()) return files;
  // An unset or empty variable means fixtures only. A value that names no directory makes the
  // iterator throw.
  if (const char* folder = std::getenv(e.corpus_variable.c_str()); folder != nullptr && *folder != '\0') {
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder))
      if (f.is_regular_file() && wanted(f.path())) files.push_back(f.path());
  }
  return files;
}

// What one entry compared: texts, and how many of them the fast path took.
struct Tally {
  int texts = 0;
  int taken = 0;
};

// Compares one entry's answers over a whole run. The difference count lives here and not in the
// tally, so the limit on failures spans pinned texts, fixtures and all generated sets together.
class Comparison {
 public:
  explicit Comparison(const fp::Entry& e) : e_(e) {}

  // Whether to go on. `generated`: the set the text is one of, where it is a generated one.
  bool compare(const std::string& text, const std::string& where, Tally& tally,
               const fp::Generated* generated = nullptr) {
    // Counted before any return, so declined texts weigh in the share that the generated sets must
    // reach.
    ++tally.texts;
    const auto got = e_.fast(text);
    if (got) ++tally.taken;
    // A text the fast path may decline and declines, with no registered row to hold on it,
    // leaves nothing to compare: its reference (often the slow part) is not read.
    if (!got && e_.may_decline && !e_.by_row) return true;
    const fp::Outcome expected = e_.by_reference(text);
    if (got) {
      // The entry's own rule decides whether two outcomes disagree; an empty reason means they
      // agree. The reason "differs" is the plain case, and any other reason is added to the
      // message in brackets.
      if (const std::string why = fp::disagreement(e_, text, *got, expected, generated); !why.empty())
        report(where, text, why == "differs" ? "fast path" : "fast path (" + why + ")", *got, expected);
    } else if (!e_.may_decline) {
      report(where, text, "fast path", "(declined)", expected);
    }
    // The registered row is held to strict equality with the reference, without the tolerance that
    // disagreement may grant. One text can therefore report two differences.
    if (e_.by_row) {
      const fp::Outcome row = e_.by_row(text);
      if (row != expected) report(where, text, "registered row", row, expected);
    }
    // False tells the caller to end the run: after the first difference for entries that ask for
    // it, otherwise once ten are reached. With nine so far and a text that reports two, the count
    // ends at eleven and the run stops.
    return !(e_.stop_at_first_difference && differences_ > 0) && differences_ < 10;
  }

  // Runs the fast path once more by itself, so asking does not change any tally.
  bool declines(const std::string& text) const { return !e_.fast(text).has_value(); }

 private:
  void report(const std::string& where, const std::string& text, const std::string& what, const std::string& got,
              const std::string& expected) {
    ++differences_;
    // A non-fatal failure, so the test goes on until a caller acts on the result of compare.
    ADD_FAILURE() << e_.id << " (" << fp::role_name(e_.role) << ", must equal " << e_.reference << ") on " << where
                  << ": the " << what << " differs\n  text: " << text << "\n  got:       " << got
                  << "\n  reference: " << expected;
  }

  // A reference, so the entry must outlive the comparison.
  const fp::Entry& e_;
  int differences_ = 0;
};

class FastPath : public ::testing::TestWithParam<Run> {};

TEST_P(FastPath, AnswersAsItsReference) {
  const fp::Entry& e = *fp::find_entry(GetParam().id);
  const int parts = std::max(1, e.parts);
  const int part = GetParam().part;
  // These two are fatal because everything below calls both functions and builds messages from the
  // reference's name.
  ASSERT_FALSE(e.reference.empty()) << e.id << " names no reference";
  ASSERT_TRUE(e.fast && e.by_reference) << e.id << " gives no way to run its fast path and its reference";
  // Never read again, yet it has to stay a named variable: whatever during() hands back is held
  // until the test returns, early returns included. Dropping the result would release it before
  // the first comparison.
  const std::shared_ptr<void> switched = e.during ? e.during() : nullptr;
  Comparison c(e);
  Tally all;
  // The pinned texts and the fixtures are the first part's.
  for (std::size_t i = 0; i < e.pinned.size() && part == 0; ++i)
    if (!c.compare(e.pinned[i], "pinned text " + std::to_string(i), all)) return;
  // Parts after the first get an empty list here, so these texts are not compared once per part.
  for (const auto& text : part == 0 ? e.taken : std::vector<std::string>{}) {
    EXPECT_FALSE(c.declines(text)) << e.id << " declines a text it must take: " << text;
    if (!c.compare(text, "taken text", all)) return;
  }
  for (const auto& text : part == 0 ? e.declined : std::vector<std::string>{}) {
    // Has to be asked separately, since compare accepts a text whether it is taken or declined as
    // long as the outcomes agree.
    EXPECT_TRUE(c.declines(text)) << e.id << " takes a text it must decline: " << text;
    if (!c.compare(text, "declined text", all)) return;
  }
  if (!e.fixture_extensions.empty() && part == 0) {
    const auto files = fixtures_of(e);
    // An entry that lists extensions but matches no file would otherwise pass without comparing
    // anything.
    EXPECT_FALSE(files.empty()) << e.id << ": no fixture";
    for (const auto& file : files) {
      const std::string text = vx_test::read_file(file);
      if (!c.compare(text, file.string(), all)) return;
      if (!e.fixture_texts) continue;
      // An entry may derive more texts from a fixture; they are compared right after the file they
      // came from and named by their index.
      const auto further = e.fixture_texts(file.string(), text);
      for (std::size_t i = 0; i < further.size(); ++i)
        if (!c.compare(further[i], file.string() + ", text " + std::to_string(i), all)) return;
    }
  }
  for (std::size_t g = 0; g < e.generated.size(); ++g) {
    const auto& generated = e.generated[g];
    const auto texts = fp::texts_of(generated);
    // Holds the declared count to the number of texts really produced.
    EXPECT_EQ(static_cast<int>(texts.size()), fp::text_count(generated)) << e.id;
    // A fresh tally for each set, so a set that is mostly declined cannot hide behind one that is
    // mostly taken.
    Tally tally;
    // Parts stride through the set: with parts = 3, part 1 reads texts 1, 4, 7 and so on. Together
    // the parts read each text exactly once.
    for (std::size_t i = static_cast<std::size_t>(part); i < texts.size(); i += static_cast<std::size_t>(parts))
      if (!c.compare(texts[i],
                     "generated text " + std::to_string(i) + " (set " + std::to_string(g) + ", seed " +
                         std::to_string(generated.seed) + ")",
                     tally, &generated))
        return;
    // At 100 percent every text must be taken. Below that the share must be exceeded, not just
    // met: 50 percent of 10 texts asks for taken * 100 > 500, so at least 6. At 0 percent the
    // bound becomes -1 and taking none passes.
    const bool every = generated.least_taken_percent >= 100;
    EXPECT_TRUE(every ? tally.taken == tally.texts
                      : tally.taken * 100 > generated.least_taken_percent * tally.texts - (generated.least_taken_percent == 0))
        << e.id << ": the fast path took " << tally.taken << " of " << tally.texts << " generated texts (set " << g
        << ")";
    all.texts += tally.texts;
    all.taken += tally.taken;
  }
  // Recorded with the test's result; a run that stopped early does not get this far.
  RecordProperty("texts", all.texts);
  RecordProperty("taken", all.taken);
}

INSTANTIATE_TEST_SUITE_P(Register, FastPath, ::testing::ValuesIn(runs()), [](const ::testing::TestParamInfo<Run>& info) {
  std::string name = info.param.id;
  // Test names may hold only letters, digits and underscores, so hyphens are replaced. Two ids
  // that differ only in "-" against "_" would end up with the same name.
  std::replace(name.begin(), name.end(), '-', '_');
  if (std::max(1, fp::find_entry(info.param.id)->parts) > 1) name += "_part" + std::to_string(info.param.part + 1);
  return name;
});

// Rows that tests register for themselves, under extensions of their own.
bool test_row(const std::string& extension) { return extension.starts_with(".vx"); }

// Every parse function id of the tables, with an extension it is registered under.
std::map<std::string, std::string> table_ids() {
  std::map<std::string, std::string> ids;
  // Collected from the scan, complexity, nesting and assertion tables, because the last two
  // lookups go by extension and are asked only for the ones gathered here.
  std::set<std::string> extensions;
  for (const auto& row : hl::parser_rows()) {
    // emplace keeps the first entry, so a function registered under several extensions is reported
    // with the first table and extension that named it.
    ids.emplace(row.parse_function->id, "scan " + row.extension);
    extensions.insert(row.extension);
  }
  for (const auto& row : hr::ComplexityParserTable::rows()) {
    ids.emplace(row.parser->id, "complexity " + row.extension);
    extensions.insert(row.extension);
  }
  for (const auto& row : hr::complexity::NestedComplexityParserTable::rows()) {
    ids.emplace(row.parser->id, "nesting " + row.extension);
    extensions.insert(row.extension);
  }
  for (const auto& extension : hl::assertion_parser_extensions()) {
    ids.emplace(hl::find_assertion_parser(extension)->id, "assertion " + extension);
    extensions.insert(extension);
  }
  for (const auto& extension : extensions) {
    if (const auto* p = hr::function_arguments::find_argument_parser(extension))
      ids.emplace(p->id, "arguments " + extension);
    if (const auto* row = hr::cohesion::find_cohesion_row(extension))
      ids.emplace(row->parser->id, "cohesion " + extension);
  }
  return ids;
}

// Checks both directions: each table function is named in the register, and each name in the
// register is still used by a table.
TEST(FastPathRegister, NamesEveryParseFunctionOfTheTables) {
  std::set<std::string> named;
  for (const auto& e : fp::entries()) named.insert(e.serves.begin(), e.serves.end());
  for (const auto& a : fp::grammar_alone()) {
    // The id is inserted right after this check, so an id listed twice as its grammar's alone
    // fails here too.
    EXPECT_FALSE(named.contains(a.id)) << a.id << " is both a fast path's and its grammar's alone";
    named.insert(a.id);
  }
  const auto ids = table_ids();
  for (const auto& [id, where] : ids) {
    // The text is a table's name, a space and an extension: "scan .erl" yields ".erl". Rows made
    // by tests are left out of the check.
    if (test_row(where.substr(where.find(' ') + 1))) continue;
    EXPECT_TRUE(named.contains(id)) << id << " (" << where
                                    << ") is named by no fast-path entry and not declared as served by its grammar "
                                       "alone: add it to its language's <language>_fast_paths.cpp";
  }
  for (const auto& id : named) EXPECT_TRUE(ids.contains(id)) << id << " is named in the register but in no table";
}

TEST(FastPathRegister, EachEntryIsComplete) {
  for (const auto& e : fp::entries()) {
    EXPECT_FALSE(e.language.empty()) << e.id;
    EXPECT_FALSE(e.reference.empty()) << e.id;
    EXPECT_FALSE(e.serves.empty()) << e.id << " serves no table row";
    EXPECT_TRUE(e.fast && e.by_reference) << e.id;
    // Lists of taken and declined texts mean something only for an entry that may decline; one
    // that may not has to take everything.
    EXPECT_TRUE(e.may_decline || e.declined.empty()) << e.id << " must decline texts but may not decline";
    EXPECT_TRUE(e.may_decline || e.taken.empty()) << e.id << " lists texts it must take but may not decline";
    // The hyphen is part of the prefix, so an id such as "javascript-x" does not pass for the
    // language "java".
    EXPECT_TRUE(e.id.starts_with(e.language + "-")) << e.id << " does not begin with its language";
  }
  for (const auto& a : fp::grammar_alone()) EXPECT_FALSE(a.language.empty()) << a.id;
}

// The sources every language has beside its grammars, known by their names: listeners,
// counters, argument extractors and registrations. Any other source of a language folder is a
// fast path's, and an entry names it, or the language lists it as plain.
bool plain_by_name(const std::string& name) {
  // Matched as endings, so both the language prefix and the folder in front are ignored.
  static const std::vector<std::string> kinds = {
      "_registration.cpp",
      "_function_listener.hpp",
      "_function_listener.cpp",
      "_method_arguments_extractor.hpp",
      "_method_arguments_extractor.cpp",
      "_complexity_counter.hpp",
      "_nested_complexity_counter.hpp",
      "_nested_complexity_counter.cpp",
      "_measure_counters.hpp",
      "_listeners.hpp",
      "_listeners.cpp",
      "_cohesion_properties_listener.hpp",
      "_cohesion_properties_listener.cpp",
      "_repeated_assertions.hpp",
      "_repeated_assertions.cpp",
  };
  return std::any_of(kinds.begin(), kinds.end(), [&](const std::string& k) { return name.ends_with(k); });
}

std::vector<std::string> register_languages() {
  // The set removes duplicates and sorts, which gives one test per language in a stable order.
  std::set<std::string> languages;
  for (const auto& e : fp::entries()) languages.insert(e.language);
  for (const auto& a : fp::grammar_alone()) languages.insert(a.language);
  return {languages.begin(), languages.end()};
}

class Sources : public ::testing::TestWithParam<std::string> {};

TEST_P(Sources, AreEachAFastPathsOrPlain) {
  const std::string& language = GetParam();
  const std::filesystem::path root(VX_LANGUAGES_DIR);
  std::map<std::string, std::string> declared;  // file -> who declares it
  for (const fp::Entry* e : fp::entries_of(language))
    for (const auto& f : e->files) {
      // Paths are relative to the root of all languages, not to this language's folder, so each
      // starts with its folder's name.
      EXPECT_TRUE(std::filesystem::is_regular_file(root / f)) << e->id << " names " << f << ", which is no source";
      // Entries may share a file; the first one to name it stays as its owner.
      declared.emplace(f, e->id);
    }
  for (const auto& plain : fp::plain_sources()) {
    if (plain.language != language) continue;
    for (const auto& f : plain.files) {
      EXPECT_TRUE(std::filesystem::is_regular_file(root / f)) << language << " lists " << f << " as plain, which is no source";
      if (const auto it = declared.find(f); it != declared.end())
        ADD_FAILURE() << f << " is both plain and " << it->second << "'s";
      // After a clash this changes nothing, because the fast-path entry already holds the key.
      declared.emplace(f, "plain");
    }
  }
  const std::filesystem::path folder = root / language;
  // Fatal, since iterating over a missing folder would throw.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  for (const auto& f : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string ext = f.path().extension().string();
    if (!f.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    // The generic form uses forward slashes on every platform, so the name matches the declared
    // paths.
    const std::string name = std::filesystem::relative(f.path(), root).generic_string();
    if (plain_by_name(name)) {
      // An entry may still name a file that is plain by its name, but listing it as plain as well
      // is redundant and fails.
      EXPECT_FALSE(declared.contains(name) && declared.at(name) == "plain") << name << " is plain by its name already";
      continue;
    }
    EXPECT_TRUE(declared.contains(name)) << name << " is named by no fast-path entry of " << language
                                         << " and not listed as plain: declare it in " << language << "_fast_paths.cpp";
  }
}

// The language is used unchanged as the test's name, so it must consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FastPathRegister, Sources, ::testing::ValuesIn(register_languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
