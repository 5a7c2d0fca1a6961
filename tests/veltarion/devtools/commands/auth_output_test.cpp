/*
 * Checks the exact text that the auth command prints for people: the sign-in status, the account
 * table and the help page. The first two printers take a JSON value and a stream, so small helpers
 * collect their output in a string for comparison, while the help text is captured from standard
 * output. Because whole strings are compared, any change in wording, spacing or line ends fails
 * here and needs the expected text changed with it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/devtools/commands/auth.hpp"

namespace veltarion::devtools::commands::auth {
namespace {

using util::Json;

std::string status_text(const Json& status) {
  std::ostringstream out;
  print_status_human(out, status);
  return out.str();
}

std::string accounts_text(const Json& result) {
  std::ostringstream out;
  print_accounts_human(out, result);
  return out.str();
}

TEST(AuthStatusOutput, EachSourceAndState) {
  // Shared by the three OAuth cases, which differ only in the status that with() puts into a copy.
  // Its scopes are one string joined by spaces, not an array.
  const Json oauth = {{"source", "oauth"},         {"api-url", "https://api.example/v2"},
                      {"client-id", "vx-cli"},     {"client-url", "https://app.example/oauth2/token"},
                      {"scopes", "cli.access a"}, {"storage-file", "/h/credentials/x.json"}};
  struct Case {
    const char* name;
    Json status;
    std::string expected;
  };
  auto with = [&](const char* state) {
    Json s = oauth;
    s["status"] = state;
    return s;
  };
  // These two lines appear in all three OAuth states but not for credentials taken from the
  // environment.
  const std::string tail =
      "OAuth Client:  vx-cli\nOAuth Token URL:  https://app.example/oauth2/token\n";
  // The source is looked at before the state. The env token case carries a storage-file that must
  // not be printed, and basic auth adds a line of its own. Among the OAuth states, only signed_in
  // names the credential file and says that the scopes were granted.
  const std::vector<Case> cases{
      {"env token",
       {{"source", "env-token"}, {"status", "signed_in"}, {"env-var", "VX_ACCESS_TOKEN"}, {"api-url", "https://a/v2"},
        {"storage-file", "/ignored"}},
       "Target: (https://a/v2)\n\nAuthenticating via VX_ACCESS_TOKEN (environment; overrides stored OAuth)\n"},
      {"basic auth",
       {{"source", "env-basic-auth"}, {"status", "signed_in"}, {"env-var", "VX_USERNAME:VX_PASSWORD"},
        {"api-url", "https://a/v2"}},
       "Target: (https://a/v2)\n\nAuthenticating via VX_USERNAME:VX_PASSWORD (environment; overrides stored "
       "OAuth)\n  On-prem user basic credentials are in use.\n"},
      {"signed in", with("signed_in"),
       "Target: (https://api.example/v2)\n\nSigned in via OAuth, credential file: /h/credentials/x.json\n" + tail +
           "Scopes granted: cli.access a\n"},
      {"expired", with("expired"),
       "Target: (https://api.example/v2)\n\nStored OAuth session expired. Run: vx auth login\n" + tail +
           "Scopes: cli.access a\n"},
      {"signed out", with("signed_out"),
       "Target: (https://api.example/v2)\n\nOAuth not signed in. Run: vx auth login\n" + tail +
           "Scopes: cli.access a\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(status_text(c.status), c.expected) << c.name;
}

TEST(AuthAccountsOutput, EmptyOrMissingListGivesTheTwoLines) {
  const std::string expected =
      "No accounts found.\nMulti-account listing is available on Veltarion Cloud when the user has active "
      "memberships.\n";
  // A result without an accounts member and one with an empty array give the same text, so the
  // printer must not rely on the member being there.
  EXPECT_EQ(accounts_text(Json::object()), expected);
  EXPECT_EQ(accounts_text({{"accounts", Json::array()}}), expected);
}

TEST(AuthAccountsOutput, ColumnsWidenToTheirLongestValue) {
  const Json result = {{"accounts",
                        {{{"id", 42}, {"name", "Acme"}, {"type", "org"}, {"role", "admin"}, {"authenticated", true}},
                         {{"id", 7}, {"name", "Me"}, {"type", "individual"}, {"role", nullptr},
                          {"authenticated", false}}}}};
  // A column is as wide as its longest cell, heading included, plus two spaces. The type org is
  // shown as organizational, so Type is 14 wide, measured after the replacement. The null role
  // prints as blanks to keep the last column in line, and that column gets no padding.
  EXPECT_EQ(accounts_text(result),
            "ID  Name  Type            Role   Authenticated\n"
            "42  Acme  organizational  admin  yes\n"
            "7   Me    individual             no\n");
}

TEST(AuthAccountsOutput, OtherTypesShownUnchangedAndWidthsCountCharacters) {
  const Json result = {{"accounts", {{{"id", 1}, {"name", "Zoë"}, {"type", "partnership"}}}}};
  // The name has 3 characters but 4 bytes in UTF-8. Counted in characters it needs one blank to
  // reach the width of the heading Name, and then the two between columns; a count in bytes would
  // shift the rest of the row left by one. The missing authenticated member prints as no.
  EXPECT_EQ(accounts_text(result),
            "ID  Name  Type         Role  Authenticated\n"
            "1   Zoë   partnership        no\n");
}

TEST(AuthHelp, OptionsCarryTheirDescriptionsAndInternalOnesStayHidden) {
  struct Row {
    std::string name, desc;
    bool shown;
  };
  // The rows follow the order of the option table, as the loop below compares them by index. An
  // option added to auth_spec needs a row at the same place here.
  const std::vector<Row> rows{
      {"action", "Subcommand: login, logout, status, token, or list-accounts", true},
      {"client", "Internal OAuth credential slot", false},
      {"no-browser", "Do not attempt to open a browser during login", true},
      {"port", "Preferred port for local callback server (default: 19876)", true},
      {"all-clients", "Deprecated no-op", false},
      {"output-format", "Machine-readable output format (json)", true},
      {"verbose", "Verbose output", true},
      {"help", "Show this help", true},
  };
  const cli::OptionSpec spec = cli::auth_spec();
  // This has to stop the test on a mismatch, because the loop uses the index of rows to read spec.
  ASSERT_EQ(spec.size(), rows.size());
  testing::internal::CaptureStdout();
  print_help(spec);
  const std::string help = testing::internal::GetCapturedStdout();
  // Only the part between the two headings is searched, so an option named in another section does
  // not count as shown. Both positions are checked before they are used to cut the text.
  const auto options_start = help.find("OPTIONS");
  const auto options_end = help.find("OUTPUT");
  ASSERT_NE(options_start, std::string::npos);
  ASSERT_NE(options_end, std::string::npos);
  const std::string options = help.substr(options_start, options_end - options_start);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(spec[i].name, rows[i].name);
    EXPECT_EQ(spec[i].desc, rows[i].desc) << rows[i].name;
    // Each shown option is one row that ends in its description.
    const auto at = options.find("--" + rows[i].name + " ");
    // This works in both directions: a shown option must be found, and an internal one must be
    // absent. The space after the name in the search keeps an option from matching a longer one
    // that starts the same way.
    EXPECT_EQ(at != std::string::npos, rows[i].shown) << rows[i].name << "\n" << options;
    if (!rows[i].shown) continue;
    const auto line_end = options.find('\n', at);
    const std::string line = options.substr(at, line_end - at);
    // The length is compared first because the subtraction is unsigned and would wrap for a line
    // shorter than its description.
    EXPECT_TRUE(line.size() >= rows[i].desc.size() &&
                line.compare(line.size() - rows[i].desc.size(), std::string::npos, rows[i].desc) == 0)
        << line;
  }
}

}  // namespace
}  // namespace veltarion::devtools::commands::auth
