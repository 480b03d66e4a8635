// The image slot dialog driven through its controls, with the fake platform and main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "images/image_slot_dialog.h"
#include "images/preview_pane.h"
#include "pictures.h"
#include "pictures/picture_limits.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/progress_runner.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_boxes.h"
#include "support/claimed_pictures.h"
#include "support/fakes.h"
#include "support/photo_like.h"

namespace domicra {
namespace {

using testing::FakeForm;
using testing::FakePlatform;
using testing::TempDir;
using testing::WriteBytes;

// A program with a picture folder holding a landscape A.JPG, a portrait b.gif and a bitmap.
class ImageSlotDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.platform = &platform;
    p.form = &form;
    SetDefaultLabels(p.document.listing);
    p.document.MarkSaved();
    folder = dir.path() + "/";
    p.session.pictureFolder = folder;
    WriteBytes(dir / "A.JPG", testing::Encoded(testing::TwoHalves(400, 200, Qt::red, Qt::blue), "JPG"));
    WriteBytes(dir / "b.gif", testing::TwoHalvesGif(200, 400, 0x00C000, 0xFFFF00));
    WriteBytes(dir / "plan.bmp", testing::Encoded(testing::TwoHalves(30, 20, Qt::red, Qt::blue), "BMP"));
    preview = PreviewImage{};
  }

  std::unique_ptr<ImageSlotDialog> Open(int slot, const std::string& title = "Load Title Image") {
    p.session.currentImageSlot = slot;
    auto dialog = std::make_unique<ImageSlotDialog>(p, nullptr, title, preview);
    dialog->show();
    WaitForPreview(*dialog);
    return dialog;
  }

  // Pictures are decoded on a worker thread: runs the event loop until the pane shows the newest.
  static void WaitForPreview(ImageSlotDialog& dialog) {
    QElapsedTimer clock;
    clock.start();
    while (dialog.PreviewPending() && clock.elapsed() < 30000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(dialog.PreviewPending());
  }

  // Picks a picture as a click would and waits until it is shown.
  static bool Pick(ImageSlotDialog& dialog, const QString& shownName) {
    if (!dialog.PickPicture(shownName)) return false;
    WaitForPreview(dialog);
    return true;
  }

  // Types text key by key, any character (QTest's key clicks take only Latin-1).
  static void Type(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
      const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, n));
      QApplication::sendEvent(widget, &release);
      i += n - 1;
    }
  }

  // Replaces the comment as a user would: select all and type.
  static void TypeComment(ImageSlotDialog& dialog, const QString& text) {
    dialog.CommentEdit()->setFocus();
    dialog.CommentEdit()->selectAll();
    Type(dialog.CommentEdit(), text);
  }

  static QStringList Names(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  TempDir dir;
  std::string folder;
  FakePlatform platform;
  FakeForm form;
  Program p;
  PreviewImage preview;
};

TEST_F(ImageSlotDialogTest, EmptySlotShowsThePictureFolderAndOkStoresNothing) {
  for (int n = 1; n <= 5; ++n) p.document.listing[AdditionalComment(n)] = "c" + std::to_string(n);
  form.boxes[ControlId::TitleImage] = "typed by hand";
  auto dialog = Open(2);
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromStdString(folder));
  EXPECT_EQ(preview.width, 0);
  EXPECT_EQ(Names(dialog->PictureList()), QStringList({"a.jpg", "b.gif"}));
  // Every comment is copied into the listing when the dialog opens, whatever the slot.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(p.document.listing[AdditionalComment(n)], "c" + std::to_string(n));
  dialog->OkButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(p.document.listing[RE_OBJECT_TITLEIMAGE], "");
  EXPECT_EQ(form.boxes[ControlId::TitleImage], "");  // the box is given the field, replacing what was typed
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ImageSlotDialogTest, MissingFileIsShownWithAnEmptyPaneAndStoredAgain) {
  const std::string missing = folder + "gone/PHOTO.JPG";
  p.document.listing[RE_AGENT_PHOTO] = missing;
  auto dialog = Open(0);
  EXPECT_EQ(dialog->ShownPath(), missing);
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromStdString(missing));
  EXPECT_EQ(preview.width, 0);
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_AGENT_PHOTO], missing);
  EXPECT_EQ(form.boxes[ControlId::AgentPhoto], missing);
}

