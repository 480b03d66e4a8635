// Shared setup of the site generator tests: a data folder, pictures and the two reference listings
// whose pages are kept as fixtures in tests/fixtures/site/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "platform/text.h"
#include "project/program.h"
#include "support/fakes.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"

namespace domicra::testing {

inline const std::string kSiteFixtures = std::string(DOMICRA_FIXTURES) + "/site";

inline const char* const kFixedImageNames[] = {
    "m_gallery.gif", "m_calculator.gif", "m_realtor.gif", "m_virtual_tour.gif", "m_plan.gif",  "m_area.gif",
    "qv_head.gif",   "qv_calc.gif",      "qv_home.gif",   "qv_logo.gif",        "qv_prop.gif",
};

// Lines of a page, each without its CR LF.
inline std::vector<std::string> PageLinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF at the end>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string JoinPageLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The bytes of a page without the lines that contain the given text.
inline std::string WithoutLinesContaining(const std::string& page, const std::string& text) {
  std::vector<std::string> kept;
  for (auto& l : PageLinesOf(page))
    if (l.find(text) == std::string::npos) kept.push_back(l);
  return JoinPageLines(kept);
}

// Compares two pages line by line so a failure names the first differing line.
inline void ExpectSamePage(const std::string& expected, const std::string& actual, const std::string& what) {
  auto e = PageLinesOf(expected), a = PageLinesOf(actual);
  for (size_t i = 0; i < std::min(e.size(), a.size()); ++i) {
    if (e[i] != a[i]) {
      ADD_FAILURE() << what << ": line " << i + 1 << " differs\n expected: [" << e[i] << "]\n   actual: [" << a[i]
                    << "]";
      return;
    }
  }
  EXPECT_EQ(e.size(), a.size()) << what << ": line count";
  EXPECT_TRUE(expected == actual) << what << ": bytes differ";
}

// A folder with a site to write, a data folder and a picture folder.
class SiteWorkspace {
 public:
  TempDir dir;
  std::string data = dir / "data";
  std::string pics = dir / "pics";
  std::string out = dir / "out";

  SiteWorkspace() {
    std::filesystem::create_directories(data + "/Domicra_Images");
    std::filesystem::create_directories(pics);
    WriteBytes(data + "/QV_Domicra.PDF", "manual");
    for (const char* name : kFixedImageNames)
      WriteBytes(data + "/Domicra_Images/" + name, std::string("GIF89a ") + name);
  }

  // A picture file with content naming it.
  std::string Picture(const std::string& name) {
    WriteBytes(pics + "/" + name, Content(name));
    return pics + "/" + name;
  }
  // The bytes Picture(name) writes.
  static std::string Content(const std::string& name) { return PictureBytes(name, "picture " + name); }

  // The program state for a run that writes out/index.html: the chooser answers with it and the
  // project has a file, so the save does not ask.
  void Prepare(Program& p, FakePlatform& platform, int colour) {
    p.platform = &platform;
    p.document.listing[RE_HTML_COLOR] = DecimalForm(colour);
    p.session.programFolder = data + "/";
    p.session.startupFolder = dir.path();
    p.session.projectPath = dir / "house.qvt";
    std::filesystem::create_directories(out);
    platform.fileChoices.push_back(out + "/index.html");
  }

