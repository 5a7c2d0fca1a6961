/*
 * Checks the CSV code from plain text up to typed records: writing and strict or lenient parsing,
 * readers that turn rows into records keyed by the header, casts of cells, and streaming through
 * CsvSource and reduce_csv. File tests write their input into a temporary directory and compare
 * whole results. The readers differ on purpose in three points that callers depend on: whether
 * lines starting with # are dropped, whether a missing file is an error or an empty result, and
 * what happens to rows shorter or longer than the header.
 */
#include "veltarion/util/csv.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "support/temp_dir.hpp"

namespace vu = veltarion::util;
using Rows = std::vector<vu::CsvRow>;

namespace {

TEST(Csv, WriterQuotesOnlyWhatNeedsIt) {
  // A separator, a quote or a line break, even a lone carriage return, makes a cell quoted, and
  // inner quotes are doubled. The empty last cell is written as nothing, which leaves the trailing
  // comma.
  Rows rows{{"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", ""}};
  EXPECT_EQ(vu::write_csv_string(rows), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",\n");
  vu::CsvWriteOptions crlf;
  crlf.newline = vu::CsvWriteOptions::Newline::cr_lf;
  EXPECT_EQ(vu::write_csv_string({{"a"}, {"b"}}, crlf), "a\r\nb\r\n");
  vu::CsvWriteOptions tabs;
  tabs.separator = '\t';
  // Replaces the writer's own choice of cells to quote, so even the plain a and b get quotes.
  tabs.quote_when = [](std::string_view) { return true; };
  EXPECT_EQ(vu::write_csv_string({{"a", "b"}}, tabs), "\"a\"\t\"b\"\n");
}

TEST(Csv, ParserReadsWhatTheWriterWrites) {
  // The row with one empty cell becomes an empty line and must come back as a row, whereas empty
  // input below has no rows at all.
  Rows rows{{"language", "filename"}, {"C", "a,b.c"}, {"x", "q\"uote", "multi\nline"}, {""}, {"a", ""}};
  EXPECT_EQ(vu::parse_csv(vu::write_csv_string(rows)), rows);
  // Both line endings are accepted, and the last row needs none.
  EXPECT_EQ(vu::parse_csv("a,b\r\nc,d"), (Rows{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(vu::parse_csv(""), Rows{});
  EXPECT_EQ(vu::parse_csv("#not a comment\n"), (Rows{{"#not a comment"}}));
}

TEST(Csv, ParserRejectsMalformedQuoting) {
  EXPECT_THROW(vu::parse_csv("\"abc\"x,1\n"), vu::CsvError);
  EXPECT_THROW(vu::parse_csv("a,\"open\n"), vu::CsvError);
}

TEST(Csv, FileReaders) {
  vx_test::TempDir tmp;
  auto f = tmp.write("kv.csv", "key,value\nname,x\nsolo\nname,y\n");
  // Drops the first row whatever it holds and keeps the short row as it is.
  EXPECT_EQ(vu::read_csv_sans_header_from(f), (Rows{{"name", "x"}, {"solo"}, {"name", "y"}}));
  // The first line is an ordinary pair here, not a header. For a repeated key the later row wins,
  // so name maps to y, and a row with one cell maps its key to no value.
  vu::CsvKeyValues expected{{"key", "value"}, {"name", "y"}, {"solo", std::nullopt}};
  EXPECT_EQ(vu::csv_to_map(f), expected);
  EXPECT_TRUE(vu::optional_csv_to_map(tmp.path() / "missing.csv").empty());
  EXPECT_THROW(vu::read_csv_from(tmp.path() / "missing.csv"), std::filesystem::filesystem_error);

  auto t = tmp.write("t.csv", "file name,n\na.c,1\nb.c\n");
  auto records = vu::csv_to_maps(t);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (vu::CsvRecord{{"file name", "a.c"}, {"n", "1"}}));
  // A short row leaves the column out of the record instead of storing an empty text. The filter
  // below relies on this: counting n drops the row of b.c.
  EXPECT_EQ(records[1], (vu::CsvRecord{{"file name", "b.c"}}));
  EXPECT_TRUE(vu::optional_csv_to_maps(tmp.path() / "missing.csv").empty());
  EXPECT_EQ(vu::csv_filtered_csv_string(t, [](const vu::CsvRecord& r) { return r.count("n") > 0; }),
            "file name,n\na.c,1\n");
  // The header is written even when no record passes.
  EXPECT_EQ(vu::csv_filtered_csv_string(t, [](const vu::CsvRecord&) { return false; }), "file name,n\n");
}

}  // namespace

namespace {

TEST(CsvRecords, CommentHandlingDiffersByReader) {
  vx_test::TempDir tmp;
  auto f = tmp.write("p.csv", "step,durationsecs\n#skipped,1\n\nparse,2\n");
  // Drops the comment line and the empty line, so only the parse row is left.
  auto read = vu::read_csv(tmp.path(), "p.csv");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (vu::CsvRecord{{"step", "parse"}, {"durationsecs", "2"}}));
  EXPECT_EQ(vu::read_csv(f), read);
  auto kept = vu::read_csv_v2(f);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].at("step"), "#skipped");
  EXPECT_EQ(kept[1], (vu::CsvRecord{{"step", ""}}));  // the empty line is a short row
  EXPECT_EQ(vu::slurp_csv(f), kept);
  EXPECT_EQ(vu::slurp_csv_rows(f, {true, ',', '"'}).size(), 2u);

