#include "hotspots_lumora/languages/python/python_listeners.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "Python3Lexer.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/python/python_words.hpp"

namespace hotspots_lumora::languages {

using P = generated::Python3MicroParser;

namespace {

// `text` without the characters up to U+0020 at both ends (the layout tokens' blanks and line
// breaks).
std::string trimmed_ends(std::string_view text) {
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
  const auto first = std::find_if(text.begin(), text.end(), keep);
  const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
  return first < last ? std::string(first, last) : std::string();
}

// The body text of a function of the full grammar: its suite's text trimmed at both ends, then
// without line feeds.
//
// The function scan's walk reads each definition for the scan and for the cohesion reading
// (PythonScanAndCohesionListener); both want the body's text. The scan builds it, then hands it
// over for the same suite, so that a body is built once.
std::string trimmed_body(const std::string& suite_text) {
  std::string out = trimmed_ends(suite_text);
  std::erase(out, '\n');
  return out;
}

// The body text of the last definition the scan reported on this thread, for the suite it
// was built from. The scan sets it on every definition it enters (empty where it reports
// none) and the cohesion reading takes it on the same definition right after, so a text
// never outlives the walk step it was made for.
class ScannedBody {
 public:
  static void set(const void* suite, const std::string& text) {
    Slot& s = slot();
    s.suite = suite;
    s.text = text;
  }
  static void clear() { slot().suite = nullptr; }
  // The body set for `suite`, if it was (valid until the next set); the slot is empty
  // afterwards either way.
  static std::optional<std::string_view> take(const void* suite) {
    Slot& s = slot();
    const bool found = s.suite != nullptr && s.suite == suite;
    s.suite = nullptr;
    if (!found) return std::nullopt;
    return std::string_view(s.text);
  }

