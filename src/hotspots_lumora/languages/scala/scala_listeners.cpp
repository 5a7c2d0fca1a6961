#include "hotspots_lumora/languages/scala/scala_listeners.hpp"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/measures/signature_arguments.hpp"

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

namespace {

// The text of a method's body: the paren-wrapped form with its "=", else the expression run
// followed by the body block; a following `else`/`finally` block is not part of it.
std::string scala_function_body(P::Function_declarationContext* ctx) {
  if (auto* wrapped = ctx->function_paren_wrapped(); wrapped != nullptr) return node_text(wrapped);
  std::string body;
  if (auto* run = ctx->function_body_expression_block(); run != nullptr) append_node_text(run, body);
  if (auto* block = ctx->function_body_block(); block != nullptr) append_node_text(block, body);
  return body;
}

// Appends the record of a method or test: its name, the lines of `ctx` and the body with its
// line feeds removed.
void add_scala_function(std::vector<FunctionDefinition>& functions, antlr4::ParserRuleContext* ctx, std::string name,
                        std::string body) {
  body.erase(std::remove(body.begin(), body.end(), '\n'), body.end());
  add_function(functions, ctx, std::move(name), std::move(body));
}

}  // namespace

void ScalaMethodListener::enter_scope(P::Top_level_method_scopeContext* ctx) {
  line_tokens_.clear();
  if (auto* name = ctx->class_name(); name != nullptr) class_scope_.enterScope(node_text(name));
  body_names_.emplace_back();
}

void ScalaMethodListener::exit_scope(P::Top_level_method_scopeContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
  if (!body_names_.empty()) body_names_.pop_back();
  line_tokens_.clear();
}

namespace {

std::string joined(const std::vector<antlr4::Token*>& tokens, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < tokens.size(); ++i) out += tokens[i]->getText();
  return out;
}

// Whether the token is a name that spells `word`, read without a string of its own.
bool spells(const antlr4::Token* token, std::string_view word) {
  if (token->getType() != P::ID_WORD || token->getStopIndex() + 1 - token->getStartIndex() != word.size()) return false;
  return token->getText() == word;
}

// The name of the enum, given or extension whose body a block is, from the tokens before the
// block on its line: an enum's name; a given's name, or the type it gives where it has none
// (`given Ordering[Int] with`); an extension's receiver type (`extension (s: String)`).
// Nothing for any other block.
std::string body_name(const std::vector<antlr4::Token*>& t) {
  std::size_t k = 0;
  while (k < t.size() && !spells(t[k], "enum") && !spells(t[k], "given") && !spells(t[k], "extension")) ++k;
  if (k + 1 >= t.size()) return {};
  const std::string word = t[k]->getText();
  if (word == "enum")
    return t[k + 1]->getType() == P::ID_WORD || t[k + 1]->getType() == P::ID_SPECIAL ? t[k + 1]->getText() : "";
  if (word == "given") {
    if (t.back()->getText() != "with") return {};
    const std::size_t end = t.size() - 1;
    // A ':' outside brackets ends a given's name (and parameters) and begins its type.
    int depth = 0;
    for (std::size_t i = k + 1; i < end; ++i) {
      const std::size_t type = t[i]->getType();
      depth += type == P::LeftParen || type == P::LeftSquare     ? 1
               : type == P::RightParen || type == P::RightSquare ? -1
                                                                 : 0;
      if (depth != 0 || type != P::COLON) continue;
      std::size_t name_end = k + 1;
      while (name_end < i && t[name_end]->getType() != P::LeftParen && t[name_end]->getType() != P::LeftSquare)
        ++name_end;
      return name_end > k + 1 ? joined(t, k + 1, name_end) : joined(t, i + 1, end);
    }
    return joined(t, k + 1, end);
  }
  // An extension: the type after the ':' of its first parameter list.
  std::size_t open = k + 1;
  while (open < t.size() && t[open]->getType() != P::LeftParen) ++open;
  for (std::size_t i = open + 1; i < t.size(); ++i) {
    if (t[i]->getType() != P::COLON) continue;
    std::size_t close = i + 1;
    for (int depth = 0; close < t.size(); ++close) {
      const std::size_t type = t[close]->getType();
      if (type == P::RightParen && depth == 0) break;
      depth += type == P::LeftParen || type == P::LeftSquare     ? 1
               : type == P::RightParen || type == P::RightSquare ? -1
                                                                 : 0;
    }
    return close < t.size() ? joined(t, i + 1, close) : "";
  }
  return {};
}

}  // namespace

