// From records to listings: the RESO names, the project keys, the reports of values a project
// cannot hold, open-house intervals, file names, and the round trip of the exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/import.h"
#include "exchange/mapping.h"
#include "support/sample_listing.h"

namespace domicra::exchange {
namespace {

// The fields keep the given order, and some cases depend on that order.
Record RecordOf(std::vector<std::pair<std::string, std::string>> fields) {
  Record r;
  r.origin = "record 1";
  r.fields = std::move(fields);
  return r;
}

// The input fields are UTF-8, while expected holds the Windows-1252 bytes the listing should
// store.
struct MapCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> fields;
  FieldId field;
  std::string expected;  // Windows-1252
};

class MapReso : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapReso, FieldValue) {
  const MapCase& c = GetParam();
  ImportedListing l = MapRecord(RecordOf(c.fields));
  // gtest only evaluates streamed arguments when the check fails, so problems[0] is read only when
  // problems is non-empty.
  EXPECT_TRUE(l.problems.empty()) << l.problems[0].field << ": " << l.problems[0].reason;
  EXPECT_EQ(l.listing[c.field], c.expected);
}

// Each case maps one field. An address is built from its parts only when UnparsedAddress is
// absent. BathroomsTotalInteger wins over BathroomsFull, otherwise full plus half is used (2 + 1 =
// 3). Square-metre areas gain " m²", and lot sizes keep their units. Remark line feeds become
// CRLF. A project key such as RE_OBJECT_PRICE is taken as written and wins over the RESO value,
// even one that would otherwise be reported. Empty RESO values are ignored, and a label keeps its
// default unless a key sets it.
const MapCase kMapCases[] = {
    {"Price", {{"ListPrice", "450000"}}, RE_OBJECT_PRICE, "450000"},
    {"MlsNumber", {{"ListingId", "A-1"}}, RE_OBJECT_MLS, "A-1"},
    {"Unparsed", {{"UnparsedAddress", "1 Main St"}, {"City", "X"}}, RE_OBJECT_ADDRESS, "1 Main St"},
    {"AddressParts",
     {{"StreetNumber", "12"}, {"StreetName", "Oak St"}, {"City", "Springfield"}, {"StateOrProvince", "IL"},
      {"PostalCode", "62701"}},
     RE_OBJECT_ADDRESS,
     "12 Oak St, Springfield, IL 62701"},
    {"AddressCityOnly", {{"City", "Springfield"}}, RE_OBJECT_ADDRESS, "Springfield"},
    {"Bedrooms", {{"BedroomsTotal", "3"}}, RE_OBJECT_BEDROOMS, "3"},
    {"BathroomsTotal", {{"BathroomsTotalInteger", "2"}, {"BathroomsFull", "9"}}, RE_OBJECT_BATHROOMS, "2"},
    {"BathroomsFullHalf", {{"BathroomsFull", "2"}, {"BathroomsHalf", "1"}}, RE_OBJECT_BATHROOMS, "3"},
    {"LivingAreaFeet", {{"LivingArea", "1850"}, {"LivingAreaUnits", "Square Feet"}}, RE_OBJECT_SQFT, "1850"},
    {"LivingAreaMeters", {{"LivingArea", "170"}, {"LivingAreaUnits", "Square Meters"}}, RE_OBJECT_SQFT, "170 m\xB2"},
    {"LotArea", {{"LotSizeArea", "0.25"}, {"LotSizeUnits", "Acres"}}, RE_OBJECT_LOTSIZE, "0.25 Acres"},
    {"LotSquareFeet", {{"LotSizeSquareFeet", "10890"}}, RE_OBJECT_LOTSIZE, "10890 Square Feet"},
    {"YearBuilt", {{"YearBuilt", "1998"}}, RE_OBJECT_YEAR_BUILD, "1998"},
    {"TypeAndSubType", {{"PropertyType", "Residential"}, {"PropertySubType", "Condominium"}}, RE_OBJECT_TYPE,
     "Residential, Condominium"},
    {"SubTypeOnly", {{"PropertySubType", "Condominium"}}, RE_OBJECT_TYPE, "Condominium"},
    {"RemarksLineFeeds", {{"PublicRemarks", "One\nTwo\r\nThree"}}, RE_OBJECT_COMMENTS, "One\r\nTwo\r\nThree"},
    {"RemarksCp1252", {{"PublicRemarks", "caf\xC3\xA9 \xE2\x82\xAC"}}, RE_OBJECT_COMMENTS, "caf\xE9 \x80"},
    {"Stories", {{"Stories", "2"}}, RE_OBJECT_FLOORS, "2"},
    {"Heating", {{"Heating", "Gas"}}, RE_OBJECT_HEAT, "Gas"},
    {"Roof", {{"Roof", "Slate"}}, RE_OBJECT_ROOF, "Slate"},
    {"Garage", {{"GarageSpaces", "2"}}, RE_OBJECT_GARAGE, "2"},
    {"Fireplaces", {{"FireplacesTotal", "1"}}, RE_OBJECT_FIREPLACE, "1"},
    {"AgentFull", {{"ListAgentFullName", "Anna Berg"}}, RE_AGENT_NAME, "Anna Berg"},
    {"AgentParts", {{"ListAgentFirstName", "Anna"}, {"ListAgentLastName", "Berg"}}, RE_AGENT_NAME, "Anna Berg"},
    {"Office", {{"ListOfficeName", "Berg Realty"}}, RE_COMPANY, "Berg Realty"},
    {"EmailOfficeFallback", {{"ListOfficeEmail", "o@x.example"}}, RE_AGENT_EMAIL, "o@x.example"},
    {"DirectPhone", {{"ListAgentDirectPhone", "555"}}, RE_AGENT_DIRECT_PHONE, "555"},
    {"OfficePhone", {{"ListOfficePhone", "556"}}, RE_AGENT_OFFICE_PHONE, "556"},
    {"Fax", {{"ListAgentFax", "557"}}, RE_AGENT_FAX, "557"},
    {"Web", {{"ListAgentURL", "https://a.example"}}, RE_AGENT_WEBPAGE, "https://a.example"},
    {"KeyWinsOverReso", {{"RE_OBJECT_PRICE", "$1"}, {"ListPrice", "2"}}, RE_OBJECT_PRICE, "$1"},
    {"KeyTakenExactly", {{"RE_OBJECT_COMMENTS", "a\nb"}}, RE_OBJECT_COMMENTS, "a\nb"},
    {"KeyOverridesBadResoValue", {{"ListAgentFullName", "\xE2\x9C\x93"}, {"RE_AGENT_NAME", "Anna"}}, RE_AGENT_NAME, "Anna"},
    {"KeyOverridesBadBathrooms", {{"BathroomsFull", "two"}, {"RE_OBJECT_BATHROOMS", "2"}}, RE_OBJECT_BATHROOMS, "2"},
    {"KeyEmptiesLabel", {{"RE_OBJECT_SQFT_NAME", ""}}, RE_OBJECT_SQFT_NAME, ""},
    {"DefaultLabelStays", {{"ListPrice", "1"}}, RE_OBJECT_SQFT_NAME, " SQFT"},
    {"EmptyResoValueIgnored", {{"ListPrice", ""}}, RE_OBJECT_PRICE, ""},
};

