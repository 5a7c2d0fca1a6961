#include "hotspots_lumora/languages/directives/brivance_directives_listener.hpp"

#include <spdlog/spdlog.h>

#include <string>

#include "VeltarionDirectivesBaseListener.h"
#include "VeltarionDirectivesLexer.h"
#include "VeltarionDirectivesParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages::directives {

namespace {

namespace bd = recommendations::brivance::directives;
using generated::VeltarionDirectivesLexer;
using generated::VeltarionDirectivesParser;

const bd::DirectivesParserRegistration registration(&parse_directives);

// Collects what one comment line disables while its directive parse tree is walked: the rule
// names as written, with every double quote removed.
class BrivanceDirectivesListener : public generated::VeltarionDirectivesBaseListener {
 public:
  void enterDisable_all(VeltarionDirectivesParser::Disable_allContext*) override { found.disable_all = true; }
  void enterDisable_specific_rule(VeltarionDirectivesParser::Disable_specific_ruleContext* ctx) override {
    auto* name = ctx->rule_name();
    std::string rule = name != nullptr ? name->getText() : std::string();
    std::erase(rule, '"');
    found.rules.push_back(std::move(rule));
  }

  bd::DirectiveRequests found;
};

}  // namespace

bd::DirectiveRequests parse_directives(std::string_view file_path, std::string_view text) {
  static const auto grammar = parser_spec<VeltarionDirectivesLexer, VeltarionDirectivesParser, BrivanceDirectivesListener>(
      [](VeltarionDirectivesParser& p) { return p.expressions(); });
  try {
    return run_parse(grammar, [](BrivanceDirectivesListener& l) { return std::move(l.found); }, file_path, text);
  } catch (const NestingTooDeep& e) {
    // A comment nested past the parser's stack is ordinary text, like any malformed directive.
    spdlog::trace("Directive comment in {} skipped: {}", file_path, e.what());
    return {};
  }
}

}  // namespace hotspots_lumora::languages::directives
