#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_measure_counters.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/scans/kept_function_readings.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The lexer of the Erlang measures. Each clause of a multi-clause function is measured from its
// own lines, so its text ends in the ';' that separates it from the next clause: no form, and
// a syntax error at the end of every such text that sent each measure to its slow second pass.
// A ';' that is the text's last token reads as the '.' that ends a form. A clause that shares
// its line with another is cut at its own columns, without the ';' or '.' after it: a text
// whose last token ends no form gets a '.' of no width at its end. Every token of the text
// keeps its place, so lines and columns are those of the text as given.
class ErlangClauseLexer : public generated::ErlangLexer {
 public:
  using generated::ErlangLexer::ErlangLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    static const std::size_t semicolon = literal_token_type(getVocabulary(), "';'");
    static const std::size_t dot = literal_token_type(getVocabulary(), "'.'");
    auto token = pending_ ? std::move(pending_) : generated::ErlangLexer::nextToken();
    if (token->getType() == semicolon) {
      pending_ = generated::ErlangLexer::nextToken();
      if (pending_->getType() == antlr4::Token::EOF) static_cast<antlr4::CommonToken*>(token.get())->setType(dot);
    } else if (token->getType() == antlr4::Token::EOF && last_type_ != dot && last_type_ != antlr4::Token::EOF &&
               last_type_ != antlr4::Token::INVALID_TYPE) {
      // The '.' has this lexer for its source, as every lexed token does: error recovery
      // builds the tokens it reports missing from the source of the token where it stands.
      auto end = std::make_unique<antlr4::CommonToken>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>(this, _input),
                                                       dot, antlr4::Token::DEFAULT_CHANNEL, token->getStartIndex(),
                                                       token->getStartIndex() - 1);
      end->setText(".");
      end->setLine(token->getLine());
      end->setCharPositionInLine(token->getCharPositionInLine());
      pending_ = std::move(token);
      token = std::move(end);
    }
    last_type_ = token->getType();
    return token;
  }

  void reset() override {
    pending_.reset();
    last_type_ = antlr4::Token::INVALID_TYPE;
    generated::ErlangLexer::reset();
  }

 private:
  std::unique_ptr<antlr4::Token> pending_;
  std::size_t last_type_ = antlr4::Token::INVALID_TYPE;  // of the token handed out last
};

namespace {

namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;
using generated::ErlangParser;

// The three listeners in one walk.
using ClauseListener =
    PairedListener<ErlangComplexityCounter, PairedListener<ErlangNestedComplexityCounter, arguments::ErlangMethodArgumentsExtractor>>;

using Readings = ErlangClauseReadings;

// Readings kept for the measures not yet asked: room for the clauses of a large generated
// codec, tens of thousands of them.
struct ErlangClauseTag;
using Kept = KeptFunctionReadings<ErlangClauseTag>;

}  // namespace

Readings parse_erlang_clause(std::string_view path, std::string_view text) {
  static const auto grammar =
      parser_spec<ErlangClauseLexer, ErlangFormsParser, ClauseListener>([](ErlangFormsParser& p) { return p.forms(); });
  return run_parse(
      grammar,
      [](ClauseListener& all) {
        return Readings{all.first().complexityValue(), rc::fetch_nesting_value(all.second().first()),
                        all.second().second().arguments()};
      },
      path, text);
}

std::optional<Readings> take_kept_clause_readings(std::string_view text) { return Kept::take(text); }

namespace {

bool blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r'; }

// The text a measure is given for a clause that stands on its own lines: its lines of the file
// whole, each line break as it is split there (a '\r' before a '\n' dropped). None where other
// text shares those lines, besides the ';' or '.' after the clause and a comment after that:
// a neighbour's tokens would make those lines parse as something else.
std::optional<std::string> own_lines_text(const ErlangParser::FunctionClauseContext* clause) {
  if (clause->start == nullptr || clause->stop == nullptr) return std::nullopt;
  auto* chars = dynamic_cast<LenientInputStream*>(clause->start->getInputStream());
  if (chars == nullptr) return std::nullopt;
  const std::size_t begin = clause->start->getStartIndex();
  const std::size_t column = clause->start->getCharPositionInLine();
  const std::size_t stop = clause->stop->getStopIndex();
  if (column > begin || stop < begin || stop == static_cast<std::size_t>(-1)) return std::nullopt;
  for (std::size_t i = begin - column; i < begin; ++i) {
    if (!blank(chars->at(i))) return std::nullopt;
  }
  const std::size_t size = chars->size();
  std::size_t i = stop + 1;
  while (i < size && blank(chars->at(i))) ++i;
  if (i < size && (chars->at(i) == U';' || chars->at(i) == U'.')) ++i;
  while (i < size && blank(chars->at(i))) ++i;
  if (i < size && chars->at(i) == U'%') {
    while (i < size && chars->at(i) != U'\n') ++i;
  }
  if (i < size && chars->at(i) != U'\n') return std::nullopt;
  std::string raw;
  append_utf8_span(chars->text().substr(begin - column, i - (begin - column)), raw);
  // Lines broken by '\n' alone (nearly every file) are the text as they stand.
  if (raw.find('\r') == std::string::npos) return raw;
  std::string text;
  text.reserve(raw.size());
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] == '\r' && ((k + 1 < raw.size() && raw[k + 1] == '\n') || (k + 1 == raw.size() && i < size))) continue;
    text += raw[k];
  }
  return text;
}