// The methods of an enum's, a given's or an extension's body are named as their enclosing
// scope's (`O.compare`), as stored results have them. Two givens of one object (`given
// Ordering[Int] with` and `given Ordering[String] with`, each with its `compare`), two
// extensions each with a `show`, or two enums each with a `label`, gave two functions of one
// file the same name, which results pair functions by: a function of such a body whose name
// another function of the file shares takes the body's name into its own
// (`O.Ordering[Int].compare`, `O.String.show`, `Color.label`).
std::vector<FunctionDefinition>& ScalaMethodListener::getFunctions() {
  if (names_settled_) return functions_;
  names_settled_ = true;
  if (qualified_.empty()) return functions_;
  qualified_.resize(functions_.size());
  std::unordered_map<std::string, std::size_t> uses;
  for (const FunctionDefinition& f : functions_) ++uses[f.name];
  for (std::size_t i = 0; i < functions_.size(); ++i) {
    if (!qualified_[i].empty() && uses[functions_[i].name] > 1) functions_[i].name = qualified_[i];
  }
  return functions_;
}

bool scala_declares_body(P::Function_declarationContext* ctx) {
  if (ctx->function_paren_wrapped() != nullptr || ctx->function_body_block() != nullptr) return true;
  // A refined return type takes the '=' after its block.
  if (auto* returns = ctx->function_return_signature(); returns != nullptr && returns->refinement_clause() != nullptr) {
    return true;
  }
  // Without a braced block only an '=' gives a def a body: 'def area: Double' is abstract, and
  // the tokens after its name are its type.
  if (auto* run = ctx->function_body_expression_block(); run != nullptr && run->getStart()->getText() == "=")
    return true;
  for (auto* child : ctx->children) {
    if (is_terminal(child) && child->getText() == "=") return true;
  }
  return false;
}

void ScalaMethodListener::read_function(P::Function_declarationContext* ctx) {
  line_tokens_.clear();
  auto* name = ctx->function_name();
  if (name == nullptr || !scala_declares_body(ctx)) return;
  const std::string declared = node_text(name);
  add_scala_function(functions_, ctx, class_scope_.scopedName(declared), scala_function_body(ctx));
  if (!body_names_.empty() && !body_names_.back().empty()) {
    qualified_.resize(functions_.size() - 1);
    qualified_.push_back(class_scope_.scopedName(body_names_.back() + "." + declared));
  }
  keep_arguments(ctx);
}

namespace {

// Words the argument grammar reads as single filler tokens before a `def` on its line:
// modifiers, annotations without arguments and qualified access ('private[this]').
bool leading_word(std::u32string_view word) {
  if (word == U"def") return false;
  for (const char32_t c : word) {
    const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
                       c == U'_' || c == U'@' || c == U'.' || c == U'[' || c == U']' || is_wide_letter(c);
    if (!plain) return false;
  }
  return true;
}

}  // namespace

