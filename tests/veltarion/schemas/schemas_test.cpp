// Shared value schemas, goal notes and project-management data schemas.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "veltarion/note_watch/schemas.hpp"
#include "veltarion/schemas/facility.hpp"
#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::schemas {
namespace {

// One table row: the registered name of a schema, a value to test and whether the schema should
// accept it.
struct Case {
  const char* schema;
  Json value;
  bool valid;
};

// Looks up each schema by name for its row. The name and the dumped value go into the failure
// message, since a failing line number would point at this loop and not at the row.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(valid(c.schema, c.value), c.valid) << c.schema << " " << c.value.dump();
}

TEST(SharedValueSpecs, Strings) {
  // No-break spaces count as content, so a string made of nothing else passes as non-empty,
  // whereas ordinary spaces, tabs, line feeds and the line separator do not.
  const std::string nbsp = "\xC2\xA0\xE2\x80\x87\xE2\x80\xAF";
  // Null and blank text both pass as an empty string. The other text schemas differ on empty
  // input: a URI may be empty, a base64 string may not. A UUID needs five hexadecimal groups but
  // not their full lengths, so 1-2-3-4-5 passes and a version with four groups fails.
  check({
      {"veltarion.specs/non-empty-string", "a", true},
      {"veltarion.specs/non-empty-string", " a ", true},
      {"veltarion.specs/non-empty-string", "", false},
      {"veltarion.specs/non-empty-string", "   ", false},
      {"veltarion.specs/non-empty-string", "\t\n", false},
      {"veltarion.specs/non-empty-string", "\xE2\x80\xA8", false},  // line separator
      {"veltarion.specs/non-empty-string", nullptr, false},
      {"veltarion.specs/non-empty-string", nbsp, true},
      {"veltarion.specs/empty-string", nullptr, true},
      {"veltarion.specs/empty-string", "", true},
      {"veltarion.specs/empty-string", "  ", true},
      {"veltarion.specs/empty-string", "a", false},
      {"veltarion.specs/url-safe-base64-string", "", false},
      {"veltarion.specs/url-safe-base64-string", "ab+c", false},
      {"veltarion.specs/url-safe-base64-string", "ab-c_=", true},
      {"veltarion.specs/uri", "", true},
      {"veltarion.specs/uri", "relative/path", true},
      {"veltarion.specs/uri", "https://h.example/a?b=c#d", true},
      {"veltarion.specs/uri", "a b", false},
      {"veltarion.specs/uri", "a%zz", false},
      {"veltarion.specs/uuid", "123e4567-e89b-12d3-a456-426614174000", true},
      {"veltarion.specs/uuid", "1-2-3-4-5", true},
      {"veltarion.specs/uuid", "1-2-3-4", false},
      {"veltarion.specs/uuid", "g-2-3-4-5", false},
      {"veltarion.specs/valid-regex", "a+", true},
      {"veltarion.specs/valid-regex", "a(", false},
      {"veltarion.specs/valid-regex", nullptr, false},
      {"veltarion.specs/pattern", "[a-z]+", true},
      {"veltarion.specs/pattern", 3, false},
  });
}

TEST(SharedValueSpecs, HashesDatesAndIds) {
  // Forty lowercase characters is the full hash length. The rows below step one either side of it,
  // and the short form accepts lengths from 6 up to the same 40.
  const std::string hash40(40, 'a');
  // The schemas ending in -str check the shape of the text alone, so 2016-13-45 is a good
  // date-str. The date and datetime schemas want a real moment: 29 February passes for 2016 and
  // fails for 2015. A datetime also needs a numeric offset or a bracketed zone, so a bare Z is
  // refused. For ids, the largest unsigned 64-bit number fails because it lies beyond the signed
  // range, and 1.0 fails because it is floating.
  check({
      {"veltarion.specs/commit-hash", hash40, true},
      {"veltarion.specs/commit-hash", std::string(39, 'a'), false},
      {"veltarion.specs/commit-hash", std::string(41, 'a'), false},
      {"veltarion.specs/commit-hash", std::string(39, 'a') + "A", false},
      {"veltarion.specs/commit-hash", 12, false},
      {"veltarion.specs/short-commit-hash", "abcdef", true},
      {"veltarion.specs/short-commit-hash", "abcde", false},
      {"veltarion.specs/short-commit-hash", hash40, true},
      {"veltarion.specs/short-commit-hash", hash40 + "a", false},
      {"veltarion.specs/date-str", "2016-13-45", true},
      {"veltarion.specs/date-str", "2016-3-1", false},
      {"veltarion.specs/date-str", "2016-03-01T00:00:00", false},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45", true},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45.123Z", true},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45,123Z", true},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45+0100", true},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45+01:00", false},
      {"veltarion.specs/date-time-str", "2016-03-01T12:30:45.12Z", false},
      {"veltarion.specs/git-time-str", "2016-03-01T12:30:45Z", true},
      {"veltarion.specs/git-time-str", "2016-03-01T12:30:45-0500", true},
      {"veltarion.specs/git-time-str", "2016-03-01T12:30:4Z", false},
      {"veltarion.specs/git-time-str", "2016-03-01T12:30:45.123Z", false},
      {"veltarion.specs/git-time-str", "2016-03-01T12:30:45+01:00", false},
      {"veltarion.specs/id", 0, true},
      {"veltarion.specs/id", -1, false},
      {"veltarion.specs/id", 1.0, false},
      {"veltarion.specs/id", 18446744073709551615ULL, false},
      {"veltarion.specs/tx", Json::object(), true},
      {"veltarion.specs/tx", "", true},
      {"veltarion.specs/tx", Json::array(), false},
      // Date/time values arrive in their text forms; only real points in time pass.
      {"veltarion.specs/date", "2016-03-01T12:30:45Z", true},
      {"veltarion.specs/date", "2016-03-01T12:30:45.123456789Z", true},
      {"veltarion.specs/date", "2016-03-01T12:30Z", true},
      {"veltarion.specs/date", "2016-03-01T12:30:45+01:00[Europe/Berlin]", true},
      {"veltarion.specs/date", "2016-02-29T00:00:00-05:00", true},
      {"veltarion.specs/date", "2015-02-29T00:00:00Z", false},
      {"veltarion.specs/date", "2016-13-01T00:00:00Z", false},
      {"veltarion.specs/date", "2016-03-01T24:00:00Z", false},
      {"veltarion.specs/date", "2016-03-01T12:30:45", false},
      {"veltarion.specs/date", "2016-03-01", false},
      {"veltarion.specs/date", "2016-03-01T12:30:45.Z", false},
      {"veltarion.specs/date", "2016-03-01T12:30:45Z ", false},
      {"veltarion.specs/date", 1456835445000, false},
      {"veltarion.specs/date", nullptr, false},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45+01:00", true},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45Z[UTC]", true},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45.5-08:00[America/Los_Angeles]", true},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45Z", false},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45+0100", false},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45+19:00", false},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45+01:00[]", false},
      {"veltarion.specs/datetime", "2016-03-01T12:30:45+01:00[Europe/Berlin", false},
      {"veltarion.specs/datetime", nullptr, false},
      {"tidemark.core/datetime", "2016-03-01T12:30:45+01:00", true},
      {"tidemark.core/datetime", "2016-03-01T12:30:45Z", false},
      {"veltarion.specs/provider-id", "gitlab", true},
      {"veltarion.specs/provider-id", "svn", false},
  });
  // The tag names the branch that matched, which tells the two accepted forms of tx apart: even
  // empty text is a string, and an object is a map.
  EXPECT_EQ(conform_tag("veltarion.specs/tx", ""), "string");
  EXPECT_EQ(conform_tag("veltarion.specs/tx", Json::object()), "map");
}

TEST(SharedValueSpecs, Constructors) {
  // Six characters fit the range 1 to 8, so it is the letter case that makes this fail.
  EXPECT_FALSE(hex_string(1, 8, LetterCase::Upper)->valid("abcdef"));
  EXPECT_TRUE(hex_string(1, 8, LetterCase::Upper)->valid("ABCDEF"));
  EXPECT_TRUE(hex_string(1, 8, LetterCase::Any)->valid("aBcDeF"));
  EXPECT_FALSE(hex_string(1, 8, LetterCase::Any)->valid(nullptr));
  // With a single argument the number is the maximum and at least one character is required, so
  // null and empty text fail. With a minimum of 0, as further down, both pass.
  EXPECT_FALSE(string_n(255)->valid(nullptr));
  EXPECT_FALSE(string_n(255)->valid(""));
  EXPECT_TRUE(string_n(255)->valid(std::string(255, 'x')));
  EXPECT_FALSE(string_n(255)->valid(std::string(256, 'x')));
  EXPECT_TRUE(string_n(0, 1024)->valid(nullptr));
  EXPECT_TRUE(string_n(0, 1024)->valid(""));
  // Length is counted in UTF-16 units, not bytes or characters: this one character takes four
  // bytes in UTF-8 but counts as two, so it fits a maximum of 2 and exceeds a maximum of 1.
  EXPECT_TRUE(string_n(1, 2)->valid("\xF0\x9F\x98\x80"));  // two UTF-16 units
  EXPECT_FALSE(string_n(1, 1)->valid("\xF0\x9F\x98\x80"));
  // A value that is neither text nor null throws here instead of giving false, so a caller must
  // settle the type first.
  EXPECT_THROW(string_n(1, 2)->valid(5), std::invalid_argument);
  EXPECT_THROW(valid("veltarion.specs/no-such-schema", 1), std::out_of_range);
}