TEST_F(ImageSlotDialogTest, ExistingSlotPictureIsPreviewedAtOpening) {
  p.document.listing[RE_OBJECT_PLAN] = folder + "plan.bmp";
  auto dialog = Open(3);
  EXPECT_EQ(preview.width, 30);
  EXPECT_EQ(preview.height, 20);
  dialog->close();
  // Closing resets the size, so the next dialog starts with a white pane.
  EXPECT_EQ(preview.width, 0);
  EXPECT_EQ(preview.height, 0);
  EXPECT_EQ(preview.aspect, 0.0f);
}

// A picture whose header claims 60000 x 60000 pixels is named on the pane (its tooltip, and its
// description for a screen reader); the pane keeps the picture it showed, and the next one clears it.
TEST_F(ImageSlotDialogTest, APictureTooLargeToReadIsNamedOnThePane) {
  WriteBytes(dir / "huge.gif", testing::ClaimingGif());
  auto dialog = Open(1);
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  EXPECT_TRUE(dialog->Pane()->toolTip().isEmpty());
  ASSERT_TRUE(Pick(*dialog, "huge.gif"));
  const QString named = QString::fromStdString(pictures::TooLargeText(folder + "huge.gif", 60000, 60000));
  EXPECT_EQ(dialog->Pane()->toolTip(), named);
  EXPECT_EQ(dialog->Pane()->accessibleDescription(), named);
  EXPECT_EQ(preview.width, 400) << "the picture before stays on show";
  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  EXPECT_TRUE(dialog->Pane()->toolTip().isEmpty());
  EXPECT_EQ(preview.width, 200);
}

TEST_F(ImageSlotDialogTest, PickingALowerCasedNamePreviewsAndStoresTheRealFile) {
  auto dialog = Open(1);
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  EXPECT_EQ(preview.width, 400);
  EXPECT_EQ(preview.height, 200);
  EXPECT_EQ(dialog->ShownPath(), folder + "A.JPG");
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromStdString(folder + "A.JPG"));
  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  EXPECT_EQ(preview.width, 200);
  EXPECT_EQ(preview.height, 400);
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_AREA], folder + "b.gif");
  EXPECT_EQ(form.boxes[ControlId::Area], folder + "b.gif");
}

TEST(PictureEnding, CheckUsesTheLastFourCharactersOfTheTrimmedPathInAnyCase) {
  struct Case {
    const char* path;
    bool stored;
  } cases[] = {
      {"/p/PHOTO.JPG", true},
      {"/p/photo.jpeg", true},
      {"/p/photojpeg", true},
      {"/p/x.Gif", true},
      {"/p/plan.BMP", true},
      {"  /p/a.jpg  ", true},
      {"/p/a.png", false},
      {"/p/", false},
      {"/p/a.jpg.txt", false},
      {"jpg", false},
      {"", false},
      {"/p/a.jpg\t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasPictureEnding(c.path), c.stored) << '"' << c.path << '"';
}

TEST_F(ImageSlotDialogTest, BitmapPathFromAProjectPassesOkAndAFolderDoesNot) {
  p.document.listing[RE_OBJECT_PLAN] = "  /old/PLAN.BMP ";
  auto dialog = Open(3);
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_PLAN], "  /old/PLAN.BMP ");  // stored as shown, spaces and all

  // After Browse the shown path is a folder: Ok keeps the old picture.
  platform.folderChoices.push_back(folder + "/");
  dialog = Open(3);
  dialog->BrowseButton()->click();
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_PLAN], "  /old/PLAN.BMP ");
}

