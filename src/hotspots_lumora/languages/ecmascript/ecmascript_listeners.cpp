#include "hotspots_lumora/languages/ecmascript/ecmascript_listeners.hpp"

#include <algorithm>
#include <initializer_list>

#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/arguments/own_span_arguments.hpp"
#include "hotspots_lumora/languages/ecmascript/nested_body_removal.hpp"
#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

using P = generated::ECMAScriptParser;
using Kind = FunctionDefinition::FunctionTypes;

namespace {

// A factory's nested units must cover at least this many lines, and this share of it.
constexpr int kFactoryMinNestedLines = 25;
constexpr double kFactoryMinNestedShare = 0.2;

// What ctx->getToken(type, 0) tells, without a dynamic_cast of every child: a declaration's
// children are asked for several of their tokens and rules as each function is recorded.
bool has_direct_token(antlr4::ParserRuleContext* ctx, std::size_t type) {
  for (antlr4::tree::ParseTree* child : ctx->children) {
    if (is_terminal(child) && static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol()->getType() == type)
      return true;
  }
  return false;
}

// A declaration's computed name, as its generated accessor gives it.
P::Computed_member_nameContext* computed_name_of(P::Function_declarationContext* ctx) {
  return rule_child<P::Computed_member_nameContext>(ctx, P::RuleComputed_member_name);
}

// Whether the word before `name` on its line is one of `words`: 'type F = (a: A) => (B)'
// declares a function type, whatever its right-hand side looks like, and so does the annotation
// of 'let f: (a: A) => (B)[];', where a ':' after a variable's name starts its type, never a
// property's value.
bool word_before_is(const antlr4::Token* name, std::initializer_list<std::string_view> words) {
  antlr4::CharStream* chars = name->getInputStream();
  const std::size_t start = name->getStartIndex();
  if (chars == nullptr || start == 0 || start == static_cast<std::size_t>(-1)) return false;
  constexpr std::size_t kLookBack = 32;
  const std::size_t from = start > kLookBack ? start - kLookBack : 0;
  const std::u32string before = decode_utf8_lenient(chars->getText(antlr4::misc::Interval(from, start - 1)));
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == U' ' || before[end - 1] == U'\t')) --end;
  if (end == before.size()) return false;
  for (const std::string_view word : words) {
    const std::size_t length = word.size();
    if (end < length || !std::equal(word.begin(), word.end(), before.begin() + (end - length))) continue;
    // The word ends no longer name ('ätype'), nor a member's ('a.type'); where it starts what
    // was read, only the text's start is sure to be none.
    const char32_t c = end == length ? 0 : before[end - length - 1];
    if (end == length ? from == 0 : !(ecmascript_regex::name_char(c) || c == U'.')) return true;
  }
  return false;
}

// The token an item of a list of statements or a class body is, or null where it is a rule
// of several children (a declaration, a block, a group), whose brackets pair.
antlr4::Token* item_token(antlr4::tree::ParseTree* item) {
  while (!is_terminal(item) && item->children.size() == 1) item = item->children.front();
  return is_terminal(item) ? static_cast<antlr4::tree::TerminalNode*>(item)->getSymbol() : nullptr;
}

// Whether `rule` only wraps one item of a list of statements.
bool wraps_an_item(std::size_t rule) {
  return rule == P::RuleExpression || rule == P::RuleBlock_expression || rule == P::RuleLocal_nested_functions ||
         rule == P::RuleFunction_body_statement || rule == P::RuleParen_body_statement;
}

// A declaration's name, or none where it declares no function: a type alias, a typed variable.
std::optional<std::string> declaration_name(P::Function_declarationContext* ctx) {
  if (auto* name = rule_child<P::Function_nameContext>(ctx, P::RuleFunction_name)) {
    if (has_direct_token(ctx, P::ASSIGN) && word_before_is(name->getStart(), {"type"})) return std::nullopt;
    if (has_direct_token(ctx, P::COLON) && word_before_is(name->getStart(), {"let", "const", "var"})) {
      return std::nullopt;
    }
    if (auto* computed = computed_name_of(ctx)) return function_name_text(name) + function_name_text(computed);
    return function_name_text(name);
  }
  if (auto* callback = rule_child<P::Callback_function_nameContext>(ctx, P::RuleCallback_function_name))
    return function_name_text(callback);
  if (auto* computed = computed_name_of(ctx)) return function_name_text(computed);
  return std::nullopt;
}

