#pragma once

// The Java scan and cohesion parsers as the measures run them: the generated parsers, with
// the decisions that the next token settles answered from the grammar's next-token sets, and
// their choice at a member answered from its first tokens where they settle it. Every other
// decision, and the full-context stage, stay the engine's, so the trees are the grammar's.
//
// Bodies are the grammar's to pass over (`pass_balanced_block`), and the answers below settle
// nearly every member before the engine would read one: predicting the rest over a text whose
// bodies are passed over bought nothing on real folders, so the engine predicts them as written.
//
// At the first token of a method the method reading and filler both read on through the whole
// head (each filler token may begin a method of its own) to the body's closing brace, where they
// meet; at each token of a field's head (`public static final int[] EMPTY = new int[0];`) the
// engine reads until every method's reading has broken off. The prediction states of those
// readings were most of a cold file's cost, built anew for every shape of head. The engine's
// answer is the lowest alternative it still holds when it stops, and the lowest that can take
// the first two tokens is read from the grammar's tables (first_token_alternatives.hpp); where
// the tokens show plainly that this one's reading goes on (a method's head read to its body,
// filler), it is the answer, and where they show that it breaks off (a method's head without
// its `(`), the filler above it is. Any head the steps below do not follow exactly (an
// annotation, angles, a throws clause) is left to the engine.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// `Generated` is one of the Java grammars that read members; `member_rule` the rule, besides
// `expression`, that chooses among them (or kNoDecision's rule: none).
template <class Generated, std::size_t MemberRule>
class JavaMemberPredictions : public TokenTablePredictions {
 public:
  JavaMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        expression_(decision_of(atn, Generated::RuleExpression)),
        member_(MemberRule == kNoDecision ? kNoDecision : decision_of(atn, MemberRule)),
        expression_filler_(filler_beside_method(atn, expression_)),
        member_filler_(filler_beside_method(atn, member_)),
        open_angle_(literal_token_type(parser->getVocabulary(), "'<'")),
        close_angle_(literal_token_type(parser->getVocabulary(), "'>'")),
        expression_method_(alt_entering_rule(atn, expression_, Generated::RuleFunction_declaration)),
        member_method_(alt_entering_rule(atn, member_, Generated::RuleFunction_declaration)),
        comma_(literal_token_type(parser->getVocabulary(), "','")),
        brackets_(literal_token_type(parser->getVocabulary(), "'[]'")),
        ellipsis_(literal_token_type(parser->getVocabulary(), "'...'")) {
    answer_first_token_decisions();
  }

  // Off, the engine predicts every member, reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }
  // Off, the engine reads every method's head through to its body's end.
  void answer_method_heads(bool on) { answer_heads_ = on; }

 private:
  // A method's head read to its body reads on to the body's closing brace, whichever reading
  // takes it, only where the text's parentheses and braces nest: any other text is the engine's.
  bool prepare(const std::vector<std::size_t>& types) override {
    return mark_bodies_after_parens(
        types, {Generated::LeftParen, Generated::RightParen, Generated::LeftBrace, Generated::RightBrace}, groups_,
        [](std::size_t) { return false; }, [](std::size_t, std::size_t, std::size_t, std::size_t) {});
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* /*outer*/) override {
    if (!pass_over_bodies_ || (decision != expression_ && decision != member_) ||
        getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
      return 0;
    }
    const std::size_t filler = decision == expression_ ? expression_filler_ : member_filler_;
    const std::size_t method = decision == expression_ ? expression_method_ : member_method_;
    if (answer_heads_ && method != 0) {
      if (const std::size_t alt = answer_at_member(index, decision, method, filler); alt != 0) return alt;
    }
    return 0;
  }

  // The engine's answer at a member whose first tokens settle it, else 0: the lowest alternative
  // that can take the first two tokens, where its reading plainly goes on (filler ends after its
  // token, a method's head reads to its body), or the one above it where its reading plainly
  // breaks off (a head without its `(`), and nothing between them but a block, which cannot
  // begin with that token.
  std::size_t answer_at_member(std::size_t index, std::size_t decision, std::size_t method, std::size_t filler) {
    const std::size_t lowest = lowest_of_first_two(decision, index);
    if (lowest == 0) return 0;
    if (lowest == filler) return filler;
    if (lowest == method) {
      const Head head = method_head(index);
      return head == Head::reads ? method : (head == Head::breaks_off ? filler : 0);
    }
    return 0;
  }

  // How a method's reading from a token fares: it reads a head up to its body's `{` (and, every
  // bracket of the text nesting, on to its `}`), it breaks off before that, or the steps below
  // cannot tell.
  enum class Head { reads, breaks_off, unknown };

