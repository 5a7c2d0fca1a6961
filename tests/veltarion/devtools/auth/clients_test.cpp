/*
 * Looks up OAuth clients by alias and checks what the resulting client reports. The lookup yields
 * a function that takes an optional port and a base URL and builds the client, whose endpoints and
 * callback address derive from those two. An unknown alias already fails at the lookup, before any
 * client is built.
 */
#include "veltarion/devtools/auth/clients.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::auth {
namespace {

TEST(ResolveClient, AliasIsTrimmedAndCaseFolded) {
  for (const char* alias : {"cli", "  cli ", "CLI", "Cli\t"}) {
    EXPECT_EQ(resolve_client(std::string(alias))(std::nullopt, "https://s").client_id, "vx-cli") << alias;
  }
}

TEST(ResolveClient, UnknownAliasNamesItAsGiven) {
  // Trimming affects the lookup only: "  nope " appears in the message with its spaces, and the
  // inner space of "c li" is not removed.
  for (std::string alias : {"cli2", "c li", "", "  nope "}) {
    try {
      resolve_client(alias);
      ADD_FAILURE() << alias;
    } catch (const UserFacingError& e) {
      EXPECT_EQ(std::string(e.what()), "Unknown OAuth client alias: " + alias);
    }
  }
}

TEST(SimpleClient, SlotsEndpointsAndRedirect) {
  // The base URL ends in a slash and is joined as given, hence the double slash in the URLs
  // expected below.
  const SimpleClient mcp = resolve_client("mcp")(19876, "https://s/");
  EXPECT_EQ(mcp.oauth2_scope({}), "cli.access mcpapi.read mcpapi.write mcp.event-tracking");
  auto gen = std::dynamic_pointer_cast<const features::client::oauth2::BasicGenGrantParameters>(mcp.oauth2_param_gen());
  ASSERT_TRUE(gen);
  EXPECT_EQ(*gen, features::client::oauth2::BasicGenGrantParameters("vx-mcp", std::nullopt, *mcp.oauth2_scope({})));
  EXPECT_EQ(mcp.oauth2_spec().authorize_url, "https://s//oauth2/auth");
  EXPECT_EQ(mcp.oauth2_spec().revoke_url, "https://s//oauth2/revoke");
  EXPECT_EQ(client_url(mcp), "https://s//oauth2/token");
  EXPECT_EQ(features::client::oauth2::callback_url(mcp), "http://127.0.0.1:19876/callback");
  EXPECT_EQ(features::client::oauth2::callback_url(mcp.with_port(std::nullopt)), "http://127.0.0.1:/callback");
  EXPECT_NE(mcp.with_port(1), mcp);
  SimpleClient with_account = mcp;
  with_account.account_id = 7;
  EXPECT_NE(with_account, mcp);
}

}  // namespace
}  // namespace veltarion::devtools::auth