TEST(NoteWatchSpecs, NotesScoresAndEntities) {
  // A supported entity needs the file prefix and at least one character after the colon; further
  // colons are fine, a line break is not. Text that fails this, such as file: or svn:x, counts as
  // having no protocol, but empty text fits neither schema. The warning fields differ too:
  // not-calculated is a biomarkers warning and no trends warning.
  check({
      {"veltarion.note-watch.specs/biomarkers-warning", "not-calculated", true},
      {"veltarion.note-watch.specs/trends-warning", "not-calculated", false},
      {"veltarion.note-watch.specs/trends-warning", nullptr, true},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "file:src/a.c", true},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "file:", false},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "file:a:b", true},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "file:a\nb", false},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", ":file:a", false},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "src/a.c", false},
      {"veltarion.note-watch.specs/entity-does-not-have-protocol", "file:", true},
      {"veltarion.note-watch.specs/entity-does-not-have-protocol", "src/a.c", true},
      {"veltarion.note-watch.specs/entity-does-not-have-protocol", "svn:x", true},
      {"veltarion.note-watch.specs/entity-does-not-have-protocol", "", false},
      {"veltarion.note-watch.specs/entity-has-supported-protocol", "", false},
      {"veltarion.note-watch.specs/hex-chars", "", true},
      {"veltarion.note-watch.specs/hex-chars", "0a9f", true},
      {"veltarion.note-watch.specs/hex-chars", "0A9F", false},
      {"veltarion.note-watch.specs/hex-chars", "g1", false},
      {"veltarion.note-watch.specs/scores",
       {{"biomarkers", {{"original", 1}, {"last", 2}, {"new", 3}}}, {"trends", {{"original", 1}, {"last", 2}, {"new", 3}}}},
       true},
      {"veltarion.note-watch.specs/scores", {{"biomarkers", {{"original", 1}, {"last", -2}, {"new", 3}}}}, false},
      {"veltarion.note-watch.specs/note-base",
       {{"repo-path", "/r"}, {"last-rev", "a"}, {"original-rev", "b"}, {"category", "refactor"}, {"note-text", "t"},
        {"creation-date", nullptr}},
       true},
      {"veltarion.note-watch.specs/note-base",
       {{"repo-path", ""}, {"last-rev", "a"}, {"original-rev", "b"}, {"category", "refactor"}, {"note-text", "t"},
        {"creation-date", 1}},
       false},
  });
}

// A valid issue that the test below copies and then spoils in one place. Closed and status are
// null, and the unlisted extra field shows that records stay open to additional keys.
Json issue() {
  return {{"id", "T-1"},        {"href", "h"},       {"created", "2016-03-01T12:30:45+0100"}, {"closed", nullptr},
          {"status", nullptr},  {"cost", 3},         {"work-types", Json::array()},           {"transitions", Json::array()},
          {"extra", "allowed"}};
}

