/*
 * Follows settings through their three shapes: request parameters under form names, typed live
 * values under property ids, and text rows for the database. Properties are built by hand with the
 * id first and the form name second, mostly different, so that a mix-up of the two would show. The
 * later tests wrap such data in a config set, whose state says which shape it holds and decides
 * which conversions are allowed. No database is involved; uploads are real files in a temporary
 * directory.
 */
#include "veltarion/features/config/properties.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

namespace p = veltarion::features::config::properties;
using p::Value;

const p::Encryptor kNoEncryption;

// Runs one property through the form reader. By default the input doesn't count as an HTML form,
// so an absent check box is left out, and there is no encryptor.
p::LiveData read(const p::Property& prop, const p::RequestParams& params, bool html = false,
                 const p::Encryptor& enc = kNoEncryption) {
  return p::from_req_params({prop}, params, enc, html);
}

TEST(ConfigProperties, FormValuesToLiveValues) {
  struct Case {
    const char* name;
    p::Property prop;
    p::RequestParams params;
    bool html;
    std::optional<Value> expected;  // nullopt: the setting is left out
  };
  const auto flag = p::property("flag?", "flag", p::bool_type(), false);
  const auto n = p::property("n", "n", p::ival());
  const auto s = p::property("s", "s", p::sval());
  const auto s_ = p::property("s-", "s-", p::sval_());
  const auto e = p::property("e", "e", p::enum_type("qg-preset"));
  // Three results need to be kept apart: a setting left out, one present with nil, and one with a
  // value. Blank text leaves an sval out, but gives an empty string for an sval_ and nil for an
  // ival. Of the check box texts here just "0" reads as false, so even "" is true. Text not taken
  // as a number passes through: "80.9" becomes 80, "-5" stays text.
  const std::vector<Case> cases{
      {"absent check box in a form reads false", flag, {}, true, Value(false)},
      {"absent check box outside a form is left out", flag, {}, false, std::nullopt},
      {"check box value on", flag, {{"flag", Value("on")}}, false, Value(true)},
      {"zero", flag, {{"flag", Value("0")}}, false, Value(false)},
      {"FALSE in capitals is not false", flag, {{"flag", Value("FALSE")}}, false, Value(true)},
      {"empty check box text", flag, {{"flag", Value("")}}, false, Value(true)},
      {"boolean false", flag, {{"flag", Value(false)}}, false, Value(false)},
      {"integer text", n, {{"n", Value(" 80 ")}}, false, Value(80)},
      {"decimal text drops the fraction", n, {{"n", Value("80.9")}}, false, Value(80)},
      {"negative text stays text", n, {{"n", Value("-5")}}, false, Value("-5")},
      {"empty integer text is nil", n, {{"n", Value("")}}, false, Value()},
      {"blank text is missing", s, {{"s", Value("   ")}}, false, std::nullopt},
      {"text keeps its spaces", s, {{"s", Value("  pw  ")}}, false, Value("  pw  ")},
      {"blank free text is empty", s_, {{"s-", Value("   ")}}, false, Value("")},
      {"enum is trimmed, not validated", e, {{"e", Value("  all ")}}, false, Value("all")},
  };
  for (const Case& c : cases) {
    auto live = read(c.prop, c.params, c.html);
    auto it = live.find(c.prop.id);
    if (!c.expected) {
      EXPECT_EQ(it, live.end()) << c.name;
    } else {
      // Asserted and not just expected, because the next line dereferences the iterator.
      ASSERT_NE(it, live.end()) << c.name;
      EXPECT_EQ(it->second, *c.expected) << c.name;
    }
  }
}

TEST(ConfigProperties, IntegerReaderLimits) {
  EXPECT_EQ(p::read_int(Value(80.9)), Value(80));
  // The fraction is cut off toward zero; rounding down would give -81.
  EXPECT_EQ(p::read_int(Value(-80.9)), Value(-80));
  EXPECT_THROW(p::read_int(Value(1e30)), std::invalid_argument);
  // 3000000000 is above 2147483647, the largest signed 32-bit integer. It raises out_of_range,
  // while the huge floating-point value above raises invalid_argument, so a caller has to handle
  // both types.
  EXPECT_THROW(p::read_int(Value("3000000000")), std::out_of_range);
  EXPECT_EQ(p::read_int(Value("80,5")), Value(80));  // a comma reads as a decimal point
  EXPECT_EQ(p::read_int(Value("8a")), Value("8a"));
}

TEST(ConfigProperties, FileSettings) {
  vx_test::TempDir dir;
  auto full = dir.write("key.pem", " key\n");
  auto empty = dir.write("empty.pem", "");
  const auto key = p::property("private-key", "github-private-key", p::file_string(false));
  // An upload is looked up under the form name with "-file" appended, next to the plain text field
  // of the same setting.
  auto live = read(key, {{"github-private-key-file", p::Upload{full}}, {"github-private-key", Value("plain")}});
  EXPECT_EQ(live.at("private-key"), Value(" key\n"));  // the file wins and is not trimmed
  // An empty upload counts as no upload, so the text field is used. Browsers send an empty file
  // part when no file was chosen, and that must not wipe a typed key.
  live = read(key, {{"github-private-key-file", p::Upload{empty}}, {"github-private-key", Value("plain")}});
  EXPECT_EQ(live.at("private-key"), Value("plain"));
  EXPECT_TRUE(read(key, {{"github-private-key-file", p::Upload{empty}}}).empty());
}

