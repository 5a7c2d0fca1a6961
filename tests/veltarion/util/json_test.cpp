#include "veltarion/util/json.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.hpp"

namespace vu = veltarion::util;
using vu::Json;

TEST(JsonRead, ValuesKeysAndDuplicates) {
  EXPECT_FALSE(vu::parse_when_present(std::nullopt));
  const Json v = vu::parse_string(std::string_view(R"({"start-line": 3, "a": 1, "a": 2, "big": 12345678901234, "d": 1.5})"));
  EXPECT_EQ(v["start-line"], 3);
  EXPECT_EQ(v["a"], 2);
  EXPECT_TRUE(v["big"].is_number_integer());
  EXPECT_TRUE(v["d"].is_number_float());
  const Json upper = vu::parse_string(R"({"start-line": {"x-y": 1}})", [](const std::string& k) { return vu::camel_case(k); });
  EXPECT_EQ(upper["startLine"]["xY"], 1);
}

TEST(JsonRead, RejectsNonStandardDialectAcceptsRawControls) {
  for (const char* bad : {R"({"a": 1 /* c */})", "// c\n{}", "{'a': 1}", "{a: 1}", "[01]", "[NaN]", R"(["\q"])"}) {
    EXPECT_THROW(vu::parse_string(std::string_view(bad)), Json::parse_error) << bad;
  }
  EXPECT_EQ(vu::parse_string(std::string_view("[\"a\tb\nc\"]"))[0], "a\tb\nc");
  EXPECT_EQ(vu::parse_string(std::string_view("[\"q\\\"\t\"]"))[0], "q\"\t");
}

TEST(JsonWrite, CompactAndDefaultPrettyForms) {
  EXPECT_EQ(vu::generate_string(Json{{"start-line", 1}}), R"({"start-line":1})");
  Json v = Json::object();
  v["a"] = 1;
  v["b"] = Json::array({1, 2});
  v["c"] = Json::object();
  EXPECT_EQ(vu::generate_string(v, vu::PrettyOptions{}), "{\n  \"a\" : 1,\n  \"b\" : [ 1, 2 ],\n  \"c\" : { }\n}");
  EXPECT_EQ(vu::generate_string(Json::array(), vu::PrettyOptions{}), "[ ]");
  Json nested = Json::array({Json{{"k", Json{{"m", 1}}}}});
  EXPECT_EQ(vu::generate_string(nested, vu::PrettyOptions{}), "[ {\n  \"k\" : {\n    \"m\" : 1\n  }\n} ]");
}

TEST(JsonWrite, PrettySettingsChangeTheLayout) {
  vu::PrettyOptions o;
  o.object_field_value_separator = ": ";
  o.before_array_values = "";
  o.after_array_values = "";
  Json v = Json::object();
  v["a"] = Json::array({1, 2});
  v["b"] = Json::array();
  EXPECT_EQ(vu::generate_string(v, o), "{\n  \"a\": [1, 2],\n  \"b\": []\n}");
}

TEST(JsonFiles, ReadWhenExistsAndWrite) {
  vx_test::TempDir dir;
  EXPECT_FALSE(vu::read_when_exists(dir.path()));
  EXPECT_FALSE(vu::read_when_exists(dir.path() / "missing.json"));
  vu::write(Json{{"x", "é"}}, dir.path() / "x.json");
  EXPECT_EQ(vx_test::read_file(dir.path() / "x.json"), "{\"x\":\"é\"}");
  EXPECT_EQ(vu::read(dir.path() / "x.json")["x"], "é");
  EXPECT_EQ(vu::read_when_exists(dir.path().string(), "x.json"), (Json{{"x", "é"}}));
  EXPECT_EQ(vu::read_when_exists(dir.path().string() + "/", "x.json"), (Json{{"x", "é"}}));
  EXPECT_THROW(vu::read(dir.path() / "missing.json"), std::system_error);
}

