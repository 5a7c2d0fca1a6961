/*
 * Feeds two readings from one walk: declarations go to the function scan, and member accesses in
 * bodies become cohesion fields. Once a nameless member access sets failed_, the walk enters no
 * further bodies but still descends through the file, classes and namespaces, so the scan keeps
 * receiving declarations.
 */
#include "hotspots_lumora/languages/brightscript/brightscript_scan_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::BrightScriptParser;

// Refills functions_ on each call, so a call made before the walk ends holds just the functions
// recorded so far.
std::vector<FunctionDefinition>& BrightScriptScanAndCohesionListener::Cohesion::getFunctions() {
  functions_ = scan_.getFunctions();
  // Arguments are the scan's to hand on; a cohesion reading of its own has none.
  for (FunctionDefinition& function : functions_) function.scannedArguments.reset();
  return functions_;
}

void BrightScriptScanAndCohesionListener::Cohesion::read_member(P::Member_dataContext* ctx) {
  if (failed_) return;
  auto* name = ctx->member_data_name();
  if (name == nullptr) {
    // Fields read earlier stay in fields_, so failed() has to be checked before they are used.
    failed_ = true;
    return;
  }
  fields_.emplace_back(node_text(name), cohesion::Field::Origin::instanceMember);
}

bool BrightScriptScanAndCohesionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      scan_.read_function(static_cast<P::Function_declarationContext*>(ctx));
      // The function is recorded before the flag is tested; a false result skips just its body.
      return !cohesion_.failed_;
    case P::RuleSub_routine_declaration:
      scan_.read_sub(static_cast<P::Sub_routine_declarationContext*>(ctx));
      return !cohesion_.failed_;
    case P::RuleGlobal_anonymous_function:
      scan_.read_anonymous(static_cast<P::Global_anonymous_functionContext*>(ctx));
      return !cohesion_.failed_;
    case P::RuleMember_data:
      cohesion_.read_member(static_cast<P::Member_dataContext*>(ctx));
      return false;
    case P::RuleSub_body:
    case P::RuleSub_body_statement:
    case P::RuleFunction_body:
    case P::RuleFunction_body_statement:
    case P::RuleAnonymous_function:
      return !cohesion_.failed_;
    default:
      return BrightScriptDeclarationsBelow::holds(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages
