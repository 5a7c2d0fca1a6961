#pragma once

// The assertion parser table: file extension -> the parse function that turns the body of
// one test function into its assertion groups. Each language registers its rows from its own
// folder, like the function-scan rows; the table is constant once first read.
//
// An assertion group is one block of consecutive assertion statements, as the language's
// listener cuts it into strings (see the group forms below).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"

namespace hotspots_lumora::languages {

using AssertionGroup = std::vector<std::string>;
using AssertionGroups = std::vector<AssertionGroup>;

struct AssertionParser {
  std::string id;  // names the grammar and listener
  std::function<AssertionGroups(std::string_view file_path, std::string_view body)> parse;
};
using AssertionParserPtr = std::shared_ptr<const AssertionParser>;

// The parse function of one grammar whose listener offers `assertionGroups()`.
template <class Spec>
AssertionParserPtr make_assertion_parser(std::string id, Spec grammar) {
  return std::make_shared<const AssertionParser>(AssertionParser{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view body) {
        return run_parse(grammar, [](auto& listener) { return std::move(listener.assertionGroups()); }, path, body);
      }});
}

// The walk by rule index of an assertion grammar whose start rule is `singlefunctionscope`:
// blocks stand only directly under its `expression`s, so nothing else is entered.
template <class Parser, class Listener>
bool enter_assertion_rule(Listener& listener, antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleSinglefunctionscope:
    case Parser::RuleExpression:
      return true;
    case Parser::RuleAssertion_blocks:
      listener.enterAssertion_blocks(static_cast<typename Parser::Assertion_blocksContext*>(ctx));
      return false;
    default:
      return false;
  }
}

struct AssertionParserRow {
  std::string extension;  // lower case, with its leading "."
  std::string language;
  AssertionParserPtr parser;
};

// A language's rows, from a static initialiser of its library. Registering after the table
// was first read, or an extension twice, is a programming error.
class AssertionParserRegistration {
 public:
  explicit AssertionParserRegistration(std::vector<AssertionParserRow> rows);
};

// nullptr when no language registered the extension.
const AssertionParser* find_assertion_parser(std::string_view extension);
// True when the extension of the path (extension_of) has an assertion parser.
bool supports_assertions(std::string_view file_path);
std::vector<std::string> assertion_parser_extensions();

// --- group forms: how the text of one block becomes its strings

// Every whitespace character (space, tab, LF, VT, FF, CR) removed.
std::string without_whitespace(std::string_view text);
// Pieces between the separators; empty pieces at the end dropped, other empty pieces kept.
std::vector<std::string> split_dropping_trailing_empty(std::string_view text, char separator);
// Block form: the block's text without whitespace, split at ";".
AssertionGroup block_form_group(std::string_view block_text);
// Line form (grammars whose statements end at the line break): the block's text split at
// "\n", nothing removed, so a carriage return stays at the end of its string.
AssertionGroup line_form_group(std::string_view block_text);
// Statement form: one string per statement, its text without whitespace; with `split` each
// statement's string is further cut at ";".
AssertionGroup statement_form_group(const std::vector<std::string>& statement_texts, bool split = false);

}  // namespace hotspots_lumora::languages