  EXPECT_TRUE(vu::read_csv(tmp.path(), "missing.csv").empty());
  EXPECT_TRUE(vu::read_csv_v2(tmp.path() / "missing.csv").empty());
  EXPECT_THROW(vu::slurp_csv(tmp.path() / "missing.csv"), std::filesystem::filesystem_error);
  // Only a missing file reads as empty; a directory under that name is an error.
  std::filesystem::create_directories(tmp.path() / "dir.csv");
  EXPECT_THROW(vu::read_csv(tmp.path(), "dir.csv"), std::filesystem::filesystem_error);
}

TEST(CsvRecords, HeaderKeysAreTakenUnchanged) {
  vx_test::TempDir tmp;
  tmp.write("h.csv", "file name, Team \nsrc/a.c,core,extra\n");
  auto records = vu::read_csv(tmp.path(), "h.csv");
  ASSERT_EQ(records.size(), 1u);
  // The blanks around Team stay part of the key, and the third cell, which has no column, is
  // dropped without an error.
  EXPECT_EQ(records[0], (vu::CsvRecord{{"file name", "src/a.c"}, {" Team ", "core"}}));
}

TEST(CsvRecords, MapifyBuildsStructRecordsAndRejectsLongRows) {
  // Keeps state between calls: the first row becomes the header and yields nothing, and the rows
  // after it yield records.
  vu::Mapify mapify;
  EXPECT_FALSE(mapify({"a", "b"}));
  auto first = mapify({"1"});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get("a"), "1");
  // A column without a cell and, below, a name that is no column both give no value, so a caller
  // can't tell them apart.
  EXPECT_EQ(first->get("b"), std::nullopt);
  EXPECT_EQ(first->get("c"), std::nullopt);
  try {
    mapify({"1", "2", "3"});
    FAIL();
  } catch (const vu::CsvError& e) {
    EXPECT_STREQ(e.what(), "Too many arguments to struct constructor");
  }
}

TEST(CsvRecords, ReduceStreamsRecordsOfAnExistingFile) {
  vx_test::TempDir tmp;
  // The comment holds an unpaired quote, which must not affect the rows after it. The header cells
  // are trimmed too, or looking up name would find nothing.
  auto f = tmp.write("r.csv", "name , n\n# a comment, with \"quotes\n  a ,\t1 \nb,2\n");
  auto total = vu::reduce_csv(f, std::int64_t{0}, [](std::int64_t acc, const vu::CsvStructRecord& r) {
    EXPECT_TRUE(r.get("name"));
    return acc + *vu::to_int(r.get("n"));
  });
  EXPECT_EQ(total, 3);
  auto names = vu::reduce_csv(f, std::string(), [](std::string acc, const vu::CsvStructRecord& r) {
    return acc + *r.get("name");
  });
  EXPECT_EQ(names, "ab");  // blanks and tabs around cells are dropped

  bool called = false;
  auto none = vu::reduce_csv(tmp.path() / "missing.csv", 0, [&](int acc, const vu::CsvStructRecord&) {
    called = true;
    return acc;
  });
  // A missing file gives no value instead of the initial 0, so callers can tell it from a file
  // without records.
  EXPECT_FALSE(none);
  EXPECT_FALSE(called);
  auto bad = tmp.write("bad.csv", "a\n1,2\n");
  // Two cells under one column raise here, while read_csv drops the extra cell.
  EXPECT_THROW(vu::reduce_csv(bad, 0, [](int acc, const vu::CsvStructRecord&) { return acc; }), vu::CsvError);
}

