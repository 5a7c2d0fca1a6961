#include "hotspots_lumora/languages/python/python_micro_function_listener.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/python/python_body_text.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"

namespace hotspots_lumora::languages {

using P = generated::Python3MicroParser;

namespace {

void header_tokens(antlr4::tree::ParseTree* node, std::vector<const antlr4::Token*>& out) {
  if (auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(node); terminal != nullptr) {
    out.push_back(terminal->getSymbol());
    return;
  }
  for (auto* child : node->children) header_tokens(child, out);
}

// Words the full lexer makes keywords of: never a parameter's name there.
bool is_keyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {
      "False", "None",   "True",  "and",    "as",   "assert", "async",  "break",    "class",  "continue",
      "def",   "del",    "elif",  "else",   "except", "finally", "for",  "from",     "global", "if",
      "import", "in",    "is",    "lambda", "nonlocal", "not",  "or",   "pass",     "raise",  "return",
      "try",   "while",  "with",  "yield"};
  for (const std::string_view keyword : kKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

// The parameter names of a definition as the argument measure reads them from the full
// grammar's tokens of its lines, from the scan's header tokens: nothing where the two
// lexers could read the header differently (a word the full lexer hides, a quote that
// starts no string) or the list does not close.
std::optional<std::vector<arguments::ArgumentDescription>> scanned_parameters(P::Header_skipContext* header,
                                                                              bool indented) {
  std::vector<const antlr4::Token*> tokens;
  header_tokens(header, tokens);
  std::size_t next = 0;
  bool certain = true;
  std::vector<std::string> names;
  const bool closed = python::read_parameter_names(
      [&]() -> python::HeaderToken {
        if (next == tokens.size()) return python::HeaderToken::line_end;
        const antlr4::Token* token = tokens[next++];
        using H = python::HeaderToken;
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
      },
      [&] { return tokens[next - 1]->getText(); }, indented, names);
  if (!closed || !certain) return std::nullopt;
  std::vector<arguments::ArgumentDescription> out;
  out.reserve(names.size());
  for (std::string& name : names) out.emplace_back(std::move(name));
  return out;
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
  python::ScannedBody::clear();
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
    python::ScannedBody::set(suite, body);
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

}  // namespace hotspots_lumora::languages
