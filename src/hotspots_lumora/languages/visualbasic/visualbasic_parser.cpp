#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicParser;

// The alternatives of a body statement (grammar order).
constexpr unsigned char kSingleLambda = 1, kMultiLineFunction = 2, kMultiLineSub = 3;

// Whether a single-line lambda's body may start with a token of `type`.
bool starts_single_line_body(std::size_t type) {
  switch (type) {
    case P::T__0:  // ','
    case P::T__5:  // '.'
    case P::IF:
    case P::LEFT_PAREN:
    case P::RIGHT_PAREN:
    case P::ID:
    case P::INTEGER:
    case P::OPERATORS:
      return true;
    default:
      return false;
  }
}

// Whether every reading of a member body, of a file and of a class takes a token of `type`
// alone, as one statement or one `anything`.
bool read_alone_everywhere(std::size_t type) {
  switch (type) {
    case P::SUB: case P::END_SUB: case P::FUNCTION: case P::END_FUNCTION: case P::OPERATOR:
    case P::END_OPERATOR: case P::PROPERTY: case P::END_PROPERTY: case P::GET: case P::END_GET:
    case P::SET: case P::END_SET: case P::CLASS: case P::END_CLASS: case P::STRUCTURE:
    case P::END_STRUCTURE: case P::INTERFACE: case P::END_INTERFACE: case P::DELEGATE:
    case P::MUSTOVERRIDE: case P::DECLARE: case antlr4::Token::EOF:
      return false;
    default:
      return true;
  }
}

// The End that closes a member opened by `type`, or 0.
std::size_t end_of_member(std::size_t type) {
  switch (type) {
    case P::SUB: return P::END_SUB;
    case P::FUNCTION: return P::END_FUNCTION;
    case P::OPERATOR: return P::END_OPERATOR;
    default: return 0;
  }
}

// The `)` that ends the parameters of a lambda whose Sub or Function stands at `i`, or 0:
// a lambda told single-line or multi-line by its lines, whose parameters hold only tokens every
// reading takes alone.
std::size_t lambda_header_end(const std::vector<std::size_t>& types, const std::vector<std::size_t>& closer,
                              const std::vector<unsigned char>& lambda_alt, std::size_t i) {
  if (lambda_alt[i] == 0 || types[i + 1] != P::LEFT_PAREN) return 0;
  const std::size_t close = closer[i + 1];
  for (std::size_t k = i + 2; k < close; ++k)
    if (!read_alone_everywhere(types[k])) return 0;
  return close;
}

// Whether `caller`, the rule around a parameter type, is one whose own next token (a `,`, a `)`,
// a `}` or a default's `=`) can never be a type suffix nor a name's `.`: a parameter, a type
// argument or a constraint.
bool holds_type_alone(const antlr4::tree::ParseTree* caller) {
  const auto* rule = dynamic_cast<const antlr4::ParserRuleContext*>(caller);
  if (rule == nullptr) return false;
  switch (rule->getRuleIndex()) {
    case P::RuleFunction_parameter:
    case P::RuleGeneric_parameter_type_list:
    case P::RuleSpecific_constraint:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Where the rule that holds the type cannot itself go on with a `(` or a lone character, only
// another suffix takes one; elsewhere (a one-line property of a class) the engine decides.
std::size_t VisualBasicPredictions::type_suffix_alt(std::size_t index, antlr4::ParserRuleContext* outer_context) const {
  const std::size_t type = types()[index];
  if (type != P::LEFT_PAREN && type != P::ANY_CHAR) return 0;
  return holds_type_alone(outer_context->parent) ? 3 - type_suffixes_exit_ : 0;
}

bool VisualBasicPredictions::prepare(const std::vector<std::size_t>& types) {
  lambda_alt_.assign(types.size(), 0);
  antlr4::TokenStream* tokens = parser->getTokenStream();
  // Each '(' with its ')', in one pass.
  std::vector<std::size_t> closer(types.size(), 0);
  std::vector<std::size_t> open;
  bool paired = true;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] == P::LEFT_PAREN) {
      open.push_back(i);
    } else if (types[i] == P::RIGHT_PAREN) {
      if (open.empty()) {
        paired = false;
        continue;
      }
      closer[open.back()] = i;
      open.pop_back();
    }
  }
  paired = paired && open.empty();
  last_end_interface_ = types.size();
  for (std::size_t i = types.size(); i-- > 0;) {
    if (types[i] == P::END_INTERFACE) {
      last_end_interface_ = i;
      break;
    }
  }
  for (std::size_t i = 0; i + 1 < types.size(); ++i) {
    if ((types[i] != P::SUB && types[i] != P::FUNCTION) || types[i + 1] != P::LEFT_PAREN) continue;
    const std::size_t close = closer[i + 1];
    if (close == 0 || close + 1 >= types.size() || types[close + 1] == antlr4::Token::EOF) continue;
    const std::size_t next = close + 1;
    const bool later_line = tokens->get(next)->getLine() > tokens->get(close)->getLine();
    if (later_line || types[next] == P::AS) {
      lambda_alt_[i] = types[i] == P::FUNCTION ? kMultiLineFunction : kMultiLineSub;
    } else if (starts_single_line_body(types[next])) {
      lambda_alt_[i] = kSingleLambda;
    }
  }
  find_bodies(types, closer, paired);
  return true;
}