// Each instance is named after its case, so a failure names the field it concerns.
INSTANTIATE_TEST_SUITE_P(Fields, MapReso, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapRecord, CurrencyAndOpenHouseSettings) {
  Record r = RecordOf({{"CurrencyCode", "EUR"}});
  r.openHouses = {{"2026-12-20T11:00:00+01:00", "2026-12-20T14:00:00+01:00", ""},
                  {"2026-12-19T13:00:00Z", "2026-12-19T16:00:00Z", ""}};
  ImportedListing l = MapRecord(r);
  ASSERT_TRUE(l.problems.empty());
  EXPECT_EQ(l.listing[Extension::Currency], "EUR");
  // The intervals are sorted by start, so the one on the 19th comes first although it is listed
  // second. Each keeps the clock time as written, dropping seconds and the offset, and the end
  // shows only its time.
  EXPECT_EQ(l.listing[Extension::OpenHouse], "2026-12-19T13:00/16:00; 2026-12-20T11:00/14:00");
}

TEST(MapRecord, KeyedOpenHouseWinsOverUnreadableRecords) {
  Record r = RecordOf({{"DOMICRA_OPEN_HOUSE", "2026-12-19T13:00/16:00"}});
  r.openHouses = {{"tomorrow", "later", ""}};
  ImportedListing l = MapRecord(r);
  EXPECT_TRUE(l.problems.empty());
  EXPECT_EQ(l.listing[Extension::OpenHouse], "2026-12-19T13:00/16:00");
  // Once the keyed value is removed, the unreadable open-house record is reported as exactly one
  // problem.
  r.fields.clear();
  EXPECT_EQ(MapRecord(r).problems.size(), 1u);
}