Kind function_type_of(P::Function_declarationContext* ctx) {
  if (rule_child<P::Property_labelContext>(ctx, P::RuleProperty_label) != nullptr) return Kind::PropertyNameFn;
  if (has_direct_token(ctx, P::COLON)) return Kind::PropertyNameFn;
  if (has_direct_token(ctx, P::ASSIGN)) return Kind::ExpressionFn;
  if (has_direct_token(ctx, P::FUNCTION)) return Kind::StandaloneFn;
  return Kind::PropertyNameFn;
}

// An arrow's body: none where it is an empty pair of parentheses, which no arrow function
// has: that is a function type ('onDone: (r: R) => () => void'), whose result type follows.
antlr4::ParserRuleContext* arrow_body(P::Fat_arrow_functionContext* arrow) {
  auto* body = arrow != nullptr ? arrow->code_body_block() : nullptr;
  if (body == nullptr) return nullptr;
  auto* inside = body->paren_body();
  auto* tail = body->paren_body_tail();
  if (inside != nullptr && inside->children.empty() && tail != nullptr && tail->children.empty()) return nullptr;
  return body;
}

// Whether a wrapped declaration's call is given objects alone, no function: every part of
// its body is a braced block.
bool wraps_objects_alone(P::Function_declarationContext* ctx) {
  auto* wrapped = rule_child<P::Wrapped_function_bodyContext>(ctx, P::RuleWrapped_function_body);
  if (wrapped == nullptr) return false;
  std::vector<P::Wrapped_function_body_partsContext*> lists = wrapped->wrapped_function_body_parts();
  while (!lists.empty()) {
    auto* list = lists.back();
    lists.pop_back();
    if (auto* part = list->wrapped_function_body_part();
        part != nullptr && part->top_level_block_statement() == nullptr) {
      return false;
    }
    if (auto* rest = list->wrapped_function_body_parts()) lists.push_back(rest);
  }
  return true;
}

// The kind and body text of a declaration; `known` holds texts of nodes inside its body
// (function_body_text).
std::optional<EcmaScriptFunctionListener::TypedFunctionBody> kind_and_body(P::Function_declarationContext* ctx,
                                                                          std::span<const KnownBodyText> known = {}) {
  const auto typed = [known](Kind kind, antlr4::ParserRuleContext* body) {
    return EcmaScriptFunctionListener::TypedFunctionBody{kind, function_body_text(body, known), body};
  };
  if (auto* scope = rule_child<P::Function_scopeContext>(ctx, P::RuleFunction_scope))
    return typed(function_type_of(ctx), scope);
  if (auto* wrapped = rule_child<P::Wrapped_function_bodyContext>(ctx, P::RuleWrapped_function_body))
    return typed(Kind::ExpressionFn, wrapped);
  if (auto* body = arrow_body(rule_child<P::Fat_arrow_functionContext>(ctx, P::RuleFat_arrow_function)))
    return typed(has_direct_token(ctx, P::COLON) ? Kind::PropertyNameFn : Kind::FatArrrowFn, body);
  return std::nullopt;
}

// Words that may stand before a declaration on its first line: on its lines alone they are
// read as plain tokens before it, as in the whole text.
bool declaration_word(std::u32string_view word) {
  return word == U"const" || word == U"let" || word == U"var" || word == U"export";
}

// Modifiers that may stand before a class member on its first line, read as plain tokens
// there and before a declaration on its lines alone.
bool member_word(std::u32string_view word) {
  return word == U"static" || word == U"async" || word == U"public" || word == U"private" || word == U"protected" ||
         word == U"override";
}

// Whether a member's lines on their own read as a declaration of the same parameters and
// body ('run(a) {...}', 'run = (a) => {...}'): a plain name, no type parameters before its
// parameter list and no type. Other members (accessors, computed names) read as members there.
bool reads_as_declaration(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  if (name == nullptr || name->children.size() != 1 || name->ID() == nullptr) return false;
  if (ctx->function_scope() != nullptr) return ctx->generic_type() == nullptr;
  return ctx->COLON() == nullptr && ctx->ASSIGN() != nullptr;
}

