// The code-owners grammar as generated: token numbering, tokenising, and the rows a listener
// collects from one walk.
#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include "CodeOwnersBaseListener.h"
#include "CodeOwnersLexer.h"
#include "CodeOwnersParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/grammar_tokens.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string tokens_of(const std::string& text) { return vx_test::token_names_of<gen::CodeOwnersLexer>(text); }

// The style records which of the two rules matched, which the other members cannot tell: "docs/
// @web" and "docs/ owners=@web" differ in nothing else.
struct Row {
  std::string style;  // "owners" (code-owners) or "attributes" (git-attributes)
  std::string pattern;
  std::vector<std::string> owners;
  friend bool operator==(const Row&, const Row&) = default;
};

// gtest finds this operator through the namespace of Row and prints the rows of a failed
// comparison with it, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& r) {
  out << r.style << " " << r.pattern << ":";
  for (const auto& o : r.owners) out << " " << o;
  return out;
}

// The walk is depth first, so a rule's enter call comes before those of its owners and its exit
// call after them. owners_ is therefore emptied on entry, filled by each specific owner and copied
// into a row on exit. Without the emptying, a second row would also carry the owners of the first.
class RowCollector : public gen::CodeOwnersBaseListener {
 public:
  void enterCode_ownership_spec(gen::CodeOwnersParser::Code_ownership_specContext*) override { owners_.clear(); }
  void enterGit_attributes_spec(gen::CodeOwnersParser::Git_attributes_specContext*) override { owners_.clear(); }
  void enterSpecific_owner(gen::CodeOwnersParser::Specific_ownerContext* ctx) override { owners_.push_back(ctx->getText()); }
  void exitCode_ownership_spec(gen::CodeOwnersParser::Code_ownership_specContext* ctx) override {
    rows.push_back({"owners", ctx->file_pattern()->getText(), owners_});
  }
  void exitGit_attributes_spec(gen::CodeOwnersParser::Git_attributes_specContext* ctx) override {
    rows.push_back({"attributes", ctx->file_pattern()->getText(), owners_});
  }
  std::vector<Row> rows;

 private:
  std::vector<std::string> owners_;
};

std::vector<Row> rows_of(const std::string& text, std::size_t* errors = nullptr) {
  return vx_test::with_parse_tree<gen::CodeOwnersLexer, gen::CodeOwnersParser>(
      text, [](gen::CodeOwnersParser& p) { return p.translationunit(); },
      [&](gen::CodeOwnersParser& parser, antlr4::ParserRuleContext* tree) {
        RowCollector listener;
        antlr4::tree::IterativeParseTreeWalker().walk(&listener, tree);
        // The parser is at hand only inside this callback, so its error count is read here. It
        // covers what the parser reports, not characters the lexer fails on.
        if (errors != nullptr) *errors = parser.getNumberOfSyntaxErrors();
        return listener.rows;
      });
}

TEST(CodeOwnersGrammar, TokenTypesAndRuleIndices) {
  // Type 1 is the comma, looked up by its quoted literal. The lexer needs no input, since only its
  // vocabulary is asked for.
  EXPECT_EQ(gen::CodeOwnersLexer(nullptr).getVocabulary().getLiteralName(1), "','");
  EXPECT_EQ(gen::CodeOwnersLexer::ESCAPED_OWNER, 2u);
  EXPECT_EQ(gen::CodeOwnersLexer::LineComment, 3u);
  EXPECT_EQ(gen::CodeOwnersLexer::NEWLINE, 4u);
  EXPECT_EQ(gen::CodeOwnersLexer::OWNERS, 5u);
  EXPECT_EQ(gen::CodeOwnersLexer::ASSIGN, 6u);
  EXPECT_EQ(gen::CodeOwnersLexer::GitHubOwnerStyle, 7u);
  EXPECT_EQ(gen::CodeOwnersLexer::EmailOwnerStyle, 8u);
  EXPECT_EQ(gen::CodeOwnersLexer::FilePattern, 9u);
  EXPECT_EQ(gen::CodeOwnersLexer::Whitespace, 10u);
  EXPECT_EQ(gen::CodeOwnersLexer::ANY_CHAR, 11u);
  antlr4::CommonTokenStream tokens(nullptr);
  const auto& names = gen::CodeOwnersParser(&tokens).getRuleNames();
  // Stops the test on a mismatch, because with fewer names the index 12 below would read past the
  // end.
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[0], "translationunit");
  EXPECT_EQ(names[8], "comma_separated_owners");
  EXPECT_EQ(names[12], "anything");
}