TEST(MapRecord, MediaPhotosByOrderToTitleAndAdditionalPictures) {
  Record r = RecordOf({});
  // The photos are pushed with orders 8 down to 1, so placing them depends on their order and not
  // on their position: order 1 goes to the title image and orders 2 to 6 go to the five additional
  // pictures.
  for (int i = 8; i >= 1; --i)
    r.media.push_back({"p" + std::to_string(i) + ".jpg", i, "Photo", "c" + std::to_string(i)});
  r.media.push_back({"plan.gif", 1, "Floor Plan", ""});
  r.media.push_back({"unordered.jpg", std::nullopt, "", ""});
  r.media.push_back({"video.mp4", 0, "Video", ""});
  ImportedListing l = MapRecord(r);
  // Finds the picture slot that holds a field, or gives "?" when no slot holds it.
  auto sourceOf = [&](FieldId id) {
    for (std::size_t s = 0; s < kImageSlotFields.size(); ++s)
      if (kImageSlotFields[s] == id) return l.pictures[s];
    return std::string("?");
  };
  EXPECT_EQ(sourceOf(RE_OBJECT_TITLEIMAGE), "p1.jpg");
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(sourceOf(AdditionalPicture(n)), "p" + std::to_string(n + 1) + ".jpg");
    // Each additional picture's comment is the caption of the photo placed there, so comment n
    // comes from photo n + 1.
    EXPECT_EQ(l.listing[AdditionalComment(n)], "c" + std::to_string(n + 1));
  }
  EXPECT_EQ(sourceOf(RE_OBJECT_PLAN), "plan.gif");
  // Neither the unordered image nor the video fills the agent photo or area slots.
  EXPECT_EQ(sourceOf(RE_AGENT_PHOTO), "");
  EXPECT_EQ(sourceOf(RE_OBJECT_AREA), "");
}

struct ProblemCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string field;   // reported under this name
  std::string reason;  // part of the reason
};

class MapProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(MapProblems, ReportedPerFieldNeverChanged) {
  const ProblemCase& c = GetParam();
  ImportedListing l = MapRecord(RecordOf(c.fields));
  // CheckValues runs on the mapped result as well, and the count must still be one, so a problem
  // found during mapping is not reported a second time.
  CheckValues(l);
  ASSERT_EQ(l.problems.size(), 1u);
  EXPECT_EQ(l.problems[0].field, c.field);
  EXPECT_NE(l.problems[0].reason.find(c.reason), std::string::npos) << l.problems[0].reason;
}

// A problem is reported under the field's name as it appears in the record: the RESO name, a
// project key, or the combined bathroom names. The too-long value is one character over
// kMaxValueChars. A lone CR counts as a line break, and byte 0x1A is refused as Ctrl+Z.
const ProblemCase kProblemCases[] = {
    {"OutsideCp1252", {{"ListAgentFullName", "Zo\xC3\xAB \xE2\x9C\x93"}}, "ListAgentFullName", "U+2713"},
    {"InvalidUtf8", {{"Roof", "\xC3("}}, "Roof", "not valid UTF-8"},
    {"TooLong", {{"PublicRemarks", std::string(kMaxValueChars + 1, 'x')}}, "PublicRemarks", "more than the 32767"},
    {"LineBreakInOneLineField", {{"UnparsedAddress", "1 Main St\r\nSpringfield"}}, "UnparsedAddress", "line break"},
    {"LineBreakInKey", {{"RE_COMPANY", "A\rB"}}, "RE_COMPANY", "line break"},
    {"CtrlZ", {{"Roof", "a\x1A"}}, "Roof", "Ctrl+Z"},
    {"ExtensionOutsideCp1252", {{"DOMICRA_CURRENCY", "\xE2\x82\xBF"}}, "DOMICRA_CURRENCY", "U+20BF"},
    {"BathroomsNotWhole", {{"BathroomsFull", "two"}}, "BathroomsFull/BathroomsHalf", "whole number"},
};

