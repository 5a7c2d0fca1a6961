#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"
#include "hotspots_lumora/languages/scans/paired_brackets.hpp"

namespace hotspots_lumora::languages {

using P = generated::CppMicroParser;

namespace {

bool is_directive(const antlr4::Token& token) { return is_preprocessor_token<P>(token); }

FunctionDefinition::FunctionTypes kind_of(const std::string& name) {
  return name.find("::") != std::string::npos ? FunctionDefinition::FunctionTypes::MemberFn
                                               : FunctionDefinition::FunctionTypes::Unknown;
}

// Words before a parameter's type that the argument grammar leaves out of it.
bool type_word(const antlr4::Token& token) {
  const auto type = token.getType();
  if (type == P::CLASS || type == P::STRUCT || token.getText() == "const") return true;
  if (type != P::ID) return false;
  const std::string word = token.getText();
  return word != "auto" && arguments::argument_keyword(word);
}

// The type the argument grammar gives a parameter of plain tokens (no brackets, template
// arguments or ',' in it), where its reading is certain: leading words such as const and
// struct left out, the type name (with unsigned) then a declarator of at least one token, or a
// lone word (void, an unnamed parameter), which that grammar reads as a function pointer's
// parts. Anything else gives none.
std::optional<std::string> plain_parameter_type(P::Function_paramContext* param) {
  std::vector<const antlr4::Token*> tokens;
  for (auto* child : param->children) {
    if (!is_terminal(child)) return std::nullopt;  // a parenthesised or braced group
    tokens.push_back(static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol());
  }
  const auto plain_name = [](const antlr4::Token& token) {
    return token.getType() == P::SCOPED_NAME ||
           (token.getType() == P::ID && !arguments::argument_keyword(token.getText()));
  };
  if (tokens.size() == 1 && plain_name(*tokens[0])) return std::string(arguments::kFunctionPointer);
  std::size_t i = 0;
  while (i < tokens.size() && type_word(*tokens[i])) ++i;
  std::string type;
  if (i < tokens.size() && tokens[i]->getType() == P::UNSIGNED) type = tokens[i++]->getText();
  if (i == tokens.size()) return std::nullopt;
  const antlr4::Token& name = *tokens[i++];
  if (!plain_name(name) && !(name.getType() == P::ID && name.getText() == "auto")) return std::nullopt;
  type += name.getText();
  if (i == tokens.size() || tokens[i]->getText() == "[") return std::nullopt;
  for (; i < tokens.size(); ++i) {
    const auto kind = tokens[i]->getType();
    if (kind == P::LeftParen || kind == P::RightParen) return std::nullopt;
    const std::string text = tokens[i]->getText();
    if (text == "<" || text == ">" || text == ",") return std::nullopt;
  }
  return type;
}

// Whether no head can begin among the words before the name: a parenthesis there (in a
// template header: FMT_ENABLE_IF(...), (N > 0)) is closed right before a '>' or ',', which
// can follow no parameter list of a head.
bool no_head_before_name(P::Function_type_signatureContext* signature) {
  if (signature == nullptr) return true;
  std::vector<const antlr4::Token*> tokens;
  DirectiveLines::collect(signature, tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i]->getType() != P::RightParen) continue;
    if (i + 1 == tokens.size()) return false;
    const std::string next = tokens[i + 1]->getText();
    if (next != ">" && next != ",") return false;
  }
  return true;
}

// Directives only in the body, each conditional opened there closed there and none closed or
// continued there that opened before it: the argument measure's marking of the conditionals
// it reads in place then marks the same ones as the scan's over the whole text, and the
// body's reading in the scan is one of the body alone.
class BodyConditionals {
 public:
  explicit BodyConditionals(const antlr4::Token* body_open) : body_open_(body_open->getTokenIndex()) {}

  bool refuses(const antlr4::Token& token) {
    if (!is_directive(token) || token.getType() == P::SHARP) return false;
    if (token.getTokenIndex() < body_open_) return true;
    switch (token.getType()) {
      case P::PRE_PROC_IF:
      case P::PRE_PROC_IFDEF:
      case P::PRE_PROC_IFNDEF:
      case P::PRE_PROC_IN_PLACE:
        ++depth_;
        return false;
      case P::PRE_PROC_ENDIF:
        return depth_-- == 0;
      default:  // #else, #elif
        return depth_ == 0;
    }
  }
  bool all_closed() const { return depth_ == 0; }