// Whether braces may hold a function: a '=>', the word function, or a ')' before '{' or ':' (a
// method's parameters, before its body or its return type). A block of calls or an object of
// values holds none, and is not read again.
bool may_hold_functions(const std::vector<antlr4::Token*>& tokens) {
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    const std::size_t t = tokens[i]->getType();
    if (t == P::FAT_ARROW || t == P::FUNCTION) return true;
    if (t == P::RightParen && (tokens[i + 1]->getType() == P::LeftBrace || tokens[i + 1]->getType() == P::COLON)) {
      return true;
    }
  }
  return false;
}

// The token of a class body's item that is a plain token, or null (a member, braces).
antlr4::Token* plain_token(antlr4::tree::ParseTree* item) {
  if (is_terminal(item) || item->children.size() != 1) return nullptr;
  auto* only = item->children.front();
  if (is_terminal(only) || static_cast<antlr4::ParserRuleContext*>(only)->getRuleIndex() != P::RuleAnything ||
      only->children.size() != 1 || !is_terminal(only->children.front())) {
    return nullptr;
  }
  return static_cast<antlr4::tree::TerminalNode*>(only->children.front())->getSymbol();
}

}  // namespace

std::optional<FunctionDefinition> EcmaScriptFunctionListener::field_function(antlr4::ParserRuleContext* block) const {
  // The items of the class body before the braces: '(' ... ')' of the parameters, 'function',
  // 'async', '=' and the field's name, a plain name or a computed one in brackets.
  auto* item = dynamic_cast<antlr4::ParserRuleContext*>(block->parent);
  auto* body = item != nullptr ? dynamic_cast<antlr4::ParserRuleContext*>(item->parent) : nullptr;
  if (body == nullptr || body->getRuleIndex() != P::RuleClass_block) return std::nullopt;
  const auto& items = body->children;
  const auto here = std::find(items.begin(), items.end(), item);
  if (here == items.end()) return std::nullopt;
  std::size_t i = static_cast<std::size_t>(here - items.begin());
  const auto token = [&items](std::size_t at) { return plain_token(items[at]); };
  const auto type = [&token](std::size_t at) { return token(at) != nullptr ? token(at)->getType() : 0; };
  if (i < 6) return std::nullopt;
  // A return type may stand between the parameters and the body ('(x: Conn): Promise<void> {'):
  // the parameters end at the nearest ')' before a ':' (a return type's own lists are followed by
  // '=>'), all plain tokens up to the braces, with no ';' or '=' among them.
  std::size_t close = i - 1;
  if (type(close) != P::RightParen) {
    while (close > 0 && token(close) != nullptr && type(close) != P::SEMICOLON && type(close) != P::ASSIGN &&
           !(type(close) == P::RightParen && type(close + 1) == P::COLON)) {
      --close;
    }
    if (type(close) != P::RightParen) return std::nullopt;
  }
  // The parameters: parentheses paired, destructured objects among them.
  std::size_t open = close;
  for (int depth = 0;; --open) {
    if (open == 0) return std::nullopt;
    if (type(open) == P::RightParen) ++depth;
    if (type(open) == P::LeftParen && --depth == 0) break;
  }
  std::size_t at = open - 1;
  if (type(at) != P::FUNCTION || at == 0) return std::nullopt;
  --at;
  if (type(at) == P::ASYNC && at > 0) --at;
  if (type(at) != P::ASSIGN || at == 0) return std::nullopt;
  std::size_t name = --at;
  if (type(name) == P::SQUARE_RIGHT) {
    for (int depth = 0;; --name) {
      if (name == 0 || token(name) == nullptr) return std::nullopt;
      if (type(name) == P::SQUARE_RIGHT) ++depth;
      if (type(name) == P::SQUARE_LEFT && --depth == 0) break;
    }
  } else if (type(name) != P::ID) {
    return std::nullopt;
  }
  // The name begins an item: after the class's '{', a ';', braces, a member or a modifier.
  if (const antlr4::Token* before = token(name - 1); before != nullptr && before->getType() != P::SEMICOLON) {
    const std::string word = before->getText();
    if (word != "static" && word != "public" && word != "private" && word != "protected" && word != "readonly" &&
        word != "override" && word != "declare") {
      return std::nullopt;
    }
  }
  std::string text;
  for (std::size_t k = name; k <= at; ++k) {
    if (token(k) == nullptr) return std::nullopt;
    text += token(k)->getText();
  }
  std::string parameters;
  for (std::size_t k = open; k < i; ++k) parameters += node_text(items[k]);
  const antlr4::Token* first = token(name);
  FunctionDefinition record(class_scopes_.scopedName(text), static_cast<int>(first->getLine()), last_line(block),
                            parameters + function_body_text(block), Kind::MemberFn);
  record.startColumn = static_cast<int>(first->getCharPositionInLine());
  record.endColumn = last_column_end(block);
  return record;
}

