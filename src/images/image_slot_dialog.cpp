#include "images/image_slot_dialog.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "commands/choosers.h"
#include "commands/picture_slot_commands.h"
#include "images/preview_pane.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_boxes.h"

namespace domicra {

namespace {

// Layout in dialog units.
constexpr int kDialogWidth = 345, kDialogHeight = 252;
// Slots without a comment are cut to an outer size of 347 x 203 units; inside a standard
// frame (2 units at each side, a 14-unit caption) that leaves 343 x 187 units.
constexpr int kCutWidth = 343, kCutHeight = 187;

const QColor kDialogText(0, 0, 255);
const QColor kDialogBack(214, 214, 180);
const QColor kPathBack(215, 215, 198);
const QColor kCommentBack(255, 255, 240);
const QColor kHintText(176, 0, 0);

// The object name of a control: its id's number.
QString IdName(ControlId id) { return QString::number(ToInt(id)); }

QPushButton* MakeButton(QWidget* parent, ControlId id, const char* text, QRect place) {
  auto* button = new QPushButton(QCoreApplication::translate("domicra::ImageSlotDialog", text), parent);
  button->setObjectName(IdName(id));
  button->setGeometry(place);
  button->setAutoDefault(false);  // Enter has no meaning of its own in this dialog
  return button;
}

}  // namespace

QThreadPool& PreviewDecodePool() {
  static QThreadPool pool;
  return pool;
}

ImageSlotDialog::ImageSlotDialog(Program& p, QWidget* owner, const std::string& title, PreviewImage& preview)
    : QDialog(owner), p_(p), preview_(preview), title_(title), slot_(std::clamp(p.session.currentImageSlot, 0, 8)) {
  setObjectName(QStringLiteral("ImageSlotDialog"));
  setWindowTitle(ToQt(title));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  if (owner) setWindowIcon(owner->window()->windowIcon());  // the program's icon
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kDialogBack);
  pal.setColor(QPalette::WindowText, kDialogText);
  setPalette(pal);
  setAutoFillBackground(true);

  list_ = new QListWidget(this);
  list_->setObjectName(IdName(ControlId::SlotPictureList));
  list_->setGeometry(DluRect(5, 38, 125, 142));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setUniformItemSizes(true);
  QPalette listPal = list_->palette();
  listPal.setColor(QPalette::Text, Qt::black);
  list_->setPalette(listPal);
  browse_ = MakeButton(this, ControlId::SlotBrowse, QT_TRANSLATE_NOOP("domicra::ImageSlotDialog", "Browse"), DluRect(5, 20, 60, 15));

  const std::string start = SlotPath(p_, slot_);
  if (HasComment()) {
    commentLabel_ = new QLabel(tr("Comment for the image"), this);
    commentLabel_->setObjectName(IdName(ControlId::SlotCommentLabel));
    commentLabel_->setGeometry(DluRect(5, 185, 90, 10));
    commentLabel_->setAlignment(Qt::AlignCenter);
    commentLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    clearComment_ = MakeButton(this, ControlId::SlotClearComment, QT_TRANSLATE_NOOP("domicra::ImageSlotDialog", "Clearing the comment"), DluRect(96, 185, 85, 10));
    // Several lines of Windows-1252 text; Enter belongs to the dialog, and an input with
    // characters Windows-1252 cannot hold goes in without them, the hint beside saying why.
    MultiLineRules rules;
    rules.maxChars = kCommentLimit;
    rules.enterToDialog = true;
    rules.dropRefused = true;
    rules.refusalTip = false;
    rules.keepUnedited = true;
    comment_ = new MultiLineBox(this, rules);
    comment_->document()->setDocumentMargin(4);  // Qt's usual margin around the text
    comment_->setObjectName(IdName(ControlId::SlotComment));
    comment_->setGeometry(DluRect(5, 196, 335, 50));
    comment_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QPalette commentPal = comment_->palette();
    commentPal.setColor(QPalette::Base, kCommentBack);
    commentPal.setColor(QPalette::Text, Qt::black);
    comment_->setPalette(commentPal);
    comment_->SetBoxText(SlotComment(p_, slot_));
    // Says why a typed or pasted character was left out of the comment.
    commentHint_ = new QLabel(this);
    commentHint_->setObjectName(QStringLiteral("CommentHint"));
    commentHint_->setGeometry(DluRect(185, 185, 155, 10));
    QPalette hintPal = commentHint_->palette();
    hintPal.setColor(QPalette::WindowText, kHintText);
    commentHint_->setPalette(hintPal);
    connect(comment_, &MultiLineBox::InputChecked, commentHint_, [this](const QString& refused, bool cut) {
      if (!refused.isEmpty()) {
        commentHint_->setText(tr("\"%1\" cannot be kept in a comment").arg(refused));
      } else if (cut) {
        commentHint_->setText(tr("A comment holds at most %1 characters").arg(kCommentLimit));
      } else {
        commentHint_->clear();  // an input went in whole
      }
    });
    connect(clearComment_, &QPushButton::clicked, comment_, &QPlainTextEdit::clear);
    setFixedSize(DluSize(kDialogWidth, kDialogHeight));
  } else {
    setFixedSize(DluSize(kCutWidth, kCutHeight));
  }