void VisualBasicPredictions::find_bodies(const std::vector<std::size_t>& types, const std::vector<std::size_t>& closer,
                                         bool paired) {
  const std::size_t n = types.size();
  has_bodies_ = false;
  bodies_.anywhere.assign(n, 0);
  bodies_.at_top.assign(n, 0);
  bodies_.bracket.assign(n, 0);
  // In a text whose parentheses do not all pair, a `)` in a body may close a group that some
  // reading opened before it.
  if (!paired) return;
  struct OpenLambda {
    std::size_t end;         // the End that closes it
    std::size_t header_end;  // the `)` of its parameters
    int depth;               // the parentheses open around it
  };
  std::vector<OpenLambda> open_lambdas;
  for (std::size_t i = 0; i + 2 < n; ++i) {
    const std::size_t end = end_of_member(types[i]);
    if (end == 0 || types[i + 1] == P::LEFT_PAREN || types[i + 2] != P::LEFT_PAREN) continue;
    std::size_t list = i + 2;
    // Type parameters come first: `Sub F(Of T)(x As T)`.
    if (types[list + 1] == P::OF) {
      list = closer[list] + 1;
      if (list >= n || types[list] != P::LEFT_PAREN) continue;
    }
    const std::size_t close = closer[list];
    std::size_t j = close + 1;
    int depth = 0;
    open_lambdas.clear();
    for (; j < n && depth >= 0; ++j) {
      const std::size_t type = types[j];
      if (type == P::LEFT_PAREN) ++depth;
      if (type == P::RIGHT_PAREN) --depth;
      if (read_alone_everywhere(type)) continue;
      if (const std::size_t header_end = lambda_header_end(types, closer, lambda_alt_, j)) {
        // A lambda: every reading of the member takes it whole (its parameters, and for a
        // multi-line one its statements up to its End); the member goes on after it.
        if (lambda_alt_[j] != kSingleLambda)
          open_lambdas.push_back({lambda_alt_[j] == kMultiLineFunction ? P::END_FUNCTION : P::END_SUB, header_end, depth});
        j = header_end;
        continue;
      }
      // A multi-line lambda's End, after at least one statement, where its parentheses closed.
      if (!open_lambdas.empty() && type == open_lambdas.back().end && j > open_lambdas.back().header_end + 1 &&
          depth == open_lambdas.back().depth) {
        open_lambdas.pop_back();
        continue;
      }
      break;
    }
    if (j < n && types[j] == end && depth == 0 && open_lambdas.empty() && j > close + 1) {
      bodies_.anywhere[close] = j;
      has_bodies_ = true;
    }
    i = j > i ? j - 1 : i;
  }
}

std::size_t VisualBasicPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                   antlr4::ParserRuleContext* outer_context) {
  // The second stage, after a syntax error, reads as the engine does, so that its recovery is
  // the engine's.
  const auto mode = getPredictionMode();
  if (mode != antlr4::atn::PredictionMode::SLL) return 0;
  if (decision == expression_ || decision == class_expression_) {
    return has_bodies_ && pass_over_bodies_ ? predict_passing_over(index, decision, outer_context, bodies_) : 0;
  }
  if (decision == type_suffixes_) return type_suffix_alt(index, outer_context);
  // An Interface block ends at an End Interface after which none follows: reading on, the
  // fast stage could only meet the end of the text.
  if (decision == interface_tokens_) return index == last_end_interface_ ? interface_tokens_exit_ : 0;
  if (decision != statement_) return 0;
  if (index < lambda_alt_.size() && lambda_alt_[index] != 0) return lambda_alt_[index];
  // Elsewhere the body statement is predicted with full context in the fast stage too.
  return full_context_prediction(*this, parser->getTokenStream(), decision, outer_context);
}

}  // namespace hotspots_lumora::languages