std::size_t EcmaScriptFunctionListener::item_index(antlr4::ParserRuleContext* container, antlr4::tree::ParseTree* item) {
  const auto& items = container->children;
  auto from = items.begin();
  if (last_item_.container == container && last_item_.index < items.size()) from += static_cast<std::ptrdiff_t>(last_item_.index);
  auto here = std::find(from, items.end(), item);
  if (here == items.end()) here = std::find(items.begin(), items.end(), item);
  const std::size_t index = static_cast<std::size_t>(here - items.begin());
  if (index < items.size()) last_item_ = {container, index};
  return index;
}

bool EcmaScriptFunctionListener::typed_parameter(P::Function_declarationContext* ctx) {
  const auto& parts = ctx->children;
  if (parts.size() != 3 || is_terminal(parts[0]) || is_terminal(parts[2]) ||
      static_cast<antlr4::ParserRuleContext*>(parts[0])->getRuleIndex() != P::RuleFunction_name ||
      static_cast<antlr4::ParserRuleContext*>(parts[2])->getRuleIndex() != P::RuleFat_arrow_function ||
      !has_direct_token(ctx, P::COLON) || parts[0]->children.size() != 1) {
    return false;
  }
  antlr4::ParserRuleContext* item = ctx;
  auto* container = dynamic_cast<antlr4::ParserRuleContext*>(ctx->parent);
  while (container != nullptr && container->children.size() == 1 && wraps_an_item(container->getRuleIndex())) {
    item = container;
    container = dynamic_cast<antlr4::ParserRuleContext*>(container->parent);
  }
  if (container == nullptr) return false;
  const std::size_t index = item_index(container, item);
  if (index == 0 || index >= container->children.size()) return false;
  const antlr4::Token* before = item_token(container->children[index - 1]);
  if (before == nullptr) return false;
  if (before->getType() == P::LeftParen) return true;
  return before->getText() == "," && open_bracket_before(container, index - 1) == P::LeftParen;
}

std::size_t EcmaScriptFunctionListener::open_bracket_before(antlr4::ParserRuleContext* container, std::size_t index) {
  const OpenBracket known = last_open_bracket_;
  std::size_t bracket = 0;
  int depth = 0;
  for (std::size_t i = index; i-- > 0;) {
    if (known.container == container && i + 1 == known.index && depth == 0) {
      bracket = known.bracket;
      break;
    }
    const antlr4::Token* token = item_token(container->children[i]);
    if (token == nullptr) continue;
    const std::size_t type = token->getType();
    if (type == P::RightParen || type == P::SQUARE_RIGHT) {
      ++depth;
    } else if (type == P::LeftParen || type == P::SQUARE_LEFT) {
      if (depth == 0) {
        bracket = type;
        break;
      }
      --depth;
    } else if (type == P::LeftBrace) {
      break;
    }
  }
  last_open_bracket_ = {container, index, bracket};
  return bracket;
}

void EcmaScriptFunctionListener::enter_declaration(P::Function_declarationContext* ctx) {
  if (depth_ == 0) {
    forget_nested();
    target_ = &nested_;
    recorded_before_ = functions_.size();
  }
  ++depth_;
  // Only the declarations directly inside a top-level one are recorded on their own.
  if (depth_ >= 3) return;
  if (typed_parameter(ctx)) typed_parameters_.push_back(ctx);
  if (!typed_parameters_.empty() && typed_parameters_.back() == ctx) return;
  const auto name = declaration_name(ctx);
  if (!name) return;
  if (depth_ >= 2 && !wraps_objects_alone(ctx)) {
    if (auto typed = kind_and_body(ctx)) {
      languages::add_function(nested_, ctx, *name, std::move(typed->body), typed->kind);
      nested_nodes_.push_back(ctx);
      if (class_brace_readings_ == 0) nested_bodies_.push_back({typed->node, nested_.size() - 1});
    }
  }
}