  pathLabel_ = new QLabel(this);
  pathLabel_->setObjectName(IdName(ControlId::SlotPath));
  pathLabel_->setGeometry(DluRect(5, 5, 335, 11));
  pathLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pathLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pathLabel_->setTextFormat(Qt::PlainText);
  QPalette pathPal = pathLabel_->palette();
  pathPal.setColor(QPalette::Window, kPathBack);
  pathPal.setColor(QPalette::WindowText, Qt::black);
  pathLabel_->setPalette(pathPal);
  pathLabel_->setAutoFillBackground(true);
  ok_ = MakeButton(this, ControlId::SlotOk, QT_TRANSLATE_NOOP("domicra::ImageSlotDialog", "Ok"), DluRect(69, 20, 60, 15));

  pane_ = new PreviewPane(preview_, this);
  pane_->setObjectName(QStringLiteral("PreviewPane"));
  pane_->setGeometry(DluRect(155, 20, 182, 156));
  connect(&decoding_, &QFutureWatcher<Decoded>::finished, this, &ImageSlotDialog::OnPreviewDecoded);

  // An empty slot shows the picture folder; a slot with a path shows it and, when the file
  // is there, its picture.
  if (start.empty()) {
    SetShown(FolderShown(p_.session.pictureFolder));
  } else {
    // The slot's path is the project's text (Windows-1252).
    const std::string path = fs::PathOfProjectText(start);
    SetShown({start, true, ToQt(start), fs::ToNative(path)});
    if (fs::IsOrdinaryFile(path)) ShowPreview();
  }
  // The list always shows the picture folder, not the folder of the slot's picture.
  FillList();

  connect(list_, &QListWidget::itemSelectionChanged, this, &ImageSlotDialog::OnSelectionChanged);
  connect(browse_, &QPushButton::clicked, this, &ImageSlotDialog::OnBrowse);
  connect(ok_, &QPushButton::clicked, this, &ImageSlotDialog::OnOk);
}

// A decode still running finishes on its own thread with its own data; its result is dropped.
ImageSlotDialog::~ImageSlotDialog() {
  newest_->store(0);
  EndWait();
}

void ImageSlotDialog::FillList() {
  entries_ = FillPictureList(p_.session.pictureFolder);
  QSignalBlocker quiet(list_);
  list_->clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto* item = new QListWidgetItem(entries_[i].shownName);
    item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    list_->addItem(item);
  }
}

ImageSlotDialog::Shown ImageSlotDialog::FolderShown(const std::string& folder) {
  const QString display = PathToQt(folder);
  if (auto stored = fs::ProjectTextOfPath(folder)) return {*stored, true, display, fs::ToNative(folder)};
  return {WithPlaceholders(display), false, display, fs::ToNative(folder)};
}

void ImageSlotDialog::SetShown(Shown shown) {
  shown_ = std::move(shown);
  pathLabel_->setText(shown_.display);
  pathLabel_->setToolTip(shown_.display);
}

