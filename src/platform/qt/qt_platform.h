// The desktop's side of the platform layer, with Qt: message boxes, the file and folder
// dialogs, the shell's open verb, the current folder and the local date.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/platform.h"

class QWidget;

namespace domicra {

class QtPlatform : public Platform {
 public:
  // Window that owns the file and folder dialogs (the main window once it exists);
  // message boxes are always shown without an owner.
  void SetDialogOwner(QWidget* owner);

  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                            MessageButtons buttons) override;
  MessageAnswer ShowMessageWithDetails(const std::string& text, const std::string& details, const std::string& title,
                                       MessageIcon icon, MessageButtons buttons) override;
  std::optional<std::string> ChooseFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolderDialog(const std::string& startFolder) override;
  bool OpenWithShell(const std::string& target) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& folder) override;
  LocalDate Today() override;
  // Off the window's thread under one progress window with Cancel, owned by the dialog owner.
  void RunLongWork(const LongWorkText& text, const LongWork& work) override;

 private:
  QPointer<QWidget> owner_;
};

// "QVT Files (*.qvt)| *.QVT|" as Qt name filters: one "Description (patterns)" per pair.
QStringList QtNameFilters(const std::string& filter);

// What the shell is asked to open: an address with a scheme ("mailto:", "https://") as it is,
// anything else as a local file path.
QUrl ShellTarget(const std::string& target);

}  // namespace domicra
