#include "app/recovery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "commands/project_commands.h"
#include "platform/fs.h"
#include "platform/qt/qt_text.h"
#include "project/form_sync.h"
#include "project/project_file.h"

namespace domicra {

namespace {

// A path as the file functions take it: the file system's bytes.
std::string Bytes(const QString& path) { return PathFromQt(QDir::toNativeSeparators(path)); }

// The window's values as Save would write them.
const Listing& Captured(Program& p) {
  if (p.form) CaptureWindow(p.document, *p.form);
  return p.document.listing;
}

}  // namespace

bool HasUnsavedChanges(Program& p) {
  Captured(p);
  return p.document.Changed();
}

Recovery::Recovery(Program& p, const QString& folder, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), p_(p), folder_(folder) {
  timer_.setInterval(interval);
  connect(&timer_, &QTimer::timeout, this, [this] { Update(); });
}

QString Recovery::CopyPath() const { return QDir(folder_).filePath(QStringLiteral("recovery.qvt")); }
QString Recovery::NotePath() const { return QDir(folder_).filePath(QStringLiteral("recovery-project.txt")); }

bool Recovery::Pending() const { return QFileInfo(CopyPath()).isFile(); }

std::string Recovery::PendingProject() const {
  std::string bytes;
  if (!fs::ReadFileHead(Bytes(NotePath()), 4096, bytes)) return {};
  if (auto end = bytes.find_first_of("\r\n"); end != std::string::npos) bytes.resize(end);
  return bytes;
}

bool Recovery::Update() {
  if (!HasUnsavedChanges(p_)) {
    Discard();
    return true;
  }
  // Never over the project itself, wherever the user keeps it.
  const QString copy = CopyPath();
  if (!p_.session.projectPath.empty() &&
      QFileInfo(PathToQt(p_.session.projectPath)).absoluteFilePath() == QFileInfo(copy).absoluteFilePath())
    return false;
  if (Bytes(folder_).empty() || !fs::CreateFolders(Bytes(folder_))) return false;
  QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const bool written = WriteProjectFile(Bytes(copy), Captured(p_), p_.platform->Today()) &&
                       fs::SaveFileSafely(Bytes(NotePath()), p_.session.projectPath + "\n");
  return written;
}

void Recovery::Discard() {
  if (Bytes(folder_).empty()) return;
  fs::RemoveFile(Bytes(CopyPath()));
  fs::RemoveFile(Bytes(NotePath()));
}

bool Recovery::OfferRestore() {
  if (!Pending()) return false;
  const std::string project = PendingProject();
  const QString when = QFileInfo(CopyPath()).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  // The note holds the project's path as the file system names it; a message is Windows-1252.
  const QString of = project.empty() ? tr("a listing not yet saved") : ToQt(fs::PathForMessage(project));
  const std::string text = WithPlaceholders(
      tr("Domicra did not end normally last time. At %1 it kept a copy of the unsaved changes of %2.").arg(when, of) +
      QStringLiteral("\r\n") + tr("Restore them?"));
  if (p_.platform->ShowMessage(text, WithPlaceholders(tr("Recovery")), MessageIcon::Exclamation,
                               MessageButtons::YesNo) != MessageAnswer::Yes) {
    Discard();
    return false;
  }
  return Restore();
}

bool Recovery::Restore() {
  const std::string project = PendingProject();
  const std::string openFolder = p_.session.openFolder;
  if (!OpenProjectFile(p_.document, p_.session, *p_.platform, p_.form, Bytes(CopyPath()))) return false;
  p_.session.openFolder = openFolder;
  // The restored values belong to their project but no file holds them: Save asks nothing and
  // writes the project, the change check asks before they are dropped.
  p_.session.projectPath = project;
  p_.session.projectStamp.reset();
  p_.document.unsaved = true;
  if (p_.form) p_.form->SetCaption(project.empty() ? kMainWindowTitle : project);
  return true;
}

}  // namespace domicra
