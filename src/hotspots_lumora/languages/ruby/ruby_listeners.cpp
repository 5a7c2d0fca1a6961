#include "hotspots_lumora/languages/ruby/ruby_listeners.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_names.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

using P = generated::RubyMicroParser;

namespace {

constexpr const char* kEndlessBody = "endless method - no body";

std::optional<std::string> text_of(antlr4::tree::ParseTree* node) {
  if (node == nullptr) return std::nullopt;
  return node_text(node);
}

// Whether a line whose last token is `token` runs on into the next: it ends in an operator, a
// comma or a dot (`first +`, `a ||`, `f(a,`), or in `and` or `or`.
bool carries_on(const antlr4::Token& token) {
  if (token.getType() == P::LOGICAL_OPERATORS) return true;
  const std::string text = token.getText();
  if (text.empty() || text.size() > 3) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::string_view("+-*/%=<>!&|^~,.?:").find(c) != std::string_view::npos;
  });
}

// Whether a line beginning with `token` (and `next`) goes on with the line before it: a call
// on its value (`.map`, `&.name`).
bool goes_on(const antlr4::Token& token, const antlr4::Token* next) {
  const std::string text = token.getText();
  if (!text.empty() && text.front() == '.') return true;
  return text == "&" && next != nullptr && next->getText().starts_with(".");
}

// A token an endless method holds, and whether it stands in one of the blocks its expression
// holds (`do ... end`, `case ... end`), whose lines are the expression's.
struct HeldToken {
  const antlr4::Token* token;
  bool in_block;
};

// How many of `tokens`, an endless method's own, its expression takes: it ends at the first
// line end outside blocks and brackets where its line does not run on into the next
// (carries_on, goes_on). The grammar takes the plain lines after it as well (a bare `public`
// or `attr_reader :x` after `def other = 1`), and those are no part of it.
std::size_t expression_tokens(const std::vector<HeldToken>& tokens) {
  int depth = 0;
  const antlr4::Token* last = nullptr;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const antlr4::Token& token = *tokens[i].token;
    if (token.getType() != P::CRLF) {
      const std::string text = token.getText();
      if (text == "(" || text == "[" || text == "{") ++depth;
      if ((text == ")" || text == "]" || text == "}") && depth > 0) --depth;
      last = &token;
      continue;
    }
    if (tokens[i].in_block || depth > 0 || last == nullptr || carries_on(*last)) continue;
    std::size_t next = i + 1;
    while (next < tokens.size() && tokens[next].token->getType() == P::CRLF) ++next;
    if (next < tokens.size() &&
        goes_on(*tokens[next].token, next + 1 < tokens.size() ? tokens[next + 1].token : nullptr)) {
      continue;
    }
    return i;
  }
  return tokens.size();
}

// The last line of an endless method, which has no closing keyword: the line of its
// expression's last token that is not a line end (where that token ends: a string over lines
// ends on its closing quote; a here-document opened on that line ends on its terminator, the
// bodies of several openers following one another), or -1 when it has none.
int last_code_line(antlr4::tree::ParseTree* node) {
  std::vector<HeldToken> read;
  std::vector<std::pair<antlr4::tree::ParseTree*, bool>> stack{{node, false}};
  while (!stack.empty()) {
    auto [current, in_block] = stack.back();
    stack.pop_back();
    if (is_terminal(current)) {
      // (the tokens of a run the scan passed over, each as the terminal it stands for)
      visit_read_tokens(static_cast<antlr4::tree::TerminalNode*>(current)->getSymbol(),
                        [&](const antlr4::Token* token) {
                          if (token->getType() != antlr4::Token::EOF) read.push_back({token, in_block});
                        });
      continue;
    }
    const bool block =
        in_block || static_cast<antlr4::ParserRuleContext*>(current)->getRuleIndex() == P::RuleEndless_block;
    // Children are pushed last to first, so the tokens come first to last.
    for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) stack.emplace_back(*it, block);
  }
  std::vector<const antlr4::Token*> tokens;
  const std::size_t own = expression_tokens(read);
  for (std::size_t i = 0; i < own; ++i) {
    if (read[i].token->getType() != P::CRLF) tokens.push_back(read[i].token);
  }
  if (tokens.empty()) return -1;
  const antlr4::Token* last = tokens.back();
  const int line = token_last_line(last);
  const auto* chars = dynamic_cast<const LenientInputStream*>(last->getInputStream());
  if (chars == nullptr) return line;
  const quoting::Text text = chars->text();
  std::size_t body_end = quoting::npos;
  std::size_t first_opener = quoting::npos;
  for (const antlr4::Token* token : tokens) {
    if (token->getType() != P::LITERAL || static_cast<int>(token->getLine()) != line) continue;
    const std::size_t from = body_end != quoting::npos ? body_end : last->getStopIndex();
    const std::size_t end = ruby_heredoc_body_end(text, token->getStartIndex(), from);
    if (end == quoting::npos) continue;
    if (first_opener == quoting::npos) first_opener = token->getStartIndex();
    body_end = end;
  }
  if (body_end == quoting::npos) return line;
  return line + static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(first_opener),
                                            text.begin() + static_cast<std::ptrdiff_t>(body_end), U'\n'));
}

