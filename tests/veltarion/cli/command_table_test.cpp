#include "veltarion/cli/command_table.hpp"

#include <gtest/gtest.h>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/features/delta/brivance/bv_gates.hpp"

namespace cli = veltarion::cli;
namespace vd = veltarion::devtools;
using Json = nlohmann::ordered_json;

namespace {

// The real table with every handler replaced by one that records its parse result.
struct Recorded {
  std::vector<std::string> dispatch;
  Json opts;
  std::vector<std::string> args;
};

Recorded dispatch(const std::vector<std::string>& words) {
  Recorded seen;
  auto table = cli::dispatch_table();
  for (auto& entry : table) {
    if (entry.cmds.empty()) continue;
    entry.fn = [&seen](const cli::ParseResult& r) { seen = {r.dispatch, r.opts, r.args}; };
  }
  cli::parse_args_and_dispatch(table, words);
  return seen;
}

std::string user_error(const std::vector<std::string>& words) {
  try {
    dispatch(words);
  } catch (const vd::UserFacingError& e) {
    return e.what();
  }
  return "<no user-facing error>";
}

}  // namespace

TEST(CommandTable, HoldsEveryCommandInOrder) {
  std::vector<std::string> names;
  for (const auto& e : cli::dispatch_table()) names.push_back(e.cmds.empty() ? "<none>" : e.cmds[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"review", "delta", "refactor", "run-command", "server", "version",
                                             "brivance-rules-template", "custom-quality-gates-template",
                                             "enclosing-functions", "telemetry", "sign", "auth", "check-rules", "<none>"}));
}

TEST(CommandTable, ParsesPositionalWordsOptionsAndValues) {
  struct Case {
    std::vector<std::string> words;
    Json opts;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases{
      {{"review", "file.c", "--cache-path", "/tmp/c"}, {{"cache-path", "/tmp/c"}, {"path", "file.c"}}, {}},
      {{"server", "4"}, {{"threads", 4}}, {}},
      {{"refactor", "preflight"}, Json::object(), {"preflight"}},
      // A word is a number only when all of it is one.
      {{"review", "2fa/x.c"}, {{"path", "2fa/x.c"}}, {}},
      {{"review", "x", "--n", "12", "--r", "1.5", "--k", ":kw", "--b", "false", "--s", "12abc"},
       {{"n", 12}, {"r", 1.5}, {"k", "kw"}, {"b", false}, {"s", "12abc"}, {"path", "x"}},
       {}},
      {{"review", "--file-name=a=b.c", "--flag"}, {{"file-name", "a=b.c"}, {"flag", true}}, {}},
      {{"review", "--file-list", "-"}, {{"file-list", "vx:stdin"}}, {}},
      {{"review", "--delta", "-3"}, {{"delta", -3}}, {}},
      // Beyond what a number holds: kept as text rather than failing the parse.
      {{"review", "x", "--big", "1e400", "--huge", "123456789012345678901234", "--e", "2E+3"},
       {{"big", "1e400"}, {"huge", "123456789012345678901234"}, {"e", 2000.0}, {"path", "x"}},
       {}},
      {{"review", "--", "--not-an-option"}, {{"path", "--not-an-option"}}, {}},
      // A boolean option never takes the next word.
      {{"auth", "--no-browser", "login"},
       {{"no-browser", true}, {"action", "login"}, {"client", "cli"}, {"port", 19876}},
       {}},
      {{"auth", "login", "--port", "1234", "--client", "ide", "--output-format", ":json"},
       {{"port", 1234}, {"client", "ide"}, {"output-format", "json"}, {"action", "login"}},
       {}},
      {{"version", "-h"}, {{"help", true}}, {}},
      {{"check-rules", "-h"}, {{"h", true}}, {}},
      {{"review", "--help"}, {{"help", true}}, {}},
  };
  for (const auto& c : cases) {
    const auto r = dispatch(c.words);
    EXPECT_EQ(r.opts, c.opts) << testing::PrintToString(c.words);
    EXPECT_EQ(r.args, c.args) << testing::PrintToString(c.words);
  }
  EXPECT_EQ(dispatch({"refactor", "preflight"}).dispatch, std::vector<std::string>{"refactor"});
}

TEST(CommandTable, NoCommandIsAnInvocationError) {
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {"nosuchcommand"}, {"--verbose", "review"}}) {
    try {
      dispatch(words);
      ADD_FAILURE() << testing::PrintToString(words);
    } catch (const vd::ErrorWithData& e) {
      EXPECT_STREQ(e.what(), "Invocation error");
      EXPECT_FALSE(vd::is_user_facing(e));
      EXPECT_TRUE(e.data().contains("cmd"));
    }
  }
}

TEST(CommandTable, OnlyAuthRejectsUnknownOptions) {
  EXPECT_EQ(user_error({"auth", "login", "--bogus"}), "Invalid option \"bogus\"");
  EXPECT_EQ(user_error({"auth", "login", "-x"}), "Invalid option \"x\"");
  EXPECT_EQ(user_error({"auth", "login", "--port", "abc"}).rfind("Invalid value for argument \"port\":\n  --port", 0), 0u);
  EXPECT_EQ(dispatch({"review", "--bogus"}).opts["bogus"], true);
  EXPECT_EQ(dispatch({"version", "--bogus"}).opts["bogus"], true);
}