TEST_F(ImageSlotDialogTest, BrowseRefillsTheListAndKeepsThePreview) {
  TempDir other;
  WriteBytes(other / "Garden.GIF", testing::TwoHalvesGif(20, 10, 0xFF0000, 0x00FF00));
  platform.folderChoices.push_back(other.path());
  p.session.pictureFolder = folder + "/";  // two separators: the chooser gets none
  auto dialog = Open(2);
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  dialog->BrowseButton()->click();
  ASSERT_EQ(platform.folderDialogs.size(), 1u);
  EXPECT_EQ(platform.folderDialogs[0], dir.path());
  EXPECT_EQ(p.session.pictureFolder, other.path() + "/");
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromStdString(other.path() + "/"));
  EXPECT_EQ(Names(dialog->PictureList()), QStringList({"garden.gif"}));
  EXPECT_EQ(preview.width, 400);  // still the picture picked before
  ASSERT_TRUE(Pick(*dialog, "garden.gif"));
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_TITLEIMAGE], other.path() + "/Garden.GIF");

  // A cancelled chooser keeps the folder.
  dialog = Open(2);
  dialog->BrowseButton()->click();
  EXPECT_EQ(p.session.pictureFolder, other.path() + "/");
  dialog->close();
}

// Additional picture 2 (slot 5) with the comment "old", in every way of closing.
TEST_F(ImageSlotDialogTest, CommentOfAdditionalPictureTwoAfterOk) {
  p.document.listing[RE_OBJECT_COM2] = "old";
  p.document.listing[RE_OBJECT_DOP2] = folder + "kitchen.jpg";
  auto dialog = Open(5, "Load Kitchen");
  EXPECT_EQ(dialog->CommentEdit()->toPlainText(), "old");
  TypeComment(*dialog, "new");
  dialog->OkButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM2], "new");
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP2], folder + "kitchen.jpg");
  EXPECT_EQ(form.boxes[ControlId::Additional2], folder + "kitchen.jpg");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ImageSlotDialogTest, OkWithoutAPictureEndingStoresNotEvenTheComment) {
  p.document.listing[RE_OBJECT_COM2] = "old";
  auto dialog = Open(5);
  TypeComment(*dialog, "new");
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM2], "old");
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP2], "");
}

TEST_F(ImageSlotDialogTest, CommentOfAdditionalPictureTwoAfterCloseAndYes) {
  p.document.listing[RE_OBJECT_COM2] = "old";
  auto dialog = Open(5);
  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  TypeComment(*dialog, "new");
  platform.answers.push_back(MessageAnswer::Yes);
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Save current changes?");
  EXPECT_EQ(platform.messages[0].title, "Exit");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM2], "new");
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP2], folder + "b.gif");
}

TEST_F(ImageSlotDialogTest, CommentOfAdditionalPictureTwoAfterCloseAndNo) {
  p.document.listing[RE_OBJECT_COM2] = "old";
  auto dialog = Open(5);
  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  TypeComment(*dialog, "new");
  platform.answers.push_back(MessageAnswer::No);
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM2], "old");
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP2], "");
  EXPECT_EQ(form.boxes[ControlId::Additional2], "");
}

TEST_F(ImageSlotDialogTest, CommentOfAdditionalPictureTwoAfterCloseAndCancel) {
  p.document.listing[RE_OBJECT_COM2] = "old";
  auto dialog = Open(5);
  TypeComment(*dialog, "new");
  platform.answers.push_back(MessageAnswer::Cancel);
  dialog->close();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->CommentEdit()->toPlainText(), "new");
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM2], "old");
  EXPECT_EQ(form.boxes.count(ControlId::Additional2), 0u);  // not closed: the main window's box is untouched
  // Escape is the close box too.
  platform.answers.push_back(MessageAnswer::No);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(ImageSlotDialogTest, CloseWithoutAnEditAsksNothingAndDiscardsAPick) {
  for (int n = 1; n <= 5; ++n)
    p.document.listing[AdditionalComment(n)] = std::string(1, static_cast<char>('a' + n - 1));
  auto dialog = Open(6);
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP3], "");

  dialog = Open(0);
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  dialog->close();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(p.document.listing[RE_AGENT_PHOTO], "");
}

TEST_F(ImageSlotDialogTest, ClearingTheCommentEmptiesTheBoxOnly) {
  p.document.listing[RE_OBJECT_COM4] = "line one\r\nline two";
  p.document.listing[RE_OBJECT_DOP4] = folder + "b.gif";
  auto dialog = Open(7);
  EXPECT_EQ(dialog->CommentEdit()->toPlainText(), "line one\nline two");
  dialog->ClearCommentButton()->click();
  EXPECT_EQ(dialog->CommentEdit()->toPlainText(), "");
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM4], "line one\r\nline two");
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM4], "");
}