// The name in a DOT_NAME token (".build"), without its dot and any line break after it.
std::string dotted_name(antlr4::tree::TerminalNode* token) {
  const std::string text = token->getText();
  return text.substr(text.find_last_of(". \t\r\n") + 1);
}

// Whether a token below `node` is a closer put in for an opener nothing closed
// (is_supplied_closer): such a closer has no characters, its stop index before its start, so
// only those tokens are asked their kind, which costs a comparison of type names each. A run of
// tokens the scan passed over holds none (its parser passes no run holding one).
bool holds_supplied_closer_token(antlr4::tree::ParseTree* node) {
  std::vector<antlr4::tree::ParseTree*> stack{node};
  while (!stack.empty()) {
    auto* current = stack.back();
    stack.pop_back();
    if (is_terminal(current)) {
      const antlr4::Token* token = static_cast<antlr4::tree::TerminalNode*>(current)->getSymbol();
      if (token != nullptr && token->getStopIndex() < token->getStartIndex() && is_supplied_closer(token)) return true;
      continue;
    }
    for (auto* child : current->children) stack.push_back(child);
  }
  return false;
}

// The name of a method header: the setter's name with its "=", else the method name.
std::optional<std::string> ruby_header_name(P::Function_definition_headerContext* header) {
  if (header == nullptr) return std::nullopt;
  if (auto* setter = header->setter_function_name(); setter != nullptr) return node_text(setter);
  return text_of(header->function_name());
}

// The name of a method on an object: without its receiver, a setter with its "=".
std::optional<std::string> ruby_singleton_header_name(P::Singleton_definition_headerContext* header) {
  if (header == nullptr) return std::nullopt;
  if (auto* name = header->DOT_NAME(); name != nullptr) {
    // the "=" of a setter, glued to its name when no parentheses follow (`def self.x= v`)
    return dotted_name(name) + (header->EQUAL() != nullptr || header->ANY_CHAR() != nullptr ? "=" : "");
  }
  if (auto* setter = header->setter_function_name(); setter != nullptr) return node_text(setter);
  return text_of(header->function_name());
}

std::optional<std::string> endless_name(P::Endless_methodContext* ctx) {
  auto* header = ctx->endless_function_definition_header();
  if (header == nullptr) return std::nullopt;
  if (auto* op = header->operator_function_name(); op != nullptr) return node_text(op);
  if (auto* name = header->DOT_NAME(); name != nullptr) return dotted_name(name);
  return text_of(header->endless_function_name());
}

std::optional<std::string> singleton_name(P::Singleton_definitionContext* ctx) {
  return ruby_singleton_header_name(ctx->singleton_definition_header());
}

}  // namespace

bool ruby_holds_no_definition(std::size_t rule) {
  switch (rule) {
    case P::RuleAnything:
    case P::RuleCrlf:
    case P::RuleEnd_with_guard:
    case P::RuleClass_header:
    case P::RuleFunction_definition_header:
    case P::RuleSingleton_definition_header:
    case P::RuleEndless_function_definition_header:
    case P::RuleObject_receiver:
    case P::RuleEndless_line_token:
    case P::RuleFunction_name:
    case P::RuleUnless_single_line_statement:
    case P::RuleIf_single_line_statement:
    case P::RuleWhile_single_line_statement:
      return true;
    default:
      return false;
  }
}

