// domicra-site flyer, end to end: the PDF's text, fonts, page size, QR code and blank margins.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>

#include "flyer_test_support.h"
#include "project/project_file.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

const std::string kSite = DOMICRA_STAGE "/domicra-site";

struct FlyerCase {
  const char* name;
  void (*edit)(Listing&);
  std::vector<std::string> args;  // after PROJECT OUT.pdf
  int status;
  std::vector<std::string> shows;     // UTF-8 texts the PDF holds
  std::vector<std::string> lacks;     // texts it must not hold
  std::string qr;                     // what its QR code says; empty: no QR code at all
  std::string pageSize;               // as pdfinfo gives it
  std::vector<std::string> reported;  // texts on stderr
  bool checkCorner = true;            // the QR code's corner: the code when qr is set, else blank
};

const char kLetter[] = "612 x 792 pts";
const char kA4[] = "595.276 x 841.89 pts";
const std::string kUrl = "https://example.org/listings/17-quarry-road";

void NoEdit(Listing&) {}

// A long address of mixed characters, n characters in all.
std::string LongAddress(size_t n) {
  const std::string base = "https://example.org/listings/";
  const std::string chars = "abcdefghijklmnopqrstuvwxyz0123456789-_ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string address = base;
  for (size_t i = 0; address.size() < n; ++i) address += chars[(i * 7 + i / 3) % chars.size()];
  return address;
}

const FlyerCase kCases[] = {
    {"letter_with_address",
     NoEdit,
     {"--site-address", kUrl},
     0,
     {"312,500",
      "Brick cottage by the river",
      "17 Quarry Road, Millbrook",
      "3",
      "Bedrooms",
      "Bathrooms",
      "1,640",
      "SQFT",
      "0.4 acres",
      "Lot size",
      "1931",
      "Year built",
      "Carport",
      "Detached",
      "Heat pump",
      "Cottage",
      "MB-7781",
      "MLS ID",
      "Dana Whitfield",
      "Oak Lane Homes",
      "dana@example.org",
      "(555) 010-2000",
      "www.example.org",
      "Kitchen",
      "Porch",
      "Sunny rooms and a garden",
      kUrl},
     {"Add.3", "Fareplace", "Garage"},
     kUrl,
     kLetter,
     {}},
    {"a4_address_from_project",
     [](Listing& l) { l[Extension::SiteAddress] = "https://homes.example.net/mb-7781"; },
     {"--paper", "a4"},
     0,
     {"312,500", "Dana Whitfield"},
     {},
     "https://homes.example.net/mb-7781",
     kA4,
     {}},
    {"no_address_no_qr", NoEdit, {}, 0, {"312,500", "Dana Whitfield"}, {"https://"}, "", kLetter, {}},
    {"unbranded_flag_and_address_flag_wins",
     [](Listing& l) { l[Extension::SiteAddress] = "https://old.example.net/x"; },
     {"--unbranded", "--site-address", kUrl},
     0,
     {"312,500", "Brick cottage", "Bedrooms"},
     {"Dana Whitfield", "Oak Lane Homes", "dana@example.org", "(555) 010-2000", "www.example.org", "old.example"},
     kUrl,
     kLetter,
     {}},
    // Neither card nor code: the photos move down into the corner.
    {"unbranded_in_project",
     [](Listing& l) { l[Extension::Unbranded] = "1"; },
     {"--paper", "letter"},
     0,
     {"312,500"},
     {"Dana Whitfield", "Oak Lane Homes", "dana@example.org"},
     "",
     kLetter,
     {},
     false},
    {"windows_1252_text",
     [](Listing& l) {
       l[RE_OBJECT_NAME] = "Caf\xE9 by the weir \x96 na\xEFve";
       l[RE_OBJECT_PRICE] =
           "\x80"
           "312,500";
     },
     {},
     0,
     {"Caf\u00e9 by the weir \u2013 na\u00efve", "\u20ac312,500"},
     {},
     "",
     kLetter,
     {}},
    {"missing_additional_picture",
     [](Listing& l) { l[RE_OBJECT_DOP2] = "pics/gone.jpg"; },
     {},
     0,
     {"Kitchen", "312,500"},
     {"Porch"},
     "",
     kLetter,
     {"pics/gone.jpg", "missing"}},
    {"missing_title_and_agent_photo",
     [](Listing& l) {
       l[RE_OBJECT_TITLEIMAGE] = "pics/no-title.jpg";
       l[RE_AGENT_PHOTO] = "pics/no-agent.jpg";
     },
     {"--site-address", kUrl},
     0,
     {"312,500", "Dana Whitfield", "Kitchen"},
     {},
     kUrl,
     kLetter,
     {"pics/no-title.jpg", "pics/no-agent.jpg"}},
    {"unreadable_picture",
     [](Listing& l) { l[RE_OBJECT_DOP1] = "pics/notes.jpg"; },
     {},
     0,
     {"Porch"},
     {"Kitchen"},
     "",
     kLetter,
     {"pics/notes.jpg"}},
    {"empty_listing",
     [](Listing& l) {
       Listing empty;
       l = empty;
     },
     {},
     0,
     {},
     {"Bedrooms", "Add.1"},
     "",
     kLetter,
     {}},
    {"long_texts",
     FillWithLongTexts,
     {"--site-address", "https://example.org/" + std::string(90, 'p')},
     0,
     {"Wonderfully"},
     {},
     "https://example.org/" + std::string(90, 'p'),
     kLetter,
     {}},
    // The code grows with the address: 300 characters still read back at 150 dpi.
    {"address_of_300_characters",
     NoEdit,
     {"--site-address", "https://example.org/" + std::string(280, 'r')},
     0,
     {"312,500", "Dana Whitfield"},
     {},
     "https://example.org/" + std::string(280, 'r'),
     kLetter,
     {}},
    {"address_of_450_characters",
     NoEdit,
     {"--site-address", LongAddress(450)},
     0,
     {"312,500", "Dana Whitfield"},
     {},
     LongAddress(450),
     kLetter,
     {}},
    {"not_a_web_address",
     NoEdit,
     {"--site-address", "ftp://files.example.org/x"},
     1,
     {},
     {},
     "",
     "",
     {"ftp://files.example.org/x", "not a web address"}},
    {"international_address",
     NoEdit,
     {"--site-address", "https://b\xC3\xBC" "cher.example/haus/"},
     0,
     {"https://b\xC3\xBC" "cher.example/haus/"},
     {},
     "https://xn--bcher-kva.example/haus/",
     kLetter,
     {}},
    {"address_with_a_password",
     NoEdit,
     {"--site-address", "https://anna:Secr3tPW@homes.example/"},
     1,
     {},
     {},
     "",
     "",
     {"https://anna:***@homes.example/", "not a web address", "user name or password"}},
    {"address_too_long_for_a_qr_code",
     NoEdit,
     {"--site-address", "https://example.org/" + std::string(3000, 'q')},
     1,
     {},
     {},
     "",
     "",
     {"too long for a QR code"}},
};

