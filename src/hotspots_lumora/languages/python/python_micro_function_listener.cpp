#include "hotspots_lumora/languages/python/python_micro_function_listener.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Python3MicroParser;

void Python3MicroFunctionListener::enterClassdef(P::ClassdefContext* ctx) {
  if (auto* name = ctx->NAME(); name != nullptr) class_scope_.enterScope(name->getText());
}

void Python3MicroFunctionListener::exitClassdef(P::ClassdefContext* ctx) {
  if (ctx->NAME() != nullptr) class_scope_.leaveScope();
}

void Python3MicroFunctionListener::enterFuncdef(P::FuncdefContext* ctx) {
  if (!open_functions_.empty()) {
    open_functions_.emplace_back();
    return;
  }
  auto* name = ctx->NAME();
  if (name == nullptr) return;
  const std::string bare = name->getText();
  auto* suite = ctx->suite();
  const int start = first_line(ctx);
  // A body on the line of the header ends where it starts, even when brackets carry it on.
  int end = last_line(ctx);
  if (suite != nullptr) {
    if (auto* simple = suite->simple_suite(); simple != nullptr) end = first_line(simple);
  }
  functions_.emplace_back(class_scope_.scopedName(bare), start, end,
                          suite != nullptr ? function_body_text(suite) : std::string());
  set_columns(functions_.back(), ctx);
  open_functions_.push_back(bare);
}

void Python3MicroFunctionListener::exitFuncdef(P::FuncdefContext*) {
  if (!open_functions_.empty()) open_functions_.pop_back();
}

bool Python3MicroFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFile_input:
    case P::RuleStatement:
    case P::RuleSuite:
    case P::RuleAny_block:
      return true;
    case P::RuleClassdef:
      enterClassdef(static_cast<P::ClassdefContext*>(ctx));
      return true;
    case P::RuleFuncdef: {
      const std::size_t before = open_functions_.size();
      enterFuncdef(static_cast<P::FuncdefContext*>(ctx));
      // A nameless definition reports nothing and pushes nothing: what it holds is scanned
      // as if it stood outside it.
      return open_functions_.size() == before;
    }
    default:
      // Headers, one-line bodies and skipped tokens hold no definitions.
      return false;
  }
}

void Python3MicroFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClassdef:
      exitClassdef(static_cast<P::ClassdefContext*>(ctx));
      break;
    case P::RuleFuncdef:
      exitFuncdef(static_cast<P::FuncdefContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
