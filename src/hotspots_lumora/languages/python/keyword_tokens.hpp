#pragma once

// The words of Python whose role the full grammar's lexer cannot tell from the word alone,
// settled between the layout tokens and the parser:
//
// - match and case are soft keywords. match is the keyword only where it begins a logical
//   line that ends in ':' and opens a block whose first word is case; case only where it
//   begins a line directly inside such a block. Everywhere else (re.match(line), a parameter
//   named case, except case.SkipTest) they are names.
// - await, and async before for or with, change no decision, block or definition: they go to
//   the hidden channel, so the parser reads the expression or the loop after them as it
//   stands. async before def stays, as the function definition reads it.
//
// Only a match at the start of a line makes it look ahead, to the end of that line and two
// tokens beyond; every other token passes straight through.
//
// Header-only: the generated lexer includes it and is built before any library of ours.

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages::python {

// The keyword step over a reader's tokens, one call per token in order: the role it gives the
// token. Both the generated lexer (KeywordTokens) and the hand-written full lexer hold one.
class KeywordSteps {
 public:
  struct Types {
    std::size_t match_word;  // the literal 'match'
    std::size_t case_word;   // the literal 'case'
    std::size_t name;
    std::size_t colon;
    std::size_t newline;
    std::size_t async_word;
    std::size_t for_word;
    std::size_t with_word;
  };
  enum class Role { keep, name, hidden };

  explicit KeywordSteps(Types types) : t_(types) {}

  // INDENT, and DEDENT after it.
  void set_indent_type(std::size_t type) {
    indent_ = type;
    dedent_ = type + 1;
  }
  bool knows_indent_type() const { return indent_ != 0; }
  std::size_t name_type() const { return t_.name; }

  // The role of the next token, of type `type`. `ahead(i)` is the type of the token `i` places
  // after it (EOF repeats at the end), `is_await()` whether it reads await.
  template <class Ahead, class IsAwait>
  Role role(std::size_t type, Ahead&& ahead, IsAwait&& is_await) {
    Role role = Role::keep;
    if (type == t_.match_word) {
      if (at_line_start() && opens_match_block(ahead)) {
        match_opened_ = true;
      } else {
        role = Role::name;
      }
    } else if (type == t_.case_word) {
      if (!at_line_start() || case_levels_.empty() || case_levels_.back() != depth_) role = Role::name;
    } else if (type == t_.name) {
      if (is_await()) role = Role::hidden;
    } else if (type == t_.async_word) {
      const std::size_t following = ahead(0);
      if (following == t_.for_word || following == t_.with_word) role = Role::hidden;
    } else if (type == indent_) {
      ++depth_;
      if (match_opened_) {
        case_levels_.push_back(depth_);
        match_opened_ = false;
      }
    } else if (type == dedent_) {
      --depth_;
      while (!case_levels_.empty() && case_levels_.back() > depth_) case_levels_.pop_back();
    }
    if (role != Role::hidden) previous_ = role == Role::name ? t_.name : type;
    return role;
  }

 private:
  static constexpr std::size_t kNone = antlr4::Token::INVALID_TYPE;

  bool at_line_start() const {
    return previous_ == kNone || previous_ == t_.newline || previous_ == indent_ || previous_ == dedent_;
  }

  // After a match at the start of a line: a subject, ':' ending the logical line (line breaks
  // inside brackets make no NEWLINE), then a block whose first token is the word case.
  template <class Ahead>
  bool opens_match_block(Ahead& ahead) {
    const std::size_t first = ahead(0);
    if (first == t_.colon || first == t_.newline || first == antlr4::Token::EOF) return false;
    std::size_t i = 1;
    for (std::size_t type = ahead(i); type != t_.newline; type = ahead(++i)) {
      if (type == antlr4::Token::EOF) return false;
    }
    return ahead(i - 1) == t_.colon && ahead(i + 1) == indent_ && ahead(i + 2) == t_.case_word;
  }

  Types t_;
  std::size_t indent_ = 0;
  std::size_t dedent_ = 0;
  std::size_t previous_ = kNone;
  int depth_ = 0;
  // The depths at which the open match blocks take their case blocks, innermost last.
  std::vector<int> case_levels_;
  bool match_opened_ = false;
};

// The keyword step of the generated lexer, over the layout tokens. INDENT and DEDENT take the
// two types after the lexer's own vocabulary.
class KeywordTokens {
 public:
  KeywordTokens(antlr4::Lexer& lexer, KeywordSteps::Types types) : lexer_(lexer), steps_(types) {}
  KeywordTokens(const KeywordTokens&) = delete;
  KeywordTokens& operator=(const KeywordTokens&) = delete;

  // `next` hands out the layout tokens (the lexer's nextToken before this step).
  template <class Next>
  std::unique_ptr<antlr4::Token> next_token(Next&& next) {
    if (!steps_.knows_indent_type()) steps_.set_indent_type(lexer_.getVocabulary().getMaxTokenType() + 1);
    std::unique_ptr<antlr4::Token> token = take(next);
    const KeywordSteps::Role role = steps_.role(
        token->getType(), [&](std::size_t i) { return peek(next, i); }, [&] { return is_await(*token); });
    if (role != KeywordSteps::Role::keep) {
      if (auto* writable = dynamic_cast<antlr4::WritableToken*>(token.get()); writable != nullptr) {
        if (role == KeywordSteps::Role::name) {
          writable->setType(steps_.name_type());
        } else {
          writable->setChannel(antlr4::Token::HIDDEN_CHANNEL);
        }
      }
    }
    return token;
  }

 private:
  template <class Next>
  std::unique_ptr<antlr4::Token> take(Next& next) {
    if (ahead_.empty()) return next();
    std::unique_ptr<antlr4::Token> token = std::move(ahead_.front());
    ahead_.pop_front();
    return token;
  }

  // The type of the token `i` places after the one just taken (EOF repeats at the end).
  template <class Next>
  std::size_t peek(Next& next, std::size_t i) {
    while (ahead_.size() <= i) {
      if (!ahead_.empty() && ahead_.back()->getType() == antlr4::Token::EOF) return antlr4::Token::EOF;
      ahead_.push_back(next());
    }
    return ahead_[i]->getType();
  }

  static bool is_await(const antlr4::Token& token) {
    return token.getStopIndex() == token.getStartIndex() + 4 && token.getText() == "await";
  }

  antlr4::Lexer& lexer_;
  KeywordSteps steps_;
  std::deque<std::unique_ptr<antlr4::Token>> ahead_;
};

}  // namespace hotspots_lumora::languages::python