TEST(CsvRecords, WritingAndCasting) {
  vx_test::TempDir tmp;
  auto rows = vu::vectorize({{{"a", "1"}, {"b", "x,y"}}, {{"a", "2"}}});
  // The header comes from the first record's keys, and the second record's missing b becomes an
  // empty cell.
  EXPECT_EQ(rows, (Rows{{"a", "b"}, {"1", "x,y"}, {"2", ""}}));
  // A given header sets the columns and their order; false leaves the header row out. The record
  // has no b, so its row starts with an empty cell.
  EXPECT_EQ(vu::vectorize({{{"a", "1"}}}, vu::CsvRow{"b", "a"}, false), (Rows{{"", "1"}}));
  vu::spit_csv(tmp.path() / "out.csv", rows);
  EXPECT_EQ(vx_test::read_file(tmp.path() / "out.csv"), "a,b\n1,\"x,y\"\n2,\n");

  EXPECT_EQ(vu::to_int("42"), 42);
  EXPECT_EQ(vu::to_int("2.9"), 2);
  // Rounds down and doesn't cut towards zero: 2.9 gives 2, but -1.5 gives -2.
  EXPECT_EQ(vu::to_int("-1.5"), -2);
  EXPECT_EQ(vu::to_int("", 0), 0);
  EXPECT_EQ(vu::to_int(std::nullopt), std::nullopt);
  EXPECT_THROW(vu::to_int("12x"), std::invalid_argument);
  EXPECT_EQ(vu::to_double("0.25"), 0.25);
  EXPECT_EQ(vu::to_float("1.5"), 1.5f);
  EXPECT_EQ(vu::to_boolean("TRUE"), true);
  EXPECT_EQ(vu::to_boolean("no"), false);
  EXPECT_THROW(vu::to_boolean("maybe"), std::invalid_argument);
}

TEST(CsvRecords, CastWithPicksColumnsAndHandlesFailures) {
  using vu::Value;
  const auto records = vu::to_value_records({{{"n", "2.7"}, {"ok", "yes"}, {"name", "a"}}, {{"n", "x"}, {"ok", "0"}}});
  const std::map<std::string, vu::CsvCast> by_column{{"n", vu::int_cast()}, {"ok", vu::boolean_cast()}};
  std::vector<std::pair<std::string, Value>> failed;
  vu::CsvCastOptions handled;
  // Receives the column and the value that could not be cast, and what it returns goes into the
  // cell. Without a handler the same failure is thrown to the caller, as the last check shows.
  handled.exception_handler = [&](const std::string& column, const Value& value) {
    failed.emplace_back(column, value);
    return Value(-1);
  };
  const auto cast = vu::cast_with(by_column, records, handled);
  EXPECT_EQ(cast[0].at("n"), Value(2));
  EXPECT_EQ(cast[0].at("ok"), Value(true));
  EXPECT_EQ(cast[0].at("name"), Value("a"));  // no cast for the column
  EXPECT_EQ(cast[1].at("n"), Value(-1));
  EXPECT_EQ(cast[1].at("ok"), Value(false));
  // Only the x is a failure; the 0 in column ok is a valid false.
  EXPECT_EQ(failed, (std::vector<std::pair<std::string, Value>>{{"n", Value("x")}}));
  EXPECT_THROW(vu::cast_with(by_column, records), std::invalid_argument);

  // One cast for every column; a row's columns are its positions; the header left alone.
  vu::CsvCastOptions body_only;
  body_only.except_first = true;
  // Rows name their columns by position counted from 0, so this picks the second cell: "2" becomes
  // 2.0 while the "1" beside it stays text.
  body_only.only = std::vector<std::string>{"1"};
  const auto rows = vu::cast_with(vu::double_cast(), vu::to_value_rows({{"a", "b"}, {"1", "2"}, {"", "0.5"}}), body_only);
  EXPECT_EQ(rows, (std::vector<vu::CsvValueRow>{{"a", "b"}, {"1", 2.0}, {"", 0.5}}));

  // Integers round down for ratios as well, so -7/2 gives -4. An argument to the cast is the
  // default for an empty or absent value; without one, nil stays nil. The float result is compared
  // as double(0.1f), because rounding to float makes it differ from 0.1.
  const struct {
    vu::CsvCast cast;
    Value in;
    Value out;
  } casters[] = {
      {vu::int_cast(), Value("-1.5"), Value(-2)},          {vu::int_cast(), Value(2.9), Value(2)},
      {vu::int_cast(), Value::ratio(-7, 2), Value(-4)},    {vu::int_cast(Value(0)), Value(""), Value(0)},
      {vu::int_cast(), Value(), Value()},                  {vu::double_cast(), Value(3), Value(3.0)},
      {vu::double_cast(), Value::ratio(1, 4), Value(0.25)}, {vu::float_cast(), Value("0.1"), Value(double(0.1f))},
      {vu::boolean_cast(), Value("T"), Value(true)},       {vu::boolean_cast(Value(false)), Value(), Value(false)},
  };
  for (const auto& c : casters) EXPECT_EQ(c.cast(c.in), c.out) << vu::to_edn(c.in);
  EXPECT_THROW(vu::int_cast()(Value::keyword("k")), std::invalid_argument);
}