void RubyMicroFunctionListener::addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name,
                                            antlr4::tree::ParseTree* body, int last_line) {
  if (!open_functions_.empty() || !name || body == nullptr) return;
  if (bodies_from_ != nullptr && bodies_from_->last_added_ == ctx) {
    addFunction(ctx, name, bodies_from_->functions_[bodies_from_->last_added_at_].body, last_line);
    return;
  }
  addFunction(ctx, name, node_text(body), last_line);
}

void RubyMicroFunctionListener::addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name,
                                            std::string body, int last_line) {
  if (!open_functions_.empty() || !name) return;
  std::erase(body, '\n');
  functions_.emplace_back(class_scope_.scopedName(*name), first_line(ctx), last_line, std::move(body));
  set_columns(functions_.back(), ctx);
  last_added_ = ctx;
  last_added_at_ = functions_.size() - 1;
  open_functions_.push_back(*name);
}

void RubyMicroFunctionListener::closeFunction(const std::optional<std::string>& name) {
  if (name && !open_functions_.empty() && open_functions_.back() == *name) open_functions_.pop_back();
}

void RubyMicroFunctionListener::appendPendingTests() {
  for (auto& test : pending_tests_) functions_.push_back(std::move(test));
  pending_tests_.clear();
}

void RubyMicroFunctionListener::flushPendingTests() {
  if (open_functions_.empty() && test_scope_.depth() == 0) appendPendingTests();
}

std::vector<FunctionDefinition>& RubyMicroFunctionListener::getFunctions() {
  appendPendingTests();
  return functions_;
}

// A class without a name (an opener closed where it stands) is no scope.
void RubyMicroFunctionListener::enter_class(P::Class_declarationContext* ctx) {
  auto* header = ctx->class_header();
  auto* name = header != nullptr ? header->class_name() : nullptr;
  named_classes_.push_back(name != nullptr);
  if (name != nullptr) class_scope_.enterScope(node_text(name));
}

void RubyMicroFunctionListener::exit_class(P::Class_declarationContext*) {
  if (named_classes_.empty()) return;
  if (named_classes_.back()) class_scope_.leaveScope();
  named_classes_.pop_back();
}

void RubyMicroFunctionListener::handOverArguments(antlr4::ParserRuleContext* ctx, std::size_t added_before) {
  // The argument measure parses the method's lines on their own with this grammar; where
  // nothing else stands on them, that parse reads what this one read.
  if (!hands_over_arguments_ || functions_.size() == added_before || !clean_parse_ || !stands_on_own_lines(ctx) ||
      holds_supplied_closer_token(ctx)) {
    return;
  }
  functions_.back().scannedArguments = arguments::arguments_below<arguments::RubyMethodArgumentsExtractor>(ctx);
}

void RubyMicroFunctionListener::enter_function(P::Function_definitionContext* ctx) {
  auto* header = ctx->function_definition_header();
  if (header == nullptr) return;
  const std::size_t before = functions_.size();
  addFunction(ctx, ruby_header_name(header), ctx->function_definition_body(), last_line(ctx));
  handOverArguments(ctx, before);
}

void RubyMicroFunctionListener::exit_function(P::Function_definitionContext* ctx) {
  closeFunction(ruby_header_name(ctx->function_definition_header()));
  flushPendingTests();
}

void RubyMicroFunctionListener::enter_singleton(P::Singleton_definitionContext* ctx) {
  if (ctx->singleton_definition_header() == nullptr || ctx->function_definition_body() == nullptr) return;
  const std::size_t before = functions_.size();
  addFunction(ctx, singleton_name(ctx), ctx->function_definition_body(), last_line(ctx));
  handOverArguments(ctx, before);
}

void RubyMicroFunctionListener::exit_singleton(P::Singleton_definitionContext* ctx) {
  closeFunction(singleton_name(ctx));
  flushPendingTests();
}

void RubyMicroFunctionListener::enter_endless(P::Endless_methodContext* ctx) {
  if (ctx->endless_function_definition_header() == nullptr) return;
  addFunction(ctx, endless_name(ctx), std::string(kEndlessBody), last_code_line(ctx));
}

void RubyMicroFunctionListener::exit_endless(P::Endless_methodContext* ctx) {
  closeFunction(endless_name(ctx));
  flushPendingTests();
}