  std::string Page(const std::string& name) const { return ReadBytes(out + "/" + name); }
  bool Has(const std::string& name) const { return std::filesystem::exists(out + "/" + name); }
};

// The listing of tests/fixtures/site/full: every picture but additional 1 (missing), 3 and 5 (empty).
inline Listing FullListing(SiteWorkspace& w) {
  Listing l;
  l[RE_COMPANY] =
      "Acme R\xE9"
      "alty";
  l[RE_AGENT_NAME] = "Jane Doe";
  l[RE_AGENT_PHOTO] = w.Picture("agent.jpeg");
  l[RE_AGENT_EMAIL] = " jane@acme.example ";
  l[RE_AGENT_WEBPAGE] = "HTTP://www.Acme.example/Jane";
  l[RE_AGENT_OFFICE_PHONE] = "555-0100";
  l[RE_AGENT_DIRECT_PHONE] = "555-0101";
  l[RE_AGENT_FAX] = "555-0102";
  l[RE_AGENT_INFO_TITLE] = "  About Jane ";
  l[RE_AGENT_INFORMATION] = "Twenty years\r\nin the valley. ";
  l[RE_OBJECT_NAME] = "Sunny <i>family</i> home";
  l[RE_OBJECT_ADDRESS] = "12 Oak Street, Springfield";
  l[RE_OBJECT_TYPE] = "Single family";
  l[RE_OBJECT_PRICE] = "$450,000.00";
  l[RE_OBJECT_INTERESTRATE] = "6.5%";
  l[RE_OBJECT_DOWNPAYMENT] = "20%%";
  l[RE_OBJECT_MLS] = "ML123";
  l[RE_OBJECT_MLS_NAME] = " MLS ID";
  l[RE_OBJECT_BEDROOMS] = "4";
  l[RE_OBJECT_BEDROOMS_NAME] = "  Rooms ";
  l[RE_OBJECT_BATHROOMS] = "2";
  l[RE_OBJECT_BATHROOMS_NAME] = " Bathrooms";
  l[RE_OBJECT_SQFT] = "2100";
  l[RE_OBJECT_SQFT_NAME] = " SQFT";
  l[RE_OBJECT_LOTSIZE] = "0.25 acre";
  l[RE_OBJECT_LOTSIZE_NAME] = " Lot size";
  l[RE_OBJECT_YEAR_BUILD] = "1998";
  l[RE_OBJECT_FIREPLACE] = "1";
  l[RE_OBJECT_FIREPLACE_NAME] = " Fareplace";
  l[RE_OBJECT_GARAGE] = "2";
  l[RE_OBJECT_GARAGE_NAME] = " Garage";
  l[RE_OBJECT_ROOF] = "Tile";
  l[RE_OBJECT_ROOF_NAME] = " Roof";
  l[RE_OBJECT_HEAT] = "Gas";
  l[RE_OBJECT_HEAT_NAME] = " Heat";
  l[RE_OBJECT_TAXES] = "TAXES-NOWHERE";
  l[RE_OBJECT_FLOORS] = "2";
  l[RE_OBJECT_FLOORS_NAME] = " Floors";
  l[RE_OBJECT_INTERIOR] = "Hardwood";
  l[RE_OBJECT_EXTERIOR] = "Stucco";
  l[RE_OBJECT_EXTERIOR_NAME] = " Exterior";
  l[RE_OBJECT_SITE] = "Corner lot";
  l[RE_OBJECT_VIEWS] = "VIEWS-NOWHERE";
  l[RE_OBJECT_COMMENTS] = "Bright and spacious.";
  l[RE_OBJECT_AREA] = w.Picture("Area.PNG");
  l[RE_OBJECT_TITLEIMAGE] = w.Picture("House.JPG");
  l[RE_OBJECT_PLAN] = w.Picture("plan.gif");
  l[RE_OBJECT_DOP1] = w.pics + "/missing.jpg";
  l[RE_OBJECT_COM1] = "Porch comment";
  l[RE_OBJECT_DOP_NAME1] = "Porch";
  l[RE_OBJECT_DOP2] = w.Picture("kitchen.jpg");
  l[RE_OBJECT_COM2] = "New appliances";
  l[RE_OBJECT_DOP_NAME2] = "Kitchen";
  l[RE_OBJECT_DOP_NAME3] = "Bath";
  l[RE_OBJECT_DOP4] = w.Picture("garden.webp");
  l[RE_OBJECT_DOP_NAME4] = "Garden";
  l[RE_OBJECT_DOP_NAME5] = "Attic";
  l[RE_VIRTUAL_TOUR] = "1";
  l[RE_HTML_COLOR] = "4";
  return l;
}

// The listing of tests/fixtures/site/empty: only the agent photo and the title picture.
inline Listing EmptyListing(SiteWorkspace& w) {
  Listing l;
  l[RE_AGENT_PHOTO] = w.Picture("me.gif");
  l[RE_OBJECT_TITLEIMAGE] = w.Picture("t.jpg");
  return l;
}

}  // namespace domicra::testing