// The argument measure parses a method's lines on their own: filler words, the first `def`,
// its name, type parameters and parameter lists, then the rest of the text, which every
// reading of the grammar takes as plain tokens whatever it holds. So the reading of the
// parameters is that of the text from the line's start up to the last parameter list's ')'
// (no '(' after it, which a further list could take): that short text is parsed instead of
// the whole method, once, during the scan.
void ScalaMethodListener::keep_arguments(P::Function_declarationContext* ctx) {
  if (!clean_parse_ || functions_.empty() || !stands_on_own_lines(ctx, leading_word)) return;
  antlr4::ParserRuleContext* last = ctx->function_name();
  if (auto* generics = ctx->generic_signature(); generics != nullptr) last = generics;
  if (const auto lists = ctx->function_args(); !lists.empty()) last = lists.back();
  if (last == nullptr || last->stop == nullptr || ctx->start == nullptr) return;
  auto* chars = dynamic_cast<LenientInputStream*>(ctx->start->getInputStream());
  if (chars == nullptr) return;
  const std::size_t stop = last->stop->getStopIndex();
  // The character after the signature, past blanks and line breaks: a '(' there could be read
  // as one more list by the measure's own parse, and a comment could hide one.
  std::size_t next = stop + 1;
  while (next < chars->size() && (chars->at(next) == U' ' || chars->at(next) == U'\t' || chars->at(next) == U'\r' ||
                                  chars->at(next) == U'\n')) {
    ++next;
  }
  if (chars->at(next) == U'(' || chars->at(next) == U'/') return;
  const std::size_t begin = ctx->start->getStartIndex() - ctx->start->getCharPositionInLine();
  // Parameters stand only in a list after a '(': a signature without one has none to parse.
  const std::u32string_view text = chars->text().substr(begin, stop + 1 - begin);
  if (text.find(U'(') == std::u32string_view::npos) {
    functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
    return;
  }
  const std::string signature = chars->getText(antlr4::misc::Interval(begin, stop));
  functions_.back().scannedArguments =
      signature_arguments("scala-method-arguments", signature, [](const std::string& text) {
        return run_parse(
            arguments::scala_argument_spec(), [](auto& extractor) { return extractor.arguments(); }, std::string_view{},
            text);
      });
}

void ScalaMethodListener::addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                  P::Function_bodyContext* body) {
  if (name == nullptr || body == nullptr) return;
  add_scala_function(functions_, ctx, test_scope_.scopedName(node_text(name)), node_text(body));
}

// The single tokens and values' words of the members' level since the last member, scope or
// block, the last of them kept: what stands before a block on its line.
void ScalaMethodListener::note_line_tokens(antlr4::ParserRuleContext* ctx) {
  constexpr std::size_t kKept = 64;
  if (line_tokens_.size() >= 2 * kKept) line_tokens_.erase(line_tokens_.begin(), line_tokens_.end() - kKept);
  line_tokens_.push_back(ctx->start);
  if (ctx->stop != ctx->start) line_tokens_.push_back(ctx->stop);
}

std::string ScalaMethodListener::block_body_name(antlr4::ParserRuleContext* block) {
  const antlr4::Token* open = block->getStart();
  std::size_t first = line_tokens_.size();
  while (open != nullptr && first > 0 && line_tokens_[first - 1] != nullptr &&
         line_tokens_[first - 1]->getLine() == open->getLine()) {
    --first;
  }
  const std::vector<antlr4::Token*> header(line_tokens_.begin() + static_cast<std::ptrdiff_t>(first),
                                           line_tokens_.end());
  line_tokens_.clear();
  return body_name(header);
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

void ScalaCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  // An abstract def is no function here either: it would dilute the class's cohesion with a
  // member that uses nothing.
  if (name == nullptr || !scala_declares_body(ctx)) return;
  add_scala_function(functions_.getFunctions(), ctx, node_text(name), scala_function_body(ctx));
}

void ScalaCohesionPropertiesListener::addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                              P::Function_bodyContext* body) {
  if (name == nullptr || body == nullptr) return;
  add_scala_function(functions_.getFunctions(), ctx, node_text(name), node_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages::arguments {

using P = generated::ScalaMethodArgumentsParser;

void ScalaMethodArgumentsExtractor::read(P::Fun_argContext* ctx) {
  // Parameters of a declaration nested in another are not the function's own.
  if (depth_ >= 2) return;
  auto* parameter = ctx->parameter();
  if (parameter == nullptr) return;
  auto* type = parameter->arg_type_spec();
  if (type == nullptr) {
    arguments_.emplace_back("unknown");
    return;
  }
  auto* plain = type->plain_type_arg();
  if (plain == nullptr) {
    arguments_.emplace_back("complex");
    return;
  }
  arguments_.emplace_back(node_text(plain));
}

}  // namespace hotspots_lumora::languages::arguments
