/*
 * Reads the title picture and the five additional pictures out of the form into a
 * PictureArrangement, lets the user reorder them in a list with thumbnails, and writes them back
 * only when Ok is pressed. The dialog works on its own copy (arrangement_), taken once when it is
 * built, so Cancel leaves the form and the listing untouched. Each move changes that copy, after
 * which Fill rebuilds every list row from it and UpdateButtons enables only the buttons the
 * current row allows. ArrangePictures runs the dialog modally and calls Apply only on Ok.
 */
#include "app/arrange_pictures_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

// Edge of a thumbnail in pixels; the list's icon size and its row height (kThumb + 8) follow from
// it.
constexpr int kThumb = 64;
// A thumbnail is read only from a regular file of at most this size.
constexpr qint64 kMaxThumbFileBytes = qint64{64} << 20;

// Row 0 is the title picture's field; rows 1 to 5 map to the additional pictures of the same
// number.
FieldId PictureField(int row) { return row == 0 ? RE_OBJECT_TITLEIMAGE : AdditionalPicture(row); }

// The label an additional picture's name box holds by default, used to tell a name the user typed
// from the place's own.
std::string DefaultName(int row) { return Info(AdditionalName(row)).defaultLabel; }

// Always gives a kThumb by kThumb icon; a readable picture is scaled to fit with its aspect kept
// and centred on the grey square.
QIcon Thumbnail(const std::string& path) {
  QPixmap canvas(kThumb, kThumb);
  // A place without a picture, or one that cannot be shown, is a grey square.
  canvas.fill(QColor(230, 230, 230));
  // The path is trimmed, so spaces around a name typed into the box do not hide an existing file.
  const QString file = ToQt(Trim(path));
  QFileInfo info(file);
  // isFile turns away folders and missing files, and the size limit is checked before any decoding
  // starts.
  if (!file.isEmpty() && info.isFile() && info.size() <= kMaxThumbFileBytes) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // Only the header is read here; an unknown or broken format gives an invalid size and keeps
    // the grey square.
    const QSize size = reader.size();
    // Large pictures are decoded scaled down (JPEG does this cheaply) and within a pixel budget.
    if (size.isValid() && qint64{size.width()} * size.height() <= qint64{200} * 1000 * 1000) {
      // For example a 4000 by 3000 picture is decoded straight to 64 by 48.
      reader.setScaledSize(size.scaled(kThumb, kThumb, Qt::KeepAspectRatio));
      const QImage image = reader.read();
      if (!image.isNull()) {
        QPainter painter(&canvas);
        // The 64 by 48 example lands at (0, 8): the spare height is split evenly above and below.
        painter.drawImage((kThumb - image.width()) / 2, (kThumb - image.height()) / 2, image);
      }
    }
  }
  return QIcon(canvas);
}

}  // namespace

// Row 0 takes only its path, since the title picture has no name or comment; rows 1 to 5 also take
// their name box and their comment from the listing.
PictureArrangement PictureArrangement::FromWindow(Program& p) {
  PictureArrangement a;
  for (int row = 0; row < 6; ++row) {
    Entry& e = a.entries[static_cast<size_t>(row)];
    e.path = p.form->BoxText(BoxOf(PictureField(row)));
    if (row == 0) continue;
    e.name = p.form->BoxText(BoxOf(AdditionalName(row)));
    // A name equal to its place's default, trimmed on both sides ("Kitchen " against "Kitchen"),
    // is kept empty so that after a move it takes its new place's default instead.
    if (Trim(e.name) == Trim(DefaultName(row))) e.name.clear();
    e.comment = p.document.listing[AdditionalComment(row)];
  }
  return a;
}

// The mirror of FromWindow: paths go into all six boxes, names and comments into rows 1 to 5 only.
void PictureArrangement::Apply(Program& p) const {
  for (int row = 0; row < 6; ++row) {
    const Entry& e = entries[static_cast<size_t>(row)];
    p.form->SetBoxText(BoxOf(PictureField(row)), e.path);
    if (row == 0) continue;
    // An empty name writes the row's own default, so a picture moved from Add.2 to Add.3 shows
    // Add.3's default name.
    p.form->SetBoxText(BoxOf(AdditionalName(row)), e.name.empty() ? DefaultName(row) : e.name);
    p.document.listing[AdditionalComment(row)] = e.comment;
  }
}

// Row 1 cannot move up because row 0 is the title place; the whole entry (path, name, comment)
// swaps with the row above, and any row outside 2 to 5, such as -1, changes nothing.
bool PictureArrangement::MoveUp(int row) {
  if (row < 2 || row > 5) return false;
  std::swap(entries[static_cast<size_t>(row)], entries[static_cast<size_t>(row - 1)]);
  return true;
}

bool PictureArrangement::MoveDown(int row) {
  // Row 5 is the last place and row 0 is not moved this way, so only rows 1 to 4 move down.
  if (row < 1 || row > 4) return false;
  std::swap(entries[static_cast<size_t>(row)], entries[static_cast<size_t>(row + 1)]);
  return true;
}

// Only the paths swap; the name and comment of the chosen row are dropped, so the former title
// picture arrives there with the place's default name and no comment.
bool PictureArrangement::MakeTitle(int row) {
  if (row < 1 || row > 5) return false;
  Entry& title = entries[0];
  Entry& other = entries[static_cast<size_t>(row)];
  std::swap(title.path, other.path);
  other.name.clear();
  other.comment.clear();
  return true;
}