 private:
  std::size_t body_open_;
  long depth_ = 0;
};

}  // namespace

void CppMicroFunctionListener::record(std::string name, const antlr4::ParserRuleContext* declaration,
                                      antlr4::tree::ParseTree* body, antlr4::ParserRuleContext* head,
                                      const antlr4::Token* name_token) {
  if (body == nullptr) return;
  const auto kind = kind_of(name);
  auto& added = add_function(declaration, std::move(name), function_body_text(body), kind);
  DirectiveLines::start_at(added, directives_.head_start(head, is_directive, name_token));
}

// Functions whose head is chosen by a conditional, or that have no return type: the bodies
// of every branch and the common tail run together.
void CppMicroFunctionListener::record_bodies(std::string name, P::Function_declarationContext* declaration) {
  std::string body;
  for (auto* part : declaration->function_body()) body += function_body_text(part);
  const auto [start, end] = function_lines(declaration);
  const auto kind = kind_of(name);
  functions_.emplace_back(std::move(name), start, end, std::move(body), kind);
  set_columns(functions_.back(), declaration);
}

// The argument measure parses a function's lines on their own, with a grammar of its own
// whose head rule takes every plain head the scan takes here: a name, then the parameter list,
// then const, a reference qualifier, a bare noexcept, final or override, a trailing return
// type or a constructor's member initialisers, then the body. No head can begin in the words
// before the name (no_head_before_name), and at the name that parse takes the head over
// passing the tokens by, as the scan's reading of the definition is one of its grammar too
// (BodyConditionals). Its reading of each parameter of plain tokens is known
// (plain_parameter_type): for such a definition alone on its lines, from a parse with no
// error, the reading is handed on instead of parsed again.
void CppMicroFunctionListener::keep_arguments(P::Function_declarationContext* declaration) {
  if (!clean_parse_ || functions_.empty()) return;
  P::Function_nameContext* name = nullptr;
  P::Function_definition_params_listContext* list = nullptr;
  antlr4::tree::TerminalNode* list_open = nullptr;
  P::Throw_specContext* throw_spec = nullptr;
  antlr4::tree::TerminalNode* body_open = nullptr;
  if (auto* plain = declaration->plain_function_declaration(); plain != nullptr) {
    auto* head = plain->plain_function_declaration_start();
    // A name in parentheses (int (ns::f)(FILE* s)) is left to the measure's own reading.
    const auto parentheses = head->LeftParen();
    if (head->template_arguments() != nullptr || !head->function_annotation().empty() ||
        !head->parameter_declaration().empty() || parentheses.size() != 1) {
      return;
    }
    list_open = parentheses[0];
    name = head->function_name();
    list = head->function_definition_params_list();
    throw_spec = head->throw_spec();
    body_open = plain->LeftBrace();
    if (!no_head_before_name(head->function_type_signature())) return;
  } else {
    if (!declaration->function_annotation().empty()) return;
    name = declaration->function_name();
    list = declaration->function_definition_params_list();
    list_open = declaration->LeftParen();
    throw_spec = declaration->throw_spec();
    body_open = declaration->LeftBrace(0);
  }
  if (name == nullptr || list_open == nullptr || body_open == nullptr) return;
  if (throw_spec != nullptr && (throw_spec->NOEXCEPT() == nullptr || throw_spec->parenthesised() != nullptr)) return;
  for (auto* word : name->children) {
    if (arguments::argument_keyword(word->getText())) return;
  }
  if (functions_.back().startLine != first_line(declaration) || !stands_on_own_lines(declaration)) return;
  BodyConditionals conditionals(body_open->getSymbol());
  if (!pairs_brackets_alone(declaration, [&](const antlr4::Token& token) { return conditionals.refuses(token); }) ||
      !conditionals.all_closed()) {
    return;
  }
  std::vector<arguments::ArgumentDescription> read;
  // (void) declares no parameter, as the measure's own reading says.
  const auto params = list == nullptr ? std::vector<P::Function_paramContext*>{} : list->function_param();
  const bool void_list = params.size() == 1 && params[0]->children.size() == 1 && params[0]->getText() == "void";
  if (list != nullptr && !void_list) {
    for (auto* param : params) {
      auto type = plain_parameter_type(param);
      if (!type) return;
      read.emplace_back(std::move(*type));
    }
  }
  functions_.back().scannedArguments =
      std::make_shared<const std::vector<arguments::ArgumentDescription>>(std::move(read));
}

