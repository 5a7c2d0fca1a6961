#include "hotspots_lumora/languages/python/python_token_scan.hpp"

#include <cstddef>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages::python {

namespace {

using P = generated::Python3Parser;

constexpr std::size_t kCheckEvery = 4096;

bool starts_line(std::size_t previous) {
  return previous == antlr4::Token::INVALID_TYPE || previous == P::NEWLINE || previous == P::INDENT ||
         previous == P::DEDENT;
}

bool opens(std::size_t type) { return type == P::OPEN_PAREN || type == P::OPEN_BRACK || type == P::OPEN_BRACE; }
bool closes(std::size_t type) { return type == P::CLOSE_PAREN || type == P::CLOSE_BRACK || type == P::CLOSE_BRACE; }

// Counts cancellation checks as a parser does on entering rules: one at the start.
class Checkpoint {
 public:
  void tick() {
    if (--until_check_ == 0) {
      until_check_ = kCheckEvery;
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    }
  }

 private:
  std::size_t until_check_ = 1;
};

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

int count_decisions(const std::vector<antlr4::Token*>& tokens) {
  Checkpoint checkpoint;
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
  for (const antlr4::Token* token : tokens) {
    if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    const std::size_t type = token->getType();
    if (type == antlr4::Token::EOF) break;
    checkpoint.tick();
    const bool statement_start = starts_line(previous);
    previous = type;
    if (depth.step(type)) continue;
    switch (type) {
      case P::IF:
        if (statement_start) {
          ++count;
          begun(true);
        }
        break;
      case P::ELSE:
        if (statement_start) {
          const auto at = static_cast<std::size_t>(depth.value());
          if (at < if_at.size() && if_at[at]) ++count;
        }
        break;
      case P::ELIF:
      case P::OR:
      case P::AND:
      case P::RAISE:
        ++count;
        break;
      case P::WHILE:
      case P::FOR:
      case P::EXCEPT:
        ++count;
        if (statement_start) begun(false);
        break;
      case P::TRY:
      case P::WITH:
      case P::DEF:
      case P::CLASS:
      case P::ASYNC:
      case P::T__0:  // match
        if (statement_start) begun(false);
        break;
      default:
        break;
    }
  }
  return count;
}

std::vector<std::string> parameter_names(const std::vector<antlr4::Token*>& tokens) {
  Checkpoint checkpoint;
  BlockDepth depth;
  std::vector<std::string> names;
  int outer_def = -1;  // the block depth of the definition whose parameters count
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const antlr4::Token* token = tokens[i];
    if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    const std::size_t type = token->getType();
    if (type == antlr4::Token::EOF) break;
    checkpoint.tick();
    if (depth.step(type) || type != P::DEF) continue;
    if (outer_def >= 0 && depth.value() > outer_def) continue;
    outer_def = depth.value();
    // DEF NAME type_params? '(' ... ')': the parameter list, read at its own bracket level.
    int brackets = 0;
    bool in_list = false;
    bool expect_name = false;
    int lambda_heads = 0;  // lambdas whose parameters run up to their ':'
    for (++i; i < tokens.size(); ++i) {
      const antlr4::Token* t = tokens[i];
      if (t->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
      const std::size_t tt = t->getType();
      if (tt == antlr4::Token::EOF || tt == P::NEWLINE || tt == P::INDENT || tt == P::DEDENT) {
        --i;  // the outer loop reads the layout token
        break;
      }
      checkpoint.tick();
      if (!in_list) {
        if (brackets == 0 && tt == P::OPEN_PAREN) {
          in_list = true;
          brackets = 1;
          expect_name = true;
        } else if (opens(tt)) {
          ++brackets;
        } else if (closes(tt)) {
          --brackets;
        } else if (brackets == 0 && tt == P::COLON) {
          break;
        }
        continue;
      }
      if (opens(tt)) {
        ++brackets;
        expect_name = false;
        continue;
      }
      if (closes(tt)) {
        if (--brackets == 0) break;
        continue;
      }
      if (brackets > 1) continue;
      if (expect_name) {
        if (tt == P::STAR || tt == P::POWER) continue;
        expect_name = false;
        if (tt == P::NAME) {
          std::string text = t->getText();
          if (text != "self" && text != "cls") names.push_back(std::move(text));
          continue;
        }
      }
      if (tt == P::LAMBDA) {
        ++lambda_heads;
      } else if (tt == P::COLON && lambda_heads > 0) {
        --lambda_heads;
      } else if (tt == P::COMMA && lambda_heads == 0) {
        expect_name = true;
      }
    }
  }
  return names;
}

int decisions_in(std::string_view text) {
  return lex_tokens<generated::Python3Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    return count_decisions(tokens);
  });
}

std::vector<std::string> parameter_names_in(std::string_view text) {
  return lex_tokens<generated::Python3Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    return parameter_names(tokens);
  });
}

}  // namespace hotspots_lumora::languages::python