// A nesting reading of the file's tree as the clause's lines on their own give it: lines
// counted from the clause's first line (0 stays the mark of no line).
void count_lines_from(rc::NestingResult& nesting, int first_line) {
  const int shift = first_line - 1;
  const auto moved = [shift](int line) { return line == 0 ? 0 : line - shift; };
  for (auto& shape : nesting.nesting_shape) {
    if (shape.start_line) shape.start_line = moved(*shape.start_line);
  }
  for (auto& conditional : nesting.complex_conditionals) {
    conditional.start_line = moved(conditional.start_line);
    conditional.end_line = moved(conditional.end_line);
  }
}

using Counters = PairedListener<ErlangComplexityCounter, ErlangNestedComplexityCounter>;

// The counters' walk of a clause, passing over every node whose tokens hold no branch word:
// below such a node stands no case, if, receive or try, no guard (a guard follows a 'when' or
// stands in an if's clauses) and no 'or' or 'and', so the counters would count nothing there.
// The rules between a block's word and the clauses it holds are entered whatever they hold:
// a case's clauses stand apart from its 'case'. Most of a clause (its patterns, the binaries
// and lists of its body) is passed over at its top node.
class BranchWordWalk {
 public:
  BranchWordWalk(Counters& counters, const ErlangScanLexer& tokens) : counters_(counters), tokens_(tokens) {}

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (!always_entered(rule) && ctx->start != nullptr && ctx->stop != nullptr &&
        !tokens_.holds_branch_word(ctx->start->getStartIndex(), ctx->stop->getStartIndex())) {
      passed_over_ = true;
      return false;
    }
    return counters_.enter_rule(ctx);
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    // A node passed over is left at once, before any other is entered.
    if (passed_over_) {
      passed_over_ = false;
      return;
    }
    counters_.exit_rule(ctx);
  }

 private:
  static bool always_entered(std::size_t rule) {
    switch (rule) {
      case ErlangParser::RuleCrClauses:
      case ErlangParser::RuleCrClause:
      case ErlangParser::RuleIfClauses:
      case ErlangParser::RuleIfClause:
      case ErlangParser::RuleTryCatch:
      case ErlangParser::RuleTryClauses:
      case ErlangParser::RuleTryClause:
      case ErlangParser::RuleGuard:
        return true;
      default:
        return false;
    }
  }

  Counters& counters_;
  const ErlangScanLexer& tokens_;
  bool passed_over_ = false;
};

// The readings of the clause's lines, where it stands on lines of its own.
std::optional<ErlangKeptClause> clause_readings(ErlangParser::FunctionClauseContext* clause, const ErlangScanLexer* tokens) {
  const std::optional<std::string> text = own_lines_text(clause);
  if (!text) return std::nullopt;
  const int first_line = static_cast<int>(clause->start->getLine());
  arguments::ErlangMethodArgumentsExtractor extractor;
  extractor.add_clause(clause, tokens);
  // Most clauses hold no branch word: the walk would pass over the clause at its top node and
  // the counters count nothing, which is the readings of counters that saw nothing.
  if (tokens != nullptr && clause->stop != nullptr &&
      !tokens->holds_branch_word(clause->start->getStartIndex(), clause->stop->getStartIndex())) {
    static const Readings nothing_counted = [] {
      Counters none;
      return Readings{none.first().complexityValue(), rc::fetch_nesting_value(none.second()), {}};
    }();
    return ErlangKeptClause{first_line, text_key(*text),
                            Readings{nothing_counted.decisions, nothing_counted.nesting, extractor.arguments()}};
  }
  Counters counters;
  if (tokens != nullptr) {
    BranchWordWalk walk(counters, *tokens);
    walk_rules(walk, clause);
  } else {
    walk_tree(counters, clause);
  }
  rc::NestingResult nesting = rc::fetch_nesting_value(counters.second());
  count_lines_from(nesting, first_line);
  return ErlangKeptClause{first_line, text_key(*text),
                          Readings{counters.first().complexityValue(), std::move(nesting), extractor.arguments()}};
}

}  // namespace

void clear_kept_clause_readings() { Kept::clear(); }

void keep_clause_readings(const TextKey& key, ErlangClauseReadings readings) { Kept::keep(key, std::move(readings)); }

ErlangMeasuringFunctionListener::ErlangMeasuringFunctionListener() { Kept::clear(); }

void ErlangMeasuringFunctionListener::enterFunction(Parser::FunctionContext* ctx) {
  if (!clean_parse_) {
    ErlangFunctionListener::enterFunction(ctx);
    return;
  }
  if (!tokens_looked_up_ && ctx->start != nullptr) {
    tokens_looked_up_ = true;
    tokens_ = dynamic_cast<const ErlangScanLexer*>(ctx->start->getTokenSource());
  }
  add_erlang_clauses(getFunctions(), ctx);
  // A clause a macro call writes is measured as no function.
  for_each_erlang_clause(ctx, [this](ErlangParser::FunctionClauseContext* clause) {
    if (erlang_clause_name(clause) == nullptr) return;
    if (std::optional<ErlangKeptClause> kept = clause_readings(clause, tokens_)) {
      if (keeps_) Kept::keep(kept->key, kept->readings);
      kept_.push_back(std::move(*kept));
    }
  });
}

const FunctionMeasureParsers& erlang_measure_parsers() {
  // Erlang arguments carry no type the measure could call primitive.
  static const FunctionMeasureParsers parsers =
      Kept::parsers("erlang", &parse_erlang_clause, *fa::primitive_types("empty-set-for-dynamic-languages"));
  return parsers;
}

}  // namespace hotspots_lumora::languages
