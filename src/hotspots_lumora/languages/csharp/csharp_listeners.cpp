#include "hotspots_lumora/languages/csharp/csharp_listeners.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/own_lines.hpp"

namespace hotspots_lumora::languages {

using P = generated::CSharpMicroParser;

namespace {

// `#nullable disable`, `#pragma` without a reason, the operators of an `#if` condition and
// `#elif` lines reach the parser as ordinary tokens that can open a signature.
bool is_directive(const antlr4::Token& token) { return is_preprocessor_token<P>(token); }

// A constructor head with an initialiser list leaves its modifiers out of the declaration, so
// they stand before it on its line; a parse of the function's lines on their own reads them as
// single tokens before the same declaration.
bool modifier_word(std::u32string_view word) {
  static constexpr std::u32string_view kModifiers[] = {U"public", U"private", U"protected", U"internal",
                                                       U"static", U"extern",  U"unsafe"};
  return std::find(std::begin(kModifiers), std::end(kModifiers), word) != std::end(kModifiers);
}

// A head whose declaration starts at the `]` closing an attribute with arguments on its line
// (`[Theory(Skip = "slow")] public void F()`): no declaration can start before the attribute's
// last ')' (a type signature holds no parenthesis, and a name with arguments is followed by
// `]`, not a body), so a parse of the lines from the attribute's '[' on reads the same
// declaration. Texts with braces, ';', '=>', a directive or a comment before it are left out.
bool stands_behind_an_attribute(const antlr4::ParserRuleContext* ctx) {
  const antlr4::Token* start = ctx->start;
  if (start == nullptr || ctx->stop == nullptr || start->getText() != "]") return false;
  auto* chars = dynamic_cast<LenientInputStream*>(start->getInputStream());
  if (chars == nullptr) return false;
  const std::u32string_view text = chars->text();
  const std::size_t at = start->getStartIndex();
  const std::size_t column = start->getCharPositionInLine();
  if (column > at || column == 0) return false;
  const std::u32string_view line = text.substr(at - column, column);
  const std::size_t open = line.find_first_not_of(U" \t");
  if (open == std::u32string_view::npos || line[open] != U'[' || line.back() != U')') return false;
  const std::u32string_view head = line.substr(open);
  if (head.find_first_of(U"{};#/") != std::u32string_view::npos || head.find(U"=>") != std::u32string_view::npos) {
    return false;
  }
  return span_stands_on_own_lines(text, at - column + open, open, ctx->stop->getStopIndex(), modifier_word);
}

}  // namespace

void CSharpMethodMicroListener::read_filler(P::AnythingContext* ctx) { directives_.filler(ctx, is_directive); }

void CSharpMethodMicroListener::enter_function(P::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  auto* definition = ctx->full_method_definition();
  const bool nested = function_scope_.depth() > 0;
  if (definition == nullptr) return;
  antlr4::tree::ParseTree* body = definition->expression_body_definition();
  if (body == nullptr) body = definition->function_body();
  if (body == nullptr) return;

  std::string bare = function_name_text(name_node);
  const bool constructor = class_scope_.depth() > 0 && class_scope_.currentScope() == bare;
  // `Func<Task> f = async () => { ... };`: without a type before it, `async` and a parameter
  // list followed by `=>` is a lambda's head, not a member named async; it is no function, as
  // the same lambda without `async` is none.
  if (bare == "async" && !constructor && ctx->function_type_signature() == nullptr &&
      definition->expression_body_definition() != nullptr) {
    return;
  }
  std::string name = nested ? function_scope_.scopedName(bare) : bare;
  auto& added = add_function(ctx, std::move(name), function_body_text(body),
                             constructor ? FunctionDefinition::FunctionTypes::Constructor
                                         : FunctionDefinition::FunctionTypes::Unknown);
  // Heads in the branches of a conditional: the definition is the last branch's, from its
  // head on (the tree starts at the #if). Its arguments are that head's alone, as the walk
  // below finds them: the earlier heads are plain tokens.
  int tree_start = added.startLine;
  if (ctx->pre_proc_branch_heads() != nullptr) {
    const antlr4::Token* head = ctx->function_type_signature() != nullptr ? ctx->function_type_signature()->start
                                                                          : name_node->start;
    DirectiveLines::start_at(added, head);
    tree_start = added.startLine;
  } else {
    DirectiveLines::start_at(added, directives_.head_start(ctx->function_type_signature(), is_directive));
  }
  // A head moved below a directive line no longer starts where the tree does: its lines are
  // left to the measure's own parse.
  if (clean_parse_ && added.startLine == tree_start &&
      (stands_on_own_lines(ctx, modifier_word) || stands_behind_an_attribute(ctx))) {
    added.scannedArguments = arguments::arguments_below<arguments::CSharpScannedArgumentsReader>(ctx);
  }
  function_scope_.enterScope(std::move(bare));
  pushed_.push_back(ctx);
}

void CSharpMethodMicroListener::exit_function(P::Function_declarationContext* ctx) {
  if (!pushed_.empty() && pushed_.back() == ctx) {
    pushed_.pop_back();
    function_scope_.leaveScope();
  }
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

void CSharpCohesionPropertiesListener::read_function(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  // An accessor: the declaration's text, modifiers and return type included, begins with get or
  // set, and spans at most three lines.
  const std::string text = node_text(ctx);
  if ((text.starts_with("get") || text.starts_with("set")) && last_line(ctx) - first_line(ctx) < 3) {
    add_field(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  auto* definition = ctx->full_method_definition();
  if (definition == nullptr) return;
  antlr4::tree::ParseTree* body = definition->expression_body_definition();
  if (body == nullptr) body = definition->function_body();
  if (body == nullptr) return;
  functions_.add_function(ctx, std::move(name), function_body_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion
