#include "hotspots_lumora/languages/directives/brivance_directives_listener.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "VeltarionDirectivesLexer.h"
#include "VeltarionDirectivesParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages::directives {

namespace {

namespace bd = recommendations::brivance::directives;
using generated::VeltarionDirectivesLexer;
using generated::VeltarionDirectivesParser;

const bd::DirectivesParserRegistration registration(&parse_directives);

}  // namespace

void BrivanceDirectivesListener::enterDisable_all(VeltarionDirectivesParser::Disable_allContext*) {
  disable_all_rules = true;
}

void BrivanceDirectivesListener::enterDisable_specific_rule(
    VeltarionDirectivesParser::Disable_specific_ruleContext* ctx) {
  auto* name = ctx->rule_name();
  discovered_rules.disable(name != nullptr ? name->getText() : std::string());
}

bd::DirectiveRequests the_directives(const BrivanceDirectivesListener& listener) {
  bd::DirectiveRequests out{listener.disable_all_rules, {}};
  for (const auto& rule : listener.disabled()) {
    std::string name = rule.rule_name;
    std::erase(name, '"');
    out.rules.push_back(std::move(name));
  }
  return out;
}

bd::DirectiveRequests parse_directives(std::string_view file_path, std::string_view text) {
  static const auto grammar = parser_spec<VeltarionDirectivesLexer, VeltarionDirectivesParser, BrivanceDirectivesListener>(
      [](VeltarionDirectivesParser& p) { return p.expressions(); });
  try {
    return run_parse(grammar, [](BrivanceDirectivesListener& l) { return the_directives(l); }, file_path, text);
  } catch (const NestingTooDeep& e) {
    // A comment nested past the parser's stack is ordinary text, like any malformed directive.
    spdlog::trace("Directive comment in {} skipped: {}", file_path, e.what());
    return {};
  }
}

}  // namespace hotspots_lumora::languages::directives