 private:
  struct Slot {
    const void* suite = nullptr;
    std::string text;
  };
  static Slot& slot() {
    thread_local Slot s;
    return s;
  }
};

// The tokens of the terminals below `node`, in order.
std::vector<const antlr4::Token*> terminal_tokens(antlr4::tree::ParseTree* node) {
  std::vector<const antlr4::Token*> tokens;
  std::vector<antlr4::tree::ParseTree*> stack{node};
  while (!stack.empty()) {
    auto* current = stack.back();
    stack.pop_back();
    if (is_terminal(current)) {
      tokens.push_back(static_cast<antlr4::tree::TerminalNode*>(current)->getSymbol());
      continue;
    }
    const auto& children = current->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return tokens;
}

// Words the full lexer makes keywords of: never a parameter's name there (match and case are
// names but where they begin a match statement's lines).
bool is_keyword(std::string_view word) {
  using L = generated::Python3Lexer;
  for (const auto& [keyword, type] : python::Words<L>::keywords) {
    if (type == L::T__0 || type == L::T__1) continue;
    if (keyword.size() == word.size() && std::equal(word.begin(), word.end(), keyword.begin())) return true;
  }
  return false;
}

// What the parameter reading tells apart among a header's tokens.
enum class HeaderToken { open_paren, opener, closer, star, name, lambda, colon, comma, line_end, other };

// The kind of one of the scan's header tokens; clears `certain` where the full grammar's lexer
// could read the header otherwise (a word it hides, a quote that starts no string).
HeaderToken header_token(const antlr4::Token* token, bool& certain) {
  using H = HeaderToken;
  switch (token->getType()) {
    case P::OPEN_PAREN:
      return H::open_paren;
    case P::OPEN_BRACK:
    case P::OPEN_BRACE:
      return H::opener;
    case P::CLOSE_PAREN:
    case P::CLOSE_BRACK:
    case P::CLOSE_BRACE:
      return H::closer;
    case P::COLON:
      return H::colon;
    case P::NAME: {
      const std::string word = token->getText();
      if (word == "await") certain = false;
      if (word == "lambda") return H::lambda;
      return is_keyword(word) ? H::other : H::name;
    }
    case P::ANY: {
      const std::string text = token->getText();
      if (text == "'" || text == "\"") certain = false;
      if (text == "*") return H::star;
      if (text == ",") return H::comma;
      return H::other;
    }
    case P::INDENT:
    case P::DEDENT:
    case P::NEWLINE:
      return H::line_end;
    default:
      return H::other;
  }
}

// The parameter names of a definition as the argument measure reads them from the full
// grammar's tokens of its lines, from the scan's header tokens after 'def': the names at the
// parameter list's own bracket level (annotations, defaults and the lambdas in them skipped),
// without the receiver: the first parameter, unstarred and named self or cls, of a definition
// whose header is `indented` (a method's always is). Nothing where the two lexers could read
// the header differently or the list does not close on the header's line.
std::optional<std::vector<arguments::ArgumentDescription>> scanned_parameters(P::Header_skipContext* header,
                                                                              bool indented) {
  const std::vector<const antlr4::Token*> tokens = terminal_tokens(header);
  std::vector<arguments::ArgumentDescription> names;
  bool certain = true;
  int brackets = 0;
  bool in_list = false;
  bool expect_name = false;
  bool first = true;     // no parameter read yet
  bool starred = false;  // a star stands before the name expected
  int lambda_heads = 0;  // lambdas whose parameters run up to their ':'
  for (const antlr4::Token* token : tokens) {
    const HeaderToken kind = header_token(token, certain);
    if (kind == HeaderToken::line_end) return std::nullopt;
    const bool opener = kind == HeaderToken::open_paren || kind == HeaderToken::opener;
    if (!in_list) {
      if (brackets == 0 && kind == HeaderToken::open_paren) {
        in_list = true;
        brackets = 1;
        expect_name = true;
      } else if (opener) {
        ++brackets;
      } else if (kind == HeaderToken::closer) {
        --brackets;
      } else if (brackets == 0 && kind == HeaderToken::colon) {
        return std::nullopt;
      }
      continue;
    }
    if (opener) {
      ++brackets;
      expect_name = false;
      continue;
    }
    if (kind == HeaderToken::closer) {
      if (--brackets > 0) continue;
      if (!certain) return std::nullopt;
      return names;
    }
    if (brackets > 1) continue;
    if (expect_name) {
      if (kind == HeaderToken::star) {
        starred = true;
        continue;
      }
      expect_name = false;
      const bool receiver_place = first && !starred && indented;
      first = false;
      starred = false;
      if (kind == HeaderToken::name) {
        std::string name = token->getText();
        if (!(receiver_place && python::is_receiver_name(name))) names.emplace_back(std::move(name));
        continue;
      }
    }
    if (kind == HeaderToken::lambda) {
      ++lambda_heads;
    } else if (kind == HeaderToken::colon && lambda_heads > 0) {
      --lambda_heads;
    } else if (kind == HeaderToken::comma && lambda_heads == 0) {
      expect_name = true;
    }
  }
  return std::nullopt;
}

// Whether only blanks stand before `start` on its line, so that the function's lines begin
// with its header (what follows its body on its last line is the body's own: a one-line
// suite takes the rest of its line).
bool starts_its_line(const antlr4::Token* start) {
  auto* chars = dynamic_cast<LenientInputStream*>(start->getInputStream());
  if (chars == nullptr) return false;
  const std::size_t begin = start->getStartIndex();
  const std::size_t column = start->getCharPositionInLine();
  if (column > begin) return false;
  for (std::size_t i = begin - column; i < begin; ++i) {
    const char32_t c = chars->at(i);
    if (c != U' ' && c != U'\t' && c != U'\f') return false;
  }
  return true;
}

// The suite's one-line body, if it is one. A suite holds either that or the statements of a
// block, so its first child that is a rule tells which; asking the context for the rule would
// look at every statement of a block.
const P::Simple_suiteContext* one_line_body(P::SuiteContext* suite) {
  for (auto* child : suite->children) {
    if (is_terminal(child)) continue;
    auto* rule = static_cast<antlr4::ParserRuleContext*>(child);
    return rule->getRuleIndex() == P::RuleSimple_suite ? static_cast<const P::Simple_suiteContext*>(rule) : nullptr;
  }
  return nullptr;
}

}  // namespace

void Python3MicroFunctionListener::enter_definition(P::FuncdefContext* ctx) {
  ScannedBody::clear();
  pushed_nothing_ = false;
  if (!open_functions_.empty()) {
    open_functions_.emplace_back();
    return;
  }
  auto* name = ctx->NAME();
  pushed_nothing_ = name == nullptr;
  if (name == nullptr) return;
  const std::string bare = name->getText();
  auto* suite = ctx->suite();
  const int start = first_line(ctx);
  // A body on the line of the header ends where it starts, even when brackets carry it on.
  int end = last_line(ctx);
  if (suite != nullptr) {
    if (auto* simple = one_line_body(suite); simple != nullptr) end = first_line(simple);
  }
  std::string body;
  if (suite != nullptr) {
    body = function_body_text(suite);
    ScannedBody::set(suite, body);
  }
  functions_.emplace_back(class_scope_.scopedName(bare), start, end, std::move(body));
  set_columns(functions_.back(), ctx);
  if (auto* header = ctx->header_skip(); clean_parse_ && header != nullptr && starts_its_line(ctx->getStart())) {
    if (auto parameters = scanned_parameters(header, ctx->getStart()->getCharPositionInLine() > 0)) {
      functions_.back().scannedArguments =
          std::make_shared<const std::vector<arguments::ArgumentDescription>>(std::move(*parameters));
    }
  }
  open_functions_.push_back(bare);
}

namespace cohesion {

using P = generated::Python3Parser;
using M = generated::Python3MicroParser;

namespace {

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_dunder(const std::string& name) { return name.starts_with("__") && name.ends_with("__"); }

bool is_name(const antlr4::Token* token, std::string_view text) {
  return token->getType() == M::NAME && token->getStopIndex() + 1 == token->getStartIndex() + text.size() &&
         token->getText() == text;
}

// The text of the terminals below a node of the function scan's tree, in order, without
// await and without async before for or with, as the full grammar's lexer hides them.
std::string micro_text_as_full(antlr4::tree::ParseTree* node) {
  const std::vector<const antlr4::Token*> tokens = terminal_tokens(node);
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is_name(tokens[i], "await")) continue;
    if (tokens[i]->getType() == M::ASYNC && i + 1 < tokens.size() &&
        (is_name(tokens[i + 1], "for") || is_name(tokens[i + 1], "with"))) {
      continue;
    }
    out += tokens[i]->getText();
  }
  return out;
}

// Whether the suite holds a word the full grammar's lexer hides (await, or async before for
// or with), which its text as the full grammar gives it leaves out.
bool holds_hidden_word(antlr4::tree::ParseTree* suite) {
  const std::vector<const antlr4::Token*> tokens = terminal_tokens(suite);
  const auto hidden = [](const antlr4::Token* token) {
    return token->getType() == M::ASYNC || is_name(token, "await");
  };
  return std::any_of(tokens.begin(), tokens.end(), hidden);
}

// The names "self.<word>" that `text` assigns, as the pattern (self\.\w+)\s*= finds them from
// left to right. A comparison "self.x == y" counts as an assignment: the pattern sees the
// first "=".
void add_self_assignments(std::string_view text, std::set<std::string>& names) {
  constexpr std::string_view kSelf = "self.";
  std::size_t from = 0;
  while ((from = text.find(kSelf, from)) != std::string_view::npos) {
    std::size_t end = from + kSelf.size();
    while (end < text.size() && is_word_char(text[end])) ++end;
    std::size_t at = end;
    while (at < text.size() && is_space(text[at])) ++at;
    if (end > from + kSelf.size() && at < text.size() && text[at] == '=') {
      names.emplace(text.substr(from, end - from));
      from = at + 1;
    } else {
      ++from;
    }
  }
}

}  // namespace

void PythonCohesionCollector::enter_outer_definition(const antlr4::ParserRuleContext* ctx, std::string name,
                                                     const std::string& suite_text) {
  if (name == "__init__") {
    add_self_assignments(suite_text, instance_members_);
    return;
  }
  if (is_dunder(name)) return;
  enter_outer_function(ctx, std::move(name), trimmed_body(suite_text));
}

void PythonCohesionCollector::enter_outer_function(const antlr4::ParserRuleContext* ctx, std::string name,
                                                   std::string body) {
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(name, start, end, std::move(body));
  set_columns(functions_.back(), ctx);
  open_functions_.push_back(std::move(name));
}

void PythonCohesionCollector::exit_definition(std::string_view name) {
  // Only a nested function bearing the enclosing function's own name closes it early.
  if (!open_functions_.empty() && open_functions_.back() == name) open_functions_.pop_back();
}

std::vector<Field> PythonCohesionCollector::getFields() const {
  std::vector<Field> fields;
  fields.reserve(instance_members_.size());
  for (const auto& name : instance_members_) fields.emplace_back(name, Field::Origin::instanceMember);
  return fields;
}

void Python3CohesionPropertiesListener::enterFuncdef(P::FuncdefContext* ctx) {
  if (inside_function()) return;
  auto* name_token = ctx->NAME();
  auto* suite = ctx->suite();
  if (name_token == nullptr || suite == nullptr) return;
  enter_outer_definition(ctx, name_token->getText(), node_text(suite));
}

void Python3CohesionPropertiesListener::exitFuncdef(P::FuncdefContext* ctx) {
  if (!inside_function()) return;
  if (auto* name = ctx->NAME(); name != nullptr) exit_definition(name->getText());
}

bool Python3CohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFuncdef) enterFuncdef(static_cast<P::FuncdefContext*>(ctx));
  return !python::holds_no_definition(ctx->getRuleIndex());
}