TEST(PmDataSpecs, IssuesAndPmData) {
  const char* issue_spec = "veltarion.pm-data.specs/issue";
  EXPECT_TRUE(valid(issue_spec, issue()));
  // These two fields may be null but must be present, so removing the key fails where a null value
  // passes.
  for (const char* field : {"closed", "status"}) {
    auto without = issue();
    without.erase(field);
    EXPECT_FALSE(valid(issue_spec, without)) << field;
  }
  const struct {
    const char* field;
    Json value;
    bool valid;
  } cases[] = {
      {"cost", 2.5, true},
      {"cost", -1.5, true},
      {"cost", -1, false},
      {"cost", "3", false},
      {"cost", nullptr, false},
      {"created", nullptr, false},
      {"created", "2016-03-01T12:30:45+01:00", false},
      {"transitions", Json::array({Json::array({"Done", "2016-03-01T12:30:45Z"})}), true},
      {"transitions", Json::array({Json::array({"Done", "2016-03-01T12:30:45Z", "x"})}), false},
      {"transitions", Json::array({Json::array({"Done", "2016-03-01T12:30:45.123Z"})}), false},
  };
  // Each case starts from a new copy of the valid issue, so a result can be put down to the one
  // changed field. Among the costs, a negative integer fails while a negative floating number
  // passes. A transition is a pair of exactly two items, and its time takes no fraction of a
  // second.
  for (const auto& c : cases) {
    auto changed = issue();
    changed[c.field] = c.value;
    EXPECT_EQ(valid(issue_spec, changed), c.valid) << c.field << " " << c.value.dump();
  }
  // Cost has separate integer and floating branches; this tag shows that 2.5 takes the floating
  // one, which has no lower limit of zero in the cases above.
  EXPECT_EQ(conform_tag("veltarion.pm-data.specs/cost", 2.5), "float");
  EXPECT_TRUE(valid("veltarion.pm-data.specs/pm-data", {{"issues", Json::array()}, {"provider-def", nullptr}}));
  // A null provider-def was accepted just above, but leaving the key out is an error.
  EXPECT_FALSE(valid("veltarion.pm-data.specs/pm-data", {{"issues", Json::array()}}));
  EXPECT_TRUE(valid("veltarion.pm-data.specs/nilable-pm-data-coll", nullptr));
  // Both null and an empty array pass, so a consumer of this collection has to cope with either.
  EXPECT_TRUE(valid("veltarion.pm-data.specs/nilable-pm-data-coll", Json::array()));
  EXPECT_TRUE(valid("veltarion.pm-data.specs/ticket-ids", Json::array({"A-1", "B-2"})));
  EXPECT_FALSE(valid("veltarion.pm-data.specs/ticket-ids", Json::array({"A-1", 2})));
  // The id key is present, so the first problem named is the absence of href. The check on the
  // front element makes the order of the problems part of what is tested, and the assertion before
  // it guards front() against an empty list.
  const auto problems = explain(issue_spec, Json{{"id", 3}});
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.front().condition, "contains href");
}

// Each module's schemas are built only when a name of its namespaces is asked for: a name a
// module defines outside the namespaces it lists would not be found, and one two modules define
// could be found in the other than a whole registry held.
TEST(SchemaModules, EachDefinesOnlyInTheNamespacesItListsAndNoNameTwice) {
  // Remembers, for each name, the index of the module that defined it first, so a clash can name
  // both modules.
  std::map<std::string, std::size_t> defined_by;
  const auto& modules = schema_modules();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    // A new registry for each module keeps its names apart from those of the modules before it; a
    // shared one would report earlier names again.
    Registry r;
    modules[i].define(r);
    const auto names = r.names();
    // An empty list would let the loop below pass without testing anything.
    EXPECT_FALSE(names.empty()) << "module " << i;
    for (const auto& name : names) {
      EXPECT_TRUE(modules[i].holds(name)) << "module " << i << " defines " << name << " outside its namespaces";
      // Inserting leaves an existing entry alone, so on a duplicate the iterator points at the
      // earlier module and the flag is false.
      const auto [at, fresh] = defined_by.emplace(name, i);
      EXPECT_TRUE(fresh) << name << " is defined by modules " << at->second << " and " << i;
    }
  }
}

// Every name a module defines is found, a name of no module is not, and checking against one
// that is not there fails as it did against the whole registry.
TEST(SchemaModules, EveryDefinedNameResolves) {
  for (const auto& m : schema_modules()) {
    Registry r;
    m.define(r);
    // The name is defined in the local registry but looked up through the shared function, which
    // has to pick the right module from the namespace in the name.
    for (const auto& name : r.names()) EXPECT_NE(registered(name), nullptr) << name;
  }
  EXPECT_EQ(registered("no.such.namespace/thing"), nullptr);
  // Here the namespace is one that modules do define, so its module can be consulted and the name
  // is still missing. The lookup answers with null in both cases.
  EXPECT_EQ(registered("veltarion.specs/no-such-schema"), nullptr);
  // Validation has no schema to apply for an unknown name, so it throws where the plain lookup
  // returns null.
  EXPECT_THROW(valid("no.such.namespace/thing", 1), std::out_of_range);
}

}  // namespace
}  // namespace veltarion::schemas
