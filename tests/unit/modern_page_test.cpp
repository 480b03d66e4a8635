// The modern page: escaping, alt texts, colours, price, JSON-LD, and the run that writes it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "commands/site_commands.h"
#include "site/generate_site.h"
#include "site/modern/modern_page.h"
#include "site/modern/modern_site.h"
#include "site_test_support.h"
#include "pictures/picture_limits.h"
#include "support/claimed_pictures.h"
#include "support/sample_listing.h"
#include "support/vips_picture.h"

namespace domicra::site::modern {
namespace {

using domicra::testing::FakePlatform;
using domicra::testing::MakeJpeg;
using domicra::testing::ReadBytes;
using domicra::testing::SiteWorkspace;
using nlohmann::json;

// Pairs raw field text with the exact string HtmlText must return.
struct TextCase {
  const char* input;
  const char* expected;
};

// HtmlText turns &, <, >, " and ' into entities and turns CRLF or a lone CR into LF. Single high
// bytes are re-encoded as multi-byte UTF-8 in some cases and dropped in others (\x81), as are
// control characters other than tab.
TEST(ModernText, EscapedAsUtf8WithLineBreaksKept) {
  const TextCase cases[] = {
      {"Tom & Jerry's <b>\"home\"</b>", "Tom &amp; Jerry&#39;s &lt;b&gt;&quot;home&quot;&lt;/b&gt;"},
      {"line one\r\nline two\rthree\nfour", "line one\nline two\nthree\nfour"},
      {"caf\xE9 \x80 100", "caf\xC3\xA9 \xE2\x82\xAC 100"},
      {"bell\x07 and \x81 gone\ttab", "bell and  gone\ttab"},
      {"</script><script>alert(1)</script>", "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(HtmlText(c.input), c.expected);
  }
}

// Photo name, its comment, its number on the page, the object name, and the alt text AltText must
// build from them.
struct AltCase {
  const char *name, *comment;
  int number;
  const char *object, *expected;
};

// AltText joins name and comment with ": ", and trims the comment and collapses its line breaks
// and runs of spaces into single spaces. A name like "Add.4" counts as no name, so the text falls
// back to "Photo N of" the object, or of "the property" when the object name is blank. Non-UTF-8
// bytes are re-encoded.
TEST(ModernText, AltTextFromNameAndCommentWithAFallback) {
  const AltCase cases[] = {
      {"Kitchen", "New appliances", 3, "Oak House", "Kitchen: New appliances"},
      {"Kitchen", "", 3, "Oak House", "Kitchen"},
      {"", "  Sunny\r\n porch ", 2, "Oak House", "Sunny porch"},
      {"Add.4", "", 5, "Oak House", "Photo 5 of Oak House"},
      {"Add.4", "Garden", 5, "Oak House", "Garden"},
      {"  ", "", 2, "", "Photo 2 of the property"},
      {"Caf\xE9", "", 2, "", "Caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.comment);
    EXPECT_EQ(AltText(c.name, c.comment, c.number, c.object), c.expected);
  }
}

TEST(ModernColours, TextAndLinksReachAaOnEveryPageColourAndWhite) {
  // Every palette index from -1 through 7 is checked. Text and link colours must reach 4.5:1, the
  // WCAG AA ratio for normal text, against both the accent and white.
  for (int index = -1; index <= 7; ++index) {
    SCOPED_TRACE(index);
    Palette p = PaletteFor(index);
    // The accent must be a seven-character "#rrggbb" string.
    ASSERT_EQ(p.accent.size(), 7u);
    EXPECT_GE(ContrastRatio(p.text, p.accent), 4.5);
    EXPECT_GE(ContrastRatio(p.link, p.accent), 4.5);
    EXPECT_GE(ContrastRatio(p.link, "#ffffff"), 4.5);
    EXPECT_GE(ContrastRatio(p.text, "#ffffff"), 4.5);
  }
  EXPECT_EQ(PaletteFor(4).accent, "#cff3b1");
  // Black on white is the largest possible ratio, 21, which pins down the luminance formula
  // ContrastRatio uses.
  EXPECT_NEAR(ContrastRatio("#000000", "#ffffff"), 21.0, 1e-9);
}

struct PriceCase {
  const char *text, *number, *currency;
};

// ParsePrice drops grouping commas and spaces, keeps a decimal part (".00"), and reads the
// currency from a symbol or code. It falls back to USD when there is none, and returns an empty
// number when the text has no digits.
TEST(ModernPrice, NumberAndCurrency) {
  const PriceCase cases[] = {
      {"$450,000.00", "450000.00", "USD"},
      {"489,000", "489000", "USD"},
      {"\x80 320,000", "320000", "EUR"},
      {"\xA3"
       "1,250,000",
       "1250000", "GBP"},
      {"call for price", "", "USD"},
      {"USD 99 999", "99999", "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Price p = ParsePrice(c.text);
    EXPECT_EQ(p.number, c.number);
    EXPECT_EQ(p.currency, c.currency);
  }
}

// SiteFolderAddress trims spaces, cuts a trailing file name back to its folder, and adds a final
// slash. It returns "" for an address with no https scheme, for a javascript address, and for one
// holding quotes or angle brackets.
TEST(ModernAddress, FolderAddressOrNothing) {
  EXPECT_EQ(SiteFolderAddress("https://homes.example/maple"), "https://homes.example/maple/");
  EXPECT_EQ(SiteFolderAddress(" https://homes.example/maple/ "), "https://homes.example/maple/");
  EXPECT_EQ(SiteFolderAddress("https://homes.example/maple/index.html"), "https://homes.example/maple/");
  EXPECT_EQ(SiteFolderAddress("https://homes.example"), "https://homes.example/");
  EXPECT_EQ(SiteFolderAddress("homes.example/maple"), "");
  EXPECT_EQ(SiteFolderAddress("https://homes.example/a\"><script>"), "");
  EXPECT_EQ(SiteFolderAddress("javascript:alert(1)"), "");
}

// A 2400 x 1600 picture with four web widths; number is the position shown on the page, not the
// listing slot.
PagePicture Pic(const std::string& stem, int number) {
  PagePicture p;
  p.stem = stem;
  p.width = 2400;
  p.height = 1600;
  p.widths = {480, 960, 1600, 2400};
  p.number = number;
  return p;
}

// Markup in the name, comments and company tests escaping. The e-mail has surrounding spaces, the
// down payment is "20%%", the year built is not a number, and slot 4 carries the generic name
// "Add.4".
Listing HostileListing() {
  return testing::ListingWith({
      {RE_OBJECT_NAME, "Oak </script><b>House</b>"},
      {RE_OBJECT_ADDRESS, "12 Oak St & Main"},
      {RE_OBJECT_PRICE, "$450,000"},
      {RE_OBJECT_TYPE, "Single family house"},
      {RE_OBJECT_BEDROOMS, "4"},
      {RE_OBJECT_BATHROOMS, "2.5"},
      {RE_OBJECT_SQFT, "2,100"},
      {RE_OBJECT_YEAR_BUILD, "circa 1990"},
      {RE_OBJECT_COMMENTS, "Bright.\r\nQuiet <street> & \"garden\"."},
      {RE_OBJECT_INTERESTRATE, "6.5%"},
      {RE_OBJECT_DOWNPAYMENT, "20%%"},
      {RE_COMPANY, "Acme <Realty>"},
      {RE_AGENT_NAME, "Jane Doe"},
      {RE_AGENT_EMAIL, " jane@acme.example "},
      {RE_AGENT_OFFICE_PHONE, "(555) 010-0100"},
      {RE_AGENT_WEBPAGE, "www.acme.example"},
      {RE_AGENT_INFORMATION, "Twenty years\r\nin the valley."},
      {RE_OBJECT_DOP_NAME2, "Kitchen"},
      {RE_OBJECT_COM2, "New <appliances>"},
      {RE_OBJECT_DOP_NAME4, "Add.4"},
  });
}

// Listing slots 2 and 4 appear on the page as photos 2 and 3. The agent and plan pictures carry
// number 0, and colour index 5 picks the palette.
PageInput HostileInput() {
  PageInput in;
  in.htmlColorIndex = 5;
  in.mainPageName = "index.html";
  in.title = Pic("title", 1);
  in.additional = {{2, Pic("photo-2", 2)}, {4, Pic("photo-4", 3)}};
  in.agent = Pic("agent", 0);
  in.plan = Pic("plan", 0);
  return in;
}

// Returns "" when there is no JSON-LD block, so the callers' empty check catches a missing block
// before parsing.
std::string JsonLdOf(const std::string& page) {
  const std::string open = "<script type=\"application/ld+json\">";
  size_t start = page.find(open);
  if (start == std::string::npos) return {};
  start += open.size();
  size_t end = page.find("</script>", start);
  return page.substr(start, end - start);
}

TEST(ModernPage, FieldsAreTextNeverMarkup) {
  const std::string page = PageText(HostileListing(), HostileInput());
  EXPECT_EQ(page.find("<b>House"), std::string::npos);
  EXPECT_EQ(page.find("<street>"), std::string::npos);
  EXPECT_EQ(page.find("<appliances>"), std::string::npos);
  // The name is written as escaped text wherever it appears, so no tag from it survives.
  EXPECT_NE(page.find("Oak &lt;/script&gt;&lt;b&gt;House&lt;/b&gt;"), std::string::npos);
  // Line breaks stay in multi-line text shown with pre-line.
  EXPECT_NE(page.find("<p class=\"ml\">Bright.\nQuiet &lt;street&gt; &amp; &quot;garden&quot;.</p>"),
            std::string::npos);
  // Only the page's own scripts: the module, the JSON-LD.
  size_t scripts = 0;
  // Two script elements at most: the page module and the JSON-LD.
  for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 2u);
  // The title joins name, address and price with separators, each part HTML-escaped.
  EXPECT_NE(
      page.find("<title>Oak &lt;/script&gt;&lt;b&gt;House&lt;/b&gt; \xE2\x80\x93 12 Oak St &amp; Main \xE2\x80\x93 "
                "$450,000</title>"),
      std::string::npos);
  EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
  // The office phone "(555) 010-0100" is reduced to its digits in the tel link, and the e-mail is
  // trimmed in its mailto link.
  EXPECT_NE(page.find("href=\"tel:5550100100\""), std::string::npos);
  EXPECT_NE(page.find("href=\"mailto:jane@acme.example\""), std::string::npos);
  EXPECT_NE(page.find("href=\"https://www.acme.example\""), std::string::npos);
  EXPECT_NE(page.find("alt=\"Kitchen: New &lt;appliances&gt;\""), std::string::npos);
  // The "Add.4" photo has no usable name or comment, so its alt text uses its page number 3 (not
  // its slot 4) and the escaped object name.
  EXPECT_NE(page.find("alt=\"Photo 3 of Oak &lt;/script&gt;&lt;b&gt;House&lt;/b&gt;\""), std::string::npos);
  // The calculator inputs get the rate without "%", the down payment "20%%" as 20, and the price
  // as 450000.
  EXPECT_NE(page.find("value=\"6.5\""), std::string::npos);
  EXPECT_NE(page.find("value=\"20\""), std::string::npos);
  EXPECT_NE(page.find("value=\"450000\""), std::string::npos);
}

TEST(ModernPage, TitlePhotoFirstOthersLazyWithSizes) {
  const std::string page = PageText(HostileListing(), HostileInput());
  size_t high = page.find("fetchpriority=\"high\"");
  ASSERT_NE(high, std::string::npos);
  // Searching again just past the first match must find nothing, so only one image has high fetch
  // priority.
  EXPECT_EQ(page.find("fetchpriority=\"high\"", high + 1), std::string::npos) << "only the title photo";
  size_t firstLazy = page.find("loading=\"lazy\"");
  EXPECT_GT(firstLazy, high);
  size_t imgs = 0, lazy = 0;
  for (size_t at = page.find("<img "); at != std::string::npos; at = page.find("<img ", at + 1)) {
    ++imgs;
    // The tag text is taken up to the first '>', which covers every attribute checked below.
    size_t end = page.find('>', at);
    std::string tag = page.substr(at, end - at);
    SCOPED_TRACE(tag);
    EXPECT_NE(tag.find(" width=\""), std::string::npos);
    EXPECT_NE(tag.find(" height=\""), std::string::npos);
    EXPECT_NE(tag.find(" srcset=\""), std::string::npos);
    EXPECT_NE(tag.find(" sizes=\""), std::string::npos);
    EXPECT_NE(tag.find(" alt=\""), std::string::npos);
    if (tag.find("loading=\"lazy\"") != std::string::npos) ++lazy;
  }
  EXPECT_EQ(imgs, 5u);  // hero, the gallery's photos 2 and 4, plan, agent
  // Every image except the title photo loads lazily.
  EXPECT_EQ(lazy, imgs - 1);
  // srcset names one file per width as stem-width.webp with a "w" descriptor.
  EXPECT_NE(page.find("images/title-2400.webp 2400w"), std::string::npos);
  EXPECT_NE(page.find("<dialog id=\"viewer\""), std::string::npos);
  // Every photo opens the enlarged view, the title photo first; its favicon address has no space.
  EXPECT_NE(page.find("class=\"thumb hero-open\""), std::string::npos);
  // The title photo's thumb opens the viewer and comes before the plain gallery thumbs.
  EXPECT_LT(page.find("class=\"thumb hero-open\""), page.find("class=\"thumb\""));
  size_t icon = page.find("<link rel=\"icon\" href=\"");
  ASSERT_NE(icon, std::string::npos);
  const size_t start = icon + std::string("<link rel=\"icon\" href=\"").size();
  const std::string href = page.substr(start, page.find('"', start) - start);
  // The favicon is an inline SVG data address whose text must contain no raw space.
  EXPECT_EQ(href.rfind("data:image/svg+xml,", 0), 0u);
  EXPECT_EQ(href.find(' '), std::string::npos) << href;
}

TEST(ModernPage, JsonLdParsesWithTheListingTypes) {
  Listing l = HostileListing();
  PageInput in = HostileInput();
  in.siteAddress = "https://homes.example/oak";
  const std::string page = PageText(l, in);
  const std::string text = JsonLdOf(page);
  ASSERT_FALSE(text.empty());
  // No "<" may appear in the JSON text, so the name's "</script>" cannot close the element early;
  // the parsed name below still holds the raw characters, so they are escaped within the JSON.
  EXPECT_EQ(text.find('<'), std::string::npos) << "no < inside the script element";
  json ld = json::parse(text);
  EXPECT_EQ(ld["@context"], "https://schema.org");
  EXPECT_EQ(ld["@type"], "RealEstateListing");
  EXPECT_EQ(ld["url"], "https://homes.example/oak/");
  EXPECT_EQ(ld["name"].get<std::string>().substr(0, 21), "Oak </script><b>House");
  EXPECT_EQ(ld["image"][0], "https://homes.example/oak/images/title-1600.jpg");
  EXPECT_EQ(ld["offers"]["@type"], "Offer");
  // The price is a JSON string, and the currency defaults to USD for "$".
  EXPECT_EQ(ld["offers"]["price"], "450000");
  EXPECT_EQ(ld["offers"]["priceCurrency"], "USD");
  EXPECT_EQ(ld["offers"]["offeredBy"]["@type"], "RealEstateAgent");
  EXPECT_EQ(ld["offers"]["offeredBy"]["name"], "Acme <Realty>");
  EXPECT_EQ(ld["offers"]["offeredBy"]["email"], "jane@acme.example");
  const json& place = ld["mainEntity"];
  EXPECT_EQ(place["@type"], "House");
  EXPECT_EQ(place["address"]["@type"], "PostalAddress");
  EXPECT_EQ(place["address"]["streetAddress"], "12 Oak St & Main");
  EXPECT_EQ(place["numberOfBedrooms"], 4);
  // Bathrooms "2.5" counts up to 3, and the area "2,100" becomes 2100 with unit code FTK (square
  // feet).
  EXPECT_EQ(place["numberOfBathroomsTotal"], 3);
  EXPECT_EQ(place["floorSize"]["value"], 2100);
  EXPECT_EQ(place["floorSize"]["unitCode"], "FTK");
  // A year that is not a plain number is left out rather than guessed; the plain "1990" below
  // shows up as a number.
  EXPECT_FALSE(place.contains("yearBuilt")) << "circa 1990 is no number";

  l[RE_OBJECT_YEAR_BUILD] = "1990";
  EXPECT_EQ(json::parse(JsonLdOf(PageText(l, in)))["mainEntity"]["yearBuilt"], 1990);
  // Absolute addresses and the canonical link only with a site address.
  EXPECT_NE(page.find("<link rel=\"canonical\" href=\"https://homes.example/oak/\">"), std::string::npos);
  EXPECT_NE(page.find("property=\"og:image\" content=\"https://homes.example/oak/images/title-1600.jpg\""),
            std::string::npos);
  // Without a site address there is no canonical link, and the image address is relative to the
  // page.
  const std::string local = PageText(l, HostileInput());
  EXPECT_EQ(local.find("rel=\"canonical\""), std::string::npos);
  EXPECT_EQ(json::parse(JsonLdOf(local))["image"][0], "images/title-1600.jpg");
}

TEST(ModernPage, UnbrandedLeavesOutTheAgent) {
  PageInput in = HostileInput();
  in.unbranded = true;
  // The agent photo is removed from the input as well, so that no agent section can come from it.
  in.agent.reset();
  const std::string page = PageText(HostileListing(), in);
  // None of the agent's name, company, contacts, call bar, section or schema type may remain.
  for (const char* gone :
       {"Jane Doe", "jane@acme.example", "Acme", "tel:", "mailto:jane", "sms:", "callbar", "id=\"agent\"",
        "RealEstateAgent"}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(page.find(gone), std::string::npos);
  }
  json ld = json::parse(JsonLdOf(page));
  // The offer keeps its price but has no offeredBy.
  EXPECT_EQ(ld["offers"]["price"], "450000");
  EXPECT_FALSE(ld["offers"].contains("offeredBy"));
}

TEST(ModernSite, WritesOnlyTheModernFilesAndClassicStaysTheDefault) {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  p.document.listing = HostileListing();
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/title.jpg";
  p.document.listing[RE_AGENT_PHOTO] = w.pics + "/agent.jpg";
  // Slot 3 points at a file that is never made; the run still completes and writes no photo-3
  // files.
  p.document.listing[AdditionalPicture(2)] = w.pics + "/kitchen.jpg";
  p.document.listing[AdditionalPicture(3)] = w.pics + "/missing.jpg";
  MakeJpeg(p.document.listing[RE_OBJECT_TITLEIMAGE], 900, 600);
  MakeJpeg(p.document.listing[RE_AGENT_PHOTO], 300, 400);
  MakeJpeg(p.document.listing[AdditionalPicture(2)], 1000, 700);
  w.Prepare(p, platform, 2);
  p.session.htmlOutputPath = w.out + "/index.html";
  p.session.htmlOutputFolder = w.out + "/";
  p.document.listing[Extension::SiteStyle] = "modern";
  SiteRunOptions options;
  options.openMainPage = false;
  // openMainPage is false, so the run only writes files.
  SiteRunResult result = WriteSite(p.document, p.session, *p.platform, options);
  EXPECT_TRUE(result.Complete());
  EXPECT_EQ(result.pagesWritten, 1);
  // Web pictures are made at the listed widths up to the source width. The 900-pixel title gets
  // 480 and 900 but no 960, and pictures.cache is written beside them.
  for (const char* name : {"index.html", "style.css", "script.js", "images/title-480.webp", "images/title-900.jpg",
                           "images/photo-2-1000.webp", "images/agent-300.jpg", "images/pictures.cache"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(w.Has(name));
  }
  // None of the classic style's pages or its ImagexOut output may be written in the modern style.
  for (const char* name : {"ImagexOut", "_calculator.html", "_gallery.html", "_realtor.html", "images/title-960.jpg",
                           "images/photo-3-480.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(w.Has(name));
  }
  const std::string page = w.Page("index.html");
  EXPECT_NE(page.find("width=\"900\" height=\"600\""), std::string::npos);
  EXPECT_NE(page.find("--accent:#e5e8f7"), std::string::npos);

  // A photo taken out of the listing and a smaller title photo: their old files go, others stay.
  testing::WriteBytes(w.out + "/images/notes.txt", "mine");
  p.document.listing[AdditionalPicture(2)].clear();
  // The title shrinks to 500 pixels wide, so the next run makes title-500 files and removes
  // title-900.
  MakeJpeg(p.document.listing[RE_OBJECT_TITLEIMAGE], 500, 300);
  EXPECT_TRUE(WriteSite(p.document, p.session, *p.platform, options).Complete());
  for (const char* gone : {"images/photo-2-1000.webp", "images/photo-2-480.jpg", "images/title-900.jpg"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(w.Has(gone));
  }
  for (const char* kept : {"images/title-500.webp", "images/agent-300.jpg", "images/notes.txt"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(w.Has(kept));
  }
  // The removed photo disappears from the page as well as from the images folder.
  EXPECT_EQ(w.Page("index.html").find("photo-2"), std::string::npos);

  // The same listing without the style setting writes the classic pages.
  SiteWorkspace classic;
  Program c;
  FakePlatform classicPlatform;
  c.document.listing = p.document.listing;
  c.document.listing[Extension::SiteStyle].clear();
  // Each picture slot is repointed to a file of the same name in the classic workspace, so the
  // classic run reads its own copies.
  for (FieldId id : kImageSlotFields)
    if (!c.document.listing[id].empty())
      c.document.listing[id] = classic.Picture(std::filesystem::path(c.document.listing[id]).filename());
  classic.Prepare(c, classicPlatform, 2);
  c.session.htmlOutputPath = classic.out + "/index.html";
  c.session.htmlOutputFolder = classic.out + "/";
  WriteSite(c.document, c.session, *c.platform, options);
  EXPECT_TRUE(classic.Has("_calculator.html"));
  EXPECT_TRUE(classic.Has("ImagexOut"));
  EXPECT_FALSE(classic.Has("style.css"));
  // The classic run makes none of the modern files, not even the images folder.
  EXPECT_FALSE(classic.Has("images"));
}

TEST(ModernSite, AMissingTitlePhotoStopsBeforeAnyFile) {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  p.document.listing = HostileListing();
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/none.jpg";
  w.Prepare(p, platform, 0);
  p.session.htmlOutputPath = w.out + "/index.html";
  p.session.htmlOutputFolder = w.out + "/";
  p.document.listing[Extension::SiteStyle] = "modern";
  SiteRunOptions options;
  options.openMainPage = false;
  SiteRunResult result = WriteSite(p.document, p.session, *p.platform, options);
  // A missing title photo stops the run before anything is written: no page and no images folder.
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(w.Has("index.html"));
  EXPECT_FALSE(w.Has("images"));
}


// Numbers in the JSON-LD: only sensible values; anything else is left out, never made up.
TEST(ModernPage, JsonLdLeavesOutNumbersThatAreNotSensible) {
  // 401 and 25 nines are far too long to be room counts or areas.
  const std::string digits401(401, '9'), digits25(25, '9');
  // Each row gives raw bathroom, bedroom and area text with the number expected in the JSON-LD, or
  // nullopt when it must be left out. Half baths count up and "4.0" is whole. Negatives,
  // exponents, nan or inf, comma decimals, fractional bedrooms, a dotted "2.100", 5000 rooms and
  // 999,999,999 square feet are all left out.
  const struct {
    std::string bathrooms, bedrooms, area;
    std::optional<long long> bathroomsTotal, bedroomCount, floorSize;
  } cases[] = {
      {"2.5", "4", "2,100", 3, 4, 2100},
      {"2\xBD", "4.0", "2 100", 3, 4, 2100},
      {digits401, digits401, digits401, std::nullopt, std::nullopt, std::nullopt},
      {digits25, digits25, digits25, std::nullopt, std::nullopt, std::nullopt},
      {"-2", "-4", "-2100", std::nullopt, std::nullopt, std::nullopt},
      {"1e400", "1e3", "1e5", std::nullopt, std::nullopt, std::nullopt},
      {"nan", "inf", "NaN", std::nullopt, std::nullopt, std::nullopt},
      {"1,5", "4.5", "2.100", std::nullopt, std::nullopt, std::nullopt},
      {"5000", "5000", "999,999,999", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bathrooms.substr(0, 20) + " / " + c.bedrooms.substr(0, 20) + " / " + c.area.substr(0, 20));
    Listing l = HostileListing();
    l[RE_OBJECT_BATHROOMS] = c.bathrooms;
    l[RE_OBJECT_BEDROOMS] = c.bedrooms;
    l[RE_OBJECT_SQFT] = c.area;
    const json place = json::parse(JsonLdOf(PageText(l, HostileInput())))["mainEntity"];
    // Checks presence against the expected optional and then the value. An ASSERT inside the
    // lambda returns only from the lambda, so the other keys are still checked.
    auto expect = [&](const char* key, const std::optional<long long>& wanted, const json& seen) {
      SCOPED_TRACE(key);
      ASSERT_EQ(!seen.is_null(), wanted.has_value()) << seen.dump();
      if (wanted) {
        EXPECT_EQ(seen.get<long long>(), *wanted);
      }
    };
    // value() with a null default makes an absent key look like null.
    expect("numberOfBathroomsTotal", c.bathroomsTotal, place.value("numberOfBathroomsTotal", json()));
    expect("numberOfBedrooms", c.bedroomCount, place.value("numberOfBedrooms", json()));
    // floorSize is an object, so its inner value is compared when the key exists.
    expect("floorSize", c.floorSize, place.contains("floorSize") ? place["floorSize"]["value"] : json());
  }
}

// The price with the listing's currency: in the JSON-LD, on the page and in the calculator's form.
TEST(ModernPage, PriceCarriesTheListingsCurrency) {
  // Each row gives the price text, the currency setting and the default currency. Then come the
  // offer number and code, the escaped shown price, and a calculator form attribute the page must
  // contain.
  const struct {
    const char *price, *currency, *fallback;
    const char *number, *code, *shown, *form;  // number "": no offer in the JSON-LD
  } cases[] = {
      {"CHF 1'250'000", "CHF", "USD", "1250000", "CHF", "CHF 1&#39;250&#39;000", "data-code=\"CHF\""},
      {"\x80"
       "489.000",
       "EUR", "USD", "489000", "EUR", "\xE2\x82\xAC" "489.000", "data-decimal=\".,\""},
      {"R$ 1.200.000", "BRL", "USD", "1200000", "BRL", "R$ 1.200.000", "data-decimal=\",\" data-grouping=\". \""},
      {"450000", "", "EUR", "450000", "EUR", "450000 EUR", "data-currency=\"\xE2\x82\xAC\""},
      {"$489.000", "USD", "USD", "", "USD", "$489.000", "data-code=\"USD\""},
      {"$450,000", "EUR", "USD", "", "EUR", "$450,000", "data-code=\"EUR\""},
      {"Rs 1,20,00,000", "INR", "USD", "12000000", "INR", "Rs 1,20,00,000", "data-lakh=\"1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " / " + c.currency);
    Listing l = HostileListing();
    l[RE_OBJECT_PRICE] = c.price;
    PageInput in = HostileInput();
    in.currency = c.currency;
    in.defaultCurrency = c.fallback;
    const std::string page = PageText(l, in);
    const json ld = json::parse(JsonLdOf(page));
    if (*c.number) {
      EXPECT_EQ(ld["offers"]["price"], c.number);
      EXPECT_EQ(ld["offers"]["priceCurrency"], c.code);
      // The calculator's price input holds the offer number up to any decimal point.
      EXPECT_NE(page.find("value=\"" + std::string(c.number).substr(0, std::string(c.number).find('.')) + "\""),
                std::string::npos);
    } else {
      EXPECT_FALSE(ld.contains("offers")) << ld.dump();
    }
    // The shown price must appear both under the photo and in the facts list, escaped the same
    // way.
    EXPECT_NE(page.find("<p class=\"price\">" + std::string(c.shown) + "</p>"), std::string::npos);
    EXPECT_NE(page.find("<dt>Price</dt><dd>" + std::string(c.shown) + "</dd>"), std::string::npos);
    EXPECT_NE(page.find(c.form), std::string::npos);
  }
}

// Shared links need the picture's full address: without the site's address the page names none,
// and the area and plan buttons say which picture they enlarge.
TEST(ModernPage, SharingPictureOnlyWithAnAddressAndButtonsNameTheirPictures) {
  PageInput in = HostileInput();
  in.area = Pic("area", 0);
  const std::string local = PageText(HostileListing(), in);
  // Without a site address no image meta tags are written, and the number-0 pictures get no
  // "Enlarge photo 0" label.
  for (const char* gone : {"og:image", "twitter:image", "Enlarge photo 0"}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(local.find(gone), std::string::npos);
  }
  // The area and plan buttons name their picture and the escaped object name instead of a number.
  EXPECT_NE(local.find("aria-label=\"Enlarge the map of the area around Oak &lt;/script&gt;&lt;b&gt;House&lt;/b&gt;\""),
            std::string::npos);
  EXPECT_NE(local.find("aria-label=\"Enlarge the floor plan of Oak &lt;/script&gt;&lt;b&gt;House&lt;/b&gt;\""),
            std::string::npos);
  // A gallery button uses the photo's page number and its alt text.
  EXPECT_NE(local.find("aria-label=\"Enlarge photo 2: Kitchen: New &lt;appliances&gt;\""), std::string::npos);

  in.siteAddress = "https://homes.example/oak/";
  // With a site address, both image meta tags carry the absolute 1600-pixel title image address.
  const std::string shared = PageText(HostileListing(), in);
  EXPECT_NE(shared.find("<meta property=\"og:image\" content=\"https://homes.example/oak/images/title-1600.jpg\">"),
            std::string::npos);
  EXPECT_NE(shared.find("<meta name=\"twitter:image\" content=\"https://homes.example/oak/images/title-1600.jpg\">"),
            std::string::npos);
}

TEST(ModernSite, ARunWithoutAnAddressSaysSharedLinksShowNoPicture) {
  for (const char* address : {"", "https://homes.example/oak/"}) {
    SCOPED_TRACE(address);
    SiteWorkspace w;
    Program p;
    FakePlatform platform;
    p.document.listing = HostileListing();
    p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/title.jpg";
    MakeJpeg(p.document.listing[RE_OBJECT_TITLEIMAGE], 300, 200);
    w.Prepare(p, platform, 1);
    p.session.htmlOutputPath = w.out + "/index.html";
    p.session.htmlOutputFolder = w.out + "/";
    p.document.listing[Extension::SiteStyle] = "modern";
    p.document.listing[Extension::SiteAddress] = address;
    SiteRunResult result = RunSite(p.document, p.session, *p.platform, {});
    EXPECT_TRUE(result.Complete());
    // RunSite adds kNoSiteAddressNote as a Note only when the address is empty, and the page gets
    // og:image only when it is set.
    const bool noted = std::any_of(result.problems.begin(), result.problems.end(), [](const Problem& problem) {
      return problem.severity == Severity::Note && problem.text == kNoSiteAddressNote;
    });
    EXPECT_EQ(noted, *address == '\0');
    EXPECT_EQ(w.Page("index.html").find("og:image") != std::string::npos, *address != '\0');
  }
}

// The listing's currency setting reaches the page: the JSON-LD names it and reads the price with it.
TEST(ModernSite, TheListingsCurrencyReadsThePrice) {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  p.document.listing = HostileListing();
  p.document.listing[RE_OBJECT_PRICE] = "1.200.000";
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/title.jpg";
  MakeJpeg(p.document.listing[RE_OBJECT_TITLEIMAGE], 300, 200);
  w.Prepare(p, platform, 1);
  p.session.htmlOutputPath = w.out + "/index.html";
  p.session.htmlOutputFolder = w.out + "/";
  p.document.listing[Extension::SiteStyle] = "modern";
  // The currency setting is trimmed and uppercased, and it decides how the price is read:
  // "1.200.000" becomes 1200000 under BRL.
  p.document.listing[Extension::Currency] = " brl ";
  ASSERT_TRUE(RunSite(p.document, p.session, *p.platform, {}).Complete());
  const json ld = json::parse(JsonLdOf(w.Page("index.html")));
  EXPECT_EQ(ld["offers"]["price"], "1200000");
  EXPECT_EQ(ld["offers"]["priceCurrency"], "BRL");
}

// A BMP makes web pictures like any photo; a picture claiming 60000 x 60000 pixels is refused by
// name in the run's Error and left out, the rest of the site is written.
TEST(ModernSite, BmpPicturesWorkAndHugeOnesAreNamed) {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  p.document.listing = HostileListing();
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/title.bmp";
  p.document.listing[AdditionalPicture(2)] = w.pics + "/huge.gif";
  // The title is a 700 x 500 BMP; slot 2 gets ClaimingGif bytes, which the run must refuse for
  // their stated size.
  testing::WriteBytes(p.document.listing[RE_OBJECT_TITLEIMAGE], testing::BmpBytes(700, 500));
  testing::WriteBytes(p.document.listing[AdditionalPicture(2)], testing::ClaimingGif());
  w.Prepare(p, platform, 1);
  p.session.htmlOutputPath = w.out + "/index.html";
  p.session.htmlOutputFolder = w.out + "/";
  p.document.listing[Extension::SiteStyle] = "modern";
  SiteRunResult result = RunSite(p.document, p.session, *p.platform, {});
  // The title still yields web files at its own width and at 480, and the page is written.
  for (const char* made : {"index.html", "images/title-700.webp", "images/title-480.jpg"}) {
    SCOPED_TRACE(made);
    EXPECT_TRUE(w.Has(made));
  }
  EXPECT_FALSE(w.Has("images/photo-2-480.jpg"));
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].path, p.document.listing[AdditionalPicture(2)]);
  // The failure's path is the GIF's path, and its reason is TooLargeText for a 60000 x 60000
  // claim.
  EXPECT_EQ(result.failures[0].reason, pictures::TooLargeText(p.document.listing[AdditionalPicture(2)], 60000, 60000));
  // The Error sums up as the classic style does; the file and its reason are in its details.
  const bool named = std::any_of(result.problems.begin(), result.problems.end(), [&](const Problem& problem) {
    return problem.severity == Severity::Error &&
           problem.text == "The web site is incomplete: 1 file could not be written." &&
           problem.details.find("huge.gif") != std::string::npos &&
           problem.details.find("60000 x 60000 pixels") != std::string::npos;
  });
  EXPECT_TRUE(named);
  // The page uses the BMP's own size for the title image.
  EXPECT_NE(w.Page("index.html").find("width=\"700\" height=\"500\""), std::string::npos);
}

}  // namespace
}  // namespace domicra::site::modern
