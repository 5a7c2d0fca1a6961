#include "hotspots_lumora/languages/front_end/listener_text.hpp"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/own_lines.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

bool span_stands_on_own_lines(std::u32string_view text, std::size_t begin, std::size_t column, std::size_t stop,
                              bool (*may_lead)(std::u32string_view word), bool separator_may_follow) {
  const auto at = [text](std::size_t i) { return i < text.size() ? text[i] : char32_t{0}; };
  // Blanks the lexer skips; a carriage return only as part of a line break.
  const auto blank = [at](std::size_t i) {
    const char32_t c = at(i);
    return c == U' ' || c == U'\t' || (c == U'\r' && at(i + 1) == U'\n');
  };
  if (column > begin) return false;
  for (std::size_t i = begin - column; i < begin;) {
    if (blank(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < begin && !blank(end)) ++end;
    // A word must end in a blank before the node: `public` then `function`, not `$a=`.
    const std::u32string_view word = text.substr(i, end - i);
    if (end == begin || may_lead == nullptr || !may_lead(word)) return false;
    i = end;
  }
  const std::size_t size = text.size();
  bool separated = !separator_may_follow;
  for (std::size_t i = stop + 1; i < size && at(i) != U'\n'; ++i) {
    if (blank(i)) continue;
    if (separated || (at(i) != U',' && at(i) != U';')) return false;
    separated = true;
  }
  return true;
}

bool stands_on_own_lines(const antlr4::ParserRuleContext* node, bool (*may_lead)(std::u32string_view word),
                         bool separator_may_follow) {
  if (node->start == nullptr || node->stop == nullptr) return false;
  auto* chars = dynamic_cast<LenientInputStream*>(node->start->getInputStream());
  if (chars == nullptr) return false;
  return span_stands_on_own_lines(chars->text(), node->start->getStartIndex(), node->start->getCharPositionInLine(),
                                  node->stop->getStopIndex(), may_lead, separator_may_follow);
}

namespace {

constexpr std::size_t kNoRule = static_cast<std::size_t>(-1);

// The text a runtime token holds in place of its span (set by a lexer action or by error
// recovery), reachable through a member pointer named from a derived class.
struct TokenTextOf : antlr4::CommonToken {
  static constexpr std::string antlr4::CommonToken::* kText = &TokenTextOf::_text;
};

// Appends a token's text as its getText() gives it. A runtime token's text is its span of the
// input, encoded through a converter object into a string of its own for every token: for a
// span of the decoded input that is all ASCII (nearly every token of source code) the
// characters are appended as they are, which is the same text. Any other token (its own text,
// another input, a character beyond ASCII, an empty span) is asked for its text.
class TokenTextAppender {
 public:
  void append(antlr4::tree::ParseTree* terminal, std::string& out) {
    const antlr4::Token* token = static_cast<antlr4::tree::TerminalNode*>(terminal)->getSymbol();
    if (token == nullptr) {
      out += terminal->getText();
      return;
    }
    // A run of tokens the parse passed over: each of them as the terminal it stands for.
    visit_read_tokens(token, [&](const antlr4::Token* t) { append(*t, out); });
  }

 private:
  void append(const antlr4::Token& token, std::string& out) {
    if (&typeid(token) == &typeid(antlr4::CommonToken) && append_span(token, out)) return;
    // A hand-written lexer's token: its span, without the string getText() makes for it.
    if (append_span_text(token, out)) return;
    out += token.getText();
  }

  bool append_span(const antlr4::Token& token, std::string& out) {
    if (!(static_cast<const antlr4::CommonToken&>(token).*TokenTextOf::kText).empty()) return false;
    antlr4::CharStream* input = token.getInputStream();
    if (input != input_) {
      input_ = input;
      auto* lenient = dynamic_cast<LenientInputStream*>(input);
      chars_ = lenient == nullptr ? std::u32string_view() : lenient->text();
      readable_ = lenient != nullptr;
    }
    if (!readable_) return false;
    const std::size_t start = token.getStartIndex();
    const std::size_t stop = token.getStopIndex();
    if (start > stop || stop >= chars_.size()) return false;
    for (std::size_t i = start; i <= stop; ++i) {
      if (chars_[i] >= 0x80) return false;
    }
    const std::size_t at = out.size();
    out.resize(at + (stop - start + 1));
    for (std::size_t i = start; i <= stop; ++i) out[at + (i - start)] = static_cast<char>(chars_[i]);
    return true;
  }

  antlr4::CharStream* input_ = nullptr;
  std::u32string_view chars_;
  bool readable_ = false;
};

// The texts of the terminals below `node`, leaving out every subtree of `skipped_rule`; each of
// `known` (met in order) is appended as it stands in place of its subtree.
void append_text_outside(antlr4::tree::ParseTree* node, std::size_t skipped_rule, std::string& out,
                         std::span<const KnownBodyText> known = {}) {
  TokenTextAppender texts;
  std::size_t next = 0;
  // Children are pushed in reverse so they are taken in order.
  std::vector<antlr4::tree::ParseTree*> stack{node};
  while (!stack.empty()) {
    auto* current = stack.back();
    stack.pop_back();
    if (is_terminal(current)) {
      texts.append(current, out);
      continue;
    }
    if (next < known.size() && current == known[next].node) {
      out += known[next++].text;
      continue;
    }
    if (skipped_rule != kNoRule && static_cast<antlr4::ParserRuleContext*>(current)->getRuleIndex() == skipped_rule)
      continue;
    const auto& children = current->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Whether a token below the node (in any order) is one `is_it` accepts.
template <class Predicate>
bool holds_token(antlr4::tree::ParseTree* node, Predicate is_it) {
  std::vector<antlr4::tree::ParseTree*> stack{node};
  while (!stack.empty()) {
    auto* current = stack.back();
    stack.pop_back();
    if (is_terminal(current)) {
      bool held = false;
      visit_read_tokens(static_cast<antlr4::tree::TerminalNode*>(current)->getSymbol(),
                        [&](const antlr4::Token* t) { held = held || is_it(t); });
      if (held) return true;
      continue;
    }
    for (auto* child : current->children) stack.push_back(child);
  }
  return false;
}

}  // namespace

void append_node_text(antlr4::tree::ParseTree* node, std::string& out) { append_text_outside(node, kNoRule, out); }

std::string node_text_outside(antlr4::tree::ParseTree* node, std::size_t skipped_rule) {
  std::string out;
  append_text_outside(node, skipped_rule, out);
  return out;
}

bool holds_conjured_token(antlr4::tree::ParseTree* node) {
  // Recovery makes its tokens with no place in the token stream.
  return holds_token(node, [](const antlr4::Token* token) { return token->getTokenIndex() == static_cast<std::size_t>(-1); });
}

bool holds_supplied_closer(antlr4::tree::ParseTree* node) { return holds_token(node, is_supplied_closer); }

std::string node_text(antlr4::tree::ParseTree* node) {
  std::string out;
  append_node_text(node, out);
  return out;
}

std::string function_name_text(antlr4::tree::ParseTree* node) { return node_text(node); }

struct BodyTextsOfWalk::Kept {
  const antlr4::tree::ParseTree* root;
  std::unordered_map<const antlr4::tree::ParseTree*, std::string> texts;
};

namespace {

thread_local BodyTextsOfWalk::Kept* kept_body_texts = nullptr;

// Where the node's text is kept for: the walk's own texts when the node lies below its root.
BodyTextsOfWalk::Kept* kept_for(const antlr4::tree::ParseTree* node) {
  BodyTextsOfWalk::Kept* kept = kept_body_texts;
  if (kept == nullptr) return nullptr;
  for (const antlr4::tree::ParseTree* at = node; at != nullptr; at = at->parent) {
    if (at == kept->root) return kept;
  }
  return nullptr;
}

std::string read_body_text(antlr4::tree::ParseTree* node, std::span<const KnownBodyText> known) {
  std::string text;
  // The node's characters bound its text of ASCII tokens (blanks and comments between them are
  // left out): one allocation for the whole body instead of one per doubling.
  const auto* context = is_terminal(node) ? nullptr : static_cast<const antlr4::ParserRuleContext*>(node);
  if (context != nullptr && context->start != nullptr && context->stop != nullptr) {
    const std::size_t begin = context->start->getStartIndex(), end = context->stop->getStopIndex();
    if (end != static_cast<std::size_t>(-1) && end >= begin) text.reserve(end - begin + 1);
  }
  append_text_outside(node, kNoRule, text, known);
  // The known texts hold no line feed already: removing them again changes nothing there.
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace

BodyTextsOfWalk::BodyTextsOfWalk(const antlr4::tree::ParseTree* root)
    : kept_(new Kept{root, {}}), outer_(kept_body_texts) {
  kept_body_texts = kept_;
}

BodyTextsOfWalk::~BodyTextsOfWalk() {
  kept_body_texts = outer_;
  delete kept_;
}

std::string function_body_text(antlr4::tree::ParseTree* node) {
  BodyTextsOfWalk::Kept* kept = kept_for(node);
  if (kept == nullptr) return read_body_text(node, {});
  if (const auto it = kept->texts.find(node); it != kept->texts.end()) return it->second;
  std::string text = read_body_text(node, {});
  kept->texts.emplace(node, text);
  return text;
}

// Known texts are taken as they are given: never kept for a walk.
std::string function_body_text(antlr4::tree::ParseTree* node, std::span<const KnownBodyText> known) {
  if (known.empty()) return function_body_text(node);
  return read_body_text(node, known);
}

int first_line(const antlr4::ParserRuleContext* node) {
  return node->start != nullptr ? static_cast<int>(node->start->getLine()) : 0;
}

int first_column(const antlr4::ParserRuleContext* node) {
  return node->start != nullptr ? static_cast<int>(node->start->getCharPositionInLine()) : -1;
}

int last_column_end(const antlr4::ParserRuleContext* node) {
  const antlr4::Token* stop = node->stop;
  if (stop == nullptr || stop->getType() == antlr4::Token::EOF) return -1;
  const auto start = stop->getStartIndex();
  const auto end = stop->getStopIndex();
  // A token of no characters (a closer the parse driver supplied for an opener nothing
  // closes) ends where it stands: without that end, each of many functions sharing its line
  // would take the rest of the line as its body.
  if (is_supplied_closer(stop)) return static_cast<int>(stop->getCharPositionInLine());
  if (end < start || start == static_cast<std::size_t>(-1) || stop->getText().find('\n') != std::string::npos) return -1;
  return static_cast<int>(stop->getCharPositionInLine() + (end - start + 1));
}

int token_last_line(const antlr4::Token* token) {
  const int line = static_cast<int>(token->getLine());
  // Only a token of two characters or more can span lines; most are read no further.
  if (token->getStopIndex() <= token->getStartIndex() || token->getStopIndex() == static_cast<std::size_t>(-1))
    return line;
  const std::string text = token->getText();
  const std::size_t last_seen = text.find_last_not_of(" \t\r\n\f");
  if (last_seen == std::string::npos) return line;
  return line + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last_seen), '\n'));
}

int last_line(const antlr4::ParserRuleContext* node) {
  if (node->stop != nullptr) return token_last_line(node->stop);
  return first_line(node);
}

}  // namespace hotspots_lumora::languages