void CppMicroFunctionListener::follow_handler(P::ExpressionContext* construct) {
  if (handler_from_ == kNoHandler) return;
  const antlr4::Token* start = construct->start;
  const auto done = [&] { handler_from_ = kNoHandler; };
  if (start == nullptr || construct->stop == nullptr || start->getTokenIndex() != handler_from_ ||
      construct->children.empty() || is_terminal(construct->children[0]) || functions_.empty()) {
    return done();
  }
  const auto rule = static_cast<antlr4::ParserRuleContext*>(construct->children[0])->getRuleIndex();
  if (rule == P::RuleAnything) {
    const auto type = start->getType();
    if (handler_parens_ < 0) {
      if (type != P::CATCH) return done();
      handler_parens_ = 0;
      handler_opened_ = false;
    } else if (type == P::LeftParen) {
      ++handler_parens_;
      handler_opened_ = true;
    } else if (handler_parens_ == 0 || (type == P::RightParen && --handler_parens_ < 0)) {
      return done();
    }
    handler_from_ = construct->stop->getTokenIndex() + 1;
    return;
  }
  if (rule != P::RuleBlock_statement || handler_parens_ != 0 || !handler_opened_) return done();
  auto* block = static_cast<antlr4::ParserRuleContext*>(construct->children[0]);
  functions_.back().endLine = last_line(block);
  functions_.back().endColumn = last_column_end(block);
  handler_from_ = construct->stop->getTokenIndex() + 1;
  handler_parens_ = -1;
}

void CppMicroFunctionListener::read_function(P::Function_declarationContext* ctx) {
  const bool after_tagged_body = tagged_ == TaggedHead::kBody && ctx->start->getTokenIndex() == tagged_body_end_ + 1;
  tagged_ = TaggedHead::kNone;
  if (auto* plain = ctx->plain_function_declaration(); plain != nullptr) {
    auto* head = plain->plain_function_declaration_start();
    if (head == nullptr || head->function_name() == nullptr) return;
    // Where the signature lies on the directive line (#if A < 2000 before a constructor read
    // as the signature `< 2000`), the function starts at its name.
    record(function_name_text(head->function_name()), plain, plain->function_body(), head->function_type_signature(),
           head->function_name()->start);
  } else if (auto* split = ctx->plain_function_in_preproc_block_if(); split != nullptr) {
    auto* head = split->plain_function_declaration_start();
    if (head == nullptr || head->function_name() == nullptr) return;
    record_bodies(function_name_text(head->function_name()), ctx);
    // Heads alone in the branches, their one body after the #endif: the definition starts at
    // its first head, below the directive line, as its arguments are read from there.
    if (ctx->function_body().size() == 1) {
      DirectiveLines::start_at(functions_.back(),
                               directives_.head_start(split, is_directive, head->function_name()->start));
    }
    return;
  } else if (auto* name = ctx->function_name(); name != nullptr) {
    record_bodies(function_name_text(name), ctx);
  } else {
    return;
  }
  // A return type declared in the head (static enum { OK, BAD } check(...) {, struct s { ... }
  // *make(void) {) is read as words and a brace block before a definition that starts at its
  // name: the head, and the function, begin at the first of those words.
  if (after_tagged_body) DirectiveLines::start_at(functions_.back(), tagged_first_);
  keep_arguments(ctx);
  // A function-try-block's head holds the word `try` among its annotation words (A::A(int x) try :
  // B(x) {, void f() try {): its handlers may follow the body.
  handler_from_ = kNoHandler;
  std::vector<P::Function_annotationContext*> annotations = ctx->function_annotation();
  if (auto* plain = ctx->plain_function_declaration(); plain != nullptr) {
    annotations = plain->plain_function_declaration_start()->function_annotation();
  }
  for (auto* annotation : annotations) {
    if (annotation->ID() != nullptr && annotation->ID()->getText() == "try" && ctx->stop != nullptr) {
      handler_from_ = ctx->stop->getTokenIndex() + 1;
      handler_parens_ = -1;
      return;
    }
  }
}

