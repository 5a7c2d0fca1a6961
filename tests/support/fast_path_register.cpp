// The register's store and its text generators.

#include "support/fast_path_register.hpp"

#include <algorithm>
#include <random>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "veltarion/util/cancellation.hpp"

namespace vx_test::fast_paths {

namespace {

// Keeps one process-wide collection of entries, grammar-only ids and plain source lists, which
// `Registration` constructors fill and the lookup functions read. Lookups hand out references and
// pointers into these vectors, so a pointer to an entry is good only until a later registration
// makes the vector grow. Apart from the store, `texts_of` turns a `Generated` description into
// texts: a generator chosen by form, then the surroundings. `kind_of_failure` gives `outcome_of`
// the name of a caught exception.
struct Store {
  std::vector<Entry> entries;
  std::vector<GrammarAlone> alone;
  std::vector<PlainSources> plain;
};

Store& store() {
  // Built on the first call, so a static initialiser in another source file can register whatever
  // order the files are initialised in.
  static Store s;
  return s;
}

// `fewest` to `most` words of `words` back to back, `count` texts from `seed`: the texts of the
// random-text agreement tests.
std::vector<std::string> random_words(const std::vector<std::string>& words, int count, std::uint32_t seed, int fewest,
                                      int most) {
  std::mt19937 random(seed);
  // Both bounds are inclusive, hence the `- 1`; `words` must hold at least one word.
  std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
  std::uniform_int_distribution<int> length(fewest, most);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int round = 0; round < count; ++round) {
    std::string text;
    // The length is drawn once per text, before its words; a draw of 0 gives an empty text.
    // Changing the order of draws changes every text a seed gives.
    for (int n = length(random); n > 0; --n) text += words[word(random)];
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace

std::string_view role_name(Role role) {
  switch (role) {
    case Role::lexer:
      return "lexer";
    case Role::decision_tokens:
      return "decision token scan";
    case Role::argument_tokens:
      return "argument token scan";
    case Role::nesting_scan:
      return "nesting scan";
    case Role::function_scan:
      return "function scan";
    case Role::prediction:
      return "prediction help";
    case Role::cohesion_scan:
      return "cohesion scan";
    case Role::assertion_scan:
      return "assertion scan";
    case Role::word_table:
      return "word table";
  }
  return "?";
}

namespace {

std::vector<std::string> base_texts_of(const Generated& g) {
  switch (g.form) {
    case Form::stitched:
      return stitched_texts(g.words, g.count, g.seed);
    case Form::random_words:
      return random_words(g.words, g.count, g.seed, g.fewest, g.most);
    case Form::token_soup:
      return token_soups(g.words, g.count);
    case Form::nesting_soup: {
      auto soups = token_soups(g.words, g.count);
      for (auto& soup : soups) soup = nesting_soup(soup);
      return soups;
    }
    case Form::custom:
      return g.make ? g.make() : std::vector<std::string>{};
  }
  return {};
}

}  // namespace

std::vector<std::string> texts_of(const Generated& g) {
  auto texts = base_texts_of(g);
  if (g.around.empty()) return texts;
  std::vector<std::string> out;
  // Each text stays, followed by its wrapped forms: 10 texts with 2 pairs make 10 * (1 + 2) = 30.
  out.reserve(texts.size() * (1 + g.around.size()));
  for (const auto& text : texts) {
    out.push_back(text);
    for (const auto& [before, after] : g.around) out.push_back(before + text + after);
  }
  return out;
}

std::string kind_of_failure(const std::exception& e) {
  namespace hl = hotspots_lumora::languages;
  // A bare `throw` passes on the exception being handled, so an interruption never becomes an
  // outcome. This function must therefore be called from inside a catch block, as `outcome_of`
  // does.
  if (dynamic_cast<const veltarion::util::Interrupted*>(&e) != nullptr) throw;
  if (dynamic_cast<const hl::NestingTooDeep*>(&e) != nullptr) return "NestingTooDeep";
  if (dynamic_cast<const hl::ParseException*>(&e) != nullptr) return "ParseException";
  return std::string("error: ") + e.what();
}

const std::vector<Entry>& entries() { return store().entries; }
const std::vector<GrammarAlone>& grammar_alone() { return store().alone; }
const std::vector<PlainSources>& plain_sources() { return store().plain; }

const Entry* find_entry(std::string_view id) {
  for (const auto& e : store().entries)
    if (e.id == id) return &e;
  return nullptr;
}

std::vector<const Entry*> entries_of(std::string_view language) {
  std::vector<const Entry*> out;
  for (const auto& e : store().entries)
    if (e.language == language) out.push_back(&e);
  return out;
}

Registration::Registration(std::vector<Entry> entries, std::vector<GrammarAlone> alone, PlainSources plain) {
  auto& s = store();
  for (auto& e : entries) {
    // Each entry is stored before the next is checked, so this also catches an id repeated within
    // one list. Thrown from a static initialiser, the error ends the program.
    if (find_entry(e.id) != nullptr) throw std::logic_error("fast path registered twice: " + e.id);
    s.entries.push_back(std::move(e));
  }
  for (auto& a : alone) s.alone.push_back(std::move(a));
  // The default argument has an empty language, which means there is nothing to add.
  if (!plain.language.empty()) s.plain.push_back(std::move(plain));
}

}  // namespace vx_test::fast_paths