TEST_F(ImageSlotDialogTest, UneditedCommentComesBackByteForByte) {
  // A lone CR and an undefined byte cannot be shown exactly; unedited they must not count as changes.
  p.document.listing[RE_OBJECT_COM1] = "odd\rtext \x81 end";
  auto dialog = Open(4);
  dialog->close();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM1], "odd\rtext \x81 end");
}

TEST_F(ImageSlotDialogTest, CommentBoxRefusesCharactersOutsideWindows1252AndTextBeyond512) {
  p.document.listing[RE_OBJECT_DOP1] = folder + "b.gif";
  auto dialog = Open(4);
  MultiLineBox* box = dialog->CommentEdit();
  TypeComment(*dialog, QString::fromUtf8("Caf\u00e9 \u0434\u043e\u043c"));
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("Caf\u00e9 "));
  EXPECT_TRUE(dialog->CommentHint()->text().contains(QString::fromUtf8("\u043c")));
  Type(box, QString::fromUtf8(" \u20ac!"));  // the euro sign is in Windows-1252
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("Caf\u00e9  \u20ac!"));
  EXPECT_TRUE(dialog->CommentHint()->text().isEmpty());  // gone with the next accepted key

  QApplication::clipboard()->setText(QString::fromUtf8("a\u4e2db\r\nc"));
  box->paste();
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("Caf\u00e9  \u20ac!ab\nc"));
  EXPECT_TRUE(dialog->CommentHint()->text().contains(QString::fromUtf8("\u4e2d")));

  // 508 characters and a line break (2) leave room for 2 more.
  box->clear();
  QTest::keyClicks(box, QString(508, QLatin1Char('x')));
  QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Return);  // plain Enter inserts nothing
  QTest::keyClicks(box, "yzw");
  EXPECT_EQ(StoredLength(box->toPlainText()), kCommentLimit);
  EXPECT_TRUE(box->toPlainText().endsWith(QLatin1String("x\nyz")));
  EXPECT_FALSE(dialog->CommentHint()->text().isEmpty());
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM1], std::string(508, 'x') + "\r\nyz");
}

TEST_F(ImageSlotDialogTest, PictureNameWindows1252CannotHoldIsRefusedNotChanged) {
  WriteBytes(dir / "Дом.jpg", testing::Encoded(testing::TwoHalves(40, 20, Qt::red, Qt::blue), "JPG"));
  p.document.listing[RE_OBJECT_DOP1] = "/before.jpg";
  auto dialog = Open(4);
  ASSERT_TRUE(Pick(*dialog, QString::fromUtf8("дом.jpg")));
  EXPECT_EQ(preview.width, 40);  // it can still be looked at
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromStdString(folder) + QString::fromUtf8("Дом.jpg"));
  dialog->OkButton()->click();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(platform.messages[0].text.find(folder + "???.jpg"), std::string::npos);
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP1], "/before.jpg");
  // Yes to the close box's question refuses it the same way, and the dialog stays.
  TypeComment(*dialog, "edited");
  platform.answers.push_back(MessageAnswer::Yes);
  dialog->close();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(platform.messages.size(), 3u);
  EXPECT_EQ(platform.messages[1].text, "Save current changes?");
  EXPECT_EQ(platform.messages[2].icon, MessageIcon::Error);
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP1], "/before.jpg");
  EXPECT_EQ(p.document.listing[RE_OBJECT_COM1], "");
  // Another pick is stored normally.
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  dialog->OkButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP1], folder + "A.JPG");
}

// The picture folder is the file system's, in any letters: its pictures are listed and shown, but
// a project cannot store a path through a folder named outside Windows-1252, so Ok refuses it.
TEST_F(ImageSlotDialogTest, PictureInAFolderAProjectCannotNameIsShownButRefused) {
  const std::string far = dir / "東京";
  std::filesystem::create_directories(far);
  WriteBytes(far + "/c.jpg", testing::Encoded(testing::TwoHalves(40, 20, Qt::red, Qt::blue), "JPG"));
  p.session.pictureFolder = far + "/";
  p.document.listing[RE_OBJECT_DOP1] = "/before.jpg";
  auto dialog = Open(4);
  ASSERT_TRUE(Pick(*dialog, "c.jpg"));
  EXPECT_EQ(preview.width, 40);
  EXPECT_EQ(dialog->PathLabel()->text(), QString::fromUtf8((far + "/c.jpg").c_str()));
  dialog->OkButton()->click();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(platform.messages[0].text.find(folder + "?\?/c.jpg"), std::string::npos) << platform.messages[0].text;
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP1], "/before.jpg");
  dialog->close();
}

