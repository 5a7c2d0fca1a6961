// The table rows of Scala, one registration object per table.

#include <utility>

#include "ScalaComplexityLexer.h"
#include "ScalaConsecutiveAssertionsParser.h"
#include "ScalaLexer.h"
#include "ScalaNestedComplexityLexer.h"
#include "ScalaNestedComplexityParser.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_piece_reuse.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/scala/scala_words.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

// The Scala row of the nesting table: the one-pass scan of the nesting lexer's tokens (its
// hand-written twin), and the grammar's parse where the scan declines.
namespace cx = recommendations::complexity;
using NL = generated::ScalaNestedComplexityLexer;

namespace {

namespace ns = nesting_scan_detail;

// The nesting grammar's reading of one body, construct by construct in the order the grammar
// prefers them: a construct is taken at its keyword where the whole of it can be read from
// there (its condition, head or scrutinee in the form its rule takes, and a body), else the
// keyword is a single token. A block holds any constructs; a condition, a for head and a match
// scrutinee hold none. The walk of the tree is collected as events and replayed.
class ScalaNestingScanner {
 public:
  explicit ScalaNestingScanner(const std::vector<LexedToken>& t) : t_(t) {}

  // False where the body is one the scan leaves to the grammar: braces that do not pair, too
  // deep a nesting, a condition or scrutinee holding a brace.
  bool run() {
    std::size_t depth = 0;
    for (const LexedToken& token : t_) {
      if (token.type == NL::OPENING_BRACE && ++depth > kMaxScanNesting) return false;
      if (token.type == NL::CLOSING_BRACE && depth-- == 0) return false;
    }
    if (depth != 0) return false;
    std::size_t i = 0;
    while (type(i) != antlr4::Token::EOF) {
      if (!expression(i)) return false;
    }
    return !declined_;
  }