// The picture is decoded on a pooled thread, so the list, the buttons and typing stay live while a
// big photo decodes. The wait cursor stays on until the newest picture is shown (or fails).
void ImageSlotDialog::ShowPreview() {
  if (finished_) return;
  const std::uint64_t request = ++request_;
  newest_->store(request);
  if (!waiting_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    waiting_ = true;
  }
  auto job = [request, newest = newest_, path = shown_.native, fill = pane_->FillSize()] {
    Decoded out;
    out.request = request;
    if (newest->load() != request) return out;  // overtaken before it started
    // Below the window's priority: on a busy machine the window's thread gets the processor first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    out.ok = LoadPreview(out.image, path, fill, &out.refusal);
    return out;
  };
  // A watcher given a new future forgets the old one, whose result is then dropped unseen.
  decoding_.setFuture(QtConcurrent::run(&PreviewDecodePool(), std::move(job)));
}

void ImageSlotDialog::OnPreviewDecoded() {
  if (finished_ || !decoding_.future().isValid() || decoding_.future().resultCount() == 0) return;
  Decoded decoded = decoding_.future().takeResult();
  if (decoded.request != request_) return;
  if (decoded.ok) {
    // A failed decode leaves the picture on show.
    preview_.pixels = std::move(decoded.image.pixels);
    preview_.pixelWidth = decoded.image.pixelWidth;
    preview_.pixelHeight = decoded.image.pixelHeight;
    preview_.width = decoded.image.width;
    preview_.height = decoded.image.height;
    preview_.aspect = decoded.image.aspect;
    pane_->update();
  }
  // A refused picture is named where the pointer and a screen reader find it; the pane keeps
  // what it showed.
  const QString refusal = decoded.ok ? QString() : QString::fromUtf8(decoded.refusal.c_str());
  pane_->setToolTip(refusal);
  pane_->setAccessibleDescription(refusal);
  EndWait();
}

void ImageSlotDialog::EndWait() {
  if (!waiting_) return;
  waiting_ = false;
  QGuiApplication::restoreOverrideCursor();
}

bool ImageSlotDialog::PickPicture(const QString& shownName) {
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->text() == shownName) {
      list_->setCurrentRow(row);
      return true;
    }
  }
  return false;
}

void ImageSlotDialog::OnSelectionChanged() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  const size_t index = selected.front()->data(Qt::UserRole).toULongLong();
  if (index >= entries_.size()) return;
  const PictureEntry& entry = entries_[index];
  // The path names the real file, whose name may differ in case from the listed one.
  const std::string& folder = p_.session.pictureFolder;
  const std::string nativeName = entry.native.filename().native();
  const QString display = PathToQt(folder + nativeName);
  // The project keeps the path in Windows-1252: a folder or a name it cannot hold is refused when
  // the picture is taken (SlotPictureStorable), with the reason and what to do.
  if (auto stored = fs::ProjectTextOfPath(folder + nativeName)) {
    SetShown({*stored, true, display, entry.native});
  } else {
    SetShown({WithPlaceholders(display), false, display, entry.native});
  }
  ShowPreview();
}

void ImageSlotDialog::OnBrowse() {
  p_.session.pictureFolder = ChooseFolder(p_, p_.session.pictureFolder);
  FillList();
  const std::string& folder = p_.session.pictureFolder;
  SetShown(FolderShown(folder));
}

SlotPicture ImageSlotDialog::Picture() const { return {shown_.text, shown_.encodable}; }

std::string ImageSlotDialog::Comment() const { return comment_ ? comment_->BoxText() : std::string(); }

void ImageSlotDialog::OnOk() {
  if (ConfirmSlot(p_, slot_, title_, Picture(), Comment())) accept();
}

void ImageSlotDialog::reject() {
  if (CloseSlot(p_, slot_, title_, Picture(), Comment())) QDialog::reject();
}

void ImageSlotDialog::done(int result) {
  QDialog::done(result);
  if (finished_) return;
  finished_ = true;
  newest_->store(0);  // no picture asked for any more
  EndWait();
  preview_.width = 0;
  preview_.height = 0;
  preview_.aspect = 0.0f;
  ShowSlotInForm(p_, slot_);
}

void OpenImageSlotDialog(Program& p, QWidget* owner, const std::string& title) {
  if (p.session.currentImageSlot < 0 || p.session.currentImageSlot > 8) return;
  ImageSlotDialog dialog(p, owner, title);
  dialog.exec();
}

}  // namespace domicra
