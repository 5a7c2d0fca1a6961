#include <optional>

#include "CodeOwnersBaseListener.h"
#include "CodeOwnersLexer.h"
#include "CodeOwnersParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/code_owners/code_owner_patterns.hpp"

namespace hotspots_lumora::languages::codeowners {

namespace {

namespace g = hotspots_lumora::languages::generated;

// Collects one pattern per row: the owners of a row are gathered while it is walked (the
// owner lists nest left-recursively, but the walk enters the owners left to right), and the
// row is kept when it ends.
class CodeOwnershipListener final : public g::CodeOwnersBaseListener {
 public:
  void enterCode_ownership_spec(g::CodeOwnersParser::Code_ownership_specContext*) override { owners_.clear(); }
  void enterGit_attributes_spec(g::CodeOwnersParser::Git_attributes_specContext*) override { owners_.clear(); }
  void enterSpecific_owner(g::CodeOwnersParser::Specific_ownerContext* ctx) override { owners_.push_back(ctx->getText()); }
  void exitCode_ownership_spec(g::CodeOwnersParser::Code_ownership_specContext* ctx) override {
    persist_pattern(ctx->file_pattern());
  }
  void exitGit_attributes_spec(g::CodeOwnersParser::Git_attributes_specContext* ctx) override {
    persist_pattern(ctx->file_pattern());
  }

  std::vector<CodeOwnerPattern>& code_owner_patterns() { return patterns_; }

 private:
  void persist_pattern(g::CodeOwnersParser::File_patternContext* pattern) {
    if (pattern == nullptr) return;
    patterns_.push_back({pattern->getText(), owners_});
  }

  std::vector<CodeOwnerPattern> patterns_;
  std::vector<std::string> owners_;
};

}  // namespace

std::vector<CodeOwnerPattern> code_owner_patterns(std::string_view file_path, std::string_view text) {
  static const auto setup = parser_spec<g::CodeOwnersLexer, g::CodeOwnersParser, CodeOwnershipListener>(
      [](g::CodeOwnersParser& parser) { return parser.translationunit(); });
  return run_parse(
      setup, [](CodeOwnershipListener& listener) { return std::move(listener.code_owner_patterns()); }, file_path, text);
}

}  // namespace hotspots_lumora::languages::codeowners