void CppMicroFunctionListener::follow_construct(antlr4::ParserRuleContext* construct) {
  const antlr4::Token* token = construct->start;
  switch (construct->getRuleIndex()) {
    case P::RuleAnything: {
      if (token == nullptr || is_directive(*token)) break;
      const bool name = token->getType() == P::ID;
      const bool tag =
          token->getType() == P::STRUCT || (name && (token->getText() == "enum" || token->getText() == "union"));
      const bool word = name || token->getText() == "const";
      // Words, then the tag (the head's first token noted), then its name.
      if ((tag || word) && (tagged_ == TaggedHead::kNone || tagged_ == TaggedHead::kWords)) {
        if (tagged_ == TaggedHead::kNone) tagged_first_ = token;
        tagged_ = tag ? TaggedHead::kTag : TaggedHead::kWords;
        return;
      }
      if (word && tagged_ == TaggedHead::kTag) {
        tagged_ = TaggedHead::kTagName;
        return;
      }
      break;
    }
    case P::RuleBlock_statement:
      if ((tagged_ == TaggedHead::kTag || tagged_ == TaggedHead::kTagName) && construct->stop != nullptr) {
        tagged_ = TaggedHead::kBody;
        tagged_body_end_ = construct->stop->getTokenIndex();
        return;
      }
      break;
    case P::RuleFunction_declaration:
      return;  // read by read_function
    case P::RuleClass_declaration: {
      // A named struct's body is read as a class: the head, if one follows its brace, begins
      // at the struct (or the words before it) once the class ends (exit_class). Only where the
      // brace follows the name: other words there (struct info *p, ... { in a head split by
      // conditionals) make it no type's body.
      const auto& parts = construct->children;
      auto* name = static_cast<P::Class_declarationContext*>(construct)->class_name();
      const auto at_name = std::find(parts.begin(), parts.end(), name);
      const bool body_after_name = name != nullptr && at_name != parts.end() && at_name + 1 != parts.end() &&
                                   is_terminal(*(at_name + 1)) &&
                                   static_cast<antlr4::tree::TerminalNode*>(*(at_name + 1))->getSymbol()->getType() ==
                                       P::LeftBrace;
      struct_heads_.push_back(token != nullptr && token->getType() == P::STRUCT && body_after_name
                                  ? (tagged_ == TaggedHead::kWords ? tagged_first_ : token)
                                  : nullptr);
      break;
    }
    default:
      break;
  }
  tagged_ = TaggedHead::kNone;
}

void CppMicroFunctionListener::read_google_test(P::Google_unit_testContext* ctx) {
  auto* suite = ctx->test_case_name();
  auto* test = ctx->test_name();
  if (suite == nullptr || test == nullptr) return;
  record("TEST:" + node_text(suite) + ":" + node_text(test), ctx, ctx->function_body());
}

void CppMicroFunctionListener::read_suite_test(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* macro,
                                               antlr4::tree::ParseTree* name, antlr4::tree::ParseTree* body) {
  if (macro == nullptr || name == nullptr) return;
  record(scopes_.scopedName(node_text(macro) + "(" + node_text(name) + ")"), ctx, body);
}

void CppMicroFunctionListener::read_filler(P::AnythingContext* ctx) { directives_.filler(ctx, is_directive); }

void CppMicroFunctionListener::read_expression(P::ExpressionContext* ctx) {
  follow_handler(ctx);
  if (!ctx->children.empty() && !is_terminal(ctx->children[0])) {
    follow_construct(static_cast<antlr4::ParserRuleContext*>(ctx->children[0]));
  }
}

void CppMicroFunctionListener::exit_class(P::Class_declarationContext* ctx) {
  if (struct_heads_.empty()) return;
  const antlr4::Token* first = struct_heads_.back();
  struct_heads_.pop_back();
  if (first != nullptr && ctx->stop != nullptr && ctx->stop->getType() == P::RightBrace) {
    tagged_ = TaggedHead::kBody;
    tagged_first_ = first;
    tagged_body_end_ = ctx->stop->getTokenIndex();
  }
}

}  // namespace hotspots_lumora::languages