TEST(JsonDates, TextForms) {
  using namespace std::chrono;
  const auto t = sys_days{2024y / 3 / 5} + 13h + 7min + 9s + 42ms;
  EXPECT_EQ(vu::instant_text(t), "2024-03-05T13:07:09.042Z");
  EXPECT_EQ(vu::local_date_time_text({2024, 3, 5, 14, 7, 0, 0}), "2024-03-05T14:07:00");
  EXPECT_EQ(vu::local_date_time_text({2024, 3, 5, 14, 7, 0, 500'000'000}), "2024-03-05T14:07:00.5");
  EXPECT_EQ(vu::zoned_date_time_text({2024, 3, 5, 14, 7, 9, 0}, 0), "2024-03-05T14:07:09Z");
  EXPECT_EQ(vu::zoned_date_time_text({2024, 3, 5, 14, 7, 9, 0}, 5 * 3600 + 1800), "2024-03-05T14:07:09+05:30");
  EXPECT_EQ(vu::zoned_date_time_text({2024, 3, 5, 14, 7, 9, 0}, -(3600 + 5)), "2024-03-05T14:07:09-01:00:05");
}

TEST(KeyCase, WordSplitAndJoin) {
  struct Case {
    const char* key;
    const char* camel;
    const char* kebab;
    const char* snake;
  };
  for (const Case& c : {
           Case{"file-level-code-smells", "fileLevelCodeSmells", "file-level-code-smells", "file_level_code_smells"},
           Case{"baseline_branch", "baselineBranch", "baseline-branch", "baseline_branch"},
           Case{"XMLParser", "xmlParser", "xml-parser", "xml_parser"},
           Case{"lcom4", "lcom4", "lcom-4", "lcom_4"},
           Case{"_id", "id", "id", "id"},
           Case{"startLine", "startLine", "start-line", "start_line"},
           Case{"--", "", "", ""},
           Case{"a b\tc", "aBC", "a-b-c", "a_b_c"},
       }) {
    EXPECT_EQ(vu::camel_case(c.key), c.camel) << c.key;
    EXPECT_EQ(vu::kebab_case(c.key), c.kebab) << c.key;
    EXPECT_EQ(vu::snake_case(c.key), c.snake) << c.key;
  }
}

TEST(KeyCase, ConvertsNestedRecordsButNotValues) {
  const Json v = vu::parse_string(std::string_view(R"({"outer-key": [{"inner-key": "start-line"}], "n": {"deep_one": 1}})"));
  const Json camel = vu::to_camel(v);
  EXPECT_EQ(camel, vu::parse_string(std::string_view(R"({"outerKey": [{"innerKey": "start-line"}], "n": {"deepOne": 1}})")));
  EXPECT_EQ(vu::to_kebab(camel), vu::parse_string(std::string_view(R"({"outer-key": [{"inner-key": "start-line"}], "n": {"deep-one": 1}})")));
  EXPECT_EQ(vu::to_snake(camel)["outer_key"][0]["inner_key"], "start-line");
}

TEST(JsonRead, FromAnOpenStream) {
  std::istringstream in(R"({"a": [1, 2]})");
  EXPECT_EQ(vu::read(in)["a"][1], 2);
  std::istringstream bad("{oops}");
  EXPECT_THROW(vu::read(bad), Json::parse_error);
}

TEST(JsonRead, RefusesTextsNestedPastTheBoundAndConvertsWhatItReads) {
  auto nested = [](int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  // At the bound it reads and its keys convert; past it (20,000 deep would overflow the stack of
  // any recursive walk) it is a parse error like any malformed text, from text and from file.
  const Json deepest = vu::parse_string(nested(vu::kMaxJsonDepth, "{\"a-b\":", "}"));
  EXPECT_NO_THROW(vu::to_camel(deepest));
  EXPECT_NO_THROW(vu::parse_string(nested(vu::kMaxJsonDepth, "[", "]")));
  EXPECT_THROW(vu::parse_string(nested(vu::kMaxJsonDepth + 1, "[", "]")), Json::parse_error);
  EXPECT_THROW(vu::parse_string(nested(20000, "{\"a\":", "}")), Json::parse_error);
  vx_test::TempDir dir;
  EXPECT_THROW(vu::read(dir.write("deep.json", nested(20000, "[", "]"))), Json::parse_error);
  std::istringstream in(nested(20000, "[", "]"));
  EXPECT_THROW(vu::read(in), Json::parse_error);
  // Brackets inside texts are no nesting.
  EXPECT_NO_THROW(vu::parse_string("[\"" + std::string(5000, '[') + "\"]"));
}

TEST(KeyCase, ATreeBuiltDeeperThanTheBoundIsRefusedNotWalkedOffTheStack) {
  Json deep = 1;
  for (int i = 0; i < 20000; ++i) deep = Json::array({std::move(deep)});
  EXPECT_THROW(vu::to_kebab(deep), std::length_error);
}
