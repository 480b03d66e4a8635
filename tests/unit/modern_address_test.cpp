// The site address reaches the modern page's links in the ASCII form the address parser writes,
// international host names as IDNA, through domicra-site run as a process.
#include <gtest/gtest.h>

#include "site_test_support.h"
#include "support/run_process.h"
#include "support/vips_picture.h"

namespace domicra::testing {
namespace {

// The site tool as built into the stage folder, run as a child process.
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// The project is written once with "set", then each typed address is passed to generate, and the
// page's canonical link is checked.
TEST(ModernAddress, PageLinksUseTheAddressAsTheParserWritesIt) {
  TempDir dir;
  std::filesystem::create_directories(dir / "pics");
  MakeJpeg(dir / "pics/house.jpg", 400, 300);
  ProcessResult made = RunProcess({kTool, "set", dir / "house.qvt", "RE_OBJECT_TITLEIMAGE=pics/house.jpg",
                                   "RE_OBJECT_NAME=Oak House"});
  ASSERT_EQ(made.status, 0) << made.err;
  // A UTF-8 host becomes its "xn--" form, and the scheme and host are lower-cased with the port
  // kept. A trailing slash is added, and a final index.html is dropped, while a "%25" escape stays
  // as typed.
  const struct {
    std::string typed, used;
  } cases[] = {
      {"https://b\xC3\xBC" "cher.example/haus/", "https://xn--bcher-kva.example/haus/"},
      {"HTTPS://Homes.Example:8443/oak", "https://homes.example:8443/oak/"},
      {"https://\xE4\xBE\x8B\xE3\x81\x88.example/", "https://xn--r8jz45g.example/"},
      {"https://homes.example/pct%2541/index.html", "https://homes.example/pct%2541/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ProcessResult r = RunProcess(
        {kTool, "generate", "--style", "modern", "--site-address", c.typed, "house.qvt", "site/index.html"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = ReadBytes(dir / "site/index.html");
    EXPECT_NE(page.find("<link rel=\"canonical\" href=\"" + c.used + "\">"), std::string::npos)
        << page.substr(0, 1200);
  }
}

}  // namespace
}  // namespace domicra::testing
