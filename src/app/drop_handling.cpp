#include "app/drop_handling.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "commands/picture_slot_commands.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

namespace domicra {

bool IsProjectFileName(const QString& file) { return file.endsWith(QStringLiteral(".qvt"), Qt::CaseInsensitive); }

QString DropHandler::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

void DropHandler::WatchSlot(QWidget* w, int slot) {
  slots_[w] = slot;
  Watch(w);
}

void DropHandler::Watch(QWidget* w) {
  w->setAcceptDrops(true);
  w->installEventFilter(this);
}

bool DropHandler::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString file = DroppedFile(drop->mimeData());
  auto slot = slots_.find(watched);
  // A slot takes any one file (a wrong one is refused with a message on the drop); elsewhere only
  // a project file is taken, and other drops (text into a box) go on as usual.
  const bool project = IsProjectFileName(file);
  const bool taken = !file.isEmpty() && (slot != slots_.end() || project);
  if (!taken) {
    if (slot != slots_.end() && drop->mimeData() && drop->mimeData()->hasUrls()) {
      drop->ignore();
      return true;  // several files or a remote one: not for a slot's box either
    }
    return false;
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    if (slot != slots_.end() && !project) {
      if (hooks_.dropPicture) hooks_.dropPicture(slot->second, file);
    } else if (hooks_.openProject) {
      hooks_.openProject(file);
    }
  }
  return true;
}

std::string RefusedDropText(const std::string& file) {
  return WithPlaceholders(QCoreApplication::translate(
             "domicra::DropHandler", "This is not a picture that Domicra can use, or the file is missing:")) +
         "\r\n" + file + "\r\n" +
         WithPlaceholders(QCoreApplication::translate("domicra::DropHandler", "Use a .jpg, .jpeg, .gif or .bmp file."));
}

bool DropPictureOnSlot(Program& p, int slot, const std::string& title, const QString& file) {
  const QString native = QDir::toNativeSeparators(file);
  const std::optional<std::string> text = FromQt(native);
  // A name the program cannot hold shows '?' for what it lacks, as the picture dialog's does.
  SlotPicture picture{text ? *text : WithPlaceholders(native), text.has_value()};
  if (!QFileInfo(file).isFile() || !HasPictureEnding(picture.path)) {
    p.platform->ShowMessage(RefusedDropText(picture.path), title, MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  const std::string comment = SlotHasComment(slot) ? p.document.listing[AdditionalComment(slot - 3)] : std::string();
  if (!ConfirmSlot(p, slot, title, picture, comment)) return false;
  ShowSlotInForm(p, slot);
  return true;
}

}  // namespace domicra