TEST(CodeOwnersGrammar, Tokenising) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // The longest match decides: ownersX is one FilePattern although it begins with the keyword, and
  // src/@types/ becomes an EmailOwnerStyle because of the @ inside it. A backslash before a plain
  // letter is an ANY_CHAR that splits the word in two.
  const Case cases[] = {
      {"docs/ @web @org/docs\n", "FilePattern Whitespace GitHubOwnerStyle Whitespace GitHubOwnerStyle NEWLINE"},
      {"a\\b @web\n", "FilePattern ANY_CHAR FilePattern Whitespace GitHubOwnerStyle NEWLINE"},
      {"file?.txt @web", "FilePattern ANY_CHAR FilePattern Whitespace GitHubOwnerStyle"},
      {"src/@types/ @web", "EmailOwnerStyle Whitespace GitHubOwnerStyle"},
      {"owners ownersX", "OWNERS Whitespace FilePattern"},
      {"@user@corp", "GitHubOwnerStyle"},
      {"# only a comment\n", "NEWLINE"},
      {"a\rb", "FilePattern ANY_CHAR FilePattern"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(CodeOwnersGrammar, RowsOfBothStyles) {
  struct Case {
    const char* text;
    std::vector<Row> rows;
  };
  // A row takes the pattern directly before its owners, so "docs/ text owners=@web" is filed under
  // text, and a\b, split by the lexer, under b. One line can give two rows: in "docs/ @web bob
  // @ops", bob begins the second. A line whose first word is no FilePattern, such as src/@types/,
  // gives none.
  const Case cases[] = {
      {"", {}},
      {"docs/ @web @org/docs\n", {{"owners", "docs/", {"@web", "@org/docs"}}}},
      {"docs/ dev@corp\n", {{"owners", "docs/", {"dev@corp"}}}},
      {"docs/ owners=@web,dev@corp\n", {{"attributes", "docs/", {"@web", "dev@corp"}}}},
      {"docs/ owners= @web,@ops\n", {{"attributes", "docs/", {"@web", "@ops"}}}},
      {"docs/ owners = @web\n", {}},
      {"docs/ owners=\n", {}},
      {"docs/ owners=@web, @ops\n", {{"attributes", "docs/", {"@web"}}}},
      {"docs/ @web,@ops\n", {{"owners", "docs/", {"@web"}}}},
      {"docs/ @web # owners of the docs\n", {{"owners", "docs/", {"@web"}}}},
      {"docs/ @web#x\n", {{"owners", "docs/", {"@web#x"}}}},
      {"docs/#x @web\n", {}},
      {"my\\ file.txt @web\n", {{"owners", "my\\ file.txt", {"@web"}}}},
      {"\\#notes @web\n", {{"owners", "\\#notes", {"@web"}}}},
      {"a\\b @web\n", {{"owners", "b", {"@web"}}}},
      {"docs/ @\"Docs Team\" @ops\n", {{"owners", "docs/", {"@\"Docs Team\"", "@ops"}}}},
      {"docs/ @\"ab\n", {{"owners", "docs/", {"@\"ab"}}}},
      {"docs/ @web bob @ops\n", {{"owners", "docs/", {"@web"}}, {"owners", "bob", {"@ops"}}}},
      {"file?.txt @web\n", {{"owners", ".txt", {"@web"}}}},
      {"!docs/ @web\n", {{"owners", "docs/", {"@web"}}}},
      {"src/@types/ @web\n", {}},
      {"owners @web\n", {}},
      {"docs/ text owners=@web\n", {{"attributes", "text", {"@web"}}}},
      {"docs/\n@web\n", {}},
      {"  docs/ @web  \r\n", {{"owners", "docs/", {"@web"}}}},
      {"a/ @x\rb/ @y\n", {{"owners", "a/", {"@x"}}, {"owners", "b/", {"@y"}}}},
  };
  for (const auto& c : cases) {
    std::size_t errors = 0;
    EXPECT_EQ(rows_of(c.text, &errors), c.rows) << c.text;
    // Lines that give no row must still parse without an error, so text that is no ownership row
    // is accepted by the grammar, not recovered from.
    EXPECT_EQ(errors, 0u) << c.text;
  }
}

}  // namespace
