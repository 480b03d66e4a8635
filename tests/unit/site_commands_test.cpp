// The site run reports and the command shows: RunSite shows nothing and lists its problems in
// order; WriteSite shows exactly those, then the success message, then opens the main page.
#include <gtest/gtest.h>

#include <functional>

#include "commands/site_commands.h"
#include "site/generate_site.h"
#include "site_test_support.h"

namespace domicra::testing {
namespace {

// A classic run of the full listing into out/index.html, changed by the case.
struct ClassicRun {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  // The listing goes in before Prepare, which gets the platform and colour index 4; the current
  // folder is then fixed so the note for a missing agent photo has known text, and setUp runs last
  // so a case can override any of these settings.
  explicit ClassicRun(const std::function<void(SiteWorkspace&, Program&)>& setUp) {
    p.document.listing = FullListing(w);
    w.Prepare(p, platform, 4);
    platform.fileChoices.clear();
    platform.currentFolder = "/the/current/folder";
    // The main page and its folder are set together; the success box of WriteSite quotes the
    // folder as set here, the output folder plus a trailing slash.
    p.session.htmlOutputPath = w.out + "/index.html";
    p.session.htmlOutputFolder = w.out + "/";
    setUp(w, p);
  }
};

// What one case expects of the run: its problems in order, whether it reached its end, and whether
// the main page is to be opened; the command shows a success box only when ranToEnd holds and the
// run reports no failures.
struct Expected {
  std::vector<Problem> problems;
  bool ranToEnd;
  bool mainPageToOpen;
};

// The expectation is built from the workspace because some texts and details carry its output
// paths.
struct Case {
  const char* what;
  std::function<void(SiteWorkspace&, Program&)> setUp;
  std::function<Expected(const SiteWorkspace&)> expect;
};

// Both tests below walk this same list, so the run and the command are held to one set of
// expectations.
std::vector<Case> Cases() {
  return {
      {"every file written", [](SiteWorkspace&, Program&) {},
       [](const SiteWorkspace&) {
         return Expected{{}, true, true};
       }},
      {"map and plan missing",
       [](SiteWorkspace& w, Program& p) {
         // A picture path to a file that does not exist and an empty plan field each give an
         // error, yet the run reaches its end and still has a main page to open.
         p.document.listing[RE_OBJECT_AREA] = w.pics + "/deleted.png";
         p.document.listing[RE_OBJECT_PLAN] = "";
       },
       [](const SiteWorkspace&) {
         return Expected{{{Severity::Error, "File not found!\r\nMap image", ""},
                          {Severity::Error, "File not found!\r\nPlan image", ""}},
                         true,
                         true};
       }},
      {"agent photo missing", [](SiteWorkspace&, Program& p) { p.document.listing[RE_AGENT_PHOTO] = "gone.jpg"; },
       [](const SiteWorkspace&) {
         // A missing agent photo gives a note naming the file and the current folder, joined by a
         // lone carriage return, then an error; the run stops there and nothing is to be opened.
         return Expected{{{Severity::Note, "gone.jpg\r/the/current/folder", ""},
                          {Severity::Error, "File not found!\r\nRealtor image", ""}},
                         false,
                         false};
       }},
      {"data folder missing", [](SiteWorkspace& w, Program& p) { p.session.programFolder = w.dir / "nowhere/"; },
       [](const SiteWorkspace& w) {
         // With the data folder missing, the single error starts with that folder's path.
         return Expected{{{Severity::Error, w.dir / "nowhere/" + "\r\nFolder not found!", ""}}, false, false};
       }},
      {"map missing and a page in the way",
       [](SiteWorkspace& w, Program& p) {
         p.document.listing[RE_OBJECT_AREA] = "";
         std::filesystem::create_directories(w.out + "/_realtor.html");
       },
       [](const SiteWorkspace& w) {
         // A folder where a page goes is refused before any file of the site is replaced.
         return Expected{{{Severity::Error, "File not found!\r\nMap image", ""},
                          {Severity::Error,
                           "The web site was not written: 1 file could not be written, so no file of the site was "
                           "replaced.",
                           w.out + "/_realtor.html: it is a folder, not a regular file"}},
                         true,
                         false};
       }},
      {"main page in the way",
       [](SiteWorkspace& w, Program&) { std::filesystem::create_directories(w.out + "/index.html"); },
       [](const SiteWorkspace& w) {
         // Here the run reaches its end yet fails to write, so the command shows only the summary
         // box and no success box: 1 problem plus 0 gives 1 message.
         return Expected{{{Severity::Error,
                           "The web site was not written: 1 file could not be written, so no file of the site was "
                           "replaced.",
                           w.out + "/index.html: it is a folder, not a regular file"}},
                         true,
                         false};
       }},
      {"modern style without its title picture",
       [](SiteWorkspace& w, Program& p) {
         // Under the modern style a missing title picture stops the run, unlike a missing map or
         // plan under the classic one.
         p.document.listing[Extension::SiteStyle] = "modern";
         p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/none.jpg";
       },
       [](const SiteWorkspace&) {
         return Expected{{{Severity::Error, "File not found!\r\nTitle image", ""}}, false, false};
       }},
  };
}

// The size is asserted first so the loop never indexes past either list; the trace marks which
// problem differs.
void ExpectProblems(const std::vector<Problem>& actual, const std::vector<Problem>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].severity, expected[i].severity);
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].details, expected[i].details);
  }
}

