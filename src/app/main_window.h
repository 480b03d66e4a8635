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

class MainWindow : public QMainWindow, public FormWindow {
  Q_OBJECT
 public:
  explicit MainWindow(AppShell& shell);

  // The control of an id (boxes, labels, buttons, frames, toolbar buttons); null when none.
  QWidget* Control(ControlId id) const;
  // The menu item of a command or colour id; null when none.
  QAction* MenuItem(ControlId id) const;

  // Runs the command of a menu item, toolbar button or accelerator.
  void RunCommand(ControlId id);

  // True once the window has been ended through an exit path.
  bool Ended() const { return ended_; }

  // FormWindow
  std::string BoxText(ControlId control) override;
  void SetBoxText(ControlId control, const std::string& text) override;
  int CheckState(ControlId control) override;
  void SetCheckState(ControlId control, int state) override;
  void SetMenuChecked(ControlId item, bool checked) override;
  void SetCaption(const std::string& caption) override;
  std::string BoxName(ControlId control) override;
  void FocusControl(ControlId control) override;

 signals:
  void WindowEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm(QWidget* form, QStyle* look);
  void BuildMenu();
  void BuildToolbar(QWidget* form, QStyle* look);
  void BuildAccelerators();
  void CreateTooltips();
  void OpenSlot(int slot, const std::string& title);
  void ExitCommand();
  bool ConfirmExit();
  void ShowVirtualTourNotice();
  void EndWindow();

  AppShell& shell_;
  Program& p_;
  std::map<ControlId, QWidget*> controls_;
  std::map<ControlId, QAction*> items_;
  bool ended_ = false;
};

// Builds the main window and runs it until it has been ended.
void BuildMainWindow(AppShell& shell);

}  // namespace domicra
