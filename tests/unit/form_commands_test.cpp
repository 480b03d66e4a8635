/*
 * Tests the form commands against a fake program: the unsaved-change question, New Project,
 * clearing the value boxes and the page colour menu. Each test builds a fresh Started state in
 * which the document holds the default labels, is marked saved, and has window boxes that match
 * it. The test then changes one thing in the window or listing and checks whether
 * CheckUnsavedChanges shows its question through the fake platform, and what it returns. An answer
 * the question should receive must be queued on the platform before the call.
 */
#include <gtest/gtest.h>

#include "commands/form_commands.h"
#include "commands/project_commands.h"
#include "project/form_sync.h"
#include "support/fakes.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

// The start-up state: default labels in the listing, the saved copy equal to it, and the label
// boxes showing the same text, so nothing counts as changed.
struct Started : FakeProgram {
  Started() {
    SetDefaultLabels(p.document.listing);
    // Marking saved after the labels are set makes the saved copy hold them too; otherwise the
    // defaults themselves would count as an unsaved change.
    p.document.MarkSaved();
    // The window is built with the default labels and empty boxes.
    for (FieldId id : kLabelFields) form.boxes[BoxOf(id)] = Info(id).defaultLabel;
  }
  // The change check shows its question as a platform message, so any recorded message means it
  // asked.
  bool Asked() const { return !platform.messages.empty(); }
};

}  // namespace

TEST(ChangeCheck, NothingChangedAfterStartUp) {
  Started s;
  EXPECT_TRUE(CheckUnsavedChanges(s.p.document, *s.p.platform, s.p.form));
  EXPECT_FALSE(s.Asked());
  // SetDefaultLabels leaves these two fields empty (see DefaultLabels in listing_test), but after
  // the check they read "0", and the check still reports no change.
  EXPECT_EQ(s.p.document.listing[RE_VIRTUAL_TOUR], "0");
  EXPECT_EQ(s.p.document.listing[RE_HTML_COLOR], "0");
}

// The check compares contents and not edits, so typing and then deleting the text leaves nothing
// to ask about.
TEST(ChangeCheck, UndoneEditIsNoChange) {
  Started s;
  s.form.boxes[ControlId::Company] = "x";
  s.form.boxes[ControlId::Company] = "";
  EXPECT_TRUE(CheckUnsavedChanges(s.p.document, *s.p.platform, s.p.form));
  EXPECT_FALSE(s.Asked());
}

// Each change is run once answered Ok and once answered Cancel. Every run must ask exactly one
// question with this text, title, icon and buttons, and the call returns true only for Cancel.
TEST(ChangeCheck, QuestionAndAnswers) {
  struct Case {
    const char* name;
    void (*change)(Started&);
  } cases[] = {
      {"added space", [](Started& s) { s.form.boxes[ControlId::Company] = " "; }},
      {"colour", [](Started& s) { SetHtmlColor(s.p.document, *s.p.form, ControlId::ColourLightBlue); }},
      {"check box", [](Started& s) { s.form.checks[ControlId::VirtualTour] = 1; }},
      {"comment", [](Started& s) { s.p.document.listing[RE_OBJECT_COM3] = "new"; }},
      {"label reset",
       [](Started& s) {
         // The saved label "Area" differs from the default, so resetting the field names leaves
         // the window no longer matching the saved copy.
         s.p.document.listing[RE_OBJECT_SQFT_NAME] = "Area";
         s.p.document.MarkSaved();
         s.form.boxes[ControlId::SqftName] = "Area";
         ResetFieldNames(*s.p.form);
       }},
  };
  // A fresh Started for each change and answer, so one run's messages and queued answers never
  // reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (MessageAnswer answer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
      SCOPED_TRACE(answer == MessageAnswer::Ok ? "answered Ok" : "answered Cancel");
      Started s;
      c.change(s);
      s.platform.answers.push_back(answer);
      bool goOn = CheckUnsavedChanges(s.p.document, *s.p.platform, s.p.form);
      ASSERT_EQ(s.platform.messages.size(), 1u) << c.name;
      EXPECT_EQ(s.platform.messages[0].text, "Do you will save current changes ?");
      EXPECT_EQ(s.platform.messages[0].title, "Warning");
      EXPECT_EQ(s.platform.messages[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(s.platform.messages[0].buttons, MessageButtons::OkCancel);
      // The return tells the caller whether to go on: true exactly when the question was answered
      // Cancel.
      EXPECT_EQ(goOn, answer == MessageAnswer::Cancel) << c.name;
    }
  }
}

// The colour is set after MarkSaved, so the listing no longer matches the saved copy. Showing it
// must still check the right menu item.
TEST(ChangeCheck, LoadedColourInOtherFormReportsAChange) {
  Started s;
  s.p.document.listing[RE_HTML_COLOR] = "03";
  ShowListing(s.p.document, *s.p.form);
  // The leading zero is accepted: "03" reads as index 3, which is ColourLightOrange.
  EXPECT_EQ(PageColourIndex(s.p.document.listing), 3);
  EXPECT_TRUE(s.form.menuChecks[ControlId::ColourLightOrange]);
  for (ControlId item : kColourItems) {
    if (item == ControlId::ColourLightOrange) continue;
    EXPECT_FALSE(s.form.menuChecks[item]);
  }
  EXPECT_FALSE(CheckUnsavedChanges(s.p.document, *s.p.platform, s.p.form));  // asked, and OK stops the caller
  EXPECT_TRUE(s.Asked());
}