TEST(ConfigProperties, EncryptedSettingsNeverStayInTheClear) {
  const auto secret = p::property("password", "gitlab-token", p::sval(true));
  // Encryption takes place while the form is read, so the live value is already the encrypted one.
  auto live = read(secret, {{"gitlab-token", Value("s3cret")}}, false,
                   [](const Value& v) { return Value("enc:" + v.as_string()); });
  EXPECT_EQ(live.at("password"), Value("enc:s3cret"));
  // Without an encryptor the read fails instead of passing the plain text on.
  EXPECT_THROW(read(secret, {{"gitlab-token", Value("s3cret")}}), std::invalid_argument);
  // The mask has a fixed length and so doesn't show how long the stored value is. Keys without a
  // matching property pass through unchanged.
  auto shown = p::masked({secret}, {{"password", Value("enc:s3cret")}, {"other", Value("x")}});
  EXPECT_EQ(shown.at("password"), Value("********"));
  EXPECT_EQ(shown.at("other"), Value("x"));
}

TEST(ConfigProperties, StoredFormAndDefaults) {
  const p::Properties props{p::property("qg-preset", "qg-preset", p::enum_type("qg-preset"), "global"),
                            p::property("on?", "on", p::bool_type(), true),
                            p::property("n", "n", p::ival(), 80), p::property("bare", "bare", p::sval())};
  // Unknown keys are dropped and defaults are not written: of four properties one row results. A
  // default therefore stays open to later change for presets that didn't set it.
  EXPECT_EQ(p::to_db(props, {{"qg-preset", Value("all")}, {"unknown", Value("x")}}),
            (p::DbData{{"qg-preset", "all"}}));
  EXPECT_EQ(p::to_db(props, {{"bare", Value()}, {"on?", Value(false)}, {"n", Value(7)}}),
            (p::DbData{{"bare", ""}, {"on?", "false"}, {"n", "7"}}));
  auto live = p::from_db(props, {{"on?", "false"}, {"n", "12"}, {"stray", "x"}});
  // Defaults come in on the way back. "n" is parsed to the number 12, qg-preset is filled with its
  // default, "stray" is dropped, and "bare" is left out because it has neither a row nor a
  // default.
  EXPECT_EQ(live, (p::LiveData{{"qg-preset", Value("global")}, {"on?", Value(false)}, {"n", Value(12)}}));
  EXPECT_EQ(p::from_db(props, {}), (p::LiveData{{"qg-preset", Value("global")}, {"on?", Value(true)}, {"n", Value(80)}}));
}

TEST(ConfigProperties, ConfigSetStates) {
  const p::Properties props{p::property("on?", "qg-on", p::bool_type(), true),
                            p::property("n", "cov-n", p::ival(), 80)};
  auto set = p::config_set(Value("meta"), p::DbData{{"n", "5"}}, props, p::State::db);
  auto ui = p::to_ui_params(set);
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->state, p::State::ui_params);
  EXPECT_EQ(ui->metadata, Value("meta"));
  // The data is a variant, and std::get throws if it holds another shape than the state claims.
  const auto& data = std::get<p::RequestParams>(ui->data);
  EXPECT_EQ(std::get<Value>(data.at("cov-n")), Value(5));  // live values, not texts
  EXPECT_EQ(std::get<Value>(data.at("qg-on")), Value(true));

  try {
    p::live_to_db(ui);
    ADD_FAILURE() << "converted ui-params to db";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No matching clause: :ui-params");
  }
  // An absent config set passes through as absent.
  EXPECT_FALSE(p::to_ui_params(std::nullopt));

  auto req = p::config_set(Value(), p::RequestParams{{"cov-n", Value("9")}, {"junk", Value("x")}}, props,
                           p::State::ui_params);
  auto db = p::from_req_params_set(req, p::State::db, kNoEncryption, true);
  // The check box missing from the form becomes "false" and not its default true, because the
  // input is marked as HTML. "junk" matches no property and is dropped.
  EXPECT_EQ(std::get<p::DbData>(db->data), (p::DbData{{"n", "9"}, {"on?", "false"}}));
  auto kept = p::from_req_params_set(req, p::State::ui_params, kNoEncryption, true);
  EXPECT_EQ(std::get<p::RequestParams>(kept->data).count("junk"), 0u);
  try {
    // Without a target state there is no conversion to choose, and the message ends with an empty
    // name.
    p::from_req_params_set(req, std::nullopt, kNoEncryption, true);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No matching clause: ");
  }
}

}  // namespace
