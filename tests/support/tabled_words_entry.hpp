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
#include "support/rule_tokens.hpp"

namespace vx_test::fast_paths {

// The names of `types`, sorted, blank-separated: a set of tokens as text.
template <class Types>
std::string type_names(const antlr4::dfa::Vocabulary& vocabulary, const Types& types) {
  std::set<std::string> names;
  for (const std::size_t type : types) names.insert(token_name(vocabulary, type));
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
  for (const auto& [word, type] : words) out += utf8_of(word) + " " + token_name(lexer.getVocabulary(), type) + "\n";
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
      out += " " + token_name(lexer.getVocabulary(), token->getType());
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
