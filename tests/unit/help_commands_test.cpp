// The Help menu's commands hand the manual beside the program and the maker's site to the shell.
#include <gtest/gtest.h>

#include <functional>

#include "commands/help_commands.h"
#include "commands/maker.h"
#include "support/fakes.h"

namespace domicra::testing {
namespace {

// Each case uses a fresh fake platform and session. The manual path is the manual folder plus
// "/QV_Domicra.PDF", so an empty folder gives "/QV_Domicra.PDF" and spaces pass through unquoted.
// The web site ignores the session. Every command opens exactly one target and shows no message or
// file dialog.
TEST(HelpCommands, EachOpensOneTargetThroughTheShellAndShowsNothing) {
  struct Case {
    const char* what;
    std::string manualFolder;
    std::function<void(const Session&, Platform&)> command;
    std::string opened;
  };
  const Case cases[] = {
      {"manual", "/opt/domicra", OpenManual, "/opt/domicra/QV_Domicra.PDF"},
      {"manual in a folder with spaces", "/home/a b/Domicra", OpenManual, "/home/a b/Domicra/QV_Domicra.PDF"},
      {"manual at the root", "", OpenManual, "/QV_Domicra.PDF"},
      {"web site", "/opt/domicra", [](const Session&, Platform& platform) { OpenWebSite(platform); }, kMakerWebSite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    Session session;
    session.manualFolder = c.manualFolder;
    c.command(session, platform);
    EXPECT_EQ(platform.opened, std::vector<std::string>{c.opened});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.fileDialogs.empty());
  }
}

}  // namespace
}  // namespace domicra::testing