TEST_F(ImageSlotDialogTest, TitleIsShownAsGiven) {
  const std::string title =
      "Load K\xFC"
      "che";  // Windows-1252 u-umlaut
  auto dialog = Open(4, title);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Load K\u00fcche"));
  dialog->close();
}

TEST_F(ImageSlotDialogTest, LayoutFollowsDialogUnitsAndSlotsWithoutCommentAreCut) {
  for (int slot = 0; slot < 9; ++slot) {
    SCOPED_TRACE(slot);
    auto dialog = Open(slot);
    const bool comment = slot >= 4;
    EXPECT_EQ(dialog->size(), comment ? DluSize(345, 252) : DluSize(343, 187));
    EXPECT_EQ(dialog->CommentEdit() != nullptr, comment);
    EXPECT_EQ(dialog->findChild<QLabel*>(QString::number(ToInt(ControlId::SlotCommentLabel))) != nullptr, comment);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QString::number(ToInt(ControlId::SlotClearComment))) != nullptr, comment);
    EXPECT_EQ(dialog->PictureList()->geometry(), DluRect(5, 38, 125, 142));
    EXPECT_EQ(dialog->BrowseButton()->geometry(), DluRect(5, 20, 60, 15));
    EXPECT_EQ(dialog->OkButton()->geometry(), DluRect(69, 20, 60, 15));
    EXPECT_EQ(dialog->PathLabel()->geometry(), DluRect(5, 5, 335, 11));
    EXPECT_EQ(dialog->Pane()->geometry(), DluRect(155, 20, 182, 156));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(214, 214, 180));
    EXPECT_EQ(dialog->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(dialog->PathLabel()->palette().color(QPalette::Window), QColor(215, 215, 198));
    if (comment) {
      EXPECT_EQ(dialog->CommentEdit()->geometry(), DluRect(5, 196, 335, 50));
      EXPECT_EQ(dialog->CommentEdit()->palette().color(QPalette::Base), QColor(255, 255, 240));
    }
    dialog->close();
  }
}

// Grabs the dialog with a landscape and then a portrait picture, and checks what the pane shows.
TEST_F(ImageSlotDialogTest, GrabbedPaneShowsTheFittedPictureOnWhite) {
  auto dialog = Open(5, "Load Kitchen");
  PreviewPane* pane = dialog->Pane();
  QDir().mkpath(QStringLiteral(DOMICRA_GRABS));

  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  const QRect wide = pane->PictureRect();
  EXPECT_EQ(wide.width(), pane->contentsRect().width());
  dialog->grab().save(QStringLiteral(DOMICRA_GRABS "/image_slot_landscape.png"));
  QImage shot = pane->grab().toImage();
  EXPECT_GT(QColor(shot.pixel(wide.left() + 5, wide.center().y())).red(), 240);    // red half
  EXPECT_GT(QColor(shot.pixel(wide.right() - 5, wide.center().y())).blue(), 200);  // blue half
  EXPECT_EQ(QColor(shot.pixel(wide.center().x(), wide.top() - 3)), QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));  // thin border

  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  const QRect tall = pane->PictureRect();
  EXPECT_EQ(tall.height(), pane->contentsRect().height());
  dialog->grab().save(QStringLiteral(DOMICRA_GRABS "/image_slot_portrait.png"));
  shot = pane->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(tall.left() + 3, tall.center().y())), QColor(0, 192, 0));
  // Nothing of the landscape picture remains beside the portrait one.
  EXPECT_EQ(QColor(shot.pixel(wide.left() + 5, wide.center().y())), QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(wide.right() - 5, wide.center().y())), QColor(Qt::white));
  dialog->close();

  // A slot without a comment: the dialog is cut below the list.
  dialog = Open(0, "Load photo of a realtor");
  ASSERT_TRUE(Pick(*dialog, "a.jpg"));
  dialog->grab().save(QStringLiteral(DOMICRA_GRABS "/image_slot_cut.png"));
  dialog->close();
}