INSTANTIATE_TEST_SUITE_P(Values, MapProblems, ::testing::ValuesIn(kProblemCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapRecord, ValueWithProblemLeavesFieldEmpty) {
  // The field with the problem stays empty, while the other field in the same record is still
  // mapped.
  ImportedListing l = MapRecord(RecordOf({{"ListAgentFullName", "\xE2\x9C\x93"}, {"ListPrice", "5"}}));
  EXPECT_EQ(l.listing[RE_AGENT_NAME], "");
  EXPECT_EQ(l.listing[RE_OBJECT_PRICE], "5");
}

TEST(PlacePicture, PathTooLongIsReported) {
  ImportedListing l = MapRecord(RecordOf({}));
  l.pictureFields[2] = "Media[1].MediaURL";
  // The leading slash makes the path one character longer than kMaxPicturePathChars, and the
  // problem is reported under the source name set in pictureFields.
  PlacePicture(l, 2, "/" + std::string(kMaxPicturePathChars, 'p'));
  ASSERT_EQ(l.problems.size(), 1u);
  EXPECT_EQ(l.problems[0].field, "Media[1].MediaURL");
  EXPECT_EQ(l.listing[RE_OBJECT_TITLEIMAGE], "");
  // A path that fits is converted from UTF-8 to Windows-1252 and placed; slot 2 is the title
  // image.
  PlacePicture(l, 2, "/pictures/caf\xC3\xA9.jpg");
  EXPECT_EQ(l.listing[RE_OBJECT_TITLEIMAGE], "/pictures/caf\xE9.jpg");
}

// A start with an offset keeps its clock time. An end given as a time alone takes the start's
// date, a date may arrive as a third item, and a space may replace the T. Five intervals are
// sorted and only the first four are kept. An end before the start, an end on another day, a
// missing date, month 13, hour 25 and unreadable text all fail with a reason.
TEST(OpenHouse, Intervals) {
  const struct {
    std::vector<OpenHouseItem> items;
    bool ok;
    std::string value;
  } cases[] = {
      {{{"2026-12-19T13:00:00-05:00", "2026-12-19T16:00:00-05:00", ""}}, true, "2026-12-19T13:00/16:00"},
      {{{"2026-12-19T13:00", "16:00", ""}}, true, "2026-12-19T13:00/16:00"},
      {{{"13:00:00", "16:00:00", "2026-12-19"}}, true, "2026-12-19T13:00/16:00"},
      {{{"2026-12-19 09:30:00", "2026-12-19 10:00:00", ""}}, true, "2026-12-19T09:30/10:00"},
      {{{"2026-01-05T10:00", "11:00", ""},
        {"2026-01-01T10:00", "11:00", ""},
        {"2026-01-04T10:00", "11:00", ""},
        {"2026-01-02T10:00", "11:00", ""},
        {"2026-01-03T10:00", "11:00", ""}},
       true,
       "2026-01-01T10:00/11:00; 2026-01-02T10:00/11:00; 2026-01-03T10:00/11:00; 2026-01-04T10:00/11:00"},
      {{{"2026-12-19T16:00", "2026-12-19T13:00", ""}}, false, ""},
      {{{"2026-12-19T13:00", "2026-12-20T10:00", ""}}, false, ""},
      {{{"13:00", "16:00", ""}}, false, ""},
      {{{"2026-13-19T13:00", "16:00", ""}}, false, ""},
      {{{"2026-12-19T25:00", "26:00", ""}}, false, ""},
      {{{"tomorrow", "later", ""}}, false, ""},
  };
  for (const auto& c : cases) {
    std::string value, reason;
    EXPECT_EQ(OpenHouseValue(c.items, value, &reason), c.ok) << c.items[0].start << " " << reason;
    if (c.ok) EXPECT_EQ(value, c.value);
    else EXPECT_FALSE(reason.empty());
  }
}

TEST(NameListings, SafeUniqueNames) {
  // Unsafe characters become '_' byte by byte, so the two-byte é gives "__", and a leading dot is
  // replaced. An id that leaves nothing usable, empty or "///", takes listing-N from its position
  // plus one. "oak-1001" collides with "OAK-1001" regardless of case, so it gains "-2".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"OAK-1001", "OAK-1001"}, {"MLS/1002", "MLS_1002"}, {"../etc", "_._etc"},   {".hidden", "_hidden"},
      {"", "listing-5"},        {"///", "listing-6"},     {"oak-1001", "oak-1001-2"}, {"a b\xC3\xA9", "a_b__"},
  };
  std::vector<ImportedListing> listings(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) listings[i].id = cases[i].first;
  NameListings(listings);
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(listings[i].fileName, cases[i].second) << cases[i].first;
  ImportedListing longId;
  longId.id = std::string(300, 'x');
  std::vector<ImportedListing> one{longId};
  NameListings(one);
  // Long ids are cut to 100 characters.
  EXPECT_EQ(one[0].fileName.size(), 100u);
}