// "9" falls outside the colour items, so PageColourIndex gives -1 and showing the listing leaves
// every colour item unchecked.
TEST(ChangeCheck, ColourOutsideRangeChecksNothing) {
  Started s;
  s.p.document.listing[RE_HTML_COLOR] = "9";
  ShowListing(s.p.document, *s.p.form);
  EXPECT_EQ(PageColourIndex(s.p.document.listing), -1);
  for (ControlId item : kColourItems) EXPECT_FALSE(s.form.menuChecks[item]);
}

// New Project right after a load asks nothing. It empties the value boxes and puts the default
// labels back, but it keeps the tour box and the page colour. It also drops the picture comments,
// settings and unknown lines, and detaches the file path.
TEST(NewProject, ClearsTheWindowAndWhatNoBoxShows) {
  Started s;
  s.p.document.listing[RE_COMPANY] = "Loaded";
  s.p.document.listing[RE_OBJECT_SQFT_NAME] = "Area";
  s.p.document.listing[RE_VIRTUAL_TOUR] = "1";
  s.p.document.listing[RE_HTML_COLOR] = "2";
  for (int n = 1; n <= 5; ++n) s.p.document.listing[AdditionalComment(n)] = "comment " + std::to_string(n);
  s.p.document.listing[Extension::SiteStyle] = "modern";
  s.p.document.listing.unknownLines.push_back({0, "##DOMICRA_LATER = 1"});
  s.p.document.MarkSaved();
  s.p.session.projectPath = "/p.qvt";
  s.form.caption = "/p.qvt";
  ShowListing(s.p.document, *s.p.form);

  NewProject(s.p.document, s.p.session, *s.p.platform, *s.p.form);  // nothing changed since the load: no question
  EXPECT_FALSE(s.Asked());
  EXPECT_EQ(s.form.boxes[ControlId::Company], "");
  // The label box gets the default " SQFT" back, not the loaded "Area".
  EXPECT_EQ(s.form.boxes[ControlId::SqftName], " SQFT");
  EXPECT_EQ(s.form.focused, ControlId::Company);
  // The tour check box and the page colour (2) carry over from the loaded project into the new
  // one.
  EXPECT_EQ(s.form.checks[ControlId::VirtualTour], 1);
  EXPECT_EQ(PageColourIndex(s.p.document.listing), 2);
  // The picture comments and the settings went with the previous listing; the copy of the file stays.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.p.document.listing[AdditionalComment(n)], "") << n;
  EXPECT_EQ(s.p.document.listing.extensions, (std::array<std::string, kExtensionCount>{}));
  EXPECT_TRUE(s.p.document.listing.unknownLines.empty());
  EXPECT_EQ(s.p.document.saved[RE_COMPANY], "Loaded");
  EXPECT_EQ(s.p.document.saved[RE_OBJECT_COM1], "comment 1");
  // The file is detached: the next Save asks for a name.
  EXPECT_EQ(s.p.session.projectPath, "");
  EXPECT_EQ(s.form.caption, kMainWindowTitle);

  // This time the emptied listing differs from the saved "Loaded" copy, so a question comes and
  // needs a queued answer.
  s.platform.answers.push_back(MessageAnswer::Ok);
  NewProject(s.p.document, s.p.session, *s.p.platform, *s.p.form);  // the saved copy still holds the loaded project
  EXPECT_TRUE(s.Asked());
}

// The 57 box fields split into 41 value boxes, which ClearFields empties, and 16 label boxes,
// which keep their text; these counts match KindsAndBoxesAddUp in listing_test.
TEST(ClearFields, EmptiesTheValueBoxesOnly) {
  Started s;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) s.form.boxes[BoxOf(id)] = "text";
  }
  ClearFields(*s.p.form);
  int emptied = 0, kept = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (!IsBoxField(id)) continue;
    (s.form.boxes[BoxOf(id)].empty() ? emptied : kept)++;
  }
  EXPECT_EQ(emptied, 41);
  EXPECT_EQ(kept, 16);
}

// Choosing a colour sets its index (ColourLightBlue is 5) and leaves exactly one menu item
// checked.
TEST(SetHtmlColor, ExactlyOneCheckMark) {
  Started s;
  SetHtmlColor(s.p.document, *s.p.form, ControlId::ColourLightBlue);
  EXPECT_EQ(PageColourIndex(s.p.document.listing), 5);
  int checked = 0;
  for (ControlId item : kColourItems) checked += s.form.menuChecks[item];
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(s.form.menuChecks[ControlId::ColourLightBlue]);
}