  void replay(nestedcomplexity::NestedLogicRecorder& recorder) const { ns::replay_events(events_, recorder); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t type(std::size_t i) const { return t_[i].type; }
  int line(std::size_t i) const { return t_[i].line; }

  // One `expression` at `i` (not a '}' nor the end): a construct, a block or a single token;
  // `i` moves past it. False where the scan declines.
  bool expression(std::size_t& i) {
    interruption_.step();
    if (declined_) return false;
    // Constructs nested in plain lines (`else else else ... x`) recurse as blocks do.
    if (++depth_ > kMaxScanNesting) {
      declined_ = true;
      return false;
    }
    if (type(i) == NL::OPENING_BRACE) {
      const bool read = block(i);
      --depth_;
      return read;
    }
    if (const std::size_t end = construct(i); end != kNone) {
      i = end;
    } else {
      ++i;
    }
    --depth_;
    return !declined_;
  }

  // What `read` reads from `i`, its events kept only where it reads something (not kNone).
  template <class Read>
  std::size_t attempt(Read read) {
    const std::size_t mark = events_.size();
    const std::size_t end = read();
    if (end == kNone && !declined_) events_.resize(mark);
    return end;
  }

  // A block from its '{' at `i`: `i` moves past its '}'.
  bool block(std::size_t& i) {
    ++i;
    while (type(i) != NL::CLOSING_BRACE) {
      if (type(i) == antlr4::Token::EOF || !expression(i)) return false;
    }
    ++i;
    return true;
  }

  // A body: a block, or a plain line (one expression); the index past it, or kNone where none
  // begins at `i`.
  std::size_t body(std::size_t i) {
    const std::size_t t = type(i);
    if (t == NL::CLOSING_BRACE || t == antlr4::Token::EOF) return kNone;
    if (!expression(i)) return kNone;
    return i;
  }

  // The construct at `i`, its events added; the index past it, or kNone (no events added)
  // where none is read there.
  std::size_t construct(std::size_t i) {
    const std::size_t mark = events_.size();
    std::size_t end = kNone;
    switch (type(i)) {
      case NL::IF:
        end = entered(i, [&](std::size_t k) { return conditional_rest(k + 1, NL::THEN); });
        break;
      case NL::WHILE:
        end = entered(i, [&](std::size_t k) { return conditional_rest(k + 1, NL::DO); });
        break;
      case NL::ELSE:
        end = entered(i, [&](std::size_t k) {
          if (type(k + 1) == NL::IF) {
            const std::size_t inner = attempt([&] { return conditional_rest(k + 2, NL::THEN); });
            if (inner != kNone || declined_) return inner;
          }
          return body(k + 1);
        });
        break;
      case NL::FOR:
        end = entered(i, [&](std::size_t k) { return for_rest(k); });
        break;
      case NL::FOREACH:
        end = entered(i, [&](std::size_t k) -> std::size_t {
          if (type(k + 1) == NL::OPENING_BRACE) return body(k + 1);
          return type(k + 1) == NL::LEFT_PAREN ? k + 2 : kNone;
        });
        break;
      case NL::DO:
        end = entered(i, [&](std::size_t k) -> std::size_t {
          const std::size_t after = body(k + 1);
          if (after == kNone || type(after) != NL::WHILE) return kNone;
          return condition(after + 1);
        });
        break;
      case NL::ID:
        end = entered(i, [&](std::size_t k) { return match_rest(k); });
        break;
      default:
        break;
    }
    if (end == kNone && !declined_) events_.resize(mark);
    return end;
  }

  // A construct entered at its first token `i`: its Enter event, what `rest` reads, and its
  // Exit; the index past it, or kNone.
  template <class Rest>
  std::size_t entered(std::size_t i, Rest rest) {
    const std::size_t enter = events_.size();
    events_.push_back({ns::EventKind::Enter, line(i), line(i)});
    const std::size_t end = rest(i);
    if (end == kNone || declined_) return kNone;
    events_[enter].last_line = line(end - 1);
    events_.push_back({ns::EventKind::Exit, 0, 0});
    return end;
  }

  // After `if` or `while`: a parenthesised condition, the `keyword` ('then', 'do') where a body
  // follows it, and a body; else a condition without parentheses, the keyword and a body.
  std::size_t conditional_rest(std::size_t i, std::size_t keyword) {
    const std::size_t parenthesised = attempt([&] {
      const std::size_t after = condition(i);
      return after == kNone ? kNone : keyword_and_body(after, keyword);
    });
    if (parenthesised != kNone || declined_) return parenthesised;
    return attempt([&] {
      const std::size_t at = open_head(i, keyword, false);
      return at == kNone ? kNone : body(at + 1);
    });
  }

  // An optional `keyword` at `i` and a body: the keyword's where a body follows it, else the
  // keyword is the body's plain line.
  std::size_t keyword_and_body(std::size_t i, std::size_t keyword) {
    if (type(i) == keyword) {
      const std::size_t after = attempt([&] { return body(i + 1); });
      if (after != kNone || declined_) return after;
    }
    return body(i);
  }

  // A head without parentheses at `i`, one element or more, up to the `keyword` that ends it:
  // the index of that keyword, or kNone. A condition (`open_condition`) takes single tokens but
  // the construct words and brackets, its operators counted, and parenthesised groups as a
  // condition's; enumerators (`open_enumerators`) take guards and bounds too, and
  // parenthesised groups as a comprehension's.
  std::size_t open_head(std::size_t i, std::size_t keyword, bool enumerators) {
    const std::size_t mark = events_.size();
    const auto fail = [&] {
      if (!declined_) events_.resize(mark);
      return kNone;
    };
    std::size_t k = i;
    for (;;) {
      const std::size_t t = type(k);
      if (t == keyword && k > i) return k;
      switch (t) {
        case NL::IF:
        case NL::TO:
          if (!enumerators) return fail();
          ++k;
          break;
        case NL::LEFT_PAREN:
          k = enumerators ? comprehension_group(k) : condition_group(k);
          if (k == kNone) return fail();
          break;
        case NL::OPERATORS:
          if (!enumerators) events_.push_back({ns::EventKind::Operator, line(k), 0});
          ++k;
          break;
        case NL::ELSE:
        case NL::FOR:
        case NL::WHILE:
        case NL::MATCH:
        case NL::THEN:
        case NL::DO:
        case NL::YIELD:
        case NL::RIGHT_PAREN:
        case NL::OPENING_BRACE:
        case NL::CLOSING_BRACE:
        case antlr4::Token::EOF:
          return fail();
        default:
          ++k;
          break;
      }
    }
  }

  // `'(' conditions*? ')'` at `i`, its operators counted; the index past it, or kNone (the
  // operators read kept). A '}' a condition may hold only where a block opened before it: left
  // to the grammar.
  std::size_t condition_group(std::size_t i) {
    std::size_t depth = 0;
    for (std::size_t k = i;; ++k) {
      switch (type(k)) {
        case NL::LEFT_PAREN:
          ++depth;
          break;
        case NL::RIGHT_PAREN:
          if (--depth == 0) return k + 1;
          break;
        case NL::OPERATORS:
          events_.push_back({ns::EventKind::Operator, line(k), 0});
          break;
        case NL::CLOSING_BRACE:
          declined_ = true;
          return kNone;
        case NL::IF:
        case NL::ELSE:
        case NL::FOR:
        case NL::TO:
        case NL::WHILE:
        case NL::MATCH:
        case NL::OPENING_BRACE:
        case antlr4::Token::EOF:
          return kNone;
        default:
          break;
      }
    }
  }

  // `'(' conditions+? ')'` at `i`: parentheses that pair, holding at least one token and no
  // if, else, for, to, while, match or '{'; its operators counted. The index past it, or kNone.
  std::size_t condition(std::size_t i) {
    if (type(i) != NL::LEFT_PAREN || type(i + 1) == NL::RIGHT_PAREN) return kNone;
    const std::size_t mark = events_.size();
    const std::size_t end = condition_group(i);
    if (end == kNone && !declined_) events_.resize(mark);
    return end;
  }

  // After `for` at `i`: a counting loop `( part to part )`, an optional 'do' and a body; a
  // generator `( ... )` and a block or 'do' and a body; a braced head or one without brackets,
  // 'do' and a body; or a comprehension `( ... )`, `{ ... }` or a head without brackets followed
  // by yield.
  std::size_t for_rest(std::size_t i) {
    if (const std::size_t head = counting_head(i + 1); head != kNone) {
      if (const std::size_t end = attempt([&] { return keyword_and_body(head, NL::DO); }); end != kNone) return end;
    }
    if (declined_) return kNone;
    const std::size_t generator = attempt([&] {
      const std::size_t head = condition(i + 1);
      if (head == kNone) return kNone;
      if (type(head) == NL::OPENING_BRACE) return body(head);
      return type(head) == NL::DO ? body(head + 1) : kNone;
    });
    if (generator != kNone || declined_) return generator;
    const std::size_t loop = attempt([&] {
      const std::size_t at = type(i + 1) == NL::OPENING_BRACE ? comprehension_group(i + 1)
                                                             : open_head(i + 1, NL::DO, true);
      return at != kNone && type(at) == NL::DO ? body(at + 1) : kNone;
    });
    if (loop != kNone || declined_) return loop;
    const std::size_t group = comprehension_group(i + 1);
    if (group != kNone && type(group) == NL::YIELD) return group + 1;
    if (type(i + 1) == NL::OPENING_BRACE) return kNone;
    const std::size_t at = open_head(i + 1, NL::YIELD, true);
    return at == kNone ? kNone : at + 1;
  }

  // `'(' for_loop_part 'to' for_loop_part ')'` at `i`: each part one token or more, holding no
  // brace and, outside its parenthesised groups (which pair), no 'to'; the index past it.
  std::size_t counting_head(std::size_t i) {
    if (type(i) != NL::LEFT_PAREN) return kNone;
    std::size_t k = i + 1;
    for (int part = 0; part < 2; ++part) {
      const std::size_t from = k;
      while (true) {
        const std::size_t t = type(k);
        if (t == NL::LEFT_PAREN) {
          k = loop_group(k);
          if (k == kNone) return kNone;
          continue;
        }
        if (t == NL::TO || t == NL::RIGHT_PAREN) break;
        if (t == NL::OPENING_BRACE || t == NL::CLOSING_BRACE || t == antlr4::Token::EOF) return kNone;
        ++k;
      }
      if (k == from || type(k) != (part == 0 ? NL::TO : NL::RIGHT_PAREN)) return kNone;
      ++k;
    }
    return k;
  }

  // A parenthesised group of a for-to part from its '(' at `i`: groups inside pair, no brace.
  std::size_t loop_group(std::size_t i) const {
    std::size_t depth = 0;
    for (std::size_t k = i;; ++k) {
      const std::size_t t = type(k);
      if (t == NL::LEFT_PAREN) ++depth;
      if (t == NL::RIGHT_PAREN && --depth == 0) return k + 1;
      if (t == NL::OPENING_BRACE || t == NL::CLOSING_BRACE || t == antlr4::Token::EOF) return kNone;
    }
  }

  // A comprehension's parenthesised or braced head at `i`, its brackets pairing; the index
  // past it.
  std::size_t comprehension_group(std::size_t i) const {
    if (type(i) != NL::LEFT_PAREN && type(i) != NL::OPENING_BRACE) return kNone;
    std::vector<std::size_t> open;
    for (std::size_t k = i;; ++k) {
      const std::size_t t = type(k);
      if (t == NL::LEFT_PAREN || t == NL::OPENING_BRACE) {
        open.push_back(t);
      } else if (t == NL::RIGHT_PAREN || t == NL::CLOSING_BRACE) {
        if (open.back() != (t == NL::RIGHT_PAREN ? NL::LEFT_PAREN : NL::OPENING_BRACE)) return kNone;
        open.pop_back();
        if (open.empty()) return k + 1;
      } else if (t == antlr4::Token::EOF) {
        return kNone;
      }
    }
  }

  // After a name at `i`: an optional `( ... )` up to its first ')', 'match' and a block. A
  // brace inside those parentheses is in no block of the grammar's reading: left to it.
  std::size_t match_rest(std::size_t i) {
    std::size_t k = i + 1;
    bool braces = false;
    if (type(k) == NL::LEFT_PAREN) {
      for (++k; type(k) != NL::RIGHT_PAREN; ++k) {
        if (type(k) == antlr4::Token::EOF) return kNone;
        braces = braces || type(k) == NL::OPENING_BRACE || type(k) == NL::CLOSING_BRACE;
      }
      ++k;
    }
    if (type(k) != NL::MATCH || type(k + 1) != NL::OPENING_BRACE) return kNone;
    if (braces) {
      declined_ = true;
      return kNone;
    }
    return body(k + 1);
  }

  const std::vector<LexedToken>& t_;
  std::vector<ns::Event> events_;
  InterruptionCheck interruption_;
  std::size_t depth_ = 0;
  bool declined_ = false;
};

}  // namespace

std::optional<cx::NestingResult> scan_scala_nesting(std::string_view text) {
  const std::vector<LexedToken> tokens = lex_scala_nesting(decode_utf8_lenient(text));
  ScalaNestingScanner scanner(tokens);
  if (!scanner.run()) return std::nullopt;
  nestedcomplexity::NestedLogicRecorder recorder;
  scanner.replay(recorder);
  return cx::fetch_nesting_value(recorder);
}

namespace {

// The grammar's own predictions, their closures followed without the engine's type casts:
// every token of a body is a decision between a construct, a block and a filler token, and a
// body's first pass builds those decisions' caches from nothing, so the casts were about a
// quarter of a cold Scala review.
using ScalaNestingParser = PredictingParser<generated::ScalaNestedComplexityParser, TypedClosureSimulator>;

const cx::NestedComplexityParserRegistration scala_nesting_rows({".scala"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".scala", scanning_nested_parser_with(
                   "scala-nested-complexity",
                   cx::nested_parser_for<ScalaNestingLexer, ScalaNestingParser, ScalaNestedComplexityCounter>(
                       "scala-nested-complexity"),
                   scan_scala_nesting)},
}; });

