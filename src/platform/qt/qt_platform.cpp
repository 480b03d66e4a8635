#include "platform/qt/qt_platform.h"

#include "platform/qt/progress_runner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "platform/fs.h"
#include "platform/qt/qt_text.h"

namespace domicra {

namespace {

// The lines of messages and the titles that are shown translated in German and Spanish; any
// other line (one naming a file, a reason from the system) is shown as it is.
constexpr const char* kTranslatedLines[] = {
    QT_TRANSLATE_NOOP("domicra::Messages", "Error"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Warning"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Exit"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Exit Domicra IDE"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Create flyer"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Are you sure?"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Do you will save current changes ?"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Save current changes?"),
    QT_TRANSLATE_NOOP("domicra::Messages", "The project cannot be opened:"),
    QT_TRANSLATE_NOOP("domicra::Messages", "The main page cannot be written to"),
    QT_TRANSLATE_NOOP("domicra::Messages", "The listings cannot be read:"),
    QT_TRANSLATE_NOOP("domicra::Messages", "The listing cannot be opened: these values cannot be held by a project."),
    QT_TRANSLATE_NOOP("domicra::Messages", "Some pictures of the listing could not be fetched and are left out."),
    QT_TRANSLATE_NOOP("domicra::Messages", "The flyer was made without these pictures:"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Bad file mode"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Virtual tour"),
    QT_TRANSLATE_NOOP("domicra::Messages", "You need to copy all items of virtual tour"),
    QT_TRANSLATE_NOOP("domicra::Messages", "to root folder of your web page project."),
    QT_TRANSLATE_NOOP("domicra::Messages", "The name of main link of your virtual tour must be:"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Folder not found!"),
    QT_TRANSLATE_NOOP("domicra::Messages", "File not found!"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Realtor image"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Title image"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Map image"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Plan image"),
    QT_TRANSLATE_NOOP("domicra::Messages", "See the full package at:"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Web cite is created successfully !"),
    QT_TRANSLATE_NOOP("domicra::Messages", "The folder"),
    QT_TRANSLATE_NOOP("domicra::Messages", "does not exist. Choose an existing folder for the web site."),
    // the choosers' titles
    QT_TRANSLATE_NOOP("domicra::Messages", "Save Domicra project"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Load Domicra project"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Create flyer (PDF)"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Import listing"),
    QT_TRANSLATE_NOOP("domicra::Messages", "Browse"),
};

// A line of the list in the window's language; without a translation (English) the same text.
QString TranslatedLine(const QString& line) {
  for (const char* known : kTranslatedLines)
    if (line == QLatin1String(known)) return QCoreApplication::translate("domicra::Messages", known);
  return line;
}

// Message texts carry CR LF line breaks; Qt wants plain line feeds. Known lines are translated.
QString DisplayText(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = s.split(QLatin1Char('\n'));
  for (QString& line : lines) line = TranslatedLine(line);
  return lines.join(QLatin1Char('\n'));
}

// A chosen path as the file system names it, whatever its letters.
std::string ProgramPath(const QString& chosen) { return PathFromQt(QDir::toNativeSeparators(chosen)); }

}  // namespace

void QtPlatform::SetDialogOwner(QWidget* owner) { owner_ = owner; }

MessageAnswer QtPlatform::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                                      MessageButtons buttons) {
  return ShowMessageWithDetails(text, {}, title, icon, buttons);
}

MessageAnswer QtPlatform::ShowMessageWithDetails(const std::string& text, const std::string& details,
                                                 const std::string& title, MessageIcon icon, MessageButtons buttons) {
  QMessageBox box;
  box.setWindowTitle(TranslatedLine(ToQt(title)));
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  // A long list goes into the box's scrollable details area, so the box fits on the screen.
  if (!details.empty()) box.setDetailedText(DisplayText(details));
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
  }
  QMessageBox::StandardButton first = QMessageBox::Ok;
  MessageAnswer closed = MessageAnswer::Ok;
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      closed = MessageAnswer::Cancel;
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      first = QMessageBox::Yes;
      closed = MessageAnswer::No;
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      first = QMessageBox::Yes;
      closed = MessageAnswer::Cancel;
      break;
  }
  box.setDefaultButton(first);
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return closed;
  }
}

QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    // Qt takes the patterns from the last parentheses; a description that already shows its
    // pattern is kept as it is (matching ignores case either way).
    int open = description.lastIndexOf(QLatin1Char('('));
    if (description.endsWith(QLatin1Char(')')) && open >= 0 &&
        description.mid(open + 1, description.size() - open - 2).trimmed().compare(patterns, Qt::CaseInsensitive) == 0)
      result << description;
    else
      result << QStringLiteral("%1 (%2)").arg(description, patterns);
  }
  return result;
}

std::optional<std::string> QtPlatform::ChooseFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(owner_, TranslatedLine(ToQt(request.title)), PathToQt(request.startFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (request.kind == FileDialogKind::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    // A save dialog names new files and replaces existing ones without a question.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return ProgramPath(files.first());
}

std::optional<std::string> QtPlatform::ChooseFolderDialog(const std::string& startFolder) {
  QString chosen =
      QFileDialog::getExistingDirectory(owner_, TranslatedLine(QStringLiteral("Browse")), PathToQt(startFolder),
                                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return std::nullopt;
  return ProgramPath(chosen);
}

QUrl ShellTarget(const std::string& target) {
  // An address comes from the listing (Windows-1252); anything else is a path, the file system's bytes.
  QString t = ToQt(target);
  if (t.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive) || t.contains(QStringLiteral("://")))
    return QUrl(t, QUrl::TolerantMode);
  return QUrl::fromLocalFile(PathToQt(target));
}

bool QtPlatform::OpenWithShell(const std::string& target) { return QDesktopServices::openUrl(ShellTarget(target)); }

std::string QtPlatform::CurrentFolder() { return fs::CurrentFolder().value_or(std::string()); }

bool QtPlatform::SetCurrentFolder(const std::string& folder) { return fs::SetCurrentFolder(folder); }

LocalDate QtPlatform::Today() {
  QDate d = QDate::currentDate();
  return LocalDate{d.year(), d.month(), d.day()};
}

namespace {

// The progress words the commands hand over in English, marked here so that lupdate keeps their
// translations (the titles that are menu commands' are marked with the menus).
[[maybe_unused]] constexpr const char* kProgressTexts[] = {
    QT_TRANSLATE_NOOP("domicra::Progress", "Modern web site"),
    QT_TRANSLATE_NOOP("domicra::Progress", "Making the web pictures…"),
    QT_TRANSLATE_NOOP("domicra::Progress", "Making the flyer…"),
    QT_TRANSLATE_NOOP("domicra::Progress", "Downloading the pictures…"),
};

}  // namespace

void QtPlatform::RunLongWork(const LongWorkText& text, const LongWork& work) {
  // The texts are the program's own English, shown in the window's language: the progress words,
  // or a title that is a menu command's.
  QString title = QCoreApplication::translate("domicra::Progress", text.title.c_str());
  if (title == QString::fromStdString(text.title)) title = QCoreApplication::translate("domicra::Menu", text.title.c_str());
  RunWithProgress(owner_, {title, QCoreApplication::translate("domicra::Progress", text.label.c_str()),
                           QString::fromStdString(text.name)},
                  work);
}

}  // namespace domicra
