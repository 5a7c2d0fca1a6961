#pragma once

// The assertion parser table: file extension -> the parse function that turns the body of
// one test function into its assertion groups. Each language registers its rows from its own
// folder, like the function-scan rows; the table is constant once first read.
//
// An assertion group is one block of consecutive assertion statements, as the language's
// listener cuts it into strings (see the group forms below).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/languages/lexing/word_case.hpp"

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

struct AssertionParserRow {
  std::string extension;  // lower case, with its leading "."
  std::string language;
  AssertionParserPtr parser;
};

// A language's rows, from a static initialiser of its library: whole, or by their extensions and
// a function that builds them at the first lookup of one. Registering after the table
// was first read, or an extension twice, is a programming error.
class AssertionParserRegistration {
 public:
  using Rows = std::vector<AssertionParserRow>;
  explicit AssertionParserRegistration(Rows rows);
  AssertionParserRegistration(std::vector<std::string> extensions, std::function<Rows()> build);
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

// How the text of one `assertion_blocks` node becomes its group: the block's text in block form
// (block_form_group), each statement's text (statement_form_group; `split_statements` cuts each
// at ";" as well), or the block's lines as written (line_form_group).
enum class RunForm { block, statements, split_statements, lines };

// The groups of a test function whose assertion grammar makes each run of consecutive
// assertion statements one `assertion_blocks` node: the listener of such a grammar (its
// generated base listener and parser), walked by rule index. Runs are looked for only under the
// rules `scopes` (by default the grammar's `singlefunctionscope` and its `expression`s, the only
// rules blocks stand directly under); nothing else is entered.
template <class BaseListener, class GrammarParser, RunForm form = RunForm::block, std::size_t... scopes>
class AssertionRuns : public BaseListener {
 public:
  using Parser = GrammarParser;

  void enterAssertion_blocks(typename Parser::Assertion_blocksContext* ctx) override {
    if (ctx == nullptr) return;
    if constexpr (form == RunForm::block) {
      groups_.push_back(block_form_group(node_text(ctx)));
    } else if constexpr (form == RunForm::lines) {
      groups_.push_back(line_form_group(node_text(ctx)));
    } else {
      std::vector<std::string> statements;
      for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
      groups_.push_back(statement_form_group(statements, form == RunForm::split_statements));
    }
  }

  // The groups in source order; the caller reads them once, after the walk.
  AssertionGroups& assertionGroups() { return groups_; }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if constexpr (sizeof...(scopes) == 0) {
      if (rule == Parser::RuleSinglefunctionscope || rule == Parser::RuleExpression) return true;
    } else {
      if (((rule == scopes) || ...)) return true;
    }
    if (rule == Parser::RuleAssertion_blocks) {
      enterAssertion_blocks(static_cast<typename Parser::Assertion_blocksContext*>(ctx));
    }
    return false;
  }
  void exit_rule(antlr4::ParserRuleContext*) {}

 private:
  AssertionGroups groups_;
};

// How the statements of a run end and what group a run makes: by default a statement ends at
// its first terminator and a run is one group in block form; with `terminator_runs` the
// terminators right after that one end the same statement (line breaks: a blank line between
// two statements keeps them in one run).
struct StatementRunForm {
  bool terminator_runs = false;
  AssertionGroup (*group)(std::string_view) = block_form_group;
};

