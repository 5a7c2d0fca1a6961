/*
 * Checks the conversion of JSON keys between camelCase and kebab-case, first on single names, then
 * through whole trees, where values must stay as they are.
 */
#include "veltarion/util/json.hpp"

#include <gtest/gtest.h>

using veltarion::util::camel_case;
using veltarion::util::kebab_case;
using Json = nlohmann::ordered_json;

TEST(KeyCase, ConvertsSingleKeys) {
  struct Case {
    const char* key;
    const char* kebab;
    const char* camel;
  };
  // A capital run keeps its last letter for the next word, and a digit starts a word:
  // "HTTPServerURL2x" splits as http, server, url, 2x.
  const Case cases[] = {
      {"startLine", "start-line", "startLine"},
      {"start-line", "start-line", "startLine"},
      {"file-level-code-smells", "file-level-code-smells", "fileLevelCodeSmells"},
      {"baseline_branch", "baseline-branch", "baselineBranch"},
      {"XMLParser", "xml-parser", "xmlParser"},
      {"lcom4", "lcom-4", "lcom4"},
      {"lcom-4", "lcom-4", "lcom4"},
      {"_id", "id", "id"},
      {"jsonrpc", "jsonrpc", "jsonrpc"},
      {"--", "", ""},
      {"a.b", "a.b", "a.b"},
      {"HTTPServerURL2x", "http-server-url-2x", "httpServerUrl2x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kebab_case(c.key), c.kebab) << c.key;
    EXPECT_EQ(camel_case(c.key), c.camel) << c.key;
  }
}

TEST(KeyCase, ConvertsKeysAtEveryDepthButNeverValues) {
  Json in = Json::parse(R"({"outerKey":[{"innerKey":"startLine"}],"plain":"file-level"})");
  Json kebab = veltarion::util::to_kebab(in);
  EXPECT_EQ(kebab.dump(), R"({"outer-key":[{"inner-key":"startLine"}],"plain":"file-level"})");
  // The way back restores the input because its keys were plain camelCase; "XMLParser" would
  // return as "xmlParser".
  EXPECT_EQ(veltarion::util::to_camel(kebab).dump(), in.dump());
}
