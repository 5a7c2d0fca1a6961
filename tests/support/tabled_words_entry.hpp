#pragma once

// The register entry of a language's table of words (`<language>_words.hpp`): what the table
// says, written beside what the generated lexers and the grammars' rules say in the same form,
// so that a word the table lists lexes as the token it names, and the tokens it counts as
// decisions or as nesting words are the ones the grammars' rules name. The entry compares
// the two once (on its one pinned text).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "support/fast_path_register.hpp"

namespace vx_test::fast_paths {

inline std::string type_name(const antlr4::dfa::Vocabulary& vocabulary, std::size_t type) {
  const std::string name = vocabulary.getSymbolicName(type);
  return name.empty() ? vocabulary.getLiteralName(type) : name;
}

// The names of `types`, sorted, blank-separated: a set of tokens as text.
inline std::string type_names(const antlr4::dfa::Vocabulary& vocabulary, std::span<const std::size_t> types) {
  std::set<std::string> names;
  for (const std::size_t type : types) names.insert(type_name(vocabulary, type));
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

inline std::string utf8_of(std::u32string_view word) {
  std::string out;
  for (const char32_t c : word) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned long>(c));
    }
  }
  return out;
}

// Each word of `words` with the name of the type the table gives it, one a line.
template <class Lexer>
Outcome words_as_tabled(std::span<const hotspots_lumora::languages::TokenSetWord> words) {
  const Lexer lexer(nullptr);
  Outcome out;
  for (const auto& [word, type] : words) out += utf8_of(word) + " " + type_name(lexer.getVocabulary(), type) + "\n";
  return out;
}

// Each word of `words` with the name of the one token `Lexer` makes of it alone (or of each
// token it makes, where it makes several), one a line.
template <class Lexer>
Outcome words_as_lexed(std::span<const hotspots_lumora::languages::TokenSetWord> words) {
  Outcome out;
  for (const auto& [word, type] : words) {
    (void)type;
    const std::string text = utf8_of(word);
    hotspots_lumora::languages::LenientInputStream input(text);
    Lexer lexer(&input);
    lexer.removeErrorListeners();
    out += text;
    for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken())
      out += " " + type_name(lexer.getVocabulary(), token->getType());
    out += "\n";
  }
  return out;
}

// The words of `tables` as the table gives them, or (`lexed`) as `Lexer` lexes each alone.
template <class Lexer>
Outcome table_words(bool lexed,
                    std::initializer_list<std::span<const hotspots_lumora::languages::TokenSetWord>> tables) {
  Outcome out;
  for (const auto& words : tables) out += lexed ? words_as_lexed<Lexer>(words) : words_as_tabled<Lexer>(words);
  return out;
}

// The token types the states of `rule` match, and with `through_rules` those of every rule it
// calls, and they call, too.
inline std::vector<std::size_t> tokens_within(const antlr4::atn::ATN& atn, std::size_t rule, bool through_rules) {
  std::set<std::size_t> types;
  std::set<std::size_t> rules{rule};
  std::vector<std::size_t> pending{rule};
  while (!pending.empty()) {
    const std::size_t r = pending.back();
    pending.pop_back();
    for (const antlr4::atn::ATNState* state : atn.states) {
      if (state == nullptr || state->ruleIndex != r) continue;
      for (const antlr4::atn::Transition* t : state->transitions) {
        using T = antlr4::atn::Transition;
        if (t->getSerializationType() == T::RULE) {
          const auto target = static_cast<const antlr4::atn::RuleTransition*>(t)->target->ruleIndex;
          if (through_rules && rules.insert(target).second) pending.push_back(target);
          continue;
        }
        if (t->isEpsilon()) continue;
        const antlr4::misc::IntervalSet set = t->label();
        if (t->getSerializationType() == T::NOT_SET || t->getSerializationType() == T::WILDCARD) continue;
        for (const antlr4::misc::Interval& i : set.getIntervals())
          for (ssize_t type = i.a; type <= i.b; ++type) types.insert(static_cast<std::size_t>(type));
      }
    }
  }
  return {types.begin(), types.end()};
}

// The tokens `rule` may begin with.
inline std::vector<std::size_t> first_tokens_of(const antlr4::atn::ATN& atn, std::size_t rule) {
  std::vector<std::size_t> out;
  for (const antlr4::misc::Interval& i : atn.nextTokens(atn.ruleToStartState[rule]).getIntervals())
    for (ssize_t type = i.a; type <= i.b; ++type) out.push_back(static_cast<std::size_t>(type));
  return out;
}

// What the table says beside what the grammars say: `table` and `grammar` each write every
// fact in the same form.
inline Entry word_table(Entry e, std::function<Outcome()> table, std::function<Outcome()> grammar) {
  e.role = Role::word_table;
  e.fast = [table](const std::string&) -> std::optional<Outcome> { return outcome_of(table); };
  e.by_reference = [grammar](const std::string&) { return outcome_of(grammar); };
  if (e.pinned.empty()) e.pinned = {""};
  return e;
}

}  // namespace vx_test::fast_paths
