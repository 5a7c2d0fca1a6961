#pragma once

// The Objective-C function scan's parser: the generated parser, with the choice of a construct
// and of an implementation's member answered from the tokens where it can be, in the fast stage
// only.
//
// An implementation is read as an implementation, or its first token passed over and the
// scan begun again at the next; a method as a method, or its tokens one by one followed by a
// block. Both readings of each take any token inside, so the engine met the two only past the
// implementation's @end, or past the method's closing brace: the prediction at
// `@implementation NAME` looked through every method of the class, and the one at each
// method's '-' or '+' through its body. On a cold review building those prediction states was
// most of the scan's time. The implementation is the first of the two in the construct order,
// so wherever its reading can go on to its @end (or to the end of a text still being typed)
// the engine chooses it: only a second @implementation before the @end, not heading an #else
// branch, ends that reading. The method is the first alternative of a member, so where its
// reading goes through to its closing brace the engine chooses it too: a parenthesised return
// type, a name, a head up to the first '{' with no @end or @implementation before it, and a
// body whose braces pair, within each branch of a conditional too (whose first branch is read
// token by token), and no `namespace` (which may take a brace) inside. A C function's head and
// body among an implementation's members are read so too, and only a method (with '-' or '+')
// comes before it: where its reading goes through a plain head (words, a name, a parameter
// list of runs split by commas with no brace or ';') and such a body, it is chosen. Where no
// definition can begin at a token (a run of signature tokens from it ends before any '(', at a
// brace, a ';' or the end), the only reading left is the token taken alone, and it is chosen at
// once: the engine found that out by reading to the run's end from every token of it, which a
// quote, a comment opener, an unclosed @interface or a NUL repeated through a text being typed
// made quadratic. Any other shape, and the full-context stage, stay the engine's, so the trees
// are the grammar's.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/cpp/token_window.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ObjectiveCMicroPredictions : public TokenTablePredictions {
 public:
  using P = generated::ObjectiveCMicroParser;

  ObjectiveCMicroPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                             antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        construct_(decision_of(atn, P::RuleExpression)),
        class_alt_(alt_entering_rule(atn, construct_, P::RuleClass_declaration)),
        member_(decision_of(atn, P::RuleObjective_c_expression)),
        method_alt_(alt_entering_rule(atn, member_, P::RuleObjective_c_method_definition)),
        member_function_alt_(alt_entering_rule(atn, member_, P::RuleCpp_function_definition)),
        construct_token_alt_(alt_entering_rule(atn, construct_, P::RuleAnything)),
        member_token_alt_(alt_entering_rule(atn, member_, P::RuleAny_objective_c_statement)),
        minus_(literal_token_type(parser->getVocabulary(), "'-'")),
        plus_(literal_token_type(parser->getVocabulary(), "'+'")),
        using_(literal_token_type(parser->getVocabulary(), "'using'")) {}

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    // Per token, the first @end, end of text or @implementation heading no #else branch from
    // there on: where an implementation's reading ends.
    implementation_end_ = next_index_where(types.size(), [&types](std::size_t i) {
      const std::size_t t = types[i];
      return t == P::IMPLEMENTATION_END || t == antlr4::Token::EOF ||
             (t == P::IMPLEMENTATION_START && (i == 0 || types[i - 1] != P::PRE_PROC_ELSE));
    });
    // Per token, the end of the run of signature tokens from it: the first '(' or token no
    // signature holds (`namespace` only after `struct`), each run read once.
    run_end_ = next_index_where(types.size(), [&types](std::size_t i) {
      const std::size_t t = types[i];
      return t == P::NAMESPACE ? i == 0 || types[i - 1] != P::STRUCT : !signature_word(t);
    });
    // Per token, the first '{', ';' or end from it on: whether a class's head reaches its brace.
    brace_or_semicolon_ = next_index_where(types.size(), [&types](std::size_t i) {
      const std::size_t t = types[i];
      return t == P::LeftBrace || t == P::SEMICOLON || t == antlr4::Token::EOF;
    });
    const auto last = std::find(types.rbegin(), types.rend(), std::size_t{P::SEMICOLON});
    last_semicolon_ = last == types.rend() ? types.size() : static_cast<std::size_t>(types.rend() - last) - 1;
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* /*outer_context*/) override {
    if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
    if (decision == construct_ && construct_token_alt_ != 0 && construct_is_a_token_alone(index)) {
      return construct_token_alt_;
    }
    if (decision == member_ && member_token_alt_ != 0 && member_is_a_token_alone(index)) return member_token_alt_;
    if (decision == construct_ && class_alt_ != 0 && implementation_reads_to_its_end(index)) return class_alt_;
    if (decision == member_ && method_alt_ != 0 && method_reads_through_its_body(index)) return method_alt_;
    if (decision == member_ && member_function_alt_ != 0 && function_reads_through_its_body(index)) {
      return member_function_alt_;
    }
    return 0;
  }

  // Whether the construct at `at` can only be its token taken alone: the token begins no
  // construct of its own kind (a type definition, which needs a ';' after it, a directive, a
  // using-directive, a namespace, a class or struct whose name and head reach a '{' before any
  // ';', an implementation, a describe block, a block) and no function's head, whose run of
  // signature tokens would have to reach a '(' (or a `namespace` naming the function). No
  // function's head begins with `typedef`.
  bool construct_is_a_token_alone(std::size_t at) const {
    const auto& types = this->types();
    const std::size_t t = types[at];
    if (t == P::TYPEDEF) return last_semicolon_ == types.size() || last_semicolon_ < at;
    if (t == P::NAMESPACE || t == P::DESCRIBE || t == using_) return false;
    if ((t == P::CLASS || t == P::STRUCT) && types[at + 1] == P::ID &&
        types[brace_or_semicolon_[at + 2]] == P::LeftBrace) {
      return false;
    }
    return signature_word(t) && no_head_from(at);
  }

  // The same for a member of an implementation: no method ('-' or '+'), directive, block or
  // function's head begins at `at`.
  bool member_is_a_token_alone(std::size_t at) const {
    const std::size_t t = types()[at];
    if (t == P::NAMESPACE || t == minus_ || t == plus_) return false;
    return signature_word(t) && no_head_from(at);
  }

  bool no_head_from(std::size_t at) const {
    const std::size_t end = types()[run_end_[at]];
    return end != P::LeftParen && end != P::NAMESPACE;
  }

  bool implementation_reads_to_its_end(std::size_t at) const {
    const auto& t = types();
    if (at + 2 >= t.size() || t[at] != P::IMPLEMENTATION_START || t[at + 1] != P::ID) return false;
    return t[implementation_end_[at + 2]] != P::IMPLEMENTATION_START;
  }

  bool method_reads_through_its_body(std::size_t at) const {
    const auto& t = types();
    const std::size_t n = t.size();
    if (at + 1 >= n || (t[at] != minus_ && t[at] != plus_) || t[at + 1] != P::LeftParen) return false;
    // The return type, its parentheses paired.
    const auto la = [&t](ssize_t k) { return static_cast<std::size_t>(k) < t.size() ? t[k] : antlr4::Token::EOF; };
    const auto end = [](std::size_t type) { return type == antlr4::Token::EOF; };
    const auto from = static_cast<ssize_t>(at);
    std::size_t k = token_window::paired_close(la, from + 1, from + kLongestHead, P::LeftParen, P::RightParen, end);
    if (k == 0) return false;
    // A name (a selector's first part, or a word read as a keyword elsewhere), then any
    // tokens up to the body's brace, their parentheses paired.
    const std::size_t name = t[++k];
    if (!function_name_word(name) && name != P::CLASS && name != P::STRUCT && name != P::IT && name != P::CONTEXT &&
        name != P::DESCRIBE) {
      return false;
    }
    int depth = 0;
    for (; t[k] != P::LeftBrace; ++k) {
      if (k > at + 4 * kLongestHead || t[k] == P::IMPLEMENTATION_END || t[k] == P::IMPLEMENTATION_START ||
          t[k] == antlr4::Token::EOF) {
        return false;
      }
      if (t[k] == P::LeftParen) ++depth;
      if (t[k] == P::RightParen && --depth < 0) return false;
    }
    return depth == 0 && body_reads_through(k);
  }

  // Whether the tokens from here are a C function's head (words, a name, a parameter list of
  // plain runs split by commas, its parentheses paired, then the body's brace) and a body read
  // through to its closing brace. Only a method comes before a function in an implementation,
  // and no method begins so.
  bool function_reads_through_its_body(std::size_t at) const {
    const auto& t = types();
    const std::size_t n = t.size();
    std::size_t k = at;
    for (; k < n && t[k] != P::LeftParen; ++k) {
      if (k > at + kLongestHead || !signature_word(t[k])) return false;
      // `namespace` stands in a signature only after `struct`; it may also be the name.
      if (t[k] == P::NAMESPACE && (k == at || t[k - 1] != P::STRUCT) && k + 1 < n && t[k + 1] != P::LeftParen) {
        return false;
      }
    }
    if (k == at || k >= n || !function_name_word(t[k - 1])) return false;
    // The parameters: no braces or ';', no empty run between commas.
    for (int depth = 0;; ++k) {
      if (k >= n || k > at + 4 * kLongestHead) return false;
      const std::size_t type = t[k];
      if (token_window::brace_or_end<P>(type)) return false;
      const bool empty_run = t[k - 1] == P::COMMA || (type == P::COMMA && t[k - 1] == P::LeftParen);
      if (depth == 1 && (type == P::COMMA || type == P::RightParen) && empty_run) return false;
      if (type == P::LeftParen) ++depth;
      if (type == P::RightParen && --depth == 0) break;
    }
    ++k;
    if (k >= n || t[k] != P::LeftBrace) return false;
    return body_reads_through(k);
  }

  // Whether the body whose '{' is at `k` is read through to its closing brace: braces paired,
  // no `namespace` inside, and each branch of every conditional inside closed by its #endif
  // with its braces paired on their own. The first branch of a conditional is read token by
  // token and the others as the body's own, so a brace that pairs across branches may end the
  // body elsewhere; braces that pair within each branch end it where they pair, however the
  // branches are read.
  bool body_reads_through(std::size_t k) const {
    const auto& t = types();
    // The depth at which each conditional still open was opened.
    std::vector<std::size_t>& open = open_conditionals_;
    open.clear();
    for (std::size_t depth = 0;; ++k) {
      switch (t[k]) {
        case P::LeftBrace:
          ++depth;
          break;
        case P::RightBrace:
          if (!open.empty() && depth == open.back()) return false;
          if (--depth == 0) return true;
          break;
        case P::PRE_PROC_IF:
        case P::PRE_PROC_IFDEF:
        case P::PRE_PROC_IFNDEF:
          open.push_back(depth);
          break;
        case P::PRE_PROC_IN_PLACE:
          // Inside a conditional's first branch, one read in place nests.
          if (!open.empty()) open.push_back(depth);
          break;
        case P::PRE_PROC_ELSE:
        case P::PRE_PROC_ELIF:
          if (!open.empty() && depth != open.back()) return false;
          break;
        case P::PRE_PROC_ENDIF:
          if (!open.empty()) {
            if (depth != open.back()) return false;
            open.pop_back();
          }
          break;
        case P::NAMESPACE:
        case antlr4::Token::EOF:
          return false;
        default:
          break;
      }
    }
  }

  // A word a function's signature may hold: no directive of a conditional among them.
  static bool signature_word(std::size_t type) {
    if (token_window::conditional_directive<P>(type) || token_window::brace_or_end<P>(type)) return false;
    return type != P::PRE_PROC_IN_PLACE && type != P::TYPEDEF && type != P::LeftParen && type != P::RightParen &&
           type != P::IMPLEMENTATION_START && type != P::IMPLEMENTATION_END && type != P::EXTERN_C;
  }

  static bool function_name_word(std::size_t type) {
    return type == P::ID || type == P::SCOPED_NAME || type == P::OPERATOR || type == P::NAMESPACE;
  }

  static constexpr std::size_t kLongestHead = 256;

  std::size_t construct_;
  std::size_t class_alt_;
  std::size_t member_;
  std::size_t method_alt_;
  std::size_t member_function_alt_;
  std::size_t construct_token_alt_;
  std::size_t member_token_alt_;
  std::size_t minus_;
  std::size_t plus_;
  std::size_t using_;
  std::vector<std::size_t> implementation_end_;
  std::vector<std::size_t> run_end_;
  std::vector<std::size_t> brace_or_semicolon_;
  std::size_t last_semicolon_ = 0;
  mutable std::vector<std::size_t> open_conditionals_;
};

using ObjectiveCMicroScanParser = PredictingParser<generated::ObjectiveCMicroParser, ObjectiveCMicroPredictions>;

}  // namespace hotspots_lumora::languages
