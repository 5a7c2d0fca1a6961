#include "veltarion/util/csv.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vu = veltarion::util;
using Rows = std::vector<vu::CsvRow>;

namespace {

TEST(Csv, WriterQuotesOnlyWhatNeedsIt) {
  Rows rows{{"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", ""}};
  EXPECT_EQ(vu::write_csv_string(rows), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",\n");
  vu::CsvWriteOptions crlf;
  crlf.newline = vu::CsvWriteOptions::Newline::cr_lf;
  EXPECT_EQ(vu::write_csv_string({{"a"}, {"b"}}, crlf), "a\r\nb\r\n");
  vu::CsvWriteOptions tabs;
  tabs.separator = '\t';
  tabs.quote_when = [](std::string_view) { return true; };
  EXPECT_EQ(vu::write_csv_string({{"a", "b"}}, tabs), "\"a\"\t\"b\"\n");
}

TEST(Csv, ParserReadsWhatTheWriterWrites) {
  Rows rows{{"language", "filename"}, {"C", "a,b.c"}, {"x", "q\"uote", "multi\nline"}, {""}, {"a", ""}};
  EXPECT_EQ(vu::parse_csv(vu::write_csv_string(rows)), rows);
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
  EXPECT_EQ(vu::read_csv_sans_header_from(f), (Rows{{"name", "x"}, {"solo"}, {"name", "y"}}));
  vu::CsvKeyValues expected{{"key", "value"}, {"name", "y"}, {"solo", std::nullopt}};
  EXPECT_EQ(vu::csv_to_map(f), expected);
  EXPECT_TRUE(vu::optional_csv_to_map(tmp.path() / "missing.csv").empty());
  EXPECT_THROW(vu::read_csv_from(tmp.path() / "missing.csv"), std::filesystem::filesystem_error);

  auto t = tmp.write("t.csv", "file name,n\na.c,1\nb.c\n");
  auto records = vu::csv_to_maps(t);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (vu::CsvRecord{{"file name", "a.c"}, {"n", "1"}}));
  EXPECT_EQ(records[1], (vu::CsvRecord{{"file name", "b.c"}}));
  EXPECT_TRUE(vu::optional_csv_to_maps(tmp.path() / "missing.csv").empty());
  EXPECT_EQ(vu::csv_filtered_csv_string(t, [](const vu::CsvRecord& r) { return r.count("n") > 0; }),
            "file name,n\na.c,1\n");
  EXPECT_EQ(vu::csv_filtered_csv_string(t, [](const vu::CsvRecord&) { return false; }), "file name,n\n");
}

}  // namespace