void EcmaScriptFunctionListener::exit_declaration(P::Function_declarationContext* ctx) {
  if (depth_ >= 3) {
    --depth_;
    return;
  }
  const bool typed_parameter = !typed_parameters_.empty() && typed_parameters_.back() == ctx;
  if (typed_parameter) typed_parameters_.pop_back();
  depth_ = std::max(0, depth_ - 1);
  if (depth_ != 0) return;
  // The top-level declaration ends: tests and setup blocks after it are top-level again,
  // even when this declaration came out of error recovery without a name.
  target_ = &functions_;
  if (typed_parameter) return;
  if (wraps_objects_alone(ctx)) {
    keepObjectFunctions();
    return;
  }
  const auto name = declaration_name(ctx);
  if (!name) return;
  if (isFactoryFunction(ctx)) {
    expandFactory(ctx, *name);
    return;
  }
  auto typed = kind_and_body_reusing_nested(ctx);
  forget_nested();
  if (typed) {
    add_function(ctx, *name, std::move(typed->body), typed->kind);
    hand_over_arguments(functions_.back(), ctx, declaration_word);
  }
}

std::optional<EcmaScriptFunctionListener::TypedFunctionBody> EcmaScriptFunctionListener::kind_and_body_reusing_nested(
    P::Function_declarationContext* ctx) const {
  std::vector<KnownBodyText> known;
  known.reserve(nested_bodies_.size());
  for (const NestedBody& body : nested_bodies_) known.push_back({body.node, nested_[body.unit].body});
  return kind_and_body(ctx, known);
}

void EcmaScriptFunctionListener::hand_over_arguments(FunctionDefinition& record, antlr4::ParserRuleContext* ctx,
                                                     bool (*may_lead)(std::u32string_view)) const {
  // The argument measure reads the record's lines as a text of their own; the node's subtree
  // is that text's tree where nothing else stands on those lines, but for the ',' or ';' that
  // ends an object's method or a statement ("init() {" ... "},"), a plain token there. Where
  // functions share lines (minified code), the measure reads the lines cut to the function's
  // own text at those it shares with others: the node's subtree is the tree of that text once
  // it is cut at both ends, which the cut checks (own_span_arguments.hpp).
  if (!clean_parse_ || holds_supplied_closer(ctx)) return;
  const bool own_lines = stands_on_own_lines(ctx, may_lead, true);
  if (!own_lines && (record.startColumn < 0 || record.endColumn < 0)) return;
  // A member is a declaration level of its own, as it is where its lines are read alone: the
  // parameters of declarations inside it are not its own.
  arguments::ECMAScriptMethodArgumentsExtractor extractor;
  walk_tree(extractor, ctx);
  record.scannedArguments =
      own_lines ? std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments())
                : arguments::own_span_arguments(extractor.arguments());
}

bool EcmaScriptFunctionListener::isFactoryFunction(const P::Function_declarationContext* ctx) const {
  if (nested_.empty()) return false;
  const auto [start, end] = function_lines(ctx);
  const int lines = end - start + 1;
  int nested_lines = 0;
  for (const auto& unit : nested_) nested_lines += unit.endLine - unit.startLine + 1;
  if (lines == 0 || nested_lines < kFactoryMinNestedLines) return false;
  // Single precision, as the stored results were computed: 25 of 125 lines is a factory.
  return static_cast<float>(nested_lines) / static_cast<float>(lines) >= kFactoryMinNestedShare;
}

void EcmaScriptFunctionListener::expandFactory(P::Function_declarationContext* ctx, const std::string& name) {
  ScopeContexter factory_scope(".");
  factory_scope.enterScope(name);
  if (auto typed = kind_and_body_reusing_nested(ctx)) {
    std::vector<std::string_view> bodies;
    bodies.reserve(nested_.size());
    for (const auto& unit : nested_) bodies.emplace_back(unit.body);
    typed->body = remove_each_in_turn(typed->body, bodies);
    const auto [start, end] = function_lines(ctx);
    const int context_end = nested_.front().startLine - 1;
    if (context_end > start) {
      functions_.emplace_back(name + " (top-level context)", start, context_end, std::move(typed->body), typed->kind);
      set_columns(functions_.back(), ctx);
    }
  }
  for (std::size_t i = 0; i < nested_.size(); ++i) {
    auto& unit = nested_[i];
    // Tests and setup blocks among the units have no node of their own here.
    if (i < nested_nodes_.size() && nested_nodes_[i] != nullptr)
      hand_over_arguments(unit, nested_nodes_[i], declaration_word);
    functions_.emplace_back(factory_scope.scopedName(unit.name), unit.startLine, unit.endLine, std::move(unit.body),
                            unit.typeOfFunction);
    functions_.back().startColumn = unit.startColumn;
    functions_.back().endColumn = unit.endColumn;
    functions_.back().scannedArguments = std::move(unit.scannedArguments);
  }
  forget_nested();
}

