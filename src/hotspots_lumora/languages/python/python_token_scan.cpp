#include "hotspots_lumora/languages/python/python_token_scan.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/python/python_words.hpp"

namespace hotspots_lumora::languages::python {

namespace {

using P = generated::Python3Parser;

bool starts_line(std::size_t previous) { return previous == antlr4::Token::INVALID_TYPE || is_layout(previous); }

// The block depth as INDENT and DEDENT move it, bounded as a parse's nesting is.
class BlockDepth {
 public:
  // Whether `type` was a layout token (and moved the depth).
  bool step(std::size_t type) {
    if (type == P::INDENT) {
      if (++depth_ > kMaxBlockNesting) throw NestingTooDeep(static_cast<std::size_t>(depth_));
      return true;
    }
    if (type == P::DEDENT) {
      if (depth_ > 0) --depth_;
      return true;
    }
    return false;
  }
  int value() const { return depth_; }

 private:
  int depth_ = 0;
};

}  // namespace

int count_decisions(const std::vector<LaidToken>& tokens) {
  using W = Words<P>;
  static_assert(W::statement_decisions[0] == P::IF && W::statement_decisions[1] == P::ELSE);
  static constexpr TypeSet<> kDecisions(W::decisions);
  static constexpr TypeSet<> kCompoundStarts(W::compound_starts);
  InterruptionCheck interruption;
  BlockDepth depth;
  // Per block depth: whether the last compound statement begun there is an if statement.
  std::vector<bool> if_at;
  const auto begun = [&](bool is_if) {
    const auto at = static_cast<std::size_t>(depth.value());
    if (if_at.size() <= at) if_at.resize(at + 1, false);
    if_at[at] = is_if;
  };
  int count = 0;
  std::size_t previous = antlr4::Token::INVALID_TYPE;
  for (const LaidToken& token : tokens) {
    const std::size_t type = token.type;
    if (type == antlr4::Token::EOF) break;
    interruption.step();
    const bool statement_start = starts_line(previous);
    previous = type;
    if (depth.step(type)) continue;
    if (type == P::IF) {
      if (statement_start) {
        ++count;
        begun(true);
      }
    } else if (type == P::ELSE) {
      if (statement_start) {
        const auto at = static_cast<std::size_t>(depth.value());
        if (at < if_at.size() && if_at[at]) ++count;
      }
    } else {
      if (kDecisions(type)) ++count;
      if (statement_start && kCompoundStarts(type)) begun(false);
    }
  }
  return count;
}

namespace {

bool one_of(std::size_t type, std::initializer_list<std::size_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

bool is_comparison_operator(std::size_t type) {
  return one_of(type, {P::LESS_THAN, P::GREATER_THAN, P::EQUALS, P::GT_EQ, P::LT_EQ, P::NOT_EQ_1, P::NOT_EQ_2,
                       P::WALRUS, P::IN, P::NOT, P::IS});
}

bool is_augmented_assignment(std::size_t type) {
  return one_of(type, {P::ADD_ASSIGN, P::SUB_ASSIGN, P::MULT_ASSIGN, P::AT_ASSIGN, P::DIV_ASSIGN, P::MOD_ASSIGN,
                       P::AND_ASSIGN, P::OR_ASSIGN, P::XOR_ASSIGN, P::LEFT_SHIFT_ASSIGN, P::RIGHT_SHIFT_ASSIGN,
                       P::POWER_ASSIGN, P::IDIV_ASSIGN});
}

// Simple statements that hold no expression statement.
bool begins_other_simple_statement(std::size_t type) {
  return one_of(type, {P::DEL, P::PASS, P::BREAK, P::CONTINUE, P::RETURN, P::RAISE, P::YIELD, P::IMPORT, P::FROM,
                       P::GLOBAL, P::NONLOCAL, P::ASSERT});
}

// T__0 and T__1 are match and case where they begin their statements.
bool begins_compound_statement(std::size_t type) {
  return one_of(type, {P::IF, P::ELIF, P::ELSE, P::WHILE, P::FOR, P::TRY, P::EXCEPT, P::FINALLY, P::WITH, P::DEF,
                       P::CLASS, P::ASYNC, P::AT, P::T__0, P::T__1});
}

// Thrown where the text does not fit the shape the scan reads.
struct Declined {};

class NestingScan {
 public:
  explicit NestingScan(const std::vector<LaidToken>& tokens) : tokens_(tokens) {
    while (!tokens_.empty() && tokens_.back().type == antlr4::Token::EOF) tokens_.pop_back();
  }

  std::optional<recommendations::complexity::NestingResult> run() {
    try {
      scan();
    } catch (const Declined&) {
      return std::nullopt;
    }
    std::vector<nestedcomplexity::ComplexityBlock> shapes;
    shapes.reserve(blocks_.size());
    for (const Block& b : blocks_) shapes.emplace_back(b.depth, b.first_line, b.last_line);
    return recommendations::complexity::NestingResult{std::to_string(max_depth_),
                                                      recommendations::complexity::to_nesting_shape(shapes),
                                                      recommendations::complexity::to_complex_conditional(
                                                          conditionals_.complexConditionals())};
  }

 private:
  // What the last compound statement begun in a block lets the next statement continue.
  enum class Last { other, if_branch, loop, try_body, handler, try_else };
  enum class Suite { plain, closes_owner, loop_body };

  struct Block {
    int depth = 0;
    int first_line = 0;
    int last_line = 0;
  };

  // One indented block of statements.
  struct Level {
    int owner = -1;  // the construct whose suite it is, -1 for none
    Suite mode = Suite::plain;
    Last last = Last::other;
    int waiting_loop = -1;  // a loop whose body ended here, open until no else follows
    int waiting_stop_line = 0;
  };

  static void decline() { throw Declined{}; }

  const LaidToken& at(std::size_t i) const {
    if (i >= tokens_.size()) decline();
    return tokens_[i];
  }

  int enter(int first_line) {
    ++depth_;
    if (depth_ > max_depth_) max_depth_ = depth_;
    blocks_.push_back({depth_, first_line, first_line});
    conditionals_.startConditional(first_line);
    return static_cast<int>(blocks_.size()) - 1;
  }

  void leave(int block, int last_line) {
    blocks_[static_cast<std::size_t>(block)].last_line = last_line;
    --depth_;
    conditionals_.endConditional();
  }

  void close_waiting_loop(Level& level) {
    if (level.waiting_loop < 0) return;
    leave(level.waiting_loop, level.waiting_stop_line);
    level.waiting_loop = -1;
  }

  // The line of the last token of the operand right of the 'and' or 'or' at `op`: a
  // not_test, which runs over expression tokens, comparison operators and bracket groups.
  int operand_end_line(std::size_t op) const {
    std::size_t last = op;
    int brackets = 0;
    for (std::size_t j = op + 1; j < tokens_.size(); ++j) {
      const std::size_t type = tokens_[j].type;
      if (is_layout(type)) break;
      if (opens_bracket(type)) {
        ++brackets;
      } else if (closes_bracket(type)) {
        if (brackets == 0) break;
        --brackets;
      } else if (brackets == 0 && !continues_expr(type) && !is_comparison_operator(type)) {
        break;
      }
      last = j;
    }
    return tokens_[last].line;
  }

  // Counts the 'and' and 'or' of [from, to) as operators of the condition just entered.
  void count_operators(std::size_t from, std::size_t to) {
    std::size_t last = to;
    for (std::size_t j = from; j < to; ++j) {
      const std::size_t type = tokens_[j].type;
      if (type != P::AND && type != P::OR) continue;
      if (last != to) conditionals_.countOperator(0);
      last = j;
    }
    if (last != to) conditionals_.countOperator(operand_end_line(last));
  }

  // The ':' that ends the header from `from` on (past lambdas' own), with balanced brackets.
  std::size_t header_colon(std::size_t from) const {
    int lambdas = 0;
    const std::size_t colon = line_part_end(from, [&lambdas](std::size_t type) {
      if (type == P::LAMBDA) ++lambdas;
      return type == P::COLON && lambdas-- == 0;
    });
    if (at(colon).type != P::COLON) decline();
    return colon;
  }

  // Whether the element at `from` is a conditional expression of its own: operand tokens
  // and bracket groups, then 'if' (the parser's prediction of that alternative). `if_at` is
  // where its 'if' stands.
  bool conditional_element(std::size_t from, std::size_t& if_at) const {
    int brackets = 0;
    for (std::size_t j = from; j < tokens_.size(); ++j) {
      const std::size_t type = tokens_[j].type;
      if (brackets > 0) {
        // Brackets the lexer gave up at a line's end hold no more of the element.
        if (is_layout(type)) return false;
        if (opens_bracket(type)) ++brackets;
        if (closes_bracket(type)) --brackets;
        continue;
      }
      if (opens_bracket(type)) {
        ++brackets;
        continue;
      }
      if (continues_expr(type)) continue;
      if_at = j;
      return type == P::IF && j > from;
    }
    return false;
  }

  // The line end or the first token from `from` on that `ends` takes outside brackets;
  // declines where a closer closes nothing. The lexer ends a logical line inside brackets
  // only where it gives them up (a line of "f(" being typed, before a line that begins a
  // statement): they are read as closed at that line's end, as the parse closes them.
  template <class Ends>
  std::size_t line_part_end(std::size_t from, Ends&& ends) const {
    int brackets = 0;
    for (std::size_t j = from;; ++j) {
      const std::size_t type = at(j).type;
      if (type == P::INDENT || type == P::DEDENT) decline();
      if (type == P::NEWLINE) return j;
      if (opens_bracket(type)) {
        ++brackets;
      } else if (closes_bracket(type)) {
        if (--brackets < 0) decline();
      } else if (brackets == 0 && ends(type)) {
        return j;
      }
    }
  }

  // The end of the expression from `from` on: the first of ',', '=', an augmented
  // assignment, ':' or ';' outside brackets and lambda headers, or the line end.
  std::size_t expression_end(std::size_t from) const {
    int lambdas = 0;
    return line_part_end(from, [&lambdas](std::size_t type) {
      if (type == P::LAMBDA) {
        ++lambdas;
      } else if (type == P::COLON && lambdas > 0) {
        --lambdas;
      } else if (lambdas == 0) {
        return type == P::COMMA || type == P::ASSIGN || type == P::COLON || type == P::SEMI_COLON ||
               is_augmented_assignment(type);
      }
      return false;
    });
  }

  // The ';' or line end that ends the small statement from `from` on.
  std::size_t small_statement_end(std::size_t from) const {
    return line_part_end(from, [](std::size_t type) { return type == P::SEMI_COLON; });
  }

  // One element of a target or value list from `from` on; returns where it ends.
  std::size_t element(std::size_t from) {
    std::size_t if_at = from;
    if (!conditional_element(from, if_at)) return expression_end(from);
    const int block = enter(at(from).line);
    // Its condition, an or_test, holds none of these outside brackets.
    const std::size_t else_at = line_part_end(if_at + 1, [](std::size_t type) {
      return type == P::ELSE || type == P::COMMA || type == P::ASSIGN || type == P::COLON || type == P::SEMI_COLON ||
             type == P::LAMBDA || is_augmented_assignment(type);
    });
    if (at(else_at).type != P::ELSE) decline();
    count_operators(if_at + 1, else_at);
    const std::size_t end = expression_end(else_at + 1);
    if (end == else_at + 1) decline();
    leave(block, at(end - 1).line);
    return end;
  }

  // The small statements from `from` on up to their line end, which it returns.
  std::size_t simple_statements(std::size_t from) {
    std::size_t i = from;
    for (;;) {
      const std::size_t type = at(i).type;
      if (type == P::NEWLINE) return i;
      if (begins_compound_statement(type) || type == P::INDENT || type == P::DEDENT) decline();
      if (begins_other_simple_statement(type)) {
        i = small_statement_end(i);
      } else {
        // Target and value lists: conditional expressions stand in them alone; after an
        // annotation or an augmented assignment, and in a yield, none does.
        for (;;) {
          i = element(i);
          if (at(i).type == P::COMMA) {
            // A comma before '=' or the statement's end closes its list; any other is followed
            // by the list's next element.
            const std::size_t next = at(i + 1).type;
            ++i;
            if (next != P::NEWLINE && next != P::SEMI_COLON && next != P::ASSIGN) continue;
          }
          const std::size_t stop = at(i).type;
          if (stop == P::ASSIGN) {
            if (at(i + 1).type == P::YIELD) {
              i = small_statement_end(i + 1);
              break;
            }
            ++i;
          } else if (stop == P::NEWLINE || stop == P::SEMI_COLON) {
            break;
          } else {
            i = small_statement_end(i);
            break;
          }
        }
      }
      if (at(i).type == P::SEMI_COLON) ++i;
    }
  }

  // The suite after the header's ':' at `colon`, of construct `owner` (-1 for none).
  std::size_t suite(std::size_t colon, int owner, Suite mode) {
    const std::size_t next = colon + 1;
    if (at(next).type == P::NEWLINE) {
      if (at(next + 1).type != P::INDENT) decline();
      depth_of_blocks_.step(P::INDENT);
      levels_.push_back({owner, mode, Last::other, -1, 0});
      return next + 2;
    }
    const std::size_t end = simple_statements(next);
    if (owner >= 0) {
      if (mode == Suite::loop_body) {
        levels_.back().waiting_loop = owner;
        levels_.back().waiting_stop_line = at(end).line;
      } else {
        leave(owner, at(end).line);
      }
    }
    return end + 1;
  }

  // The compound or simple statement at `i`; returns where the next one starts.
  std::size_t statement(std::size_t i) {
    const std::size_t type = at(i).type;
    const int line = at(i).line;
    const std::size_t level = levels_.size() - 1;
    if (levels_[level].waiting_loop >= 0 && !(type == P::ELSE && levels_[level].last == Last::loop)) {
      close_waiting_loop(levels_[level]);
    }
    const Last last = levels_[level].last;
    if ((last == Last::try_body && type != P::EXCEPT && type != P::FINALLY)) decline();
    switch (type) {
      case P::IF:
      case P::ELIF:
      case P::WHILE:
      case P::FOR: {
        if (type == P::ELIF && last != Last::if_branch) decline();
        const bool loop = type == P::WHILE || type == P::FOR;
        levels_[level].last = loop ? Last::loop : Last::if_branch;
        const int block = enter(line);
        const std::size_t colon = header_colon(i + 1);
        // A for header's 'and' and 'or' belong to no condition.
        if (type != P::FOR) count_operators(i + 1, colon);
        return suite(colon, block, loop ? Suite::loop_body : Suite::closes_owner);
      }
      case P::ELSE: {
        if (at(i + 1).type != P::COLON) decline();
        levels_[level].last = last == Last::handler ? Last::try_else : Last::other;
        if (last == Last::if_branch) return suite(i + 1, enter(line), Suite::closes_owner);
        if (last == Last::loop) {
          const int loop = levels_[level].waiting_loop;
          if (loop < 0) decline();
          levels_[level].waiting_loop = -1;
          return suite(i + 1, loop, Suite::closes_owner);
        }
        if (last == Last::handler) return suite(i + 1, -1, Suite::plain);
        decline();
        return i;
      }
      case P::EXCEPT: {
        if (last != Last::try_body && last != Last::handler) decline();
        levels_[level].last = Last::handler;
        const int block = enter(line);
        const std::size_t colon = header_colon(i + 1);
        leave(block, at(colon - 1).line);
        return suite(colon, -1, Suite::plain);
      }
      case P::FINALLY:
        if (last != Last::try_body && last != Last::handler && last != Last::try_else) decline();
        levels_[level].last = Last::other;
        return suite(header_colon(i + 1), -1, Suite::plain);
      case P::TRY:
      case P::WITH:
      case P::DEF:
      case P::CLASS:
      case P::ASYNC:
      case P::T__0:  // match
      case P::T__1:  // case
        levels_[level].last = type == P::TRY ? Last::try_body : Last::other;
        return suite(header_colon(i + 1), -1, Suite::plain);
      case P::AT:
        levels_[level].last = Last::other;
        return line_part_end(i, [](std::size_t) { return false; }) + 1;  // a decorator
      default:
        levels_[level].last = Last::other;
        return simple_statements(i) + 1;
    }
  }

  void scan() {
    for (const LaidToken& t : tokens_) {
      if (t.type == P::UNKNOWN_CHAR) decline();
    }
    std::size_t i = 0;
    while (i < tokens_.size() && tokens_[i].type == P::NEWLINE) ++i;
    // The text's own statements: an indented block, or statements at its left margin.
    const bool indented = i < tokens_.size() && tokens_[i].type == P::INDENT;
    if (indented) {
      depth_of_blocks_.step(P::INDENT);
      ++i;
    }
    levels_.push_back({});
    bool ended = false;
    while (i < tokens_.size()) {
      interruption_.step();
      const std::size_t type = tokens_[i].type;
      if (type == P::DEDENT) {
        close_waiting_loop(levels_.back());
        depth_of_blocks_.step(P::DEDENT);
        if (levels_.size() == 1) {
          if (!indented) decline();
          ended = true;
          ++i;
          break;
        }
        const Level done = levels_.back();
        levels_.pop_back();
        if (done.owner >= 0) {
          if (done.mode == Suite::loop_body) {
            levels_.back().waiting_loop = done.owner;
            levels_.back().waiting_stop_line = tokens_[i].line;
          } else {
            leave(done.owner, tokens_[i].line);
          }
        }
        ++i;
        continue;
      }
      if (type == P::NEWLINE) {
        // Blank logical lines stand only among the text's own statements.
        if (levels_.size() != 1) decline();
        ++i;
        continue;
      }
      if (type == P::INDENT) decline();
      i = statement(i);
    }
    if (i < tokens_.size() || levels_.size() != 1 || ended != indented) decline();
    close_waiting_loop(levels_.back());
  }

  std::vector<LaidToken> tokens_;
  std::vector<Level> levels_;
  std::vector<Block> blocks_;
  nestedcomplexity::ComplexConditionalRecorder conditionals_;
  InterruptionCheck interruption_;
  BlockDepth depth_of_blocks_;
  int depth_ = 0;
  int max_depth_ = 0;
};

}  // namespace

std::optional<recommendations::complexity::NestingResult> nesting_of(const std::vector<LaidToken>& tokens) {
  return NestingScan(tokens).run();
}

}  // namespace hotspots_lumora::languages::python