// Listings with awkward values: every field set, leading spaces, quotes, commas, line breaks of
// both kinds, Windows-1252 letters and the extension settings.
std::vector<Listing> AwkwardListings() {
  Listing full;
  for (int i = 0; i < kFieldCount; ++i)
    full.values[static_cast<std::size_t>(i)] = std::string(" value, \"") + kFields[static_cast<std::size_t>(i)].key + "\" \xE9\x80";
  full[RE_OBJECT_COMMENTS] = "Line one\r\nline two, \"quoted\"\nlone feed";
  // A value made only of line breaks must not be trimmed away on the way back.
  full[RE_AGENT_INFORMATION] = "\r\n\r\n";
  full[RE_OBJECT_PRICE] = "$450,000";
  full[RE_OBJECT_SQFT] = "170 m\xB2";
  full[RE_OBJECT_TITLEIMAGE] = "/pictures/front \xE9.jpg";
  full[Extension::Currency] = "USD";
  full[Extension::OpenHouse] = "2026-12-19T13:00/16:00; 2026-12-20T11:00/14:00";
  full[Extension::SiteStyle] = "modern";
  // The emptied label must come back empty, not as the default label.
  Listing sparse = testing::ListingWith({{RE_OBJECT_MLS, "B-2"}, {RE_OBJECT_SQFT_NAME, ""}});
  Listing empty;
  // An open-house setting of the interval's length that is no interval: kept under its key only.
  Listing oddOpenHouse = testing::ListingWith({{RE_OBJECT_MLS, "C-3"}});
  oddOpenHouse[Extension::OpenHouse] = "2026-12-19T13:00/16:\xE9\xE9";
  return {full, sparse, empty, oddOpenHouse};
}

TEST(RoundTrip, ExportThenImportGivesTheSameListings) {
  const std::vector<Listing> listings = AwkwardListings();
  for (Format format : {Format::Reso, Format::Csv}) {
    // Both export formats must round-trip the same listings.
    const std::string text = format == Format::Reso ? ResoJsonText(listings) : CsvText(listings);
    std::vector<Record> records;
    std::string reason;
    ASSERT_TRUE(ReadListings(text, format, records, &reason)) << reason;
    // With default picture options, the picture field must come back exactly as exported.
    std::vector<ImportedListing> imported = ImportRecords(records, PictureOptions{});
    ASSERT_EQ(imported.size(), listings.size());
    for (std::size_t i = 0; i < listings.size(); ++i) {
      EXPECT_TRUE(imported[i].problems.empty()) << i << ": " << imported[i].problems[0].reason;
      EXPECT_EQ(imported[i].listing.values, listings[i].values) << "listing " << i;
      EXPECT_EQ(imported[i].listing.extensions, listings[i].extensions) << "listing " << i;
    }
  }
}

TEST(ResoExport, StandardFieldsForOtherSystems) {
  Listing l = testing::ListingWith({{RE_OBJECT_PRICE, "$450,000"},
                                    {RE_OBJECT_BEDROOMS, "3"},
                                    {RE_OBJECT_SQFT, "170 m\xB2"},
                                    {RE_OBJECT_TITLEIMAGE, "/p/front.jpg"},
                                    {RE_OBJECT_DOP1, "/p/kitchen.jpg"},
                                    {RE_OBJECT_COM1, "Kitchen"},
                                    {RE_OBJECT_TYPE, "Condo"}});
  l[Extension::OpenHouse] = "2026-12-19T13:00/16:00";
  // Only the RESO names of the export, read back without the project keys.
  std::vector<Record> records;
  std::string reason;
  ASSERT_TRUE(ReadListings(ResoJsonText({l}), Format::Reso, records, &reason)) << reason;
  // Removing the RE_ and DOMICRA_ fields leaves only the RESO names, as another system would read
  // them.
  std::erase_if(records[0].fields, [](const auto& f) { return f.first.starts_with("RE_") || f.first.starts_with("DOMICRA_"); });
  ImportedListing back = MapRecord(records[0]);
  EXPECT_TRUE(back.problems.empty());
  // The price comes back as bare digits, while the area comes back with its " m²" through the RESO
  // area and units.
  EXPECT_EQ(back.listing[RE_OBJECT_PRICE], "450000");
  EXPECT_EQ(back.listing[RE_OBJECT_BEDROOMS], "3");
  EXPECT_EQ(back.listing[RE_OBJECT_SQFT], "170 m\xB2");
  EXPECT_EQ(back.listing[RE_OBJECT_TYPE], "Condo");
  EXPECT_EQ(back.listing[RE_OBJECT_COM1], "Kitchen");
  EXPECT_EQ(back.listing[Extension::OpenHouse], "2026-12-19T13:00/16:00");
  // Slot 2 is the title image and slot 4 is the first additional picture, whose comment comes back
  // from its caption.
  EXPECT_EQ(back.pictures[2], "/p/front.jpg");
  EXPECT_EQ(back.pictures[4], "/p/kitchen.jpg");
}

}  // namespace
}  // namespace domicra::exchange