TEST(CsvRecords, SpitCsvWritesCastRecordsInBatches) {
  vx_test::TempDir tmp;
  using vu::Value;
  const std::vector<vu::CsvValueRecord> records{
      {{"file", "a,b.c"}, {"score", 9.5}, {"n", 1}}, {{"file", "d.c"}, {"score", Value::ratio(3, 4)}}, {{"file", "e"}, {"n", 3}}};
  vu::SpitCsvOptions options;
  // Fixes the columns and their order for all records, including the second, which lacks n, and
  // the third, which lacks score.
  options.header = vu::CsvRow{"file", "n", "score"};
  options.cast_fns = std::map<std::string, vu::CsvCast>{
      {"n", [](const Value& v) { return Value("#" + vu::csv_text(v)); }}};
  // A missing field is no cell to cast: it is written empty.
  const std::string expected = "file,n,score\n\"a,b.c\",#1,9.5\nd.c,,3/4\ne,#3,\n";
  // However the rows are batched, the file is the same.
  for (std::size_t batch : {0, 1, 2, 3, 20}) {
    // With three records, the sizes cover a last batch that is partly filled (2), exactly filled
    // (3) and never filled (20). A size of 0 has to work as well.
    options.batch_size = batch;
    vu::spit_csv(tmp.path() / "out.csv", options, records);
    EXPECT_EQ(vx_test::read_file(tmp.path() / "out.csv"), expected) << batch;
  }
  // Without the header row, with the writer's settings; the header defaults to the first
  // record's keys.
  vu::SpitCsvOptions plain;
  plain.prepend_header = false;
  // With a semicolon as separator the comma in a,b.c is ordinary text, so that cell is no longer
  // quoted.
  plain.writer_opts.separator = ';';
  plain.writer_opts.newline = vu::CsvWriteOptions::Newline::cr_lf;
  vu::spit_csv(tmp.path() / "plain.csv", plain, records);
  EXPECT_EQ(vx_test::read_file(tmp.path() / "plain.csv"), "a,b.c;1;9.5\r\nd.c;;3/4\r\ne;3;\r\n");
  // Rows are written cell by cell in their own order; true and the keyword are written in their
  // text form.
  vu::spit_csv(tmp.path() / "rows.csv", plain, std::vector<vu::CsvValueRow>{{"x", true, Value::keyword("k")}});
  EXPECT_EQ(vx_test::read_file(tmp.path() / "rows.csv"), "x;true;:k\r\n");
}

TEST(CsvRecords, SourceReadsAheadAndStopsWhenClosed) {
  vx_test::TempDir tmp;
  std::string text = "n\n";
  // Puts a comment line before every hundredth number, ten in all, so the loops below also show
  // that comments are skipped without losing a row.
  for (int i = 0; i < 1000; ++i) text += (i % 100 == 0 ? "# comment\n" : "") + std::to_string(i) + "\n";
  const auto f = tmp.write("many.csv", text);
  {
    vu::CsvSource source(f, 4);
    EXPECT_EQ(source.next(), vu::CsvRow{"n"});
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(source.next(), vu::CsvRow{std::to_string(i)});
    // The end is lasting: asking again after it gives no row again and doesn't block.
    EXPECT_EQ(source.next(), std::nullopt);
    EXPECT_EQ(source.next(), std::nullopt);
  }
  {
    vu::CsvSource source(f, 1);
    EXPECT_EQ(source.next(), vu::CsvRow{"n"});
    source.close();  // the reader stops with rows left
    // Closing wins over rows not yet taken, so the row 0 isn't delivered any more.
    EXPECT_EQ(source.next(), std::nullopt);
  }
  // Left early by an error of the body: the source still closes.
  EXPECT_THROW(vu::with_csv_source(f, [](vu::CsvSource& s) -> int {
                 s.next();
                 throw std::runtime_error("body failed");
               }),
               std::runtime_error);
  const auto count = vu::reduce_csv(f, 0, [](int acc, const vu::CsvStructRecord&) { return acc + 1; });
  EXPECT_EQ(count, 1000);
}

TEST(CsvRecords, LenientParsingKeepsStrayText) {
  vu::CsvParseOptions lenient;
  lenient.strict = false;
  // Text after a closing quote is joined to the cell, and a quote left open ends with the input.
  // Strict parsing, the default, raises for both.
  EXPECT_EQ(vu::parse_csv("\"ab\"c,d\n\"open", lenient), (Rows{{"abc", "d"}, {"open"}}));
}

}  // namespace
