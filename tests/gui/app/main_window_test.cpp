// The main window's form: places, tab order, the rules of the boxes, Windows-1252 at the edge,
// tooltips and the menu.
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include "platform/qt/dialog_units.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

using MainWindowForm = AppTest;

// Places are compared through DluRect, so the expected numbers are the dialog-unit rectangles and
// hold at any pixel scale.
TEST_F(MainWindowForm, ControlsSitAtTheirDialogUnitPlaces) {
  struct Place {
    ControlId id;
    int x, y, width, height;
  };
  // A sample of controls covers each kind: labels, boxes, the multi-line boxes, the check box,
  // both frames and two tool buttons.
  const Place places[] = {
      {ControlId::CompanyLabel, 9, 33, 65, 10},
      {ControlId::Company, 74, 33, 440, 10},
      {ControlId::AgentInformation, 9, 97, 505, 18},
      {ControlId::Price, 440, 129, 74, 10},
      {ControlId::VirtualTour, 360, 231, 154, 11},
      {ControlId::Comments, 10, 243, 504, 25},
      {ControlId::Additional5, 130, 340, 384, 10},
      {ControlId::AgentFrame, 4, 22, 514, 101},
      {ControlId::ObjectFrame, 4, 118, 514, 240},
      {ControlId::CreateSite, 70, 1, 18, 18},
      {ControlId::Help, 148, 1, 19, 18},
  };
  for (const Place& p : places) {
    QWidget* w = window->Control(p.id);
    // The control's integer id goes with each failure, so a missing or misplaced control can be
    // named.
    ASSERT_NE(w, nullptr) << ToInt(p.id);
    EXPECT_EQ(w->geometry(), DluRect(p.x, p.y, p.width, p.height)) << ToInt(p.id);
  }
  EXPECT_EQ(window->centralWidget()->size(), DluSize(522, 374));
  // The window does not change size.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("QV_Domicra Real Estate Domicra"));
}

TEST_F(MainWindowForm, KindsTextsAndColoursFollowTheTable) {
  auto* company = qobject_cast<QLabel*>(window->Control(ControlId::CompanyLabel));
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->text(), QStringLiteral(" Company"));
  EXPECT_NE(qobject_cast<QPushButton*>(window->Control(ControlId::AgentPhotoButton)), nullptr);
  EXPECT_EQ(qobject_cast<QPushButton*>(window->Control(ControlId::AgentPhotoButton))->text(),
            QStringLiteral("Realtor's photo"));
  EXPECT_EQ(qobject_cast<QGroupBox*>(window->Control(ControlId::AgentFrame))->title(), QStringLiteral("Rialtor"));
  EXPECT_EQ(qobject_cast<QGroupBox*>(window->Control(ControlId::ObjectFrame))->title(), QStringLiteral("Object"));
  EXPECT_EQ(qobject_cast<QCheckBox*>(window->Control(ControlId::VirtualTour))->text(),
            QStringLiteral("Add the link of Virtual tour"));
  EXPECT_NE(qobject_cast<MultiLineBox*>(window->Control(ControlId::AgentInformation)), nullptr);
  EXPECT_NE(qobject_cast<MultiLineBox*>(window->Control(ControlId::Comments)), nullptr);
  EXPECT_NE(qobject_cast<QToolButton*>(window->Control(ControlId::CreateSite)), nullptr);

  // Label boxes start with the default names; value boxes start empty.
  const std::pair<ControlId, const char*> labels[] = {{ControlId::MlsName, " MLS ID"},
                                                      {ControlId::SqftName, " SQFT"},
                                                      {ControlId::FireplaceName, " Fareplace"},
                                                      {ControlId::Additional1Name, "Add.1"},
                                                      {ControlId::Additional5Name, "Add.5"}};
  // The default names are held in the label boxes themselves, so they are checked as box text.
  for (auto [id, text] : labels) EXPECT_EQ(window->BoxText(id), text) << ToInt(id);
  EXPECT_EQ(window->BoxText(ControlId::Company), "");

  // Colours are drawn: sample the middle of a few controls away from their text.
  QImage shot = window->centralWidget()->grab().toImage();
  // Each sample is dx pixels in from the control's right edge, on its vertical middle, away from
  // the text as the comment above says.
  auto colourAt = [&](ControlId id, int dx) {
    QRect r = window->Control(id)->geometry();
    return shot.pixelColor(r.right() - dx, r.center().y());
  };
  EXPECT_EQ(colourAt(ControlId::CompanyLabel, 4), QColor(0, 0, 128));                       // field label
  EXPECT_EQ(colourAt(ControlId::AgentInformationLabel, 4), QColor(128, 0, 0));              // resume label
  EXPECT_EQ(colourAt(ControlId::Price, 4), QColor(100, 120, 100));                          // money box
  EXPECT_EQ(colourAt(ControlId::MlsName, 4), QColor(0, 0, 255));                            // label box
  EXPECT_EQ(colourAt(ControlId::VirtualTour, 4), QColor(250, 250, 170));                    // virtual tour check box
  // Dialog point (300, 364) lies below the object frame, which ends at 118 + 240 = 358, and inside
  // the 374-unit-high window, so only the window's own background is there.
  EXPECT_EQ(shot.pixelColor(DluToPixelsX(300), DluToPixelsY(364)), QColor(224, 224, 190));  // the window
}

