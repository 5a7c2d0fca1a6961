#pragma once

// The register of the hand-written fast paths: every lexer twin, token scan, nesting scan,
// function scan and prediction help that stands in for a grammar, declared once with the
// grammar rule or generated lexer it must equal, how to run both on a text, whether it may
// decline (and hand the text to the grammar), and the texts to hold it on. One file per
// language (tests/hotspots_lumora/languages/<language>/<language>_fast_paths.cpp) fills it
// from a static initialiser; one runner (fast_path_register_test.cpp), one fuzz driver
// (fuzz/language_fuzz.cpp) and one prediction bench (bench/prediction_bench.cpp) read it.
//
// The register links no test framework, so that the fuzz driver and the bench can link a
// language's file alone.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx_test::fast_paths {

// What a fast path stands in for.
enum class Role {
  lexer,            // a hand-written token source: the generated lexer's tokens
  decision_tokens,  // a token scan counting a complexity grammar's decisions
  argument_tokens,  // a token scan reading a function's arguments
  nesting_scan,     // a one-pass scan answering a nesting grammar's results
  function_scan,    // a scan finding the functions a scan grammar's listener finds
  prediction,       // help for the generated parser's predictions: the same trees
  cohesion_scan,    // a scan reading fields and functions as a cohesion grammar does
  assertion_scan,   // a scan finding the assertion runs of an assertion grammar
  word_table,       // a language's words, their tokens and what the grammars' rules count of them
};

std::string_view role_name(Role role);

// How the generated texts of an entry are made; each form draws the same texts from the same
// seed every time (support/stitched_texts.hpp and the generators below).
enum class Form {
  stitched,      // 1 + i % 40 words, back to back (stitched_texts)
  random_words,  // `fewest` to `most` words, back to back (for_random_texts)
  token_soup,    // 4 to 27 words, each followed by a blank (token_soups)
  nesting_soup,  // a token soup with its brackets paired (nesting_soup)
  custom,        // `make` gives the texts
};

struct Generated {
  Form form = Form::stitched;
  std::vector<std::string> words{};
  int count = 0;
  std::uint32_t seed = 0;
  int most = 40;                                   // random_words: the most words of a text
  int fewest = 0;                                  // random_words: the fewest
  std::function<std::vector<std::string>()> make{};  // custom
  // Each text is also given between each of these prefixes and suffixes (a member soup inside
  // a class, say), right after itself: `count` texts become count * (1 + around.size()).
  std::vector<std::pair<std::string, std::string>> around{};
  // The share of these texts (in percent) the fast path must take rather than decline, so that
  // the comparison covers its paths and not its declining; 100: every one.
  int least_taken_percent = 0;
  std::string note{};  // what the texts are made to reach
  // Where these texts agree otherwise than the entry's pinned texts and fixtures (texts mostly
  // broken, say, where a stage may differ that written code must take alike): as `Entry::agrees`.
  std::function<std::string(const std::string& text, const std::string& fast, const std::string& reference)> agrees{};
};

std::vector<std::string> texts_of(const Generated& generated);
// How many texts `texts_of` gives.
inline int text_count(const Generated& generated) {
  return generated.count * (1 + static_cast<int>(generated.around.size()));
}

// One outcome, written canonically so that the fast path and its reference compare as text:
// tokens with type, span, line and column (and their texts); nesting results; rule trees with
// whether the full-context pass ran; counts; functions with lines and bodies. A failure is an
// outcome too ("throws <kind>"): both must fail alike.
using Outcome = std::string;