void EcmaScriptFunctionListener::keepObjectFunctions() {
  for (std::size_t i = 0; i < nested_.size(); ++i) {
    if (i < nested_nodes_.size() && nested_nodes_[i] != nullptr)
      hand_over_arguments(nested_[i], nested_nodes_[i], declaration_word);
    functions_.push_back(std::move(nested_[i]));
  }
  const auto by_start = [](const FunctionDefinition& a, const FunctionDefinition& b) {
    return a.startLine < b.startLine;
  };
  const auto merged_from = functions_.end() - static_cast<std::ptrdiff_t>(nested_.size());
  std::inplace_merge(functions_.begin() + static_cast<std::ptrdiff_t>(std::min(recorded_before_, functions_.size())),
                     merged_from, functions_.end(), by_start);
  forget_nested();
}

void EcmaScriptFunctionListener::read_member(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  if (name == nullptr) return;
  antlr4::ParserRuleContext* body = ctx->function_scope();
  if (body == nullptr) body = arrow_body(ctx->fat_arrow_function());
  if (body == nullptr) return;
  add_function(ctx, class_scopes_.scopedName(function_name_text(name)), function_body_text(body),
                          Kind::MemberFn);
  if (reads_as_declaration(ctx)) hand_over_arguments(functions_.back(), ctx, member_word);
}

void EcmaScriptFunctionListener::read_keyword_member(P::Keyword_member_functionContext* ctx) {
  auto* name = ctx->keyword_member_name();
  antlr4::ParserRuleContext* body = ctx->function_scope();
  if (body == nullptr) body = arrow_body(ctx->fat_arrow_function());
  if (name == nullptr || body == nullptr) return;
  add_function(ctx, class_scopes_.scopedName(function_name_text(name)), function_body_text(body),
                          Kind::MemberFn);
  // On its own lines the keyword reads as a statement's, so the parameters come from here.
  hand_over_arguments(functions_.back(), ctx, member_word);
}

void EcmaScriptFunctionListener::read_keyword_property(P::Keyword_property_functionContext* ctx) {
  auto* name = ctx->keyword_member_name();
  antlr4::ParserRuleContext* body = ctx->function_scope();
  if (body == nullptr) body = ctx->parameterless_scope();
  if (body == nullptr) body = arrow_body(ctx->fat_arrow_function());
  if (name == nullptr || body == nullptr) return;
  add_function(ctx, function_name_text(name), function_body_text(body), Kind::PropertyNameFn);
  hand_over_arguments(functions_.back(), ctx, declaration_word);
}

void EcmaScriptFunctionListener::add_test(antlr4::ParserRuleContext* ctx, std::string name,
                                          antlr4::ParserRuleContext* body, Kind kind) {
  if (body == nullptr) return;
  languages::add_function(*target_, ctx, std::move(name), function_body_text(body), kind);
  if (target_ == &nested_) nested_nodes_.push_back(nullptr);
}

void EcmaScriptFunctionListener::read_bdd_test(P::General_bdd_test_declarationContext* ctx) {
  auto* name = ctx->test_name();
  auto* arrow = ctx->fat_arrow_function();
  if (name == nullptr || arrow == nullptr) return;
  add_test(ctx, function_name_text(name), arrow->code_body_block(), Kind::FatArrrowFn);
}

void EcmaScriptFunctionListener::read_jasmine_test(P::Jasmine_test_declarationContext* ctx) {
  auto* name = ctx->test_name();
  auto* lambda = ctx->lambda_function();
  if (name == nullptr || lambda == nullptr) return;
  add_test(ctx, function_name_text(name), lambda->function_scope(), Kind::JasmineBddFn);
}