TEST_F(MainWindowForm, TabVisitsBoxesLabelBoxesAndTheCheckBoxInTableOrder) {
  using enum ControlId;
  // Buttons, labels and frames are skipped by Tab. Company appears again at the end, so after
  // VirtualTour the focus wraps back to the first box.
  const ControlId expected[] = {Company,
                                AgentName,
                                AgentPhoto,
                                AgentWebPage,
                                AgentEmail,
                                AgentDirectPhone,
                                AgentOfficePhone,
                                AgentFax,
                                AgentInfoTitle,
                                AgentInformation,
                                ObjectName,
                                ObjectAddress,
                                ObjectType,
                                Price,
                                InterestRate,
                                DownPayment,
                                Taxes,
                                MlsName,
                                Mls,
                                YearBuilt,
                                Views,
                                SqftName,
                                Sqft,
                                LotSizeName,
                                LotSize,
                                BathroomsName,
                                Bathrooms,
                                BedroomsName,
                                Bedrooms,
                                GarageName,
                                Garage,
                                HeatName,
                                Heat,
                                FireplaceName,
                                Fireplace,
                                RoofName,
                                Roof,
                                ExteriorName,
                                Exterior,
                                FloorsName,
                                Floors,
                                Interior,
                                Site,
                                Comments,
                                Area,
                                TitleImage,
                                Plan,
                                Additional1Name,
                                Additional1,
                                Additional2Name,
                                Additional2,
                                Additional3Name,
                                Additional3,
                                Additional4Name,
                                Additional4,
                                Additional5Name,
                                Additional5,
                                VirtualTour,
                                Company};
  std::vector<int> visited;
  // The walk starts wherever focus already is, so the first expected entry, Company, must hold
  // focus when the window opens.
  for (size_t i = 0; i < std::size(expected); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Each control's objectName is its numeric id, which is turned back into an int to compare
    // against the table.
    visited.push_back(focus->objectName().toInt());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  std::vector<int> expectedIds;
  for (ControlId id : expected) expectedIds.push_back(ToInt(id));
  EXPECT_EQ(visited, expectedIds);
}

TEST_F(MainWindowForm, LowerCaseBoxesTurnTypedCapitalsSmall) {
  // Only typed keys are lowered, non-ASCII capitals as well: the É typed next becomes é.
  QTest::keyClicks(Box(ControlId::AgentDirectPhone), QStringLiteral("555 CALL Ana"));
  EXPECT_EQ(window->BoxText(ControlId::AgentDirectPhone), "555 call ana");
  QTest::keyClicks(Box(ControlId::AgentFax), QStringLiteral("FAX \u00C9"));
  EXPECT_EQ(Box(ControlId::AgentFax)->text(), QStringLiteral("fax \u00E9"));
  // Other boxes keep capitals; text set by the program is not changed.
  QTest::keyClicks(Box(ControlId::AgentName), QStringLiteral("Ana"));
  EXPECT_EQ(window->BoxText(ControlId::AgentName), "Ana");
  // SetBoxText bypasses the typing rule, so loaded capitals stay.
  window->SetBoxText(ControlId::AgentOfficePhone, "LOADED");
  EXPECT_EQ(window->BoxText(ControlId::AgentOfficePhone), "LOADED");
}

TEST_F(MainWindowForm, LengthLimitsStopTyping) {
  // Twenty digits are typed and the first fifteen are kept, so Price is limited to 15 characters.
  QTest::keyClicks(Box(ControlId::Price), QStringLiteral("12345678901234567890"));
  EXPECT_EQ(window->BoxText(ControlId::Price), "123456789012345");
  // A scrolling box takes its whole limit, whatever the width.
  QTest::keyClicks(Box(ControlId::Company), QString(80, QLatin1Char('W')));
  EXPECT_EQ(window->BoxText(ControlId::Company), std::string(70, 'W'));
  // A loaded text longer than the limit stays whole.
  window->SetBoxText(ControlId::YearBuilt, "1234567890123");
  EXPECT_EQ(window->BoxText(ControlId::YearBuilt), "1234567890123");
}

// A box that does not scroll is limited by the pixel room for its text, not by a count.
TEST_F(MainWindowForm, BoxesThatDoNotScrollTakeOnlyWhatFitsTheirWidth) {
  TextBox* agent = Box(ControlId::AgentName);
  // With wide W's, between 21 and 69 of the 70 typed are kept: the kept text fits TextRoom and one
  // more W would not.
  QTest::keyClicks(agent, QString(70, QLatin1Char('W')));
  QString kept = agent->text();
  EXPECT_LT(kept.size(), 70);
  EXPECT_GT(kept.size(), 20);
  EXPECT_LE(agent->TextWidth(kept), agent->TextRoom());
  EXPECT_GT(agent->TextWidth(kept + QLatin1Char('W')), agent->TextRoom());
  // Narrow letters still fit where wide ones no longer do.
  QTest::keyClick(agent, Qt::Key_Backspace);
  QTest::keyClicks(agent, QStringLiteral("ii"));
  EXPECT_TRUE(agent->text().endsWith(QStringLiteral("i")));
  EXPECT_LE(agent->TextWidth(agent->text()), agent->TextRoom());

  // A paste is cut to what fits.
  TextBox* views = Box(ControlId::Views);
  // A ten-digit paste into Views is cut to a leading part that fits, so the text is a non-empty
  // prefix shorter than ten.
  QApplication::clipboard()->setText(QStringLiteral("1234567890"));
  views->setFocus();
  QTest::keyClick(views, Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(views->text().isEmpty());
  EXPECT_LT(views->text().size(), 10);
  EXPECT_TRUE(QStringLiteral("1234567890").startsWith(views->text()));
}

TEST_F(MainWindowForm, CharactersWindows1252CannotHoldAreRefusedWithAHint) {
  TextBox* name = Box(ControlId::ObjectName);
  // In the box the euro sign is U+20AC; BoxText hands it out as the Windows-1252 byte 0x80, as the
  // next checks show.
  Type(name, QStringLiteral("Villa \u20AC"));  // the euro sign is Windows-1252
  Type(name, QStringLiteral("\u03A9"));        // a Greek capital omega is not
  EXPECT_EQ(name->text(), QStringLiteral("Villa \u20AC"));
  EXPECT_EQ(window->BoxText(ControlId::ObjectName), "Villa \x80");
  // LastRefused keeps only the refused character, and the tooltip names it to the user.
  EXPECT_EQ(name->LastRefused(), QStringLiteral("\u03A9"));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("\u03A9")));

  // A paste that holds one such character is refused whole.
  QApplication::clipboard()->setText(QStringLiteral("abc\u4E2Ddef"));
  name->setFocus();
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QStringLiteral("Villa \u20AC"));
  EXPECT_EQ(name->LastRefused(), QStringLiteral("\u4E2D"));

  MultiLineBox* resume = MultiBox(ControlId::AgentInformation);
  // Multi-line boxes follow the same rule: "ok" stays and the Cyrillic letter is refused, as is
  // the emoji pasted next, which lies outside the Basic Multilingual Plane.
  Type(resume, QStringLiteral("ok\u0416"));
  EXPECT_EQ(resume->BoxText(), "ok");
  EXPECT_EQ(resume->LastRefused(), QStringLiteral("\u0416"));
  QApplication::clipboard()->setText(QStringLiteral("\U0001F600"));
  resume->setFocus();
  QTest::keyClick(resume, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(resume->BoxText(), "ok");
}

