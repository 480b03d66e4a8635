// The generated pages against hand-made fixtures, and the page rules that vary per listing.
#include <gtest/gtest.h>

#include "commands/site_commands.h"
#include "platform/text.h"
#include "site/generate_site.h"
#include "site_test_support.h"

namespace domicra::testing {
namespace {

// Reads one page of a fixture set; an empty read is flagged as a missing fixture and still
// returned, so the comparison that uses it fails too.
std::string Fixture(const std::string& set, const std::string& page) {
  std::string bytes = ReadBytes(kSiteFixtures + "/" + set + "/" + page);
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << set << "/" << page;
  return bytes;
}

// Builds the site straight through GenerateSite with the form, not through RunSite; colour is the
// frame colour index handed to Prepare, and the listing is set before Prepare sees it.
struct PageRun {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  void Go(const Listing& listing, int colour) {
    p.document.listing = listing;
    w.Prepare(p, platform, colour);
    GenerateSite(p.document, p.session, *p.platform, p.form);
  }
};

// The six pages a full listing yields; the area and plan pages are left out when their pictures
// are missing.
const char* const kAllPages[] = {"index.html",    "_calculator.html", "_realtor.html",
                                 "_gallery.html", "_area.html",       "_plan.html"};

TEST(SitePages, FullListingGivesTheSixFixturePages) {
  PageRun r;
  r.Go(FullListing(r.w), 4);
  for (const char* page : kAllPages) ExpectSamePage(Fixture("full", page), r.w.Page(page), page);
  // The missing additional picture 1 was dropped from the listing; 3 and 5 were empty already.
  EXPECT_EQ(r.p.document.listing[RE_OBJECT_DOP1], "");
  // Picture 2 exists, so its entry is kept while picture 1 is cleared.
  EXPECT_NE(r.p.document.listing[RE_OBJECT_DOP2], "");
  // The label that holds text is left as typed.
  EXPECT_EQ(r.p.document.listing[RE_OBJECT_BEDROOMS_NAME], "  Rooms ");
  for (const char* page : kAllPages) {
    std::string bytes = r.w.Page(page);
    EXPECT_EQ(bytes.find("TAXES-NOWHERE"), std::string::npos) << page;
    EXPECT_EQ(bytes.find("VIEWS-NOWHERE"), std::string::npos) << page;
  }
}

TEST(SitePages, EmptyListingGivesTheFourFixturePagesAndFillsTheLabels) {
  PageRun r;
  // Outside 0..6: the frames' colour attribute is written with an empty value.
  r.Go(EmptyListing(r.w), 9);
  // Only four pages are compared, as an empty listing writes no area or plan page.
  for (const char* page : {"index.html", "_calculator.html", "_realtor.html", "_gallery.html"})
    ExpectSamePage(Fixture("empty", page), r.w.Page(page), page);
  EXPECT_FALSE(r.w.Has("_area.html"));
  EXPECT_FALSE(r.w.Has("_plan.html"));
  // The default each empty label is given, leading space included; the run writes these back into
  // the listing.
  struct {
    FieldId field;
    const char* text;
  } defaults[] = {
      {RE_OBJECT_BEDROOMS_NAME, " Bedrooms"}, {RE_OBJECT_BATHROOMS_NAME, " Bathrooms"},
      {RE_OBJECT_MLS_NAME, " MLS ID"},        {RE_OBJECT_FIREPLACE_NAME, " Fareplace"},
      {RE_OBJECT_ROOF_NAME, " Roof"},         {RE_OBJECT_LOTSIZE_NAME, " Lot size"},
      {RE_OBJECT_HEAT_NAME, " Heat"},         {RE_OBJECT_SQFT_NAME, " SQFT"},
      {RE_OBJECT_GARAGE_NAME, " Garage"},     {RE_OBJECT_EXTERIOR_NAME, " Exterior"},
      {RE_OBJECT_FLOORS_NAME, " Floors"},
  };
  // The field's key names the label in a failure message.
  for (auto& d : defaults) EXPECT_EQ(r.p.document.listing[d.field], d.text) << Info(d.field).key;
  // Labels the main page does not fill stay empty.
  EXPECT_EQ(r.p.document.listing[RE_OBJECT_DOP_NAME1], "");
}

// Three labels of spaces alone still give the same main page as the empty listing, and the stored
// label is replaced by its default.
TEST(SitePages, LabelsOfOnlySpacesAreFilledLikeEmptyOnes) {
  PageRun r;
  Listing l = EmptyListing(r.w);
  for (FieldId f : {RE_OBJECT_BEDROOMS_NAME, RE_OBJECT_SQFT_NAME, RE_OBJECT_HEAT_NAME}) l[f] = "   ";
  r.Go(l, 9);
  ExpectSamePage(Fixture("empty", "index.html"), r.w.Page("index.html"), "index.html");
  EXPECT_EQ(r.p.document.listing[RE_OBJECT_SQFT_NAME], " SQFT");
}

// The flag is read as a number: "1" and " 2" show the button, while "0", an empty flag and "x" do
// not, so a leading space is allowed and text that is not a number gives no button.
TEST(SitePages, VirtualTourButtonOnlyForANonZeroNumber) {
  struct Case {
    const char* flag;
    bool shown;
  } cases[] = {{"1", true}, {"0", false}, {"", false}, {"x", false}, {" 2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("RE_VIRTUAL_TOUR \"") + c.flag + "\"");
    PageRun r;
    Listing l = FullListing(r.w);
    l[RE_VIRTUAL_TOUR] = c.flag;
    r.Go(l, 4);
    // The main page always links to the tour; the sub-pages only when the flag says so.
    ExpectSamePage(Fixture("full", "index.html"), r.w.Page("index.html"), "index.html");
    for (const char* page : {"_calculator.html", "_realtor.html", "_gallery.html", "_area.html", "_plan.html"}) {
      std::string expected = Fixture("full", page);
      // Without the flag the fixture loses every line holding the tour button's picture, and the
      // page must match what is left.
      if (!c.shown) expected = WithoutLinesContaining(expected, "m_virtual_tour.gif");
      ExpectSamePage(expected, r.w.Page(page), page);
    }
  }
}

// Each case clears one of the two pictures: its page is not written and its button leaves the kept
// page and the calculator and realtor pages.
TEST(SitePages, AreaWithoutPlanAndPlanWithoutArea) {
  struct Case {
    FieldId missing;
    const char* missingPage;
    const char* keptPage;
    const char* missingButton;
    const char* message;
  } cases[] = {
      {RE_OBJECT_PLAN, "_plan.html", "_area.html", "m_plan.gif", "File not found!\r\nPlan image"},
      {RE_OBJECT_AREA, "_area.html", "_plan.html", "m_area.gif", "File not found!\r\nMap image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missingPage);
    PageRun r;
    Listing l = FullListing(r.w);
    l[c.missing] = "";
    r.Go(l, 4);
    EXPECT_FALSE(r.w.Has(c.missingPage));
    ExpectSamePage(WithoutLinesContaining(Fixture("full", c.keptPage), c.missingButton), r.w.Page(c.keptPage),
                   c.keptPage);
    for (const char* page : {"_calculator.html", "_realtor.html"})
      ExpectSamePage(WithoutLinesContaining(Fixture("full", page), c.missingButton), r.w.Page(page), page);
    // The gallery loses the button and the section; the main page keeps all six buttons.
    EXPECT_EQ(r.w.Page("_gallery.html").find(c.missingButton), std::string::npos);
    ExpectSamePage(Fixture("full", "index.html"), r.w.Page("index.html"), "index.html");
    // The missing picture's error is the first message shown.
    ASSERT_GE(r.platform.messages.size(), 2u);
    EXPECT_EQ(r.platform.messages[0].text, c.message);
  }
}

// With both area and plan gone the gallery still lists the additional pictures that exist, in
// their order.
TEST(SitePages, GalleryWithoutAreaOrPlanKeepsTheAdditionalSectionsInOrder) {
  PageRun r;
  Listing l = FullListing(r.w);
  l[RE_OBJECT_AREA] = "";
  l[RE_OBJECT_PLAN] = "";
  r.Go(l, 4);
  std::string gallery = r.w.Page("_gallery.html");
  // Additional pictures 2 and 4: headed by their names, followed by their comments.
  size_t kitchen = gallery.find("<SPAN class=subheadtext_dark>Kitchen</SPAN>");
  size_t garden = gallery.find("<SPAN class=subheadtext_dark>Garden</SPAN>");
  ASSERT_NE(kitchen, std::string::npos);
  ASSERT_NE(garden, std::string::npos);
  EXPECT_LT(kitchen, garden);
  // Picture 2 is shown 500 pixels wide, and its comment follows the closing center tag after two
  // breaks.
  EXPECT_NE(gallery.find("<img src=\"ImagexOut/add_2.jpg\" width=\"500\"  border=\"1\">\r\n"
                         "                  <br><br>\r\n"
                         "                  </center>New appliances\r\n"),
            std::string::npos);
  EXPECT_NE(gallery.find("</center>\r\n          <br><br></TD></TR>"), std::string::npos);  // Garden: no comment
  EXPECT_EQ(gallery.find("Porch"), std::string::npos);
  EXPECT_EQ(gallery.find("Object Area"), std::string::npos);
  EXPECT_FALSE(r.w.Has("_area.html"));
  EXPECT_FALSE(r.w.Has("_plan.html"));
}

// Indexes 0 to 6 pick a colour; 7 and -1 fall outside and leave the attribute empty, on the main
// page's table and on the frame of each sub-page.
TEST(SitePages, ColourIndexSetsEveryFrame) {
  struct Case {
    int index;
    const char* colour;
  } cases[] = {{0, "#ffffe0"}, {1, "#ffffff"}, {2, "#e5e8f7"}, {3, "#fffde8"}, {4, "#cff3b1"},
               {5, "#e5f6ff"}, {6, "#c0c0c0"}, {7, ""},        {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    PageRun r;
    r.Go(FullListing(r.w), c.index);
    EXPECT_NE(r.w.Page("index.html").find(std::string(" <TABLE align=center bgcolor=") + c.colour + " border=0"),
              std::string::npos);
    for (const char* page : {"_calculator.html", "_realtor.html", "_gallery.html", "_area.html", "_plan.html"})
      EXPECT_NE(r.w.Page(page).find(std::string("width=680 bgColor=") + c.colour + " border=0>"), std::string::npos)
          << page;
  }
}

TEST(SitePages, WebAddressLinks) {
  struct Case {
    const char* typed;
    const char* target;  // of the contact card's and the red bar's link
  } cases[] = {
      {"HTTP://WWW.Acme.example/Path", "http://www.acme.example/path"},
      {"http://http://acme.example", "http://acme.example"},
      // A secure address keeps its scheme and gets no "http://" before it.
      {"https://Secure.example/Jane", "https://secure.example/jane"},
      {"HTTPS://Secure.example", "https://secure.example"},
      {"  acme.example", "http://  acme.example"},
      {"", "http://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PageRun r;
    Listing l = FullListing(r.w);
    l[RE_AGENT_WEBPAGE] = c.typed;
    r.Go(l, 4);
    std::string trimmed = Trim(c.typed);
    std::string link = std::string("<A href=\"") + c.target + "\">" + trimmed + "</A>";
    std::string main = r.w.Page("index.html");
    EXPECT_NE(main.find("<B>Web Address:</B> " + link), std::string::npos);
    EXPECT_NE(main.find("Visit " + link + " for more information"), std::string::npos);
    EXPECT_NE(r.w.Page("_realtor.html").find("<B>Web Address:</B> " + link), std::string::npos);
    // The logo links to the address exactly as typed.
    EXPECT_NE(main.find(std::string("<TD><A href=\"") + c.typed + "\"><IMG src=\"ImagexOut/qv_logo.gif\""),
              std::string::npos);
    // In no case does the main page hold the two schemes one after the other.
    EXPECT_EQ(main.find("http://https://"), std::string::npos);
  }
}

}  // namespace
}  // namespace domicra::testing
