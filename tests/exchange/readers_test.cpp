// The two readers of listing files: CSV (quoting, encodings, bounds) and RESO JSON (payload forms,
// scalars, Media and OpenHouse, bounds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/reso_json.h"

namespace domicra::exchange {
namespace {

using Cells = std::vector<std::vector<std::pair<std::string, std::string>>>;

Cells FieldsOf(const std::vector<Record>& records) {
  Cells out;
  for (const Record& r : records) out.push_back(r.fields);
  return out;
}

struct CsvCase {
  const char* name;
  std::string bytes;
  Cells expected;
};

class CsvRead : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRead, Cells) {
  const CsvCase& c = GetParam();
  std::vector<Record> records;
  std::string reason;
  ASSERT_TRUE(ReadCsv(c.bytes, records, &reason)) << reason;
  EXPECT_EQ(FieldsOf(records), c.expected);
  for (const Record& r : records) EXPECT_EQ(r.problem, "");
}

const CsvCase kCsvCases[] = {
    {"Plain", "A,B\r\n1,2\r\n", {{{"A", "1"}, {"B", "2"}}}},
    {"LastRowWithoutLineEnd", "A,B\n1,2", {{{"A", "1"}, {"B", "2"}}}},
    {"QuotedComma", "A,B\r\n\"x, y\",2\r\n", {{{"A", "x, y"}, {"B", "2"}}}},
    {"QuotedLineBreak", "A\r\n\"one\r\ntwo\"\r\n", {{{"A", "one\r\ntwo"}}}},
    {"DoubledQuote", "A\r\n\"say \"\"hi\"\"\"\r\n", {{{"A", "say \"hi\""}}}},
    {"SpacesKept", "A,B\r\n  x , y\r\n", {{{"A", "  x "}, {"B", " y"}}}},
    {"EmptyCells", "A,B,C\r\n,,\r\n", {{{"A", ""}, {"B", ""}, {"C", ""}}}},
    {"Utf8WithBom", "\xEF\xBB\xBFName\r\ncaf\xC3\xA9\r\n", {{{"Name", "caf\xC3\xA9"}}}},
    {"Windows1252", "Name\r\ncaf\xE9 \x80\r\n", {{{"Name", "caf\xC3\xA9 \xE2\x82\xAC"}}}},
    {"TwoRows", "A\r\n1\r\n2\r\n", {{{"A", "1"}}, {{"A", "2"}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CsvRead, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReadRefused, BrokenOrEmptyFiles) {
  const std::pair<std::string, std::string> cases[] = {
      {"A\r\n\"open quote\r\n", "not valid CSV"},
      {"A\r\nx\"y\r\n", "not valid CSV"},
      {"", "holds no header row"},
      {"A,B\r\n", "holds no listing"},
  };
  for (const auto& [bytes, reason] : cases) {
    std::vector<Record> records;
    std::string why;
    EXPECT_FALSE(ReadCsv(bytes, records, &why)) << bytes;
    EXPECT_NE(why.find(reason), std::string::npos) << bytes << " -> " << why;
  }
}

TEST(CsvReadRefused, TooManyColumns) {
  std::string header;
  for (std::size_t i = 0; i <= kMaxCsvColumns; ++i) header += "c" + std::to_string(i) + ",";
  std::vector<Record> records;
  std::string why;
  EXPECT_FALSE(ReadCsv(header + "\r\n1\r\n", records, &why));
  EXPECT_NE(why.find("more than"), std::string::npos) << why;
}

TEST(CsvRead, RowOfOtherWidthKeepsItsProblem) {
  std::vector<Record> records;
  std::string why;
  ASSERT_TRUE(ReadCsv("A,B\r\n1\r\n1,2\r\n", records, &why)) << why;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].problem, "has 1 cells, the header 2");
  EXPECT_EQ(records[0].origin, "row 2");
  EXPECT_EQ(records[1].problem, "");
}

TEST(CsvLine, QuotesEveryCellAndReadsBack) {
  const std::vector<std::string> cells = {"plain", "a, b", "say \"hi\"", "one\r\ntwo", ""};
  const std::string header = CsvLine({"A", "B", "C", "D", "E"});
  std::vector<Record> records;
  std::string why;
  ASSERT_TRUE(ReadCsv(header + CsvLine(cells), records, &why)) << why;
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].fields.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(records[0].fields[i].second, cells[i]);
}

TEST(ResoJson, PayloadForms) {
  const std::pair<std::string, std::size_t> cases[] = {
      {R"({"value": [{"ListingId": "a"}, {"ListingId": "b"}]})", 2},
      {R"([{"ListingId": "a"}])", 1},
      {R"({"ListingId": "a", "ListPrice": 1})", 1},
  };
  for (const auto& [bytes, count] : cases) {
    std::vector<Record> records;
    std::string why;
    ASSERT_TRUE(ReadResoJson(bytes, records, &why)) << bytes << ": " << why;
    EXPECT_EQ(records.size(), count) << bytes;
    ASSERT_NE(records[0].Find("ListingId"), nullptr);
    EXPECT_EQ(*records[0].Find("ListingId"), "a");
  }
}

TEST(ResoJson, ScalarsBecomeTexts) {
  std::vector<Record> records;
  std::string why;
  ASSERT_TRUE(ReadResoJson(
      R"({"value":[{"I": 450000, "F": 2.5, "B": true, "N": null, "S": "x", "L": ["Gas", "Forced Air"], "O": {"x": 1}}]})",
      records, &why))
      << why;
  const Record& r = records[0];
  const std::pair<const char*, const char*> expected[] = {
      {"I", "450000"}, {"F", "2.5"}, {"B", "true"}, {"S", "x"}, {"L", "Gas, Forced Air"}};
  for (const auto& [name, text] : expected) {
    ASSERT_NE(r.Find(name), nullptr) << name;
    EXPECT_EQ(*r.Find(name), text) << name;
  }
  EXPECT_EQ(r.Find("N"), nullptr);
  EXPECT_EQ(r.Find("O"), nullptr);
}

TEST(ResoJson, MediaAndOpenHouse) {
  std::vector<Record> records;
  std::string why;
  ASSERT_TRUE(ReadResoJson(R"({"value":[{"Media":[{"Order":2,"MediaURL":"b.jpg","MediaCategory":"Photo",
      "LongDescription":"long"},{"MediaURL":"a.jpg","ShortDescription":"short"}],
      "OpenHouse":[{"OpenHouseStartTime":"2026-12-19T13:00:00Z","OpenHouseEndTime":"2026-12-19T16:00:00Z"}]}]})",
                           records, &why))
      << why;
  const Record& r = records[0];
  ASSERT_EQ(r.media.size(), 2u);
  EXPECT_EQ(r.media[0].url, "b.jpg");
  EXPECT_EQ(r.media[0].order, 2);
  EXPECT_EQ(r.media[0].description, "long");
  EXPECT_EQ(r.media[1].order, std::nullopt);
  EXPECT_EQ(r.media[1].description, "short");
  ASSERT_EQ(r.openHouses.size(), 1u);
  EXPECT_EQ(r.openHouses[0].start, "2026-12-19T13:00:00Z");
  EXPECT_EQ(r.Find("Media"), nullptr);
}

TEST(ResoJson, RefusedInputs) {
  std::string deep(kMaxJsonDepth + 1, '[');
  deep += std::string(kMaxJsonDepth + 1, ']');
  const std::pair<std::string, std::string> cases[] = {
      {"{\"value\": [", "not valid JSON"},
      {"", "not valid JSON"},
      {"42", "holds no Property"},
      {"{\"value\": []}", "holds no Property"},
      {deep, "nested deeper"},
  };
  for (const auto& [bytes, reason] : cases) {
    std::vector<Record> records;
    std::string why;
    EXPECT_FALSE(ReadResoJson(bytes, records, &why)) << bytes;
    EXPECT_NE(why.find(reason), std::string::npos) << bytes << " -> " << why;
  }
}

TEST(ResoJson, RecordThatIsNoObjectIsKeptWithItsProblem) {
  std::vector<Record> records;
  std::string why;
  ASSERT_TRUE(ReadResoJson(R"({"value":[1, {"ListingId":"a"}]})", records, &why)) << why;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].problem, "is not a JSON object");
  EXPECT_EQ(records[1].problem, "");
}

}  // namespace
}  // namespace domicra::exchange
