#pragma once

// The C and C++ function scan's parser, with predictions of its own for the few decisions the
// fast stage cannot take from the rule it is in.
//
// Where the island scan stands at a top-level token (a construct, or one token passed over
// and the scan begun again at the next), and inside a top-level conditional's condition (whose
// end is no token), the readings of a function head meet again a few tokens later in the same
// states: the fast stage, which merges the stacks of every caller, then takes a conflict for
// an ambiguity and chooses the first construct, which fails at the head's ';' or ')'. A named
// parameter, a K&R head or a conditional before a prototype was enough to send a file to the
// full-context pass, which took that reading for every decision of the file. These decisions
// alone are predicted with the full context (FullContextRulePredictions), which settles at the
// head, or at the end of the body where the readings really are ambiguous.
//
// A function body ends at its closing brace, except the branch bodies of a definition whose
// heads stand in a conditional, which end at the next branch's directive word. At a stray
// #elif, #else or #endif of any other body (the rest of a conditional after its first branch)
// the fast stage found both readings and ended the body, which fails at once. The caller is on
// the parser's stack: such a body goes on; a branch body is left to the engine.
//
// A namespace or class head has the same two readings (the block, or its words passed over
// and its body read as a brace block), which meet again only at the closing brace: the
// construct decision read the whole namespace or class before it chose, and a namespace is
// often most of a file. In the fast stage a head that nothing before it in the construct
// order can take (no parenthesis before its brace) is given the block at once; where its body
// then fails, the driver's full-context pass reads it as before.
//
// A function head is read so too: its first token could be the head's or one passed over, and
// the two readings meet only after the body, so the decision read every body twice. Where the
// tokens from here are a plain head (words, a name, a parenthesised list with no braces or ';',
// the qualifiers the grammar takes, a trailing return type, a constructor's member initialisers
// right after the qualifiers or an old-style C head's parameter declarations, then the body's
// brace; a template header first may hold parentheses) and nothing earlier in the order can start
// here, the definition is chosen at once. Any other shape (conditionals in the head, annotations)
// is left to the engine.
//
// The other way round, at a token where no definition can start (every place its parameter
// list could open is followed by tokens no head can end with, as a template header followed by
// an attribute inside #if) and no other construct begins, the token is passed over at once:
// the fast stage had taken the two readings meeting again for an ambiguity and chosen the
// definition, which failed further on.
//
// A top-level conditional has the same trouble: its directive could begin a definition whose
// heads stand in the branches, and in the fast stage the engine took that reading, which
// failed at the next directive, so a header's first #if sent the file to the full-context
// decisions. Where no head can stand in the branch (conditional_without_head, head_cannot_end)
// the conditional is chosen at once.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/token_window.hpp"
#include "hotspots_lumora/languages/cpp/typed_namespaces.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class CppMicroPredictions : public FullContextRulePredictions {
 public:
  using P = generated::CppMicroParser;

  CppMicroPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(
            parser, atn, dfa, cache,
            {P::RuleExpression, P::RulePre_proc_top_level_conditions, P::RulePre_proc_top_level_condition}),
        body_loop_(decision_of(atn, P::RuleFunction_body, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
        body_goes_on_(body_loop_ == kNoDecision ? 0 : 3 - loop_exit_alt(atn, body_loop_)),
        condition_loop_(decision_of(atn, P::RulePre_proc_top_level_condition, antlr4::atn::ATNState::PLUS_LOOP_BACK)),
        condition_ends_(condition_loop_ == kNoDecision ? 0 : loop_exit_alt(atn, condition_loop_)),
        construct_(decision_of(atn, P::RuleExpression)),
        namespace_alt_(alt_entering_rule(atn, construct_, P::RuleNamespace_block)),
        class_alt_(alt_entering_rule(atn, construct_, P::RuleClass_declaration)),
        function_alt_(alt_entering_rule(atn, construct_, P::RuleFunction_declaration)),
        conditional_alt_(alt_entering_rule(atn, construct_, P::RulePre_proc_top_level_start)),
        anything_alt_(alt_entering_rule(atn, construct_, P::RuleAnything)),
        const_(literal_type(parser, "'const'")),
        and_and_(literal_type(parser, "'&&'")),
        final_(literal_type(parser, "'final'")),
        override_(literal_type(parser, "'override'")),
        typedef_(literal_type(parser, "'typedef'")),
        using_(literal_type(parser, "'using'")),
        template_(literal_type(parser, "'template'")),
        not_(literal_type(parser, "'!'")),
        one_(literal_type(parser, "'1'")),
        zero_(literal_type(parser, "'0'")),
        equals_(literal_type(parser, "'='")),
        comma_(literal_type(parser, "','")),
        less_(literal_type(parser, "'<'")),
        greater_(literal_type(parser, "'>'")) {}

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (decision == construct_ && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      if (const std::size_t alt = block_head(input); alt != 0) return alt;
      if (function_head(input)) return function_alt_;
      if (conditional_without_head(input)) return conditional_alt_;
      if (anything_alt_ != 0 && !begins_other_construct(input) && no_definition_starts(input)) {
        return anything_alt_;
      }
    }
    // A directive's condition, its words read one by one, ends at the first word that may end
    // it: the loop is lazy, and its way out comes first in the grammar, so wherever both ways
    // still read on the fast way takes the way out. The fast way's prediction went on reading
    // (up to the end of the next definition) only to find that; where only another round
    // would have read on, the way out fails the fast stage, and the next stage predicts again
    // (as it does for a condition of several words in parentheses).
    if (decision == condition_loop_ && condition_ends_ == 1 && fast_stage_ &&
        getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      return condition_ends_;
    }
    if (decision == body_loop_ && body_goes_on_ != 0 && directive(input->LA(1)) && !if_directive(input->LA(1)) &&
        !branch_body(outer_context)) {
      return body_goes_on_;
    }
    return FullContextRulePredictions::adaptivePredict(input, decision, outer_context);
  }

  // On while the scan's fast stage reads: every decision predicted the fast way.
  void set_fast_stage(bool on) { fast_stage_ = on; }

  // Forgets what was read of the tokens of an earlier parse.
  void forget_runs() { run_ = {}; }

  // Whether the tokens from here (`la(k)` the type of the k-th, from 1) are a conditional whose
  // every branch holds a test's head and the body's brace alone, up to its #endif.
  template <class La>
  bool test_heads_in_branches(La la) const {
    if (!if_directive(la(1))) return false;
    // The condition: tokens up to the head, none a brace, ';' or directive.
    const auto condition_end = [&](ssize_t k) -> ssize_t {
      for (const ssize_t last = k + kLongestHead; k <= last; ++k) {
        const std::size_t t = la(k);
        if (t == P::GOOGLE_TEST) return k;
        if (brace_or_end(t) || t == P::PRE_PROC_IN_PLACE || directive(t)) return 0;
      }
      return 0;
    };
    ssize_t k = condition_end(2);
    if (k == 0) return false;
    // The first head: the macro naming the test as the grammar's test rule reads it, then the
    // body's brace.
    const std::size_t suite = la(k + 2);
    const std::size_t name = la(k + 4);
    if (la(k + 1) != P::LeftParen || (suite != P::ID && suite != P::SCOPED_NAME && suite != P::DEREFERENCED_OBJECT) ||
        la(k + 3) != comma_ || (name != P::ID && name != template_ && name != typedef_ && name != P::NAMESPACE) ||
        la(k + 5) != P::RightParen || la(k + 6) != P::LeftBrace) {
      return false;
    }
    k += 7;
    for (int heads = 1;; ++heads) {
      const std::size_t t = la(k);
      if (t == P::PRE_PROC_ENDIF) return heads > 1;
      if (t == P::PRE_PROC_ELSE) {
        ++k;
      } else if (t == P::PRE_PROC_ELIF) {
        k = condition_end(k + 1);
        if (k == 0) return false;
      } else {
        return false;
      }
      // Another head: the macro, its arguments with no group or brace, the body's brace.
      if (la(k) != P::GOOGLE_TEST || la(k + 1) != P::LeftParen) return false;
      k = token_window::paired_close(la, k + 1, std::numeric_limits<ssize_t>::max(), P::LeftParen, P::RightParen,
                                     [](std::size_t t) {
                                       return t == P::LeftParen || t == P::LeftBrace || t == P::RightBrace ||
                                              t == antlr4::Token::EOF;
                                     });
      if (k == 0 || la(k + 1) != P::LeftBrace) return false;
      k += 2;
    }
  }

 private:
  // The namespace or class alternative where the next tokens are such a head, else 0.
  std::size_t block_head(antlr4::TokenStream* input) const {
    const std::size_t first = input->LA(1);
    if (first == P::NAMESPACE) {
      const std::size_t second = input->LA(2);
      const bool named = second == P::ID || second == P::SCOPED_NAME;
      return (second == P::LeftBrace || (named && input->LA(3) == P::LeftBrace)) ? namespace_alt_ : 0;
    }
    if (first != P::CLASS && first != P::STRUCT) return 0;
    if (input->LA(2) != P::ID && input->LA(2) != P::SCOPED_NAME) return 0;
    // Bases and attributes up to the brace; a parenthesis may make it a function's head.
    for (ssize_t k = 3; k < 3 + kLongestHead; ++k) {
      const std::size_t t = input->LA(k);
      if (t == P::LeftBrace) return class_alt_;
      if (brace_or_end(t) || t == P::LeftParen || t == P::RightParen || t == P::EXTERN_C) return 0;
    }
    return 0;
  }

  // Whether the tokens from here are a plain function head up to its body's brace.
  bool function_head(antlr4::TokenStream* input) const {
    if (function_alt_ == 0) return false;
    const std::size_t first = input->LA(1);
    // Constructs earlier in the order that begin with a word a head may hold.
    if (first == typedef_ || first == P::TEST_CLASS || first == P::PUBLIC || first == P::PROTECTED ||
        first == P::PRIVATE) {
      return false;
    }
    // A template header, its parentheses paired, may begin the signature.
    const ssize_t from = first == template_ ? template_header_end(input) + 1 : 1;
    if (from == 0) return false;
    ssize_t k = from;
    for (; input->LA(k) != P::LeftParen; ++k) {
      // The directive words are no signature's here, #elif and '#' alike; an attribute's,
      // alignment's or declared type's group is the engine's to read.
      const std::size_t t = input->LA(k);
      if (k > from + kLongestHead || !in_signature(t) || t == P::PRE_PROC_ELIF || t == P::SHARP || t == typedef_ ||
          t == P::GROUP_SPECIFIER) {
        return false;
      }
    }
    if (k == from || !names_list(input, from, k)) return false;
    const bool has_signature = from > 1 || k > 2;
    // The parameters: parentheses paired, no braces or ';'.
    k = token_window::paired_close(la_of(input), k, 4 * kLongestHead, P::LeftParen, P::RightParen, brace_or_end);
    if (k == 0) return false;
    k = after_qualifiers(input, k + 1);
    if (input->LA(k) == P::COLON) {
      // A constructor's member initialisers and then the body's brace: each a name and its value
      // in parentheses or braces (groups inside paired, a ';' only inside an inner brace group),
      // commas between them, none before the first or after the last.
      bool initialisers = false;
      bool comma_after = false;
      for (const ssize_t last = k + 16 * kLongestHead; ++k <= last;) {
        const std::size_t t = input->LA(k);
        if (t == P::LeftBrace) return initialisers && !comma_after;
        if (t == comma_) {
          if (!initialisers) return false;
          comma_after = true;
          continue;
        }
        if (t != P::ID && t != P::SCOPED_NAME) return false;
        const std::size_t value = input->LA(k + 1);
        if (value != P::LeftParen && value != P::LeftBrace) return false;
        k = group_end(input, k + 1);
        if (k <= 0) return false;
        initialisers = true;
        comma_after = false;
      }
      return false;
    }
    if (!has_signature) return input->LA(k) == P::LeftBrace;
    if (input->LA(k) == P::LeftBrace) return true;
    if (input->LA(k) == P::ARROW) return trailing_return_type_end(input, k) != 0;
    // Old-style C: the declarations of the parameters, each a run of tokens up to its ';' with
    // no parenthesis or brace, then the body's brace.
    for (; input->LA(k) != P::LeftBrace; ++k) {
      for (ssize_t run = 0;; ++k, ++run) {
        const std::size_t t = input->LA(k);
        if (t == P::SEMICOLON && run > 0) break;
        if (k > 16 * kLongestHead || brace_or_end(t) || t == P::LeftParen || t == P::RightParen) return false;
      }
    }
    return true;
  }

  // The place past the qualifiers a parameter list may have from `k`: const, a bare noexcept,
  // final and override (a reference qualifier is the engine's to read).
  ssize_t after_qualifiers(antlr4::TokenStream* input, ssize_t k) const {
    if (input->LA(k) == const_) ++k;
    if (input->LA(k) == P::NOEXCEPT) ++k;
    while (input->LA(k) == final_ || input->LA(k) == override_) ++k;
    return k;
  }

  // Whether the tokens from here are a top-level conditional's directive and the start of its
  // condition, with no function head in its first branch: only a definition whose heads stand
  // in a conditional's branches begins with a directive among the constructs before the
  // conditional in the order, and the conditional is chosen before the directive passed over
  // as one token. Such a head has its name and '(' after at least one condition word and one
  // signature word, with no ';', brace or directive but #elif before it; its ')' is followed
  // by the body's '{' (whose branch then ends at a directive inside the body), or by
  // qualifiers, annotations, parameter declarations or the next branch's directive, never by
  // ';'. A template header before it may hold directives.
  bool conditional_without_head(antlr4::TokenStream* input) const {
    if (conditional_alt_ == 0 || !if_directive(input->LA(1))) return false;
    std::vector<ssize_t> condition_ends_at;
    condition_ends(input, 2, 0, condition_ends_at);
    if (condition_ends_at.empty()) return false;
    bool template_header = false;
    for (ssize_t k = 2; k <= 4 * kLongestHead; ++k) {
      const std::size_t t = input->LA(k);
      if (directive(t) && t != P::PRE_PROC_ELIF) return !template_header;
      if (brace_or_end(t)) return true;
      if (t == template_) template_header = true;
      if (t != P::LeftParen) continue;
      // A head returning a pointer to a function is the engine's to read.
      if (returned_pointer_at(input, k)) return false;
      if (k >= 4 && is_name(input->LA(k - 1))) {
        // A prototype or a call, or a definition that ends before any directive.
        const ssize_t close =
            token_window::paired_close(la_of(input), k, k + 4 * kLongestHead, P::LeftParen, P::RightParen,
                                       [](std::size_t t) { return brace_or_end(t) || directive(t); });
        if (close == 0) return false;
        const ssize_t body = body_brace_after(input, close + 1);
        if (body != 0 && body_closes_before_a_branch(input, body)) return true;
        if (input->LA(close + 1) != P::SEMICOLON && !head_cannot_end(input, close + 1, true)) return false;
        k = close;
      }
    }
    return false;
  }

  // Every index just after a directive's condition (pre_proc_top_level_condition) read from
  // `k`: a word or more, '!' before them ('1', '0', '=', a name, `defined`, a name in
  // parentheses), or a condition in parentheses, or `defined` and one in parentheses. Where
  // one ends, the conditional's reading goes on past it (its conditions may end after any
  // condition, the tokens after them read as constructs); where none does, that reading dies.
  void condition_ends(antlr4::TokenStream* input, ssize_t k, int depth, std::vector<ssize_t>& ends) const {
    if (depth > 8) return;
    ssize_t j = input->LA(k) == not_ ? k + 1 : k;
    for (;;) {
      const std::size_t t = input->LA(j);
      if (t == one_ || t == zero_ || t == equals_ || t == P::ID || t == P::DEFINED) {
        ++j;
      } else if (t == P::LeftParen && input->LA(j + 1) == P::ID && input->LA(j + 2) == P::RightParen) {
        j += 3;
      } else {
        break;
      }
      ends.push_back(j);
      if (j > k + kLongestHead) return;
    }
    const ssize_t inner = input->LA(k) == P::LeftParen ? k + 1
                          : input->LA(k) == P::DEFINED && input->LA(k + 1) == P::LeftParen ? k + 2
                                                                                           : 0;
    if (inner == 0) return;
    std::vector<ssize_t> inside;
    condition_ends(input, inner, depth + 1, inside);
    for (const ssize_t e : inside) {
      if (input->LA(e) == P::RightParen) ends.push_back(e + 1);
    }
  }

  // The index of the body's '{' where the tokens from `k`, just after a parameter list, are
  // the qualifiers, a noexcept or throw clause without a condition, virtual specifiers and a
  // trailing return type (no ';', brace or directive outside its groups) of a head, or the
  // declarations of an old-style C head's parameters (runs of tokens up to their ';', their
  // only parentheses a pointer declarator's), or 0.
  ssize_t body_brace_after(antlr4::TokenStream* input, ssize_t k) const {
    k = after_qualifiers(input, k);
    if (input->LA(k) == P::ARROW) return trailing_return_type_end(input, k);
    if (input->LA(k) == P::LeftBrace) return k;
    for (const ssize_t last = k + 16 * kLongestHead; input->LA(k) != P::LeftBrace; ++k) {
      for (ssize_t run = 0;; ++k, ++run) {
        const std::size_t t = input->LA(k);
        if (t == P::SEMICOLON && run > 0) break;
        if (t == P::LeftParen && input->LA(k + 1) == P::STAR) {
          const ssize_t close = group_end(input, k);
          if (close <= 0) return 0;
          k = input->LA(close + 1) == P::LeftParen ? group_end(input, close + 1) : close;
          if (k <= 0) return 0;
          continue;
        }
        if (k > last || brace_or_end(t) || t == P::LeftParen || t == P::RightParen || directive(t) ||
            t == P::PRE_PROC_IN_PLACE) {
          return 0;
        }
      }
    }
    return k;
  }

  // The index of the body's '{' after the trailing return type at the '->' `arrow`: at least
  // one token, none a ';', brace, ')' or directive outside its parenthesised groups (a group
  // may hold braces), or 0.
  static ssize_t trailing_return_type_end(antlr4::TokenStream* input, ssize_t arrow) {
    for (ssize_t k = arrow + 1;; ++k) {
      const std::size_t t = input->LA(k);
      if (t == P::LeftBrace) return k > arrow + 1 ? k : 0;
      if (t == P::LeftParen) {
        const ssize_t close = group_end(input, k);
        if (close <= 0) return 0;
        k = close;
        continue;
      }
      if (k > arrow + 4 * kLongestHead || brace_or_end(t) || t == P::RightParen || directive(t)) return 0;
    }
  }

  // Whether no head can go on from `k`, just after the ')' of its parameter list, to where it
  // ends: the body's '{' or, for a head in a conditional's branch, the next branch's #elif or
  // #else; a definition's head may also end at a constructor's ':'. After the qualifiers come
  // annotations (a word and, if any, its parenthesised arguments), a trailing return type and
  // then old-style parameter declarations (runs of tokens up to a ';' whose only parentheses
  // are a pointer declarator's, '(' '*' ... ')', and the parameter list after it). The
  // readings still open are followed token by token; once none is left, the head cannot end:
  // the condition FMT_HAS_CPP_ATTRIBUTE(noreturn) && !defined(X) is no head with a '&&'
  // qualifier, since the '(' after `defined` follows no word and opens no pointer declarator,
  // and an explicit instantiation's `-> T;` ends no head before its ';'. Where a reading may
  // still end or the tokens are beyond what is read here (a noexcept clause's condition that
  // may point, a throw clause, a run too long), the answer is no.
  bool head_cannot_end(antlr4::TokenStream* input, ssize_t k, bool in_branch) const {
    // The readings: qualifiers and annotations, just after an annotation's word (its arguments
    // may follow), inside a declaration, just after a pointer declarator (its parameter list
    // may follow), between declarations, just after a trailing return type's '->' and inside
    // that type (any token but braces, ';' and parentheses outside its parenthesised groups;
    // a declaration may begin after its first token).
    enum : unsigned {
      kAnnotations = 1, kAfterWord = 2, kRun = 4, kAfterPointer = 8, kBetween = 16, kArrow = 32, kTrailing = 64
    };
    constexpr unsigned kMayEnd = kAnnotations | kAfterWord | kBetween | kTrailing;
    unsigned open = kAnnotations;
    for (const ssize_t last = k + 8 * kLongestHead; open != 0; ++k) {
      if (k > last) return false;
      const std::size_t t = input->LA(k);
      const bool ends_here =
          t == P::LeftBrace || (in_branch ? t == P::PRE_PROC_ELIF || t == P::PRE_PROC_ELSE : t == P::COLON);
      if (ends_here && (open & kMayEnd) != 0) return false;
      if (t == P::THROW && (open & (kAnnotations | kAfterWord)) != 0) return false;
      const bool in_type = (open & (kArrow | kTrailing)) != 0;
      unsigned next = t == P::ARROW && (open & (kAnnotations | kAfterWord)) != 0 ? kArrow : 0;
      switch (t) {
        case P::NOEXCEPT:
          // A noexcept or throw clause, its condition passed over, or a token of a declaration.
          // Inside a declaration a '(' after it would have to open a pointer declarator.
          if ((open & (kAnnotations | kAfterWord)) != 0 && input->LA(k + 1) == P::LeftParen) {
            if (input->LA(k + 2) == P::STAR) return false;
            const ssize_t close = group_end(input, k + 1);
            if (close == 0) return false;
            if (close < 0) return true;
            next = kAnnotations | (in_type ? kTrailing : 0);
            k = close;
            break;
          }
          next = kRun | ((open & (kAnnotations | kAfterWord)) != 0 ? kAnnotations : 0) | (in_type ? kTrailing : 0);
          break;
        case P::RightParen:
        case P::RightBrace:
        case P::LeftBrace:
        case antlr4::Token::EOF:
          break;
        case P::SEMICOLON:
          if ((open & (kRun | kAfterPointer)) != 0) next = kBetween;
          break;
        case P::LeftParen: {
          const bool pointer = input->LA(k + 1) == P::STAR;
          if ((open & kAfterWord) != 0) next |= kAnnotations;
          if (pointer) next |= kAfterPointer;
          if ((open & kAfterPointer) != 0) next |= kRun;
          if (in_type) next |= kTrailing;
          if (next == 0) break;
          const ssize_t close = group_end(input, k);
          if (close < 0) return true;
          if (close == 0) return false;
          k = close;
          break;
        }
        default:
          next |= kRun | (in_type ? kTrailing : 0);
          // An attribute's word, as an annotation's, may have its group after it.
          if ((t == P::ID || t == P::GROUP_SPECIFIER) && (open & (kAnnotations | kAfterWord)) != 0) next |= kAfterWord;
          if ((t == const_ || t == and_and_ || t == P::AMP || t == final_ || t == override_) &&
              (open & kAnnotations) != 0) {
            next |= kAnnotations;
          }
          break;
      }
      open = next;
    }
    return true;
  }

  // Whether no function definition can start at the next token: none of the constructs that
  // begin with a definition's name, its '~' or its type signature. Each has its parameter list
  // at the first '(' (the signature holds no parentheses), or for a signature that begins with
  // a template header, at the first '(' after the header; no directive but #elif, brace, ';'
  // or noexcept may stand before it, a name must, and its head must be able to end after it.
  bool no_definition_starts(antlr4::TokenStream* input) const {
    if (could_open_list(input, 1)) return false;
    if (input->LA(1) != template_) return true;
    const ssize_t header = template_header_end(input);
    if (header == 0) return false;
    return header < 0 || !could_open_list(input, header + 1);
  }

  // The index of the '>' that ends the template header from the 'template' here: angle
  // brackets paired, parenthesised groups inside passed over whole; -1 where the tokens are no
  // header, 0 where it is too long to tell.
  ssize_t template_header_end(antlr4::TokenStream* input) const {
    if (input->LA(2) != less_) return -1;
    int depth = 0;
    for (ssize_t k = 2; k <= 4 * kLongestHead; ++k) {
      const std::size_t t = input->LA(k);
      if (t == less_) ++depth;
      if (t == greater_ && --depth == 0) return k;
      if (t == P::LeftParen) {
        const ssize_t close = group_end(input, k);
        if (close <= 0) return close;
        k = close;
      } else if (t == P::RightParen || brace_or_end(t)) {
        return -1;
      }
    }
    return 0;
  }

  // Whether a definition's parameter list may open at the first '(' from `from`, a name just
  // before it and only signature tokens between, and its head end after it (true also where
  // that '(' is too far to tell).
  bool could_open_list(antlr4::TokenStream* input, ssize_t from) const {
    ssize_t k = from;
    for (; input->LA(k) != P::LeftParen; ++k) {
      if (k > from + kLongestHead) return run_ends_at_paren(input, k);
      if (!in_signature(input->LA(k)) || input->LA(k) == typedef_) return false;
      // An attribute's, alignment's or declared type's word and its group (specifier_group): no
      // list opens where the group does not close after it, one may where it is too long to tell.
      if (input->LA(k) == P::GROUP_SPECIFIER) {
        if (input->LA(k + 1) != P::LeftParen) return false;
        const ssize_t close = group_end(input, k + 1);
        if (close <= 0) return close == 0;
        k = close;
      }
    }
    // A returned pointer's parentheses holding the name and its list: the engine's to read.
    if (k > from && returned_pointer_at(input, k)) return true;
    if (k == from || !names_list(input, from, k)) return false;
    // A name in parentheses (int (ns::fileno)(FILE* f)): the list is the group after it.
    if (is_name(input->LA(k + 1)) && input->LA(k + 2) == P::RightParen && input->LA(k + 3) == P::LeftParen) k += 3;
    const ssize_t close = group_end(input, k);
    if (close == 0) return true;
    return close > 0 && !head_cannot_end(input, close + 1, false);
  }

  // Whether the run of signature tokens going on at the k-th token from here ends at a '('.
  // A run is read to its end once, however many of its tokens ask: a long one with no '(' (a
  // quote or a NUL repeated, in a text being typed or a binary file) was read again from every
  // token of it, and so was the engine's prediction, which it now spares.
  bool run_ends_at_paren(antlr4::TokenStream* input, ssize_t k) const {
    const std::size_t at = input->LT(k)->getTokenIndex();
    if (input == run_.stream && run_.from <= at && at <= run_.to) return run_.at_paren;
    ssize_t end = k;
    while (input->LA(end) != P::LeftParen && in_signature(input->LA(end)) && input->LA(end) != typedef_) ++end;
    run_ = {input, at, input->LT(end)->getTokenIndex(), input->LA(end) == P::LeftParen};
    return run_.at_paren;
  }

  // A token a type signature may hold (#elif may, the other directive words may not, nor may
  // `namespace`).
  static bool in_signature(std::size_t type) {
    if ((directive(type) && type != P::PRE_PROC_ELIF) || brace_or_end(type)) return false;
    return type != P::NAMESPACE && type != P::PRE_PROC_TEST_HEADS && type != P::NOEXCEPT && type != P::LeftParen &&
           type != P::RightParen && type != P::EXTERN_C;
  }

  // Whether the tokens from here begin a construct other than a definition or a token passed
  // over: `using` begins one only before `namespace`, `typedef` only with a macro's
  // parentheses after its name.
  bool begins_other_construct(antlr4::TokenStream* input) const {
    const std::size_t first = input->LA(1);
    if (first == using_) return input->LA(2) == P::NAMESPACE;
    if (first == typedef_) return input->LA(3) == P::LeftParen;
    if (if_directive(first) || (brace_or_end(first) && first != P::SEMICOLON)) return true;
    switch (first) {
      case P::TEST_CLASS:
      case P::PUBLIC:
      case P::PROTECTED:
      case P::PRIVATE:
      case P::TEST_METHOD:
      case P::TEST_METHOD_INITIALIZE:
      case P::TEST_METHOD_CLEANUP:
      case P::TEST_CLASS_INITIALIZE:
      case P::TEST_CLASS_CLEANUP:
      case P::TEST_MODULE_INITIALIZE:
      case P::TEST_MODULE_CLEANUP:
      case P::BR_TEST_CLASS:
      case P::BR_TEST_CLASS_INITIALIZE:
      case P::BR_TEST_CLASS_CLEANUP:
      case P::BR_TEST_METHOD_INITIALIZE:
      case P::BR_TEST_METHOD_CLEANUP:
      case P::BR_TEST_METHOD:
      case P::GOOGLE_TEST:
      case P::PRE_PROC_TEST_HEADS:
      case P::NAMESPACE:
      case P::EXTERN_C:
      case P::CLASS:
      case P::STRUCT:
        return true;
      default:
        return false;
    }
  }

  // The index of the token that closes the '(' or '{' at `open` as a group of the grammar
  // reads it (groups inside paired, a ';' only inside a brace group within it), -1 where no
  // such group closes there, 0 where it is too long to tell.
  static ssize_t group_end(antlr4::TokenStream* input, ssize_t open) {
    std::vector<std::size_t> opened;
    for (ssize_t k = open; k <= open + 4 * kLongestHead; ++k) {
      const std::size_t t = input->LA(k);
      switch (t) {
        case P::LeftParen:
        case P::LeftBrace:
          opened.push_back(t);
          break;
        case P::RightParen:
        case P::RightBrace:
          if (opened.back() != (t == P::RightParen ? P::LeftParen : P::LeftBrace)) return -1;
          opened.pop_back();
          if (opened.empty()) return k;
          break;
        case P::SEMICOLON:
          if (opened.size() < 2 || opened.back() != P::LeftBrace) return -1;
          break;
        case antlr4::Token::EOF:
          return -1;
        default:
          break;
      }
    }
    return 0;
  }

  // Whether the body from the '{' at `open` closes before any directive that could end a
  // branch body: #else or #elif standing in the body itself. A conditional inside it
  // has its first branch passed over as one statement, braces not counted. Its #else ends no
  // branch body where no head can follow it (see else_part_end); one with an #elif, or an
  // #else that a head may follow, is left to the engine, as is a body not closed soon.
  bool body_closes_before_a_branch(antlr4::TokenStream* input, ssize_t open) const {
    int depth = 0;
    for (ssize_t k = open; k <= open + 64 * kLongestHead; ++k) {
      const std::size_t t = input->LA(k);
      if (t == antlr4::Token::EOF) return false;
      if (t == P::LeftBrace) ++depth;
      if (t == P::RightBrace && --depth == 0) return true;
      if (t == P::PRE_PROC_ELSE || t == P::PRE_PROC_ELIF) {
        if (depth == 1) return false;
      } else if (t == P::PRE_PROC_ENDIF) {
        // The next branch's head follows an #else or #elif: an #endif is a statement of the body.
      } else if (directive(t)) {
        for (int nested = 0;;) {
          const std::size_t u = input->LA(++k);
          if (u == antlr4::Token::EOF || k > open + 64 * kLongestHead) return false;
          if (if_directive(u)) ++nested;
          if (u == P::PRE_PROC_ENDIF && nested-- == 0) break;
          if (u == P::PRE_PROC_ELIF && nested == 0) return false;
          if (u == P::PRE_PROC_ELSE && nested == 0) {
            k = else_part_end(input, k, open + 64 * kLongestHead);
            if (k == 0) return false;
            break;
          }
        }
      }
    }
    return false;
  }

  // The index of the #endif that closes the #else at `k` of a conditional inside a body, where
  // that #else cannot end a branch body and its part reads alike whichever way the
  // conditional's first branch is read; else 0. A branch body ends only where the next
  // branch's head follows, and no head begins after this #else: no definition's parameter
  // list can open at its first '('. The conditional's first branch is a statement of its own
  // that ends at this #else or at the #endif (it holds no unpaired #endif), so the part after
  // the #else is read either inside it, its braces not counted, or as statements, counted: a
  // part with no directive whose braces pair, none closed before it is opened, is the same
  // either way.
  ssize_t else_part_end(antlr4::TokenStream* input, ssize_t k, ssize_t last) const {
    if (input->LA(k + 1) == template_ || could_open_list(input, k + 1)) return 0;
    int depth = 0;
    for (++k; k <= last; ++k) {
      const std::size_t t = input->LA(k);
      if (t == P::PRE_PROC_ENDIF) return depth == 0 ? k : 0;
      if (t == antlr4::Token::EOF || directive(t) || t == P::PRE_PROC_IN_PLACE || t == P::PRE_PROC_TEST_HEADS) return 0;
      if (t == P::LeftBrace) ++depth;
      if (t == P::RightBrace && --depth < 0) return 0;
    }
    return 0;
  }

  static constexpr auto directive = token_window::conditional_directive<P>;
  static constexpr auto if_directive = token_window::if_directive<P>;
  static constexpr auto brace_or_end = token_window::brace_or_end<P>;

  static token_window::StreamTypes la_of(antlr4::TokenStream* input) { return {input}; }

  // Whether the '(' at `k` follows a name, or a name and its template arguments (an explicit
  // specialisation's), with `from` the first token the head may hold.
  bool names_list(antlr4::TokenStream* input, ssize_t from, ssize_t k) const {
    ssize_t at = k - 1;
    if (input->LA(at) == greater_) {
      for (int depth = 0; at >= from; --at) {
        const std::size_t t = input->LA(at);
        if (t == greater_) ++depth;
        if (t == less_ && --depth == 0) break;
      }
      --at;
    }
    return at >= from && is_name(input->LA(at));
  }

  // Whether the '(' at `k` opens the declarator of a function returning a pointer to a function
  // or a member: `*` or a class's name and `::*`, then a name and the '(' of its parameter list.
  static bool returned_pointer_at(antlr4::TokenStream* input, ssize_t k) {
    ssize_t at = k + 1;
    if ((input->LA(at) == P::ID || input->LA(at) == P::SCOPED_NAME) && input->LA(at + 1) == P::SCOPER) at += 2;
    return input->LA(at) == P::STAR && is_name(input->LA(at + 1)) && input->LA(at + 2) == P::LeftParen;
  }

  static bool is_name(std::size_t type) {
    return type == P::ID || type == P::SCOPED_NAME || type == P::OPERATOR || type == P::SCOPED_OPERATOR;
  }

  static std::size_t literal_type(antlr4::Parser* parser, const std::string& literal) {
    return literal_token_type(parser->getVocabulary(), literal);
  }

  static constexpr ssize_t kLongestHead = 64;

  // A body of a definition whose heads stand in a conditional's branches, before the #endif
  // that closes them.
  static bool branch_body(antlr4::ParserRuleContext* body) {
    auto* caller = body == nullptr ? nullptr : static_cast<antlr4::ParserRuleContext*>(body->parent);
    if (caller == nullptr || caller->getRuleIndex() != P::RuleFunction_declaration) return false;
    auto* declaration = static_cast<P::Function_declarationContext*>(caller);
    return declaration->plain_function_in_preproc_block_if() != nullptr && declaration->PRE_PROC_ENDIF() == nullptr;
  }

  // The last run of signature tokens read to its end: its first and last tokens' places.
  struct SignatureRun {
    const antlr4::TokenStream* stream = nullptr;
    std::size_t from = 0;
    std::size_t to = 0;
    bool at_paren = false;
  };
  mutable SignatureRun run_;
  std::size_t body_loop_;
  std::size_t body_goes_on_;
  std::size_t condition_loop_;
  std::size_t condition_ends_;
  bool fast_stage_ = false;
  std::size_t construct_;
  std::size_t namespace_alt_;
  std::size_t class_alt_;
  std::size_t function_alt_;
  std::size_t conditional_alt_;
  std::size_t anything_alt_;
  std::size_t const_;
  std::size_t and_and_;
  std::size_t final_;
  std::size_t override_;
  std::size_t typedef_;
  std::size_t using_;
  std::size_t template_;
  std::size_t not_;
  std::size_t one_;
  std::size_t zero_;
  std::size_t equals_;
  std::size_t comma_;
  std::size_t less_;
  std::size_t greater_;
};