TEST_F(MainWindowForm, MultiLineBoxesBreakLinesOnlyWithCtrlEnter) {
  MultiLineBox* comments = MultiBox(ControlId::Comments);
  QTest::keyClicks(comments, QStringLiteral("one"));
  // Return, keypad Enter and Shift+Return all add nothing, so "one" and "two" join with no break.
  QTest::keyClick(comments, Qt::Key_Return);
  QTest::keyClick(comments, Qt::Key_Enter);
  QTest::keyClick(comments, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(comments, QStringLiteral("two"));
  EXPECT_EQ(window->BoxText(ControlId::Comments), "onetwo");
  // Only Ctrl+Return breaks the line, and BoxText gives the break as CR LF.
  QTest::keyClick(comments, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(comments, QStringLiteral("three"));
  EXPECT_EQ(window->BoxText(ControlId::Comments), "onetwo\r\nthree");

  // The listing's CR LF texts come back byte for byte, no-break spaces included.
  const std::string text = "first\r\n\r\nthird\xA0line  \r\n";
  window->SetBoxText(ControlId::AgentInformation, text);
  EXPECT_EQ(window->BoxText(ControlId::AgentInformation), text);
}

TEST_F(MainWindowForm, TooltipsShowTheirTexts) {
  // A synthetic ToolTip help event at the control's centre shows the tooltip without hovering; an
  // empty string means none was shown.
  auto tooltipOf = [&](ControlId id) {
    QWidget* w = window->Control(id);
    QPoint inside = w->rect().center();
    QHelpEvent event(QEvent::ToolTip, inside, w->mapToGlobal(inside));
    QApplication::sendEvent(w, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tooltipOf(ControlId::Additional1Button), QStringLiteral("Add additional image of the object, #1"));
  EXPECT_EQ(tooltipOf(ControlId::Additional5Button), QStringLiteral("Add additional image of the object, #5"));
  EXPECT_EQ(tooltipOf(ControlId::CreateSite), QStringLiteral("Create Html Web Page"));
  EXPECT_EQ(tooltipOf(ControlId::VirtualTour), QStringLiteral("Add the link of virtual tour as: _virtual_tour.html"));
  EXPECT_EQ(tooltipOf(ControlId::ResetFieldNames), QStringLiteral("Reset names of Domicra fields"));
  EXPECT_EQ(tooltipOf(ControlId::ClearFields), QStringLiteral("Reset Domicra fields"));
  // Price has no tooltip text at all.
  EXPECT_EQ(window->Control(ControlId::Price)->toolTip(), QString());
}

// The menu as "text" lines, "-" for a separator and "> title" for a popup.
std::vector<std::string> MenuLines(QMenu* menu) {
  std::vector<std::string> lines;
  // Each action becomes one line; the shortcut shows after a tab because it is part of the
  // action's text.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      lines.push_back("-");
    else if (a->menu())
      lines.push_back("> " + a->text().toStdString());
    else
      lines.push_back(a->text().toStdString());
  }
  return lines;
}

TEST_F(MainWindowForm, MenuHoldsItsItemsShortcutTextsAndSeparators) {
  QList<QAction*> bar = window->menuBar()->actions();
  // Exactly three menus, File, Edit and Help in that order, are on the bar.
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0]->text(), QStringLiteral("File"));
  EXPECT_EQ(bar[1]->text(), QStringLiteral("Edit"));
  EXPECT_EQ(bar[2]->text(), QStringLiteral("Help"));
  EXPECT_EQ(MenuLines(bar[0]->menu()),
            (std::vector<std::string>{"&New Project\tCtrl+N", "Open Project\tCtrl+O", "&Import listing\u2026",
                                      "> &Recent projects", "-", "&Create Html Web Page\tF9",
                                      "&Publish web site\u2026\tCtrl+Shift+P",
                                      "Create &flyer (PDF)\u2026\tCtrl+Shift+F", "-", "&Save Project\tCtrl+S",
                                      "Save Project As", "-", "Exit\tAlt+F4"}));
  EXPECT_EQ(MenuLines(bar[1]->menu()),
            (std::vector<std::string>{"Reset Domicra fields\tCtrl+R", "Reset names of Domicra fields", "-",
                                      "> Html BgColor", "-", "&Site style and address\u2026",
                                      "&Arrange pictures\u2026", "-", "&Undo\tCtrl+Z"}));
  // Index 3 counts the separator, so the fourth action of Edit is the Html BgColor popup.
  QMenu* colours = bar[1]->menu()->actions().at(3)->menu();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(MenuLines(colours), (std::vector<std::string>{"Standard", "-", "White", "Light Silver", "Light Orange",
                                                          "Light Green", "-", "Light Blue", "Light Gray"}));
  EXPECT_EQ(MenuLines(bar[2]->menu()),
            (std::vector<std::string>{"Help\tF1", "Quorvella on the Net", "-", "About QV_Domicra"}));
  // Of all the colour items only Standard starts checked.
  for (ControlId id : kColourItems)
    EXPECT_EQ(window->MenuItem(id)->isChecked(), id == ControlId::ColourStandard) << ToInt(id);
  // Items are found by their command ids.
  EXPECT_EQ(window->MenuItem(ControlId::SaveProjectAs)->text(), QStringLiteral("Save Project As"));
  EXPECT_EQ(window->MenuItem(ControlId::WebSite)->text(), QStringLiteral("Quorvella on the Net"));
}

}  // namespace
}  // namespace domicra::testing
