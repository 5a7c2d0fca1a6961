#pragma once

// The parser of the Visual Basic function scan, argument and cohesion measures, with its own
// answer at the one decision the fast stage cannot take from the rule it is in.
//
// At a Sub or Function keyword in a body the single-line and the multi-line lambda read alike
// until the line ends, and the lexer drops line ends: the fast stage, which merges the stacks
// of every caller, took the conflict for an ambiguity and chose the single-line lambda, whose
// reading then closed the member at the lambda's End Sub and failed at the member's own. With
// full context the engine reads on to where one reading fails, past the member's end, and
// forks again at every later lambda on the way: a long member with a few lambdas cost more
// than the rest of its file. The lambda's own lines settle it as the language does: a body
// that starts on the header's line is a single-line lambda, one on a later line (or after an
// `As` type) a multi-line lambda. Where the layout says nothing the grammar can read, and in
// the second stage after a syntax error, the decision is predicted with full context as
// before.
//
// At a member of the file or a class, a Sub, Function or Operator block and its tokens read one
// by one as `anything` both take the body to its End: the engine read through every body
// before the two readings parted at the End. A body whose tokens are each one statement of a
// member and one `anything` of a file or class (no member, type, accessor or lambda keyword,
// no End of one, parentheses that pair) is read alike by every reading that stands at the `)`
// of the member's parameter list, so from that `)` on the engine reads the text as if the
// body's End came next.
//
// After a parameter's type (`ByVal p As Byte(), ...`) the fast stage, which reads past the type
// as any caller of it would, also read the `(` as the `anything` that follows a class's
// one-line property type, and both readings ran on to the end of the member before they met.
// In a parameter, a type argument or a constraint nothing but a suffix can take a `(` or a lone
// character after the type: the suffix is read there, the reading the engine gives whenever the
// text is code.
//
// At an End Interface the Interface block's token loop may end or take it as one more token;
// the second reading needs another End Interface, and the fast stage read on to find out. At the
// last End Interface of the text it can only meet the end of the text: the block ends there.
// Every other decision, and the second stage, stay the engine's.

#include <cstddef>
#include <vector>

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"

namespace hotspots_lumora::languages {

class VisualBasicPredictions : public TokenTablePredictions {
 public:
  VisualBasicPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                         antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        statement_(decision_of(atn, generated::VisualBasicParser::RuleFunction_body_statement)),
        expression_(decision_of(atn, generated::VisualBasicParser::RuleExpression)),
        class_expression_(decision_of(atn, generated::VisualBasicParser::RuleClass_expression)),
        type_suffixes_(decision_of(atn, generated::VisualBasicParser::RuleParameter_type,
                                   antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
        type_suffixes_exit_(loop_exit_alt(atn, type_suffixes_)),
        interface_tokens_(decision_of(atn, generated::VisualBasicParser::RuleInterface_declaration,
                                      antlr4::atn::ATNState::PLUS_LOOP_BACK)),
        interface_tokens_exit_(loop_exit_alt(atn, interface_tokens_)) {
    answer_first_token_decisions();
  }

  // Off, the engine predicts every member reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  // The alternative of the loop of a parameter type's suffixes before token `index`, or 0.
  std::size_t type_suffix_alt(std::size_t index, antlr4::ParserRuleContext* outer_context) const;
  void find_bodies(const std::vector<std::size_t>& types, const std::vector<std::size_t>& closer, bool paired);

  std::size_t statement_;
  // Per token, the alternative of a body statement its lambda header's lines give, or 0.
  std::vector<unsigned char> lambda_alt_;
  std::size_t expression_;
  std::size_t class_expression_;
  std::size_t type_suffixes_;
  std::size_t type_suffixes_exit_;
  std::size_t interface_tokens_;
  std::size_t interface_tokens_exit_;
  // The last End Interface of the text (the text's size when there is none).
  std::size_t last_end_interface_ = 0;
  // The member bodies that the predictions of members pass over.
  PassableGroups bodies_;
  bool has_bodies_ = false;
  bool pass_over_bodies_ = true;
};

using VisualBasicScanParser = PredictingParser<generated::VisualBasicParser, VisualBasicPredictions>;

}  // namespace hotspots_lumora::languages