class FlyerCli : public ::testing::TestWithParam<FlyerCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    ASSERT_EQ(WriteSamplePictures(folder_->path()), "");
    WriteBytes(*folder_ / "pics/notes.jpg", "not a picture at all\n");
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static std::unique_ptr<TempDir> folder_;
};
std::unique_ptr<TempDir> FlyerCli::folder_;

// The value of one "Key:   value" line of pdfinfo.
std::string InfoValue(const std::string& info, const std::string& key) {
  size_t at = info.find("\n" + key + ":");
  if (at == std::string::npos) return {};
  size_t b = info.find_first_not_of(' ', at + key.size() + 2), e = info.find('\n', at + 1);
  return b == std::string::npos || b > e ? std::string() : info.substr(b, e - b);
}

// The smallest value of any band of the rendered page in the given areas (x, y, width, height;
// negative x or y count from the right or bottom edge).
int DarkestIn(const std::string& png, std::vector<std::array<int, 4>> areas) {
  VipsImage* page = vips_image_new_from_file(png.c_str(), nullptr);
  if (!page) return -1;
  int darkest = 255;
  for (auto a : areas) {
    if (a[0] < 0) a[0] += page->Xsize;
    if (a[1] < 0) a[1] += page->Ysize;
    VipsImage* part = nullptr;
    double low = 0;
    if (vips_extract_area(page, &part, a[0], a[1], a[2], a[3], nullptr) == 0 && vips_min(part, &low, nullptr) == 0)
      darkest = std::min(darkest, static_cast<int>(low));
    else
      darkest = -1;
    if (part) g_object_unref(part);
  }
  g_object_unref(page);
  return darkest;
}

// The same outside the inner box (margin pixels in from every edge).
int DarkestOutside(const std::string& png, int margin) {
  VipsImage* page = vips_image_new_from_file(png.c_str(), nullptr);
  if (!page) return -1;
  int w = page->Xsize, h = page->Ysize;
  g_object_unref(page);
  return DarkestIn(png, {{0, 0, w, margin}, {0, h - margin, w, margin}, {0, 0, margin, h}, {w - margin, 0, margin, h}});
}