void Python3CohesionPropertiesListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFuncdef) exitFuncdef(static_cast<P::FuncdefContext*>(ctx));
}

bool Python3MicroCohesionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case M::RuleFuncdef: {
      auto* def = static_cast<M::FuncdefContext*>(ctx);
      auto* suite = def->suite();
      const std::optional<std::string_view> scanned = ScannedBody::take(suite);
      if (inside_function()) return true;
      auto* name = def->NAME();
      if (name == nullptr || suite == nullptr) return true;
      std::string word = name->getText();
      // __init__ reads its assignments from the text with its line feeds; other dunders
      // record nothing.
      if (word != "__init__" && is_dunder(word)) return true;
      if (word != "__init__" && scanned.has_value() && !holds_hidden_word(suite)) {
        enter_outer_function(ctx, std::move(word), trimmed_ends(*scanned));
      } else {
        enter_outer_definition(ctx, std::move(word), micro_text_as_full(suite));
      }
      return true;
    }
    case M::RuleHeader_skip:
    case M::RuleSimple_suite:
    case M::RuleSkip_token:
      // Headers, one-line bodies and single tokens hold no definitions.
      return false;
    default:
      return true;
  }
}

void Python3MicroCohesionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() != M::RuleFuncdef || !inside_function()) return;
  if (auto* name = static_cast<M::FuncdefContext*>(ctx)->NAME(); name != nullptr) exit_definition(name->getText());
}

}  // namespace cohesion

}  // namespace hotspots_lumora::languages
