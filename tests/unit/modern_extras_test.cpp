// The modern page's extras: open houses and their calendar files, tour, map, contact bar, sharing,
// the page's language; their settings on the command line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "site/modern/extras.h"
#include "site/modern/modern_page.h"
#include "site/modern/page_words.h"
#include "site_test_support.h"
#include "support/run_process.h"
#include "support/sample_listing.h"
#include "support/vips_picture.h"

namespace domicra::site::modern {
namespace {

using nlohmann::json;

// One row of the setting table: which extension is set, the raw text handed to ExtraSetting, and
// the stored form it must return; an expected value of "*" means the value only has to be
// accepted, with no text comparison.
struct SettingCase {
  Extension extension;
  const char* input;
  const char* expected;  // nullptr: refused
};

// The table checks each extension's accepted and refused forms. For open houses: a leap day in
// 2028 is accepted while 2027-02-29 is refused, the end must come strictly after the start, hours
// of 24 and 25 are refused, a space cannot stand in for the T, a trailing semicolon is refused,
// and four intervals are accepted while five are refused.
TEST(ModernExtras, SettingsAreCheckedAndKeptInOneForm) {
  // For tour addresses, surrounding spaces are trimmed, and http, script and user:password
  // addresses are refused. For coordinates, the space after the comma and a leading plus are
  // dropped, and -74.0000001 comes back as -74 while 52.516275 keeps all its decimals. A latitude
  // of 91, a longitude of 180.5, semicolon separators, nan/inf and a single number are refused.
  // Languages are trimmed and lowercased, and "it" is refused.
  const SettingCase cases[] = {
      {Extension::OpenHouse, "", ""},
      {Extension::OpenHouse, "2026-12-19T13:00/16:00", "2026-12-19T13:00/16:00"},
      // Sorted, spaces around the separators allowed, written back with "; ".
      {Extension::OpenHouse, " 2026-12-20T11:00/14:00 ;2026-12-19T13:00/16:00 ",
       "2026-12-19T13:00/16:00; 2026-12-20T11:00/14:00"},
      {Extension::OpenHouse, "2028-02-29T10:00/11:30", "2028-02-29T10:00/11:30"},
      {Extension::OpenHouse, "2027-02-29T10:00/11:00", nullptr},  // no such day
      {Extension::OpenHouse, "2026-12-19T16:00/13:00", nullptr},  // ends before it starts
      {Extension::OpenHouse, "2026-12-19T13:00/13:00", nullptr},
      {Extension::OpenHouse, "2026-12-19T24:00/25:00", nullptr},
      {Extension::OpenHouse, "2026-12-19 13:00/16:00", nullptr},
      {Extension::OpenHouse, "2026-12-19T13:00/16:00;", nullptr},
      {Extension::OpenHouse,
       "2026-12-19T13:00/16:00; 2026-12-20T13:00/16:00; 2026-12-21T13:00/16:00; 2026-12-22T13:00/16:00", "*"},
      {Extension::OpenHouse,
       "2026-12-19T13:00/16:00; 2026-12-20T13:00/16:00; 2026-12-21T13:00/16:00; 2026-12-22T13:00/16:00; "
       "2026-12-23T13:00/16:00",
       nullptr},
      {Extension::TourUrl, "https://my.matterport.com/show/abc", "https://my.matterport.com/show/abc"},
      {Extension::TourUrl, "  https://youtu.be/xyz  ", "https://youtu.be/xyz"},
      {Extension::TourUrl, "http://tours.example/1", nullptr},
      {Extension::TourUrl, "javascript:alert(1)", nullptr},
      {Extension::TourUrl, "https://user:pw@tours.example/", nullptr},
      {Extension::Geo, "52.516275, 13.377704", "52.516275,13.377704"},
      {Extension::Geo, "-33.8568,151.2153", "-33.8568,151.2153"},
      {Extension::Geo, "+40.7,-74.0000001", "40.7,-74"},
      {Extension::Geo, "91,0", nullptr},
      {Extension::Geo, "0,180.5", nullptr},
      {Extension::Geo, "52,5;13,4", nullptr},
      {Extension::Geo, "nan,inf", nullptr},
      {Extension::Geo, "52.5", nullptr},
      {Extension::SiteLanguage, "DE", "de"},
      {Extension::SiteLanguage, " fr ", "fr"},
      {Extension::SiteLanguage, "it", nullptr},
      {Extension::SiteStyle, "modern", "modern"},  // other settings pass as they are
  };
  for (const SettingCase& c : cases) {
    // The trace names the setting by indexing kExtensionKeys with the enum's numeric value, so a
    // failing row shows its key and input.
    SCOPED_TRACE(std::string(kExtensionKeys[static_cast<size_t>(c.extension)]) + " = " + c.input);
    std::string why;
    // why receives the refusal reason. It must be non-empty on refusal and is printed when an
    // accepted row is refused by mistake.
    auto value = ExtraSetting(c.extension, c.input, &why);
    if (!c.expected) {
      // gtest evaluates the streamed message only when the check fails, that is when a value is
      // present, so *value never reads an empty optional.
      EXPECT_FALSE(value.has_value()) << *value;
      EXPECT_FALSE(why.empty());
    } else {
      // ASSERT stops the test on a wrongly refused row, so the comparison below never dereferences
      // an empty optional.
      ASSERT_TRUE(value.has_value()) << why;
      if (std::string(c.expected) != "*") {
        EXPECT_EQ(*value, c.expected);
      }
    }
  }
}

// Renders one parsed interval through each language's word set; 19 December 2026 is a Saturday,
// which Weekday reports as 6.
TEST(ModernExtras, DatesInEachLanguage) {
  // ParseOpenHouses returns an optional list, read here with ->, and takes a null reason pointer;
  // front() is the only interval.
  const OpenHouse h = ParseOpenHouses("2026-12-19T13:00/16:30", nullptr)->front();
  EXPECT_EQ(Weekday(h), 6);
  struct Case {
    Language language;
    const char* day;
    const char* time;
  };
  // English uses narrow no-break spaces before PM and an en dash between the times. German adds
  // "Uhr" after a 24-hour range, and Spanish and French give the bare 24-hour range.
  const Case cases[] = {
      {Language::En, "Saturday, December 19, 2026", "1:00\u202fPM\u20134:30\u202fPM"},
      {Language::De, "Samstag, 19. Dezember 2026", "13:00\u201316:30 Uhr"},
      {Language::Es, "s\u00e1bado, 19 de diciembre de 2026", "13:00\u201316:30"},
      {Language::Fr, "samedi 19 d\u00e9cembre 2026", "13:00\u201316:30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayText(WordsFor(c.language), h), c.day);
    EXPECT_EQ(TimeText(WordsFor(c.language), h), c.time);
  }
}

TEST(ModernExtras, CalendarFileLinesAreFoldedEscapedAndEndInCrLf) {
  // A start of 09:05 checks that hours and minutes are zero-padded and that seconds are written as
  // 00 in DTSTART.
  const OpenHouse h = ParseOpenHouses("2026-12-19T09:05/16:00", nullptr)->front();
  CalendarEvent e;
  e.uid = "abc@domicra";
  e.stamp = "20261213T200000Z";
  // The summary holds a non-ASCII letter, a semicolon, a comma, double quotes and a backslash, and
  // is padded with 80 x's so its line is well over 75 octets and has to be folded.
  e.summary = "Open house: Caf\u00e9; \"Oak, House\" \\ " + std::string(80, 'x');
  e.location = "12 Oak St, Springfield";
  e.url = "https://homes.example/oak/";
  const std::string text = CalendarText(h, e);
  // rfind with position 0 is a prefix test: the text must start with the calendar header.
  EXPECT_EQ(text.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
  // Start and end are written as local date-times with no Z, unlike the UTC stamp passed in.
  EXPECT_NE(text.find("\r\nDTSTART:20261219T090500\r\nDTEND:20261219T160000\r\n"), std::string::npos);
  EXPECT_NE(text.find("LOCATION:12 Oak St\\, Springfield\r\n"), std::string::npos);
  // Semicolons, commas and backslashes gain a backslash, while double quotes pass unchanged.
  EXPECT_NE(text.find("SUMMARY:Open house: Caf\u00e9\\; \"Oak\\, House\" \\\\ xxx"), std::string::npos);
  // 15 is the length of "END:VCALENDAR\r\n", so the text must end with exactly that line.
  EXPECT_EQ(text.substr(text.size() - 15), "END:VCALENDAR\r\n");
  // Every line at most 75 octets, continued lines begin with a space; no bare LF.
  size_t start = 0;
  int folded = 0;
  // Walks the text one CRLF-ended line at a time; the ASSERT fails if any trailing text has no
  // CRLF.
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(start, end - start);
    // size() counts bytes, so the 75 limit is in octets and a multi-byte letter counts once per
    // byte.
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (!line.empty() && line[0] == ' ') ++folded;
    start = end + 2;
  }
  // The 80-x summary cannot fit on one line, so at least one continuation line must exist.
  EXPECT_GE(folded, 1);
}

// Two open houses are given out of date order, together with a tour address and coordinates. The
// address holds "&" and a comma to exercise the URL and JSON escaping.
Listing ExtrasListing() {
  Listing l = testing::ListingWith({
      {RE_OBJECT_NAME, "Oak House"},
      {RE_OBJECT_ADDRESS, "12 Oak St & Main, Springfield"},
      {RE_OBJECT_PRICE, "$450,000"},
      {RE_AGENT_NAME, "Jane Doe"},
      {RE_AGENT_EMAIL, "jane@acme.example"},
      {RE_AGENT_DIRECT_PHONE, "+1 (555) 010-0199"},
  });
  l[Extension::OpenHouse] = "2026-12-20T11:00/14:00; 2026-12-19T13:00/16:00";
  l[Extension::TourUrl] = "https://youtu.be/abc123";
  l[Extension::Geo] = "39.78,-89.65";
  return l;
}

// A site address is set so that the share links have an absolute address to encode.
PageInput ExtrasInput() {
  PageInput in;
  in.mainPageName = "index.html";
  in.siteAddress = "https://homes.example/oak/";
  return in;
}

// Returns the text between the JSON-LD script tag and the next closing script tag; it expects the
// tag to be present.
std::string JsonLdOf(const std::string& page) {
  const std::string open = "<script type=\"application/ld+json\">";
  size_t start = page.find(open) + open.size();
  return page.substr(start, page.find("</script>", start) - start);
}

TEST(ModernExtras, PageListsOpenHousesWithCalendarFilesAndEvents) {
  const Listing l = ExtrasListing();
  const std::string page = PageText(l, ExtrasInput());
  // The 19 December interval is listed second in the setting but must come first on the page,
  // which shows the intervals are sorted.
  const size_t first = page.find("<time datetime=\"2026-12-19T13:00\">Saturday, December 19, 2026");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, page.find("<time datetime=\"2026-12-20T11:00\">"));
  // Calendar files are numbered from 1 in sorted order, and each link's label repeats that day's
  // text.
  EXPECT_NE(page.find("href=\"open-house-1.ics\" download type=\"text/calendar\" aria-label=\"Add to calendar: "
                      "Saturday, December 19, 2026\">Add to calendar</a>"),
            std::string::npos);
  EXPECT_NE(page.find("href=\"open-house-2.ics\""), std::string::npos);
  const json place = json::parse(JsonLdOf(page))["mainEntity"];
  // Each open house becomes one Event in mainEntity, with the listing's street address as its
  // location.
  ASSERT_EQ(place["event"].size(), 2u);
  EXPECT_EQ(place["event"][0]["@type"], "Event");
  EXPECT_EQ(place["event"][0]["startDate"], "2026-12-19T13:00");
  EXPECT_EQ(place["event"][0]["endDate"], "2026-12-19T16:00");
  EXPECT_EQ(place["event"][0]["location"]["address"]["streetAddress"], "12 Oak St & Main, Springfield");
  // The coordinates are JSON numbers, not strings, so they compare equal to doubles.
  EXPECT_EQ(place["geo"]["latitude"], 39.78);
  EXPECT_EQ(place["geo"]["longitude"], -89.65);

  Listing none = l;
  // Month 13 does not parse, so the page is still written, just without open houses.
  none[Extension::OpenHouse] = "2026-13-01T10:00/11:00";  // a setting that does not read is left out
  const std::string without = PageText(none, ExtrasInput());
  // No "open-house" text remains anywhere, so neither the list nor any calendar link is written.
  EXPECT_EQ(without.find("open-house"), std::string::npos);
  EXPECT_FALSE(json::parse(JsonLdOf(without))["mainEntity"].contains("event"));
}

TEST(ModernExtras, TourMapAndShareAreLinksThatLoadNothing) {
  Listing l = ExtrasListing();
  std::string page = PageText(l, ExtrasInput());
  // The tour is a plain link. Its data-embed attribute holds the embed address, built from the
  // same video id on the no-cookie host, for the page script to use.
  EXPECT_EQ(page.find("<iframe"), std::string::npos) << "the frame is made on the click";
  EXPECT_NE(page.find("id=\"tour-poster\" href=\"https://youtu.be/abc123\" rel=\"noopener\" "
                      "data-embed=\"https://www.youtube-nocookie.com/embed/abc123\""),
            std::string::npos);
  // The map link uses zoom 17 on the coordinates, and the "&" between parameters is written as
  // &amp; inside the attribute.
  EXPECT_NE(page.find("href=\"https://www.openstreetmap.org/?mlat=39.78&amp;mlon=-89.65#map=17/39.78/-89.65\""),
            std::string::npos);
  // The share link carries the site address percent-encoded (":" as %3A and "/" as %2F).
  EXPECT_NE(page.find("href=\"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fhomes.example%2Foak%2F\""),
            std::string::npos);
  // The mail share has no recipient, and its subject begins with the object name with the space
  // encoded as %20.
  EXPECT_NE(page.find("href=\"mailto:?subject=Oak%20House"), std::string::npos);
  // No third-party script: the page's own and the search data only.
  size_t scripts = 0;
  // Counts every "<script" opening; only two may exist on the page.
  for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 2u);
  // Without coordinates the map searches the address; without an address the share links wait for the script.
  l[Extension::Geo].clear();
  // A default PageInput has no site address, so the extra share links are written inside a hidden
  // details element.
  page = PageText(l, PageInput{});
  // With the coordinates cleared, the map link becomes a search for the address, with "&" encoded
  // as %26 and the comma as %2C.
  EXPECT_NE(page.find("href=\"https://www.openstreetmap.org/search?query=12%20Oak%20St%20%26%20Main%2C%20Springfield\""),
            std::string::npos);
  EXPECT_NE(page.find("<details id=\"share-more\" hidden>"), std::string::npos);
  // A tour address that is not https is no tour; the classic tour flag still links its page.
  l[Extension::TourUrl] = "http://tours.example/1";
  // Setting RE_VIRTUAL_TOUR to "1" turns on the classic link to _virtual_tour.html, independent of
  // the refused tour address.
  l[RE_VIRTUAL_TOUR] = "1";
  page = PageText(l, PageInput{});
  // The refused http address appears nowhere on the page, neither as a link nor as an embed.
  EXPECT_EQ(page.find("tours.example"), std::string::npos);
  EXPECT_NE(page.find("href=\"_virtual_tour.html\""), std::string::npos);
}

TEST(ModernExtras, ContactBarOnlyWithAnAgentToReach) {
  struct Case {
    const char* direct;
    const char* office;
    const char* email;
    bool unbranded;
    const char* expected;  // the bar's links, nullptr: no bar
  };
  // The direct phone wins over the office phone. Phone numbers keep a leading + and lose spaces,
  // parentheses and hyphens, so "555 1" becomes 5551. Fragments ending in </aside> show which link
  // comes last, and the opening "\">" shows the mail link comes first. An unbranded page has no
  // bar even with a phone and an e-mail.
  const Case cases[] = {
      {"+1 (555) 010-0199", "555 1", "jane@acme.example", false,
       "<a href=\"tel:+15550100199\">Call</a><a href=\"sms:+15550100199\">Text</a><a "
       "href=\"mailto:jane@acme.example\">E-mail</a>"},
      {"", "555 1", "", false, "<a href=\"tel:5551\">Call</a><a href=\"sms:5551\">Text</a></aside>"},
      {"", "", "jane@acme.example", false, "\"><a href=\"mailto:jane@acme.example\">E-mail</a></aside>"},
      {"", "", "", false, nullptr},
      {"555 2", "", "jane@acme.example", true, nullptr},
  };
  for (const Case& c : cases) {
    Listing l = testing::ListingWith({{RE_AGENT_DIRECT_PHONE, c.direct},
                                      {RE_AGENT_OFFICE_PHONE, c.office},
                                      {RE_AGENT_EMAIL, c.email}});
    PageInput in;
    in.unbranded = c.unbranded;
    const std::string page = PageText(l, in);
    SCOPED_TRACE(std::string(c.direct) + "|" + c.office + "|" + c.email);
    if (!c.expected) {
      // Without a bar, both the bar and the body class that makes room for it must be absent.
      EXPECT_EQ(page.find("class=\"callbar\""), std::string::npos);
      EXPECT_EQ(page.find("has-callbar"), std::string::npos);
    } else {
      // With a bar, the body carries has-callbar.
      EXPECT_NE(page.find("<body class=\"has-callbar\">"), std::string::npos);
      EXPECT_NE(page.find(c.expected), std::string::npos);
    }
  }
}

TEST(ModernExtras, PageSpeaksItsLanguageAndEnglishStaysAsItWas) {
  Listing l = ExtrasListing();
  const std::string english = PageText(l, ExtrasInput());
  l[Extension::SiteLanguage] = "en";
  // Setting "en" explicitly must give byte-identical output to leaving the language unset.
  EXPECT_EQ(PageText(l, ExtrasInput()), english);
  struct Case {
    const char* code;
    std::vector<const char*> texts;
  };
  // Each language lists fragments that must appear: the html lang attribute, translated labels,
  // the calculator's template with {} placeholders, and, for Spanish, the dated text and the
  // translated event name in the JSON-LD.
  const Case cases[] = {
      {"de", {"<html lang=\"de\">", ">Finanzierungsrechner<", ">In den Kalender<", "Auf der Karte ansehen",
              "data-t-monthly=\"Monatliche Rate: {} (Eigenkapital {}, Darlehen {})\"", "aria-label=\"Vergr"}},
      {"es", {"<html lang=\"es\">", ">Calculadora de hipoteca<", ">A\u00f1adir al calendario<", "Ver en el mapa",
              "s\u00e1bado, 19 de diciembre de 2026", "\"name\": \"Puertas abiertas: Oak House\""}},
      {"fr", {"<html lang=\"fr\">", ">Calculatrice de pr\u00eat<", ">Ajouter au calendrier<", "Voir sur la carte",
              "samedi 19 d\u00e9cembre 2026"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    l[Extension::SiteLanguage] = c.code;
    const std::string page = PageText(l, ExtrasInput());
    for (const char* text : c.texts) EXPECT_NE(page.find(text), std::string::npos) << text;
    // These English labels must not remain on any translated page.
    for (const char* english_text : {">Mortgage calculator<", ">Add to calendar<", ">Facts<", "Skip to the listing"})
      EXPECT_EQ(page.find(english_text), std::string::npos) << english_text;
  }
}

}  // namespace
}  // namespace domicra::site::modern

namespace domicra::testing {
namespace {

// DOMICRA_STAGE comes from the build and names the folder holding the built tool.
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// set keeps the extras in one form and refuses what would not read; generate writes a calendar
// file per open house, removes those of dates taken out, and the flyer beside the page on request.
TEST(ModernExtrasCli, SetGenerateCalendarFilesAndFlyer) {
  TempDir dir;
  std::filesystem::create_directories(dir / "pics");
  MakeJpeg(dir / "pics/house.jpg", 800, 500);
  // set accepts KEY=value pairs and option flags together. The language is given in upper case and
  // the open houses out of order with no space, to check that both are stored in their one form.
  ProcessResult r = RunProcess({kTool, "set", dir / "house.qvt", "RE_OBJECT_TITLEIMAGE=pics/house.jpg",
                                "RE_OBJECT_NAME=Oak House", "DOMICRA_GEO=52.5, 13.4", "--language", "ES",
                                "--open-house", "2026-12-20T11:00/14:00;2026-12-19T13:00/16:00"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string project = ReadBytes(dir / "house.qvt");
  // The project file keeps each extra as a "##KEY = value" line ending in CRLF: open houses sorted
  // and joined with "; ", coordinates without the space, and the language lowercased.
  EXPECT_NE(project.find("##DOMICRA_OPEN_HOUSE = 2026-12-19T13:00/16:00; 2026-12-20T11:00/14:00\r\n"),
            std::string::npos);
  EXPECT_NE(project.find("##DOMICRA_GEO = 52.5,13.4\r\n"), std::string::npos);
  EXPECT_NE(project.find("##DOMICRA_SITE_LANGUAGE = es\r\n"), std::string::npos);
  EXPECT_EQ(project.find("DOMICRA_TOUR_URL"), std::string::npos) << "written only when set";

  // Each argument list is refused with exit status 2, and the error text contains "does not take".
  for (std::vector<std::string> bad : {std::vector<std::string>{"--open-house", "2026-12-19T13:00"},
                                       {"DOMICRA_TOUR_URL=http://tours.example/"},
                                       {"--geo", "north"},
                                       {"--language", "it"}}) {
    std::vector<std::string> argv = {kTool, "set", dir / "house.qvt"};
    argv.insert(argv.end(), bad.begin(), bad.end());
    // CommandLine joins the refused arguments so a failure shows which list it came from.
    SCOPED_TRACE(CommandLine(bad));
    ProcessResult refused = RunProcess(argv);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("does not take"), std::string::npos) << refused.err;
  }
  // The project bytes must equal the copy read after the first set, so no refused call wrote
  // anything.
  EXPECT_EQ(ReadBytes(dir / "house.qvt"), project) << "a refused value changes nothing";

  // Runs in the temp folder, so the relative project and page paths resolve there.
  r = RunProcess({kTool, "generate", "--style", "modern", "--with-flyer", "house.qvt", "site/index.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "site/open-house-1.ics"));
  EXPECT_TRUE(std::filesystem::exists(dir / "site/open-house-2.ics"));
  // The flyer must start with the PDF signature "%PDF-".
  EXPECT_EQ(ReadBytes(dir / "site/flyer.pdf").rfind("%PDF-", 0), 0u);
  // The flyer prints the open houses.
  ProcessResult text = RunProcess({"/usr/bin/pdftotext", dir / "site/flyer.pdf", "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Saturday, December 19, 2026"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Sunday, December 20, 2026"), std::string::npos) << text.out;
  std::string page = ReadBytes(dir / "site/index.html");
  // The flyer link's label follows the project's Spanish language setting.
  EXPECT_NE(page.find("<a class=\"chip\" href=\"flyer.pdf\" type=\"application/pdf\">Folleto (PDF)</a>"), std::string::npos);
  EXPECT_NE(ReadBytes(dir / "site/open-house-1.ics").find("DTSTART:20261219T130000\r\n"), std::string::npos);

  // One date left, no flyer asked for: the second calendar file goes, the page names no flyer.
  ASSERT_EQ(RunProcess({kTool, "set", dir / "house.qvt", "DOMICRA_OPEN_HOUSE=2026-12-19T13:00/16:00"}).status, 0);
  r = RunProcess({kTool, "generate", "--style", "modern", "house.qvt", "site/index.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "site/open-house-1.ics"));
  EXPECT_FALSE(std::filesystem::exists(dir / "site/open-house-2.ics"));
  page = ReadBytes(dir / "site/index.html");
  // Without --with-flyer the page no longer names the flyer; the test does not check whether
  // flyer.pdf itself is still on disk.
  EXPECT_EQ(page.find("flyer.pdf"), std::string::npos);
}

}  // namespace
}  // namespace domicra::testing