  // The method's reading from `index` as `function_declaration` reads it: a prelude (one access
  // and one other modifier at most, type parameters, the return type), its name, its parameters
  // and a `{`. Type arguments are followed as far as they nest plainly; a head with an annotation
  // or a throws clause is the engine's.
  Head method_head(std::size_t index) const {
    const auto& t = types();
    std::size_t p = index;
    if (!is_name(t[p]) || t[p + 1] != Generated::LeftParen) {
      if (is_access(t[p])) ++p;
      if (is_other_modifier(t[p])) ++p;
      if (t[p] == Generated::AT_SIGN || (t[p] == open_angle_ && t[p + 1] == Generated::AT_SIGN)) return Head::unknown;
      if (t[p] == open_angle_ && (p = past_type_arguments(p, 0)) == 0) return Head::unknown;
      if (!is_type(t[p])) return Head::breaks_off;
      ++p;
      while (t[p] == brackets_) ++p;
      if (t[p] == open_angle_ && (p = past_type_arguments(p, 0)) == 0) return Head::unknown;
      if (!is_name(t[p]) || t[p + 1] != Generated::LeftParen) return Head::breaks_off;
    }
    p += 2;  // the name and `(`
    if (t[p] != Generated::RightParen) {
      for (;;) {
        if (t[p] == Generated::AT_SIGN) return Head::unknown;
        if (t[p] == Generated::FINAL) ++p;
        if (!is_type(t[p])) return Head::breaks_off;
        ++p;
        while (t[p] == brackets_) ++p;
        if (t[p] == open_angle_) {
          if ((p = past_type_arguments(p, 0)) == 0) return Head::unknown;
          while (t[p] == brackets_) ++p;
        }
        if (t[p] == ellipsis_) ++p;
        if (t[p] != Generated::ID && t[p] != Generated::RECORD) return Head::breaks_off;
        ++p;
        while (t[p] == brackets_) ++p;
        if (t[p] != comma_) break;
        ++p;
      }
      if (t[p] != Generated::RightParen) return Head::breaks_off;
    }
    ++p;
    if (t[p] == Generated::THROWS) return Head::unknown;
    return t[p] == Generated::LeftBrace ? Head::reads : Head::breaks_off;
  }

  // The index after the type arguments opened by the `<` at `p` (`generic_type`: any tokens but
  // angles, each nested group followed by `,` or the closing `>`), or 0. Brackets, braces and the
  // end of the text stop it, as does nesting too deep.
  std::size_t past_type_arguments(std::size_t p, int depth) const {
    const auto& t = types();
    if (depth > 16) return 0;
    for (++p;;) {
      const std::size_t type = t[p];
      if (type == close_angle_) return p + 1;
      if (type == open_angle_) {
        if ((p = past_type_arguments(p, depth + 1)) == 0 || (t[p] != comma_ && t[p] != close_angle_)) return 0;
        continue;
      }
      if (type == antlr4::Token::EOF || type == Generated::LeftParen || type == Generated::RightParen ||
          type == Generated::LeftBrace || type == Generated::RightBrace || type == Generated::AT_SIGN) {
        return 0;
      }
      ++p;
    }
  }

  static bool is_type(std::size_t type) { return type == Generated::ID || type == Generated::SCOPED_NAME; }
  static bool is_name(std::size_t type) { return is_type(type) || type == Generated::RECORD; }
  static bool is_access(std::size_t type) {
    return type == Generated::PRIVATE || type == Generated::PROTECTED || type == Generated::PUBLIC;
  }
  static bool is_other_modifier(std::size_t type) {
    return type == Generated::FINAL || type == Generated::STATIC || type == Generated::ABSTRACT ||
           type == Generated::TRANSIENT || type == Generated::SYNCHRONIZED || type == Generated::VOLATILE;
  }

  // The alternative of `decision` that reads filler, where another reads a method (0 if not).
  static std::size_t filler_beside_method(const antlr4::atn::ATN& atn, std::size_t decision) {
    if (alt_entering_rule(atn, decision, Generated::RuleFunction_declaration) == 0) return 0;
    return alt_entering_rule(atn, decision, Generated::RuleAnything);
  }

  std::size_t expression_;
  std::size_t member_;
  std::size_t expression_filler_;
  std::size_t member_filler_;
  std::size_t open_angle_;
  std::size_t close_angle_;
  std::size_t expression_method_;
  std::size_t member_method_;
  std::size_t comma_;
  std::size_t brackets_;
  std::size_t ellipsis_;
  PassableGroups groups_;  // only the check that the text's brackets nest fills it
  bool pass_over_bodies_ = true;
  bool answer_heads_ = true;
};

class JavaScanParser
    : public PredictingParser<generated::JavaMicroParser,
                              JavaMemberPredictions<generated::JavaMicroParser, kNoDecision>> {
 public:
  using PredictingParser::PredictingParser;
};

class JavaCohesionScanParser
    : public PredictingParser<generated::JavaCohesionParser,
                              JavaMemberPredictions<generated::JavaCohesionParser,
                                                    generated::JavaCohesionParser::RuleInside_class_expression>> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