TEST(CommandTable, TheCustomQualityGatesTemplateIsPrintedAsItIs) {
  testing::internal::CaptureStdout();
  cli::parse_args_and_dispatch(cli::dispatch_table(), {"custom-quality-gates-template", "ignored", "--bogus"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), veltarion::features::delta::brivance::bv_gates::template_as_string());
}

TEST(WrapCmd, HelpPrintsAndExitsWithZeroWithoutRunningTheCommand) {
  int ran = 0;
  int helped = 0;
  std::vector<int> exits;
  cli::ExitHookScope hook([&](int code) { exits.push_back(code); });
  auto handler = cli::wrap_cmd([&](const cli::ParseResult&) { ++ran; }, [&] { ++helped; });
  cli::ParseResult help;
  help.opts = {{"help", true}};
  handler(help);
  EXPECT_EQ(helped, 1);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(exits, std::vector<int>{0});
  cli::ParseResult plain;
  plain.opts = {{"help", false}};
  handler(plain);
  EXPECT_EQ(ran, 1);
}

TEST(OptionTable, AlignedColumns) {
  const cli::OptionSpec option_table{{"client", "The client", cli::Coerce::None, {}, Json("cli")},
                             {"port", "Port", cli::Coerce::Int, {}, Json(19876), "port"},
                             {"file", "A file", cli::Coerce::String, 'f', {}, "file"},
                             {"help", "Show this help", cli::Coerce::None, 'h', {}}};
  EXPECT_EQ(cli::format_option_table(option_table),
            "      --client      cli   The client\n"
            "      --port <port> 19876 Port\n"
            "  -f, --file <file>       A file\n"
            "  -h, --help              Show this help");
  EXPECT_EQ(cli::options_for(cli::with_verbose_and_help({})), (std::vector<std::string>{"verbose", "help"}));
}

TEST(InternalDocs, BlocksForDocumentedEntriesThenTheErrorContract) {
  testing::internal::CaptureStdout();
  cli::print_internal_docs();
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* s : {"review", "delta", "refactor", "run-command", "server", "version", "telemetry", "check-rules",
                        "Returns a template for customising brivance rules", "  $ vx-ide server\n", "Error handling"}) {
    EXPECT_NE(out.find(s), std::string::npos) << s;
  }
  EXPECT_NE(out.find("brivance-rules-template\x1B[m\n" + std::string(23, '-') + "\n"), std::string::npos);
  EXPECT_NE(out.find("Run as a json-rpc server\n\n\x1B[1moptions\x1B[m\n\n"), std::string::npos);  // empty table
  EXPECT_EQ(out.find("custom-quality-gates-template"), std::string::npos);
  EXPECT_EQ(out.find("enclosing-functions"), std::string::npos);
}

TEST(OptionTable, EveryTypedValueOptionOfEitherToolNamesItsValue) {
  for (const auto& table : {cli::dispatch_table(), cli::vx_dispatch_table()}) {
    for (const auto& entry : table) {
      std::vector<const cli::OptionSpec*> specs;
      if (entry.option_table) specs.push_back(&*entry.option_table);
      if (entry.internal_docs && entry.internal_docs->option_table) specs.push_back(&*entry.internal_docs->option_table);
      for (const auto* spec : specs) {
        for (const auto& o : *spec) {
          const bool takes_value =
              o.coerce == cli::Coerce::Int || o.coerce == cli::Coerce::Keyword || o.coerce == cli::Coerce::String;
          if (takes_value) {
            EXPECT_TRUE(o.value_name) << (entry.cmds.empty() ? "" : entry.cmds[0]) << " --" << o.name;
          }
          if (o.coerce == cli::Coerce::Boolean) {
            EXPECT_FALSE(o.value_name) << "--" << o.name << " is a flag";
          }
        }
      }
    }
  }
}

TEST(VxUsage, ListsTheDescribedCommandsAndHowToGetTheirOptions) {
  EXPECT_EQ(cli::usage_text(cli::vx_dispatch_table(), "vx"),
            "Usage: vx COMMAND [options]\n\n"
            "Commands:\n"
            "  delta    Perform a delta analysis in the current git repository\n"
            "  auth     Login, logout, and manage Veltarion OAuth credentials\n"
            "  docs     Veltarion CLI documentation topics\n"
            "  version  Display CLI version info\n\n"
            "Run vx COMMAND --help for a command's options.\n");
}

TEST(VxUsage, HelpGoesToStandardOutputWithZeroAndAnythingElseToStandardErrorWithOne) {
  struct Case {
    std::vector<std::string> words;
    int code;
    bool on_stdout;
    std::string first_line;
  } cases[] = {
      {{}, 1, false, "Usage: vx COMMAND [options]"},
      {{"--help"}, 0, true, "Usage: vx COMMAND [options]"},
      {{"-h"}, 0, true, "Usage: vx COMMAND [options]"},
      {{"nosuchcommand", "--x"}, 1, false, "Unknown command: nosuchcommand"},
  };
  for (const auto& c : cases) {
    std::vector<int> exits;
    cli::ExitHookScope hook([&](int code) { exits.push_back(code); });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    cli::parse_args_and_dispatch(cli::vx_dispatch_table(), c.words);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exits, std::vector<int>{c.code}) << testing::PrintToString(c.words);
    const std::string& shown = c.on_stdout ? out : err;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.first_line) << testing::PrintToString(c.words);
    EXPECT_EQ((c.on_stdout ? err : out), "") << testing::PrintToString(c.words);
  }
}
