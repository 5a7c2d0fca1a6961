#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"

#include <span>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages::tcl {

namespace {

using P = generated::TclParser;
namespace cx = recommendations::complexity;

constexpr std::size_t kEof = antlr4::Token::EOF;
constexpr std::size_t kBracketOpen = P::T__5;
constexpr std::size_t kBracketClose = P::T__6;

struct MeasureTokensTag {};

// The tokens no plain foreach word may be: a word there is a syntax error.
bool no_plain_word(std::size_t t) {
  return ends_foreach_words(t) || t == P::LeftBrace || t == P::RightBrace || t == kEof;
}

class Scan {
 public:
  Scan(const std::vector<std::size_t>& types, const std::vector<NestingToken>& tokens)
      : types_(types), tokens_(tokens), t_(types) {}

  bool run() {
    if (!t_.balanced()) return false;
    InterruptionCheck check;
    check.step();
    for (std::size_t i = 0;;) {
      check.step();
      const std::size_t type = types_[i];
      if (type == kEof) return open_.empty();
      if (type == P::RightBrace) {
        if (open_.empty()) return false;
        if (open_.back() != 0) recorder_.exitNesting();
        open_.pop_back();
        ++i;
        continue;
      }
      if (type == P::LeftBrace) {
        open_.push_back(0);
        ++i;
        continue;
      }
      // A keyword without its structure, and a '#', are plain tokens where the rest still
      // parses after them; in a text whose braces balance it always does.
      const bool keyword = is_structure_keyword(type);
      if (!keyword || !t_.opens_structure(i, open_.size())) {
        if ((keyword || type == P::HASH) && !t_.from(i + 1, open_.size())) return false;
        ++i;
        continue;
      }
      const std::size_t body = structure_at(i);
      if (body == kDecline) return false;
      i = body + 1;
    }
  }

  cx::NestingResult result() const { return cx::fetch_nesting_value(recorder_); }

 private:
  static constexpr std::size_t kDecline = static_cast<std::size_t>(-1);

  // The structure of the keyword at `i`, which the tables say opens one: entered, its
  // conditions' operators counted and its body opened. The body's '{', or kDecline.
  std::size_t structure_at(std::size_t i) {
    std::size_t body = 0;
    conditions_.clear();
    switch (types_[i]) {
      case P::IF:
      case P::ELSEIF:
        conditions_.push_back(i + 1);
        body = t_.match(i + 1) + 1;
        if (types_[body] == P::THEN) ++body;
        break;
      case P::ELSE:
        body = i + 1;
        break;
      case P::SWITCH:
        body = t_.next_open(i + 1);
        break;
      case P::FOR:
      case P::WHILE: {
        body = i + 1;
        for (int g = types_[i] == P::FOR ? 3 : 1; g > 0; --g) {
          conditions_.push_back(body);
          body = t_.match(body) + 1;
        }
        break;
      }
      case P::FOREACH: {
        depth_ = open_.size();
        std::size_t at = i + 1;
        if (!words(at, ForeachPlace::kVariables) || !words(at, ForeachPlace::kLists)) return kDecline;
        body = at;
        break;
      }
      default:
        return kDecline;
    }
    if (!t_.group_at(body)) return kDecline;
    recorder_.enterNesting(tokens_[i].line, tokens_[t_.match(body)].line);
    for (const std::size_t group : conditions_) count_operators(group);
    open_.push_back(1);
    return body;
  }

  // The logical operators of the condition group at `group`, at any depth.
  void count_operators(std::size_t group) {
    for (std::size_t j = group + 1, end = t_.match(group); j < end; ++j) {
      if (types_[j] == P::LOGICAL_AND || types_[j] == P::LOGICAL_OR) recorder_.countConditionalOperator(tokens_[j].line);
    }
  }

  // The words of one run of a foreach at `place` from `at`, as the parse takes them: each a
  // bracketed list, a group (its operators counted) or a plain token, and then another word
  // or the end of the run, the first choice that can complete the parse. Moves `at` past them;
  // false where the tables leave a choice to the engine or the words do not parse.
  bool words(std::size_t& at, ForeachPlace place) {
    places_.insert(places_.begin(), place);
    // The places open here; a list's words, read within, leave them as they were.
    const auto places = [this] { return std::span<const ForeachPlace>(places_); };
    bool parsed = true;
    while (true) {
      const std::size_t type = types_[at];
      if (type == kBracketOpen) {
        if (t_.opens_list(at, places(), depth_)) {
          ++at;
          if (!words(at, ForeachPlace::kList) || types_[at] != kBracketClose) {
            parsed = false;
            break;
          }
        } else if (!t_.words_from(at + 1, places(), depth_)) {
          parsed = false;
          break;
        }
        ++at;
      } else if (t_.group_at(at)) {
        conditions_.push_back(at);
        at = t_.match(at) + 1;
      } else if (no_plain_word(type)) {
        parsed = false;
        break;
      } else {
        ++at;
      }
      // A greedy loop: another word where one can still complete the parse.
      if (t_.word_stays(at, places(), depth_)) continue;
      if (!t_.word_leaves(at, places(), depth_)) parsed = false;
      break;
    }
    places_.erase(places_.begin());
    return parsed;
  }

  const std::vector<std::size_t>& types_;
  const std::vector<NestingToken>& tokens_;
  TclNestingTables t_;
  nestedcomplexity::NestedLogicRecorder recorder_;
  std::vector<char> open_;               // the groups open, 1 for a structure's body
  std::vector<std::size_t> conditions_;  // of the structure being read, whose operators count
  std::vector<ForeachPlace> places_;     // innermost first
  std::size_t depth_ = 0;                // groups open around the foreach being read
};

}  // namespace

const std::vector<std::string_view>& tcl_decision_words() {
  using W = WordTable;
  return kept_word_views([] { return texts_any_of_them_holds(W::decisions, {W::keywords, W::operators}); });
}

const std::vector<std::string_view>& tcl_structure_words() {
  using W = WordTable;
  return kept_word_views([] { return texts_any_of_them_holds(W::structures, {W::keywords}); });
}

std::vector<NestingToken> tcl_measure_tokens(std::string_view text, bool keep) {
  return kept_nesting_tokens_with<MeasureTokensTag>(
      text, keep, [](std::string_view t) { return parsed_twin_nesting_tokens<TclScanLexer>(t, lex_tcl); });
}

std::optional<cx::NestingResult> tcl_nesting_in(std::string_view text) {
  if (decision_scan_detail::answered_without_lexing(tcl_structure_words(), text)) {
    return cx::fetch_nesting_value(nestedcomplexity::NestedLogicRecorder{});
  }
  // The complexity measure lexes only texts with a decision word.
  const std::vector<NestingToken> tokens = tcl_measure_tokens(text, holds_decision_word(text, tcl_decision_words()));
  if (tokens.empty() || tokens.back().type != kEof) return std::nullopt;
  std::vector<std::size_t> types;
  types.reserve(tokens.size());
  for (const NestingToken& token : tokens) types.push_back(token.type);
  Scan scan(types, tokens);
  if (!scan.run()) return std::nullopt;
  return scan.result();
}

}  // namespace hotspots_lumora::languages::tcl