// The arrangement is copied from the window here, once; later edits to the form while the dialog
// is open do not reach it.
ArrangePicturesDialog::ArrangePicturesDialog(Program& p, QWidget* parent)
    : QDialog(parent), arrangement_(PictureArrangement::FromWindow(p)) {
  setObjectName(QStringLiteral("ArrangePicturesDialog"));
  setWindowTitle(tr("Arrange pictures"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("pictures"));
  list_->setIconSize(QSize(kThumb, kThumb));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumWidth(420);
  up_ = new QPushButton(tr("Move &up"), this);
  up_->setObjectName(QStringLiteral("moveUp"));
  down_ = new QPushButton(tr("Move &down"), this);
  down_->setObjectName(QStringLiteral("moveDown"));
  title_ = new QPushButton(tr("Make &title picture"), this);
  title_->setObjectName(QStringLiteral("makeTitle"));
  // With auto-default off, Enter reaches Ok, the default button, even while one of these buttons
  // has the focus.
  for (QPushButton* b : {up_, down_, title_}) b->setAutoDefault(false);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("note"));
  note_->setWordWrap(true);
  // Plain text, so names and file paths in the note appear literally.
  note_->setTextFormat(Qt::PlainText);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = box->button(QDialogButtonBox::Ok);
  ok_->setDefault(true);

  auto* side = new QVBoxLayout;
  side->addWidget(up_);
  side->addWidget(down_);
  side->addWidget(title_);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  auto* listLabel = new QLabel(tr("&Pictures:"), this);
  // The buddy lets Alt+P move the focus to the list.
  listLabel->setBuddy(list_);
  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(list_, 1);
  top->addLayout(left, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(note_);
  layout->addWidget(box);

  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(+1); });
  connect(title_, &QPushButton::clicked, this, &ArrangePicturesDialog::ToTitle);
  // Keeps the button states in step with the selection as the user moves through the list.
  connect(list_, &QListWidget::currentRowChanged, this, &ArrangePicturesDialog::UpdateButtons);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setTabOrder(list_, up_);
  setTabOrder(up_, down_);
  setTabOrder(down_, title_);
  // Starts on the first additional picture, the first row that any of the three buttons can act
  // on.
  Fill(1);
  list_->setFocus();
  resize(540, 560);
}

// Rebuilds all six rows from arrangement_, reading each thumbnail from disk again, then selects
// `current` and refreshes the buttons.
void ArrangePicturesDialog::Fill(int current) {
  list_->clear();
  for (int row = 0; row < 6; ++row) {
    const PictureArrangement::Entry& e = arrangement_.entries[static_cast<size_t>(row)];
    const QString place = row == 0 ? tr("Title picture") : tr("Add.%1").arg(row);
    const std::string path = Trim(e.path);
    QString text = place + QStringLiteral(": ") + (path.empty() ? tr("(no picture)") : ToQt(path));
    // Names and comments appear for rows 1 to 5 only, matching what Apply writes.
    if (row > 0 && !e.name.empty()) text += QLatin1Char('\n') + tr("Name: %1").arg(ToQt(e.name));
    if (row > 0 && !e.comment.empty()) {
      QString comment = ToQt(e.comment).simplified();
      // The comment's runs of whitespace and line breaks become single spaces before it is cut to
      // 60 characters and an ellipsis.
      if (comment.size() > 60) comment = comment.left(60) + QStringLiteral("\u2026");
      text += QLatin1Char('\n') + tr("Comment: %1").arg(comment);
    }
    auto* item = new QListWidgetItem(Thumbnail(e.path), text, list_);
    // Only the height matters in the hint; it leaves room for the 64-pixel thumbnail.
    item->setSizeHint(QSize(0, kThumb + 8));
  }
  list_->setCurrentRow(current);
  UpdateButtons();
}

// The same ranges the arrangement's methods accept: up for rows 2 to 5, down for 1 to 4, title for
// 1 to 5; with no row selected (-1) all three are off.
void ArrangePicturesDialog::UpdateButtons() {
  const int row = list_->currentRow();
  up_->setEnabled(row >= 2);
  down_->setEnabled(row >= 1 && row <= 4);
  title_->setEnabled(row >= 1);
}

void ArrangePicturesDialog::Move(int delta) {
  const int row = list_->currentRow();
  // The selection follows the moved picture: moving row 3 up refills the list with row 2 current;
  // a refused move leaves the list as it is.
  if (delta < 0 ? arrangement_.MoveUp(row) : arrangement_.MoveDown(row)) Fill(row + delta);
  // The clicked button took the focus; giving it back to the list lets the arrow keys and
  // shortcuts go on working.
  list_->setFocus();
}

void ArrangePicturesDialog::ToTitle() {
  const int row = list_->currentRow();
  // Copied before MakeTitle clears the chosen row's name and comment, so the note can say whether
  // anything was dropped.
  const PictureArrangement::Entry before = arrangement_.entries[static_cast<size_t>(row)];
  if (!arrangement_.MakeTitle(row)) return;
  note_->setText(before.name.empty() && before.comment.empty()
                     ? QString()
                     : tr("The new title picture's name and comment are left out: the title picture has neither."));
  // The list is rebuilt with the new title picture selected, and the note is emptied when nothing
  // was lost.
  Fill(0);
  list_->setFocus();
}

// Apply runs only after Ok; the return value tells the caller whether the form changed.
bool ArrangePictures(Program& p, QWidget* parent) {
  ArrangePicturesDialog dialog(p, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Arrangement().Apply(p);
  return true;
}

}  // namespace domicra
