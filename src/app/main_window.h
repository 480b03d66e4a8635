// The main window: the form of the listing, its menu, toolbar and accelerators, and the
// dispatch of every command.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <map>
#include <string>

#include "app/app_shell.h"
#include "platform/form_window.h"

namespace domicra {

// Command ids of the menu, the accelerators and the buttons.
enum Command : int {
  kCmdNewProject = 1041,
  kCmdOpenProject = 1042,
  kCmdSaveProject = 1043,
  kCmdExit = 1044,
  kCmdHelp = 1045,
  kCmdAbout = 1046,
  kCmdResetFieldNames = 1101,
  kCmdClearFields = 1109,
  kCmdSaveProjectAs = 1110,
  kCmdCreateSite = 1111,
  kCmdWebSite = 1112,
  kCmdPublishSite = 1113,
  kCmdCreateFlyer = 1150,
  kCmdSiteStyle = 1120,  // Edit > Site style and address
};

// How a command arrived: a menu item or button, or an accelerator key.
enum CommandSource : int { kFromMenuOrButton = 0, kFromAccelerator = 1 };

class MainWindow : public QMainWindow, public FormWindow {
  Q_OBJECT
 public:
  explicit MainWindow(AppShell& shell);

  // The control of an id (boxes, labels, buttons, frames, toolbar buttons); null when none.
  QWidget* Control(int id) const;
  // The menu item of a command id (1041 ... 1311); null when none.
  QAction* MenuItem(int id) const;

  // Runs the command of a menu item, toolbar button or accelerator.
  void RunCommand(int id, int source = kFromMenuOrButton);

  // True once the window has been ended through an exit path.
  bool Ended() const { return ended_; }

  // FormWindow
  std::string BoxText(int control) override;
  void SetBoxText(int control, const std::string& text) override;
  int CheckState(int control) override;
  void SetCheckState(int control, int state) override;
  void SetMenuChecked(int item, bool checked) override;
  void SetCaption(const std::string& caption) override;
  std::string BoxName(int control) override;
  void FocusControl(int control) override;

 signals:
  void WindowEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm(QWidget* form);
  void BuildMenu();
  void BuildToolbar(QWidget* form);
  void BuildAccelerators();
  void CreateTooltips();
  void OpenSlot(int slot, const std::string& title);
  void ExitCommand();
  bool ConfirmExit();
  void ShowVirtualTourNotice();
  void EndWindow();

  AppShell& shell_;
  Program& p_;
  std::map<int, QWidget*> controls_;
  std::map<int, QAction*> items_;
  bool ended_ = false;
};

// Builds the main window and runs it until it has been ended.
void BuildMainWindow(AppShell& shell);

}  // namespace domicra