// The groups of an assertion grammar of the statement-run family (a block is one or more
// statements, a statement a start token, at least one other token and the first terminator
// after it; every other token stands alone) in one pass over `n` tokens, EOF last, without a
// tree. Every token sequence has a parse in such a grammar and a run of statements there is
// exactly a run of start token, other token and first terminator: each such run is one group,
// its text the tokens' texts joined. `type(i)` is the type of token i, `append(i, block)` adds
// its text to a block of type Block, and `finish(block)` turns a block into its UTF-8 text.
// Observes cancellation as the grammar's parse would.
template <class Block, class Type, class IsStart, class Append, class Finish>
AssertionGroups statement_run_groups(std::size_t n, std::size_t terminator, const Type& type, const IsStart& is_start,
                                     const Append& append, const Finish& finish, StatementRunForm form = {}) {
  // The first terminator at or after each index (n when none), so that a long text of start
  // tokens without any terminator stays linear.
  std::vector<std::size_t> next_terminator(n + 1, n);
  for (std::size_t i = n; i-- > 0;) {
    next_terminator[i] = type(i) == terminator ? i : next_terminator[i + 1];
  }
  // Where the statement that starts at `i` ends (its last terminator), or n.
  const auto statement_end = [&](std::size_t i) -> std::size_t {
    if (!is_start(type(i))) return n;
    const std::size_t next = type(i + 1);
    if (next == terminator || next == antlr4::Token::EOF) return n;
    std::size_t end = next_terminator[i + 1];
    if (form.terminator_runs && end != n) {
      while (type(end + 1) == terminator) ++end;  // EOF, last, stops it
    }
    return end;
  };
  AssertionGroups groups;
  InterruptionCheck interruption;
  for (std::size_t i = 0; type(i) != antlr4::Token::EOF;) {
    interruption.step();
    std::size_t end = statement_end(i);
    if (end == n) {
      ++i;
      continue;
    }
    Block block;
    while (end != n) {
      for (std::size_t j = i; j <= end; ++j) append(j, block);
      i = end + 1;
      end = statement_end(i);
    }
    groups.push_back(form.group(finish(block)));
  }
  return groups;
}

// The same over the tokens of a generated assertion lexer `Lexer` (start tokens those for which
// `is_start` holds), lexed as a parse lexes them; nullopt where the parse would read tokens the
// lexer did not make (closers supplied for openers left unmatched), which the grammar answers.
template <class Lexer, class IsStart>
std::optional<AssertionGroups> lexed_statement_run_groups(std::string_view text, std::size_t semicolon,
                                                          const IsStart& is_start) {
  return lex_tokens<Lexer>(
      text,
      [&](const std::vector<antlr4::Token*>& tokens) -> std::optional<AssertionGroups> {
        for (const antlr4::Token* token : tokens) {
          if (is_supplied_closer(token)) return std::nullopt;
        }
        return statement_run_groups<std::string>(
            tokens.size(), semicolon, [&](std::size_t i) { return tokens[i]->getType(); }, is_start,
            [&](std::size_t i, std::string& block) { block += tokens[i]->getText(); },
            [](const std::string& block) -> const std::string& { return block; });
      },
      LexedOpeners::as_parsed);
}

// The parse function of a statement-run assertion grammar (`grammar`, whose lexer makes the
// tokens `is_start` and `semicolon` test) counted in one pass over its tokens: a body without
// `word` (the text every start token holds; most code that is not a test) is not lexed, yet
// interruption and runaway nesting are answered as a lexed body would answer them; the grammar
// parses only what the pass leaves to it.
template <class Spec, class IsStart>
AssertionParserPtr statement_run_assertion_parser(std::string id, Spec grammar, std::string_view word,
                                                  std::size_t semicolon, IsStart is_start,
                                                  WordCase word_case = WordCase::exact) {
  const auto parsed = make_assertion_parser(std::move(id), std::move(grammar));
  return std::make_shared<const AssertionParser>(AssertionParser{
      parsed->id, [parsed, word, semicolon, is_start, word_case](std::string_view path, std::string_view body) {
        if (!holds_word(body, word, word_case) && bracket_nesting_within(body)) {
          throw_if_interrupted();
          return AssertionGroups{};
        }
        if (auto groups = lexed_statement_run_groups<typename Spec::Lexer>(body, semicolon, is_start)) {
          return std::move(*groups);
        }
        return parsed->parse(path, body);
      }});
}

}  // namespace hotspots_lumora::languages
