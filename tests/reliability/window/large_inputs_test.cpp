// Large inputs in the desktop program's windows: each is opened or refused, and a full repaint
// and a key press afterwards stay quick. The full sizes and the figures are in
// scripts/reliability_report.sh; these are the cases that take a second or less.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <filesystem>

#include "app/main_window.h"
#include "images/image_slot_dialog.h"
#include "platform/qt/text_boxes.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "window_cases.h"

namespace domicra::reliability {
namespace {

using domicra::testing::TempDir;

// Generous bounds for a loaded machine and a sanitizer build; the measured figures are far lower.
constexpr double kUsableRepaintMs = 2000, kUsableKeyMs = 500;

void ExpectUsable(const CaseResult& r) {
  EXPECT_LT(r.grabMs, kUsableRepaintMs);
  EXPECT_LT(r.keyMs, kUsableKeyMs);
}

TEST(WindowLargeInputs, TenMegabyteCommentIsRefusedWithItsReason) {
  TempDir dir;
  WriteProjectWithValues(dir / "comment.qvt", "", {"RE_OBJECT_COMMENTS"}, 10 << 20);
  CaseResult r = OpenInWindow(dir / "comment.qvt", Expect::Refuse);
  EXPECT_TRUE(r.ok) << r.outcome;
  EXPECT_NE(r.outcome.find("RE_OBJECT_COMMENTS holds 10485760 characters"), std::string::npos) << r.outcome;
  ExpectUsable(r);
}

TEST(WindowLargeInputs, HundredThousandKeyLinesOpen) {
  TempDir dir;
  WriteProjectOfKeyLines(dir / "keys.qvt", "", 0, 100000);
  CaseResult r = OpenInWindow(dir / "keys.qvt", Expect::Open);
  EXPECT_TRUE(r.ok) << r.outcome;
  ExpectUsable(r);
}

TEST(WindowLargeInputs, PictureFolderOfTwentyThousandFiles) {
  TempDir dir;
  ASSERT_TRUE(WritePicture(dir / "one.jpg", "JPG", 40, 30));
  ASSERT_TRUE(WritePictureFolder(dir / "many", dir / "one.jpg", 20000));
  CaseResult r = DialogOverFolder(dir / "many", 20000);
  EXPECT_TRUE(r.ok) << r.outcome;
  EXPECT_LT(r.ms, 20000);
  ExpectUsable(r);
}

TEST(WindowLargeInputs, FiftyMegapixelJpegIsPreviewedFromFewPixels) {
  TempDir dir;
  std::filesystem::create_directories(dir / "big");
  ASSERT_TRUE(WritePicture(dir / "big/photo.jpg", "JPG", 8660, 5774));
  CaseResult r = PreviewInDialog(dir / "big", "photo.jpg", 8660, 5774);
  EXPECT_TRUE(r.ok) << r.outcome;
  ExpectUsable(r);
}

// A picture deleted after the list was filled: picking it leaves the last preview on show.
TEST(WindowLargeInputs, PictureThatVanishedAfterListingKeepsThePreview) {
  TempDir dir;
  ASSERT_TRUE(WritePicture(dir / "a.jpg", "JPG", 40, 30));
  ASSERT_TRUE(WritePicture(dir / "b.jpg", "JPG", 30, 40));
  DialogProgram run(dir.path(), 4);
  const PreviewImage& preview = run.preview;
  ImageSlotDialog dialog(run.p, nullptr, "Load Add.1", run.preview);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(dialog.PickPicture(QStringLiteral("a.jpg")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 30000));
  EXPECT_EQ(preview.width, 40);
  std::filesystem::remove(dir / "b.jpg");
  ASSERT_TRUE(dialog.PickPicture(QStringLiteral("b.jpg")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 30000));
  EXPECT_EQ(preview.width, 40);
  EXPECT_EQ(preview.height, 30);
  EXPECT_TRUE(run.fake.messages.empty());
  dialog.reject();
}

// What the window lets a user type or paste, Open Project takes back: the multi-line boxes stop
// at the limit the loader holds to, so a saved project never becomes one that cannot be opened.
TEST(WindowLargeInputs, TypedAndPastedTextStopsAtTheLimitAndOpensAgain) {
  TempDir dir;
  WindowProgram run(dir.path());
  MainWindow& window = *run.window;
  testing::FakePlatform& fake = run.fake;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  auto* comments = qobject_cast<MultiLineBox*>(window.Control(ControlId::Comments));
  ASSERT_NE(comments, nullptr);
  comments->setFocus();
  QApplication::clipboard()->setText(QString(20000, QLatin1Char('a')) + QStringLiteral("\n") +
                                     QString(20000, QLatin1Char('b')));
  QTest::keyClick(comments, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window.BoxText(ControlId::Comments).size(), kMaxBoxChars);  // the line break counts two
  QTest::keyClicks(comments, QStringLiteral("xyz"));
  QTest::keyClick(comments, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(window.BoxText(ControlId::Comments).size(), kMaxBoxChars);
  QTest::keyClick(comments, Qt::Key_Backspace);
  QTest::keyClicks(comments, QStringLiteral("z"));
  EXPECT_EQ(window.BoxText(ControlId::Comments).back(), 'z');

  fake.fileChoices.push_back(dir / "full.qvt");
  window.RunCommand(ControlId::SaveProjectAs);
  window.RunCommand(ControlId::NewProject);
  EXPECT_EQ(window.BoxText(ControlId::Comments), "");
  fake.fileChoices.push_back(dir / "full.qvt");
  fake.answers.push_back(MessageAnswer::Cancel);  // the cleared window differs: Cancel goes on
  window.RunCommand(ControlId::OpenProject);
  ASSERT_EQ(fake.messages.size(), 1u) << fake.messages.back().text;
  EXPECT_EQ(window.BoxText(ControlId::Comments).size(), kMaxBoxChars);
}

}  // namespace
}  // namespace domicra::reliability