struct Entry {
  std::string id{};        // the register's name: "<language>-<what it is>"
  std::string language{};  // the language folder
  Role role = Role::lexer;
  std::string reference{};  // what it must equal: "GoNestedComplexity.g4 `method`", "generated RubyLexer"
  // The ids of the table rows (scan, complexity, nesting, arguments, cohesion, assertion) whose
  // parse functions run this fast path.
  std::vector<std::string> serves{};
  // The fast path's outcome, or nothing where it declines the text.
  std::function<std::optional<Outcome>(const std::string& text)> fast{};
  // The reference's outcome.
  std::function<Outcome(const std::string& text)> by_reference{};
  // The registered row (fast path, then the grammar where it declines), where it differs from
  // `fast`: it must answer as the reference on every text.
  std::function<Outcome(const std::string& text)> by_row{};
  bool may_decline = false;
  // Texts pinned by hand: each one a case that a fast path once read otherwise, or an edge its
  // rules turn on.
  std::vector<std::string> pinned{};
  // Pinned texts the fast path must decline.
  std::vector<std::string> declined{};
  // Pinned texts a fast path that may decline must take.
  std::vector<std::string> taken{};
  // The fixtures held: every file below tests/fixtures whose extension is one of these, and
  // every such file below the folder `corpus_variable` names, where it is set.
  std::vector<std::string> fixture_extensions{};
  std::string corpus_variable{};
  std::vector<Generated> generated{};
  // Further texts each fixture gives (its functions' texts as the function measures read them,
  // say), compared right after the fixture itself.
  std::function<std::vector<std::string>(const std::string& path, const std::string& text)> fixture_texts{};
  // Where a fast path may answer otherwise than its reference and still agree (a fast stage
  // where the engine needed the second, say), or must answer more than the same: the
  // disagreement of `fast` with `reference` on `text`, empty where they agree. Unset, they must be equal.
  std::function<std::string(const std::string& text, const Outcome& fast, const Outcome& reference)> agrees{};
  // A switch the entry's texts run under (a mode of the language's parsers, say): set for the
  // whole of each of the entry's tests, and undone when what it answers goes.
  std::function<std::shared_ptr<void>()> during{};
  // Stop comparing after the first difference (the generated texts of lexer twins are many and
  // a twin that differs differs everywhere).
  bool stop_at_first_difference = false;
  // The runner's tests of this entry: each part is a test of its own, taking every `parts`-th
  // generated text (the first part also the pinned texts and the fixtures), so that an entry
  // whose references are slow runs side by side. Every text is compared in one part or another.
  int parts = 1;
  // The hand-written sources the fast path is written in, relative to
  // src/hotspots_lumora/languages (its language's files, and any file of the shared folders
  // that this fast path alone reads). Every source of a language folder is one entry's, or
  // plain (see `Registration`).
  std::vector<std::string> files{};
};

// A table id whose row runs its grammar alone (no fast path stands in front of it), with the
// language that registers it.
struct GrammarAlone {
  std::string id;
  std::string language;
};

// How the fast path's outcome on `text` departs from its reference's: empty where the entry
// counts them as agreeing (equal, or as its `agrees` judges).
inline std::string disagreement(const Entry& e, const std::string& text, const Outcome& fast, const Outcome& reference,
                                const Generated* generated = nullptr) {
  if (generated != nullptr && generated->agrees) return generated->agrees(text, fast, reference);
  if (e.agrees) return e.agrees(text, fast, reference);
  return fast == reference ? std::string() : std::string("differs");
}

// Everything registered, in registration order.
const std::vector<Entry>& entries();
const std::vector<GrammarAlone>& grammar_alone();
// A language's sources that are no fast path beyond those every language has (its listeners,
// counters, argument extractors and registrations, which the completeness check knows by
// name): a grammar's own helpers (its predicates' word lists, say), relative to
// src/hotspots_lumora/languages.
struct PlainSources {
  std::string language;
  std::vector<std::string> files;
};
const std::vector<PlainSources>& plain_sources();
const Entry* find_entry(std::string_view id);
// The entries of one language folder.
std::vector<const Entry*> entries_of(std::string_view language);

// A language's registration, from a static initialiser of its register file.
struct Registration {
  Registration(std::vector<Entry> entries, std::vector<GrammarAlone> alone = {}, PlainSources plain = {});
};

// `part` `times` times over: the texts nested past a limit.
inline std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The texts of `first`, then those of `then`: cases a language's entries share, and each one's own.
inline std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The kind of a failure as an outcome names it: ParseException, NestingTooDeep, Interrupted,
// else the exception's message.
std::string kind_of_failure(const std::exception& e);

// Runs `f`, writing a failure as the outcome "throws <kind>".
template <class F>
Outcome outcome_of(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    return "throws " + kind_of_failure(e);
  }
}

}  // namespace vx_test::fast_paths
