// The main window: the form of the listing, its menu, toolbar and accelerators, and the
// dispatch of every command.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "app/app_shell.h"
#include "platform/form_window.h"

namespace domicra {

class DropHandler;
class RecentProjects;
class Recovery;
class UndoHistory;

class MainWindow : public QMainWindow, public FormWindow {
  Q_OBJECT
 public:
  explicit MainWindow(AppShell& shell);
  ~MainWindow() override;

  // The control of an id (boxes, labels, buttons, frames, toolbar buttons); null when none.
  QWidget* Control(ControlId id) const;
  // The menu item of a command or colour id; null when none.
  QAction* MenuItem(ControlId id) const;

  // Runs the command of a menu item, toolbar button or accelerator.
  void RunCommand(ControlId id);

  // The additions of the daily flow: recent projects, undo of the wide commands, the recovery
  // copy (null when the shell names no recovery folder).
  RecentProjects& Recent() const { return *recent_; }
  UndoHistory& Undo() const { return *undo_; }
  Recovery* RecoveryCopy() const { return recovery_; }
  // Edit > Arrange pictures…, the undo item and the recent projects' submenu.
  QAction* ArrangeItem() const { return arrange_; }
  QAction* UndoItem() const { return undoItem_; }
  // A dropped picture fills the slot; a dropped project opens after the change check.
  void DropPicture(int slot, const QString& file);
  void DropProject(const QString& file);
  // Offers a recovery copy left by a run that did not end normally.
  void OfferRecovery();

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
  void BuildAdditions();
  void NoteProject();
  void OpenedAnotherProject();
  std::string SlotTitle(int slot);

  AppShell& shell_;
  Program& p_;
  std::map<ControlId, QWidget*> controls_;
  std::map<ControlId, QAction*> items_;
  bool ended_ = false;
  RecentProjects* recent_ = nullptr;
  std::unique_ptr<UndoHistory> undo_;
  Recovery* recovery_ = nullptr;
  DropHandler* drops_ = nullptr;
  QAction* arrange_ = nullptr;
  QAction* undoItem_ = nullptr;
};

// Builds the main window and runs it until it has been ended.
void BuildMainWindow(AppShell& shell);

}  // namespace domicra