TEST_P(FlyerCli, MakesThePage) {
  const FlyerCase& c = GetParam();
  const std::string dir = folder_->path();
  Listing listing = SampleListing();
  c.edit(listing);
  std::string project = dir + "/" + c.name + ".qvt";
  std::string pdf = std::string(c.name) + ".pdf";
  ASSERT_TRUE(WriteProjectFile(project, listing, LocalDate{2026, 12, 13}));

  std::vector<std::string> argv = {kSite, "flyer", std::string(c.name) + ".qvt", pdf};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  ProcessResult run = RunProcess(argv, dir);
  EXPECT_EQ(run.status, c.status) << run.err;
  for (const auto& text : c.reported) EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.err;
  // No message of the tool (a sanitizer build may add its own report on stderr).
  if (c.reported.empty() && c.status == 0) {
    EXPECT_EQ(run.err.find("Flyer: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error: "), std::string::npos) << run.err;
  }
  if (c.status != 0) {
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + pdf));
    for (const auto& e : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(pdf), std::string::npos) << e.path();
    return;
  }
  const std::string pdfPath = dir + "/" + pdf;
  ASSERT_TRUE(std::filesystem::is_regular_file(pdfPath));

  ProcessResult text = Tool("pdftotext", {"-enc", "UTF-8", pdfPath, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const auto& s : c.shows) EXPECT_NE(text.out.find(s), std::string::npos) << "missing: " << s << "\n" << text.out;
  for (const auto& s : c.lacks) EXPECT_EQ(text.out.find(s), std::string::npos) << "present: " << s;

  ProcessResult info = Tool("pdfinfo", {pdfPath});
  EXPECT_EQ(InfoValue(info.out, "Pages"), "1") << info.out;
  EXPECT_EQ(InfoValue(info.out, "Page size").rfind(c.pageSize, 0), 0u) << info.out;

  // Every font is embedded: the "emb" column says yes on each line.
  ProcessResult fonts = Tool("pdffonts", {pdfPath});
  std::istringstream lines(fonts.out);
  std::string header, rule, line;
  std::getline(lines, header);
  std::getline(lines, rule);
  size_t emb = header.find("emb");
  ASSERT_NE(emb, std::string::npos) << fonts.out;
  int fontCount = 0;
  while (std::getline(lines, line)) {
    ++fontCount;
    EXPECT_EQ(line.substr(emb, 3), "yes") << line;
  }
  if (!c.shows.empty()) {
    EXPECT_GE(fontCount, 1);
  }

  // At 150 dpi the QR code reads as exactly the site address, or there is none.
  std::string prefix = dir + "/" + c.name + "-150";
  ASSERT_EQ(Tool("pdftoppm", {"-r", "150", "-png", "-singlefile", pdfPath, prefix}).status, 0);
  ProcessResult scan = Tool("zbarimg", {"--quiet", "--raw", prefix + ".png"});
  if (c.qr.empty()) {
    EXPECT_NE(scan.status, 0) << "unexpected code: " << scan.out;
    EXPECT_EQ(scan.out, "");
  } else {
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.out, c.qr + "\n");
  }
  // The QR code's corner (bottom right inside the margin, 150 x 100 points) holds the code or stays
  // blank: no empty frame where an address is missing.
  int corner = DarkestIn(prefix + ".png", {{-75 - 312, -75 - 208, 312, 208}});
  if (c.checkCorner && c.qr.empty()) {
    EXPECT_GE(corner, 250);
  } else if (c.checkCorner) {
    EXPECT_LT(corner, 60);
  }
  // Nothing reaches into the half-inch margin (75 pixels at 150 dpi; 70 leaves room for smoothing).
  EXPECT_GE(DarkestOutside(prefix + ".png", 70), 250);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyerCli, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlyerCliUsage, BadArgumentsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {{"flyer"},
                                                       {"flyer", "a.qvt"},
                                                       {"flyer", "a.qvt", "b.pdf", "--paper", "legal"},
                                                       {"flyer", "a.qvt", "b.pdf", "--paper"},
                                                       {"flyer", "a.qvt", "b.pdf", "--site-address"},
                                                       {"flyer", "a.qvt", "b.pdf", "--colour"}};
  for (const auto& args : cases) {
    std::vector<std::string> argv = {kSite};
    argv.insert(argv.end(), args.begin(), args.end());
    SCOPED_TRACE(args.back());
    EXPECT_EQ(RunProcess(argv).status, 2);
  }
}

TEST(FlyerCliUsage, UnreadableProjectFails) {
  TempDir dir;
  ProcessResult run = RunProcess({kSite, "flyer", "absent.qvt", "out.pdf"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("absent.qvt"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

}  // namespace
}  // namespace domicra::testing