// The table rows of Scala. The scan's one tree also gives the file's cohesion reading: the
// cohesion measure parses the same text with the same grammar from the same start rule. The
// scan reads again only the top-level definitions it has not read (scala_piece_reuse.hpp).
const ParserRegistration scala_rows({".scala"}, [] {
  return ParserRegistration::Rows{
    {".scala", "Scala", 49, scala_piece_scan().scan()},
}; });

// The assertion parser row of Scala; its tokens are read by the lexer's hand-written twin.
const AssertionParserRegistration scala_assertion_rows({".scala"}, [] {
  return AssertionParserRegistration::Rows{
    {".scala", "Scala",
     make_assertion_parser("scala-consecutive-assertions",
                           parser_spec<ScalaAssertionLexer,
                                       PredictingParser<generated::ScalaConsecutiveAssertionsParser, TypedClosureSimulator>,
                                       ScalaRepeatedAssertions>(
                               [](generated::ScalaConsecutiveAssertionsParser& p) {
                                 return p.singlefunctionscope();
                               }))},
}; });

// The complexity measure row of Scala. Every decision of the complexity grammar is one token
// (scala_words.hpp), so its tokens are counted in one pass instead of parsed into a tree of one
// node per token, read by the hand-written twin of the grammar's lexer; a text holding none of
// their words is not lexed.
const recommendations::ComplexityParserRegistration scala_complexity_rows({".scala"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".scala", single_token_decision_parser("scala-complexity", lex_scala_complexity, scala::is_decision,
                                               needed_decision_words(scala::kDecisions))},
}; });

// The Scala rows of the argument and cohesion parser tables.
namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

const fa::ArgumentParserRegistration scala_argument_rows({".scala"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".scala", fa::make_antlr_parser("scala-method-arguments", arguments::scala_argument_spec(),
                                     *fa::primitive_types("Scala-primitive-types"))},
}; });

const coh::CohesionParserRegistration scala_cohesion_rows({".scala"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".scala",
     // The reading the function scan kept for the same text, else a parse of its own.
     cohesion_from_scan<cohesion::ScalaCohesionPropertiesListener>(coh::make_cohesion_parser(
         "scala-cohesion", parser_spec<ScalaScanLexer, ScalaScanParser,
                                       cohesion::ScalaCohesionPropertiesListener>(scala_translationunit))),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