void EcmaScriptFunctionListener::read_setup(P::Test_setup_tear_downContext* ctx) {
  auto* name = ctx->setup_tear_down_name();
  if (name != nullptr) add_test(ctx, node_text(name), ctx->test_setup_tear_down_body(), Kind::Unknown);
}

std::vector<FunctionDefinition> EcmaScriptFunctionListener::getFunctions() const {
  std::vector<FunctionDefinition> kept;
  kept.reserve(functions_.size());
  for (const auto& fn : functions_) {
    if (!kept.empty()) {
      const auto& last = kept.back();
      if (fn.startLine > last.startLine && fn.endLine < last.endLine) continue;
    }
    kept.push_back(fn);
  }
  return kept;
}

void EcmaScriptFunctionListener::read_class_statement(P::Class_block_statementContext* ctx) {
  if (auto field = field_function(ctx)) functions_.push_back(std::move(*field));
  // The tokens of the braces in their order, the braces included.
  std::vector<antlr4::Token*> tokens;
  std::vector<antlr4::tree::ParseTree*> pending{ctx};
  while (!pending.empty()) {
    antlr4::tree::ParseTree* at = pending.back();
    pending.pop_back();
    if (auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(at)) {
      tokens.push_back(terminal->getSymbol());
      continue;
    }
    for (auto it = at->children.rbegin(); it != at->children.rend(); ++it) pending.push_back(*it);
  }
  if (tokens.size() < 3 || tokens.front()->getType() != P::LeftBrace || !may_hold_functions(tokens)) return;
  // The inside alone, as braces outside functions read it: the tokens keep their lines,
  // columns and characters, so the records are those of a reading of the whole text.
  std::vector<std::unique_ptr<antlr4::Token>> inside;
  inside.reserve(tokens.size() - 1);
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) inside.push_back(copy_of_token(tokens[i]));
  const bool closed = tokens.back()->getType() == P::RightBrace;
  if (!closed) inside.push_back(copy_of_token(tokens.back()));
  antlr4::ListTokenSource source(std::move(inside));
  antlr4::CommonTokenStream stream(&source);
  EcmaScriptScanParser parser(&stream);
  parser.removeErrorListeners();
  antlr4::BaseErrorListener quiet;
  auto* tree = parse_tree(parser, [](generated::ECMAScriptParser& p) { return p.function_level_expressions(); }, quiet);
  const bool clean = clean_parse_;
  clean_parse_ = clean && parser.getNumberOfSyntaxErrors() == 0;
  ++class_brace_readings_;
  if (tree != nullptr) walk_tree(*this, tree);
  --class_brace_readings_;
  // The reading's nodes go with it: none may answer for a node made later at its address.
  last_open_bracket_ = {};
  last_item_ = {};
  clean_parse_ = clean;
}

namespace arguments {

void ECMAScriptMethodArgumentsExtractor::read_param(P::Function_paramContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2) return;
  if (parameter_depth_++ != 0) return;
  // A decorated parameter is measured as the parameter it decorates.
  while (ctx->parameter_decorator() != nullptr && ctx->function_param() != nullptr) ctx = ctx->function_param();
  auto* names = ctx->param_names();
  if (names == nullptr) {
    // A rest parameter or a construct signature.
    arguments_.emplace_back("unknown");
    return;
  }
  if (names->identifier() == nullptr && names->DOLLAR() == nullptr && names->ASYNC() == nullptr) {
    arguments_.emplace_back("destructured");
    return;
  }
  std::string name = node_text(names);
  auto* type = ctx->type_spec();
  // A typed 'this' first ('function onClick(this: HTMLElement, ev: MouseEvent)') says what the
  // function is called on: a type annotation, not an argument.
  if (type != nullptr && name == "this" && arguments_.empty()) return;
  if (type != nullptr) {
    arguments_.emplace_back(node_text(type), std::move(name));
  } else {
    arguments_.emplace_back("dynamic", std::move(name));
  }
}

// An arrow's one parameter without parentheses ('options => {'): a parameter as '(options)' is.
void ECMAScriptMethodArgumentsExtractor::read_arrow_param(P::Fat_arrow_arg_listContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2 || parameter_depth_ != 0) return;
  if (ctx->LeftParen() != nullptr || ctx->identifier() == nullptr) return;
  arguments_.emplace_back("dynamic", node_text(ctx->identifier()));
}

}  // namespace arguments

}  // namespace hotspots_lumora::languages