// A 24-megapixel progressive JPEG, the slowest kind of picture to preview, in the picture folder.
class BigPictureTest : public ImageSlotDialogTest {
 protected:
  static void SetUpTestSuite() {
    QBuffer buffer(&bytes_);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(testing::PhotoLike(6000, 4000)));
  }
  void SetUp() override {
    ImageSlotDialogTest::SetUp();
    WriteBytes(dir / "big.jpg", bytes_.toStdString());
  }
  static QByteArray bytes_;
};
QByteArray BigPictureTest::bytes_;

// While the big picture decodes, the window's event loop keeps running: a timer measures the
// longest gap between its ticks. The wait cursor is on until the picture is shown. The machine
// may be shared, so a stall from elsewhere can spoil one try; three tries get the chance to pass,
// while a decode on the window's thread (hundreds of milliseconds) would fail all three.
TEST_F(BigPictureTest, DecodingLeavesTheWindowsEventLoopFree) {
  auto dialog = Open(2);
  // Decoding on the window's thread would stall the loop for the whole decode. How short the gaps
  // are is a figure of the machine (printed here, measured alone in the benchmarks); what must
  // hold anywhere is that the loop keeps running while the picture decodes.
  double bestShare = 1.0;
  for (int attempt = 0; attempt < 3 && bestShare > 0.1; ++attempt) {
    ASSERT_TRUE(Pick(*dialog, "a.jpg"));
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    bool waitCursorSeen = false;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
      const QCursor* cursor = QGuiApplication::overrideCursor();
      waitCursorSeen = waitCursorSeen || (cursor && cursor->shape() == Qt::WaitCursor);
      if (!dialog->PreviewPending() || now > 30000) loop.quit();
    });
    ticker.start();
    clock.start();
    ASSERT_TRUE(dialog->PickPicture("big.jpg"));
    loop.exec();
    const qint64 decoding = clock.elapsed();
    ticker.stop();
    ASSERT_FALSE(dialog->PreviewPending());
    EXPECT_EQ(preview.width, 6000);
    EXPECT_EQ(preview.height, 4000);
    EXPECT_TRUE(waitCursorSeen);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The decode takes long enough that doing it on the window's thread would show as a stall.
    EXPECT_GT(decoding, 40);
    std::fprintf(stderr, "try %d: decoding %lld ms, longest event-loop gap %lld ms\n", attempt + 1,
                 static_cast<long long>(decoding), static_cast<long long>(longest));
    bestShare = std::min(bestShare, static_cast<double>(longest) / static_cast<double>(std::max<qint64>(decoding, 1)));
  }
  EXPECT_LT(bestShare, 0.25) << "the longest gap of the event loop is a large part of the decode";
}

// Stepping on before the big picture is done: the newer pick is shown and the big picture's late
// result is dropped.
TEST_F(BigPictureTest, NewestSelectionWinsAndAnOutdatedResultIsDropped) {
  auto dialog = Open(2);
  ASSERT_TRUE(dialog->PickPicture("big.jpg"));
  ASSERT_TRUE(Pick(*dialog, "b.gif"));
  WaitForBackgroundWork();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview.width, 200);
  EXPECT_EQ(preview.height, 400);
  EXPECT_EQ(dialog->ShownPath(), folder + "b.gif");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  dialog->OkButton()->click();
  EXPECT_EQ(p.document.listing[RE_OBJECT_TITLEIMAGE], folder + "b.gif");
}

// Closing while a picture decodes: the size goes back to 0 and stays there, the cursor is normal.
TEST_F(BigPictureTest, ClosingWhileDecodingShowsNothingLater) {
  auto dialog = Open(2);
  ASSERT_TRUE(dialog->PickPicture("big.jpg"));
  dialog->close();
  WaitForBackgroundWork();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview.width, 0);
  EXPECT_EQ(preview.height, 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  dialog.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview.width, 0);
}

}  // namespace
}  // namespace domicra