// RunSite only collects problems: the fake platform must record no message and no opened file.
TEST(SiteCommands, TheRunShowsNothingAndListsItsProblemsInOrder) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ClassicRun r(c.setUp);
    const Expected e = c.expect(r.w);
    site::SiteRunResult result = site::RunSite(r.p.document, r.p.session, *r.p.platform);
    EXPECT_TRUE(r.platform.messages.empty());
    EXPECT_TRUE(r.platform.opened.empty());
    ExpectProblems(result.problems, e.problems);
    EXPECT_EQ(result.ranToEnd, e.ranToEnd);
    EXPECT_EQ(result.mainPageToOpen, e.mainPageToOpen);
  }
}

TEST(SiteCommands, WriteSiteShowsTheProblemsThenTheSuccessThenOpensThePage) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ClassicRun r(c.setUp);
    const Expected e = c.expect(r.w);
    site::SiteRunResult result = WriteSite(r.p.document, r.p.session, *r.p.platform);
    ExpectProblems(result.problems, e.problems);
    // For example the every-file case gives 0 problems plus the success box, 1 message; the
    // map-missing-and-page-in-the-way case ran to its end but has a failure, so it gives just its
    // 2 problem boxes.
    const bool success = e.ranToEnd && result.failures.empty();
    ASSERT_EQ(r.platform.messages.size(), e.problems.size() + (success ? 1 : 0));
    for (size_t i = 0; i < e.problems.size(); ++i) {
      SCOPED_TRACE(i);
      const ShownMessage& m = r.platform.messages[i];
      const bool error = e.problems[i].severity == Severity::Error;
      EXPECT_EQ(m.text, e.problems[i].text);
      EXPECT_EQ(m.details, e.problems[i].details);
      // Errors carry the title Error and the error icon; notes have no title and no icon; every
      // box has only an OK button.
      EXPECT_EQ(m.title, error ? "Error" : "");
      EXPECT_EQ(m.icon, error ? MessageIcon::Error : MessageIcon::None);
      EXPECT_EQ(m.buttons, MessageButtons::Ok);
    }
    if (success) {
      const ShownMessage& m = r.platform.messages.back();
      EXPECT_EQ(m.text, "See the full package at:\r\n" + r.w.out + "/");
      EXPECT_EQ(m.title, "Web cite is created successfully !");
      EXPECT_EQ(m.icon, MessageIcon::Information);
    }
    // Exactly one path, the main page, is opened, and only when the case expects it.
    EXPECT_EQ(r.platform.opened,
              e.mainPageToOpen ? std::vector<std::string>{r.w.out + "/index.html"} : std::vector<std::string>{});
  }
}

// Both options on is what WriteSite does without options, checked above; the three other pairs are
// tried here.
TEST(SiteCommands, OptionsLeaveOutTheSuccessAndTheOpeningButNoProblem) {
  struct OptionCase {
    bool reportSuccess, openMainPage;
  };
  for (OptionCase o : {OptionCase{true, false}, OptionCase{false, true}, OptionCase{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "success " << o.reportSuccess << ", open " << o.openMainPage);
    // An empty plan gives one problem, which is shown whatever the options say.
    ClassicRun r([](SiteWorkspace&, Program& p) { p.document.listing[RE_OBJECT_PLAN] = ""; });
    site::SiteRunOptions options;
    options.reportSuccess = o.reportSuccess;
    options.openMainPage = o.openMainPage;
    WriteSite(r.p.document, r.p.session, *r.p.platform, options);
    // One box for the plan problem, plus the success box only when it is reported.
    ASSERT_EQ(r.platform.messages.size(), o.reportSuccess ? 2u : 1u);
    EXPECT_EQ(r.platform.messages[0].text, "File not found!\r\nPlan image");
    EXPECT_EQ(r.platform.opened.size(), o.openMainPage ? 1u : 0u);
  }
}

// ShowProblems needs no run: each problem becomes its own box, with the details carried through as
// given.
TEST(SiteCommands, ShowProblemsGivesEachItsOwnBox) {
  FakePlatform platform;
  ShowProblems(platform, {{Severity::Note, "a note", ""},
                          {Severity::Error, "an error", ""},
                          {Severity::Error, "a summary", "file one\r\nfile two"}});
  ASSERT_EQ(platform.messages.size(), 3u);
  struct Shown {
    const char* text;
    const char* title;
    MessageIcon icon;
    const char* details;
  };
  const Shown expected[] = {{"a note", "", MessageIcon::None, ""},
                            {"an error", "Error", MessageIcon::Error, ""},
                            {"a summary", "Error", MessageIcon::Error, "file one\r\nfile two"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform.messages[i].text, expected[i].text);
    EXPECT_EQ(platform.messages[i].title, expected[i].title);
    EXPECT_EQ(platform.messages[i].icon, expected[i].icon);
    EXPECT_EQ(platform.messages[i].details, expected[i].details);
    EXPECT_EQ(platform.messages[i].buttons, MessageButtons::Ok);
  }
}

}  // namespace
}  // namespace domicra::testing
