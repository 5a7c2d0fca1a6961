#pragma once

// The register entry of a language's word table (<language>_words.hpp): each word of the table
// lexes, with the generated lexer whose token types the table gives, as one token of its type;
// and the tokens the table lists are those the grammar's rules for them name, by name (the
// lexer the measures count over may number the shared token set otherwise than the grammar
// whose rules it follows). Its pinned texts are the words, and "" for the set; any other text it
// declines.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/fast_path_entries.hpp"
#include "support/rule_tokens.hpp"

namespace vx_test::fast_paths {

// The names of the tokens the rules `rules` of `atn` match themselves (not through the rules
// they call), in `vocabulary`.
inline std::set<std::string> tokens_named_by(const antlr4::atn::ATN& atn, const antlr4::dfa::Vocabulary& vocabulary,
                                             const std::vector<std::size_t>& rules) {
  std::set<std::string> out;
  for (const std::size_t type : rule_tokens(atn, rules, false)) out.insert(token_name(vocabulary, type));
  return out;
}

// `e` for the words `words` (each text with its type in `Lexer`'s numbering) and the types
// `untexted` the table lists without a text of their own, held to `Lexer` and to the rules
// `rules` of `Parser`'s grammar; `named_apart` are the types the grammar names in one
// alternative of a rule of many other tokens, which no list of whole rules can give.
template <class Lexer, class Parser, class Word>
Entry word_table(Entry e, std::vector<Word> words, std::vector<std::size_t> untexted, std::vector<std::size_t> rules,
                 std::vector<std::size_t> named_apart = {}) {
  e.role = Role::lexer;
  e.may_decline = true;  // a text that is no word of the table is no case of it
  const auto name = [](std::size_t type) {
    static antlr4::ANTLRInputStream none("");
    static Lexer lexer(&none);
    return token_name(lexer.getVocabulary(), type);
  };
  e.pinned = {""};
  for (const Word& w : words) e.pinned.emplace_back(w.text);
  e.fast = [words, untexted, name](const std::string& text) -> std::optional<Outcome> {
    if (text.empty()) {
      std::set<std::string> listed;
      for (const Word& w : words) listed.insert(name(w.type));
      for (const std::size_t type : untexted) listed.insert(name(type));
      Outcome out;
      for (const auto& n : listed) out += n + " ";
      return out;
    }
    for (const Word& w : words)
      if (w.text == text) return name(w.type);
    return std::nullopt;
  };
  e.by_reference = [rules, named_apart, name](const std::string& text) {
    if (text.empty()) {
      antlr4::ANTLRInputStream none("");
      Lexer lexer(&none);
      antlr4::CommonTokenStream tokens(&lexer);
      Parser parser(&tokens);
      std::set<std::string> named = tokens_named_by(parser.getATN(), parser.getVocabulary(), rules);
      for (const std::size_t type : named_apart) named.insert(name(type));
      Outcome out;
      for (const auto& n : named) out += n + " ";
      return out;
    }
    hotspots_lumora::languages::LenientInputStream input(text);
    Lexer lexer(&input);
    lexer.removeErrorListeners();
    const auto first = lexer.nextToken();
    const auto second = lexer.nextToken();
    if (second->getType() != antlr4::Token::EOF) return Outcome("not one token");
    return name(first->getType());
  };
  return e;
}

}  // namespace vx_test::fast_paths