class CppMicroScanParser : public PredictingParser<generated::CppMicroParser, CppMicroPredictions> {
 public:
  using PredictingParser::PredictingParser;

  // The scan of the whole text. In the fast stage it first predicts every decision in the fast
  // way, which parses about half of real files and reads no body twice; where that fails it
  // reads again with full context at the decisions above, and only where that fails too does
  // the driver's full-context pass follow. In the second stage it is the start rule.
  generated::CppMicroParser::TranslationunitContext* scan() {
    unname_emptied_namespaces<generated::CppMicroParser>(getTokenStream());
    mark_conditionals_read_in_place<generated::CppMicroParser>(getTokenStream());
    mark_test_heads_in_branches();
    auto* predictions = getInterpreter<CppMicroPredictions>();
    predictions->forget_runs();
    if (predictions->getPredictionMode() != antlr4::atn::PredictionMode::SLL) return translationunit();
    predictions->set_full_context_decisions(false);
    try {
      struct FastStage {
        CppMicroPredictions* predictions;
        explicit FastStage(CppMicroPredictions* p) : predictions(p) { predictions->set_fast_stage(true); }
        ~FastStage() { predictions->set_fast_stage(false); }
      } fast(predictions);
      auto* tree = translationunit();
      predictions->set_full_context_decisions(true);
      return tree;
    } catch (const antlr4::ParseCancellationException&) {
    }
    reset();
    predictions->set_full_context_decisions(true);
    return translationunit();
  }

 private:
  // Gives the opening directive of every conditional whose branches hold a test's heads the
  // type PRE_PROC_TEST_HEADS (after the conditionals read in place are marked: those keep
  // their readings). Marking twice marks the same.
  void mark_test_heads_in_branches() {
    const auto* predictions = getInterpreter<CppMicroPredictions>();
    const auto find = [predictions](auto type_at, std::size_t count, auto mark) {
      for (std::size_t i = 0; i < count; ++i) {
        const auto la = [&](ssize_t k) -> std::size_t {
          const std::size_t at = i + static_cast<std::size_t>(k) - 1;
          return at < count ? type_at(at) : antlr4::Token::EOF;
        };
        if (token_window::if_directive<P>(type_at(i)) && predictions->test_heads_in_branches(la)) mark(i);
      }
    };
    retype_found(getTokenStream(), find, P::PRE_PROC_TEST_HEADS);
  }

  using P = generated::CppMicroParser;
};

}  // namespace hotspots_lumora::languages