void RubyMicroFunctionListener::enter_fiber(P::Fiber_creationContext* ctx) {
  auto* body = ctx->fiber_body();
  if (body == nullptr) return;
  addFunction(ctx, text_of(ctx->function_name()), body, last_line(ctx));
}

void RubyMicroFunctionListener::exit_fiber(P::Fiber_creationContext* ctx) {
  closeFunction(text_of(ctx->function_name()));
  flushPendingTests();
}

void RubyMicroFunctionListener::enter_context(P::Bdd_contextContext* ctx) {
  auto* name = ctx->bdd_context_name();
  if (name == nullptr) return;
  std::string description = node_text(name);
  test_scope_.enterScope(description);
  open_functions_.push_back(std::move(description));
}

void RubyMicroFunctionListener::exit_context(P::Bdd_contextContext* ctx) {
  auto* name = ctx->bdd_context_name();
  if (name == nullptr) return;
  closeFunction(node_text(name));
  test_scope_.leaveScope();
  if (!open_functions_.empty()) return;
  if (!pending_tests_.empty()) {
    appendPendingTests();
    return;
  }
  auto* body = ctx->bdd_actual_test_body();
  if (body == nullptr) return;
  functions_.emplace_back(node_text(name), first_line(ctx), last_line(ctx), function_body_text(body));
  set_columns(functions_.back(), ctx);
}

void RubyMicroFunctionListener::read_test(P::Bdd_named_testContext* ctx) {
  auto* name = ctx->bdd_test_name();
  auto* body = ctx->bdd_actual_test_body();
  if (name == nullptr || body == nullptr) return;
  FunctionDefinition test(test_scope_.scopedName(node_text(name)), first_line(ctx), last_line(ctx),
                          function_body_text(body));
  set_columns(test, ctx);
  if (test_scope_.depth() == 0) {
    functions_.push_back(std::move(test));
  } else {
    pending_tests_.push_back(std::move(test));
  }
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

using P = generated::RubyMicroParser;

namespace {

// Whether the byte `b` of UTF-8 text is part of a name's character, as the scan's names take
// them: an ASCII letter, digit or "_", or any byte of a character beyond ASCII (every one of
// whose bytes is past ASCII; a malformed byte is read as the replacement character, which a
// name takes too).
bool is_name_byte(char b) { return is_ruby_name_char(static_cast<unsigned char>(b)); }

// The element reader [] and writer []= (also written with blanks between the brackets).
bool is_element_reader(const std::optional<std::string>& name) {
  if (!name) return false;
  std::string compact = *name;
  compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  return compact == "[]" || compact == "[]=";
}

}  // namespace

std::vector<std::string> ruby_instance_variables(std::string_view text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '@' || i + 1 >= text.size() || !is_name_byte(text[i + 1])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && is_name_byte(text[end])) ++end;
    std::string name(text.substr(i, end - i));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    i = end;
  }
  return names;
}

void RubyCohesionPropertiesListener::enter_function(P::Function_definitionContext* ctx) {
  auto* header = ctx->function_definition_header();
  if (header == nullptr) return;
  const auto name = ruby_header_name(header);
  if (name == "initialize") {
    auto* body = ctx->function_definition_body();
    if (body == nullptr) throw std::runtime_error("A Ruby initialize method without a body");
    for (auto& field : ruby_instance_variables(node_text(body))) {
      add_field(std::move(field));
    }
    return;
  }
  if (is_element_reader(name)) return;
  functions_.enter_function(ctx);
}

void RubyCohesionPropertiesListener::exit_function(P::Function_definitionContext* ctx) {
  if (is_element_reader(ruby_header_name(ctx->function_definition_header()))) return;
  functions_.exit_function(ctx);
}

void RubyCohesionPropertiesListener::exit_singleton(P::Singleton_definitionContext* ctx) {
  auto* header = ctx->singleton_definition_header();
  if (header == nullptr || !ruby_singleton_header_name(header)) {
    throw std::runtime_error("A Ruby method on self without a name");
  }
  functions_.exit_singleton(ctx);
}

void RubyCohesionPropertiesListener::read_global(P::Global_variable_nameContext* ctx) {
  std::string name;
  for (char c : node_text(ctx)) {
    if (c == '$') name.push_back('\\');
    name.push_back(c);
  }
  add_field(std::move(name), Field::Origin::plainAccessor);
}

}  // namespace hotspots_lumora::languages::cohesion
