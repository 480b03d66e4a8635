// The flyer reads its site address with the one address parser: every address of the shared table
// is taken or refused as the parser says, with the parser's reason and never a password.
#include <gtest/gtest.h>

#include "flyer/flyer.h"
#include "platform/cp1252.h"
#include "support/address_cases.h"

namespace domicra::testing {
namespace {

TEST(FlyerAddress, TakesAndRefusesWhatTheParserDoes) {
  Listing listing;  // an empty listing makes a flyer of its own
  for (const auto& c : AddressTable()) {
    auto cp1252 = Utf8ToCp1252(c.text);
    if (!cp1252) continue;  // the project cannot hold it
    SCOPED_TRACE(c.text);
    flyer::FlyerOptions options;
    options.siteAddress = *cp1252;
    flyer::FlyerResult result = flyer::MakeFlyer(listing, options);
    const std::string trimmed = flyer::FlyerSiteAddress(listing, options);
    if (trimmed.empty()) {
      // Blanks only: no address, no QR code.
      EXPECT_TRUE(result.ok) << result.ErrorText();
      continue;
    }
    EXPECT_EQ(result.ok, !c.site.empty()) << result.ErrorText();
    EXPECT_EQ(result.ErrorText().find(kTablePassword), std::string::npos) << result.ErrorText();
    if (!c.site.empty()) continue;
    EXPECT_NE(result.ErrorText().find("is not a web address"), std::string::npos) << result.ErrorText();
    EXPECT_NE(result.ErrorText().find(c.siteWhy), std::string::npos) << result.ErrorText();
  }
}

}  // namespace
}  // namespace domicra::testing
