#pragma once

// A language's table of words held to its grammars: each word lexes, with a generated lexer,
// as the one token the table names for it, and each set of tokens the table lists (decisions,
// nesting constructs) is the set a grammar's rule names. Both sides write the same listing, the
// table's from its entries and the grammars' from the generated lexers and the parsers' ATNs,
// so a word added to a grammar and not to the table (or the other way round) shows as the line
// where they part.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/fast_path_register.hpp"
#include "support/rule_tokens.hpp"

namespace vx_test::fast_paths {

// The UTF-8 spelling of an ASCII word, or character, written for a hand lexer.
inline std::string spelled(std::u32string_view word) { return {word.begin(), word.end()}; }
inline std::string spelled(char32_t c) { return std::string(1, static_cast<char>(c)); }

// The token `Lexer` reads `spelling` as, when it reads it as one token (skipped ones aside).
template <class Lexer>
std::string lexed_as(const std::string& spelling) {
  hotspots_lumora::languages::LenientInputStream chars(spelling);
  Lexer lexer(&chars);
  lexer.removeErrorListeners();
  std::vector<std::string> names;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL) names.push_back(token_name(lexer.getVocabulary(), token->getType()));
  }
  if (names.size() == 1) return names.front();
  std::string out = "(" + std::to_string(names.size()) + " tokens";
  for (const auto& n : names) out += " " + n;
  return out + ")";
}

// One list of a table: its name, and each word with the token type the table gives it in the
// numbering of `vocabulary` (a generated lexer's).
struct TableWords {
  std::string name;
  const antlr4::dfa::Vocabulary* vocabulary;
  std::vector<std::pair<std::string, std::size_t>> words;
  // How a generated lexer of that numbering reads a word (lexed_as<Lexer>).
  std::string (*lexed)(const std::string&);
};

// The words of a table list `words` (anything iterable of {spelling, type}) read by `Lexer`.
template <class Lexer, class Words>
TableWords table_words(std::string name, const Words& words) {
  static const Lexer lexer(nullptr);
  TableWords out{std::move(name), &lexer.getVocabulary(), {}, &lexed_as<Lexer>};
  for (const auto& [word, type] : words) out.words.emplace_back(spelled(word), type);
  return out;
}

// A set of token types as its names, sorted.
inline std::string token_set(const antlr4::dfa::Vocabulary& vocabulary, const std::set<std::size_t>& types) {
  std::set<std::string> names;
  for (const std::size_t type : types) names.insert(token_name(vocabulary, type));
  std::string out;
  for (const auto& n : names) out += " " + n;
  return out;
}

// A set the table lists beside the set a grammar's rule names, in one numbering.
struct TableSet {
  std::string name;
  const antlr4::dfa::Vocabulary* vocabulary;
  std::set<std::size_t> table;
  std::set<std::size_t> grammar;
};

// The types of a table list, as a set.
template <class Words>
std::set<std::size_t> types_of(const Words& words) {
  std::set<std::size_t> out;
  for (const auto& [word, type] : words) out.insert(type);
  return out;
}

// The table's lists and sets, as the table gives them (`by_table`) or as the grammars read them.
inline Outcome word_table_outcome(const std::vector<TableWords>& lists, const std::vector<TableSet>& sets,
                                  bool by_table) {
  Outcome out;
  for (const auto& list : lists) {
    out += list.name + ":";
    for (const auto& [word, type] : list.words) {
      out += " " + word + "=" + (by_table ? token_name(*list.vocabulary, type) : list.lexed(word));
    }
    out += "\n";
  }
  for (const auto& set : sets) out += set.name + ":" + token_set(*set.vocabulary, by_table ? set.table : set.grammar) + "\n";
  return out;
}

// The entry holding a language's table to its grammars. `lists` and `sets` are asked once.
inline Entry word_table(Entry e, std::function<std::vector<TableWords>()> lists,
                        std::function<std::vector<TableSet>()> sets) {
  e.role = Role::lexer;
  e.fast = [lists, sets](const std::string&) -> std::optional<Outcome> {
    return outcome_of([&] { return word_table_outcome(lists(), sets(), true); });
  };
  e.by_reference = [lists, sets](const std::string&) {
    return outcome_of([&] { return word_table_outcome(lists(), sets(), false); });
  };
  if (e.pinned.empty()) e.pinned = {""};
  return e;
}

}  // namespace vx_test::fast_paths
