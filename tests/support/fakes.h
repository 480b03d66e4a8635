// Scriptable stand-ins for the desktop: they record what was shown and answer from queues.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/program.h"

namespace domicra {

// Failure messages show a control id as its number.
inline void PrintTo(ControlId id, std::ostream* os) { *os << ToInt(id); }

}  // namespace domicra

namespace domicra::testing {

struct ShownMessage {
  std::string text;
  std::string title;
  MessageIcon icon;
  MessageButtons buttons;
  std::string details = {};  // the box's details area; empty for a plain message
};

class FakePlatform : public Platform {
 public:
  // Scripted answers, taken in order. A message box with no scripted answer gets its first
  // button (OK or Yes); a chooser with no scripted answer is cancelled.
  std::deque<MessageAnswer> answers;
  std::deque<std::optional<std::string>> fileChoices;
  std::deque<std::optional<std::string>> folderChoices;

  // What was shown.
  std::vector<ShownMessage> messages;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::string> folderDialogs;
  std::vector<std::string> opened;

  std::string currentFolder = "/tmp";
  std::vector<std::string> currentFolderChanges;
  LocalDate today{2026, 12, 13};

  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                            MessageButtons buttons) override {
    messages.push_back({text, title, icon, buttons});
    if (!answers.empty()) {
      MessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) ? MessageAnswer::Yes
                                                                                        : MessageAnswer::Ok;
  }

  MessageAnswer ShowMessageWithDetails(const std::string& text, const std::string& details, const std::string& title,
                                       MessageIcon icon, MessageButtons buttons) override {
    MessageAnswer a = ShowMessage(text, title, icon, buttons);
    messages.back().details = details;
    return a;
  }

  std::optional<std::string> ChooseFileDialog(const FileDialogRequest& request) override {
    fileDialogs.push_back(request);
    if (fileChoices.empty()) return std::nullopt;
    auto c = fileChoices.front();
    fileChoices.pop_front();
    return c;
  }

  std::optional<std::string> ChooseFolderDialog(const std::string& startFolder) override {
    folderDialogs.push_back(startFolder);
    if (folderChoices.empty()) return std::nullopt;
    auto c = folderChoices.front();
    folderChoices.pop_front();
    return c;
  }

  bool OpenWithShell(const std::string& target) override {
    opened.push_back(target);
    return true;
  }

  std::string CurrentFolder() override { return currentFolder; }
  bool SetCurrentFolder(const std::string& folder) override {
    currentFolder = folder;
    currentFolderChanges.push_back(folder);
    return true;
  }
  LocalDate Today() override { return today; }

  // Long work: recorded, then run by longWork when a test gives one (the window's tests hand it to
  // the real progress window), else at once.
  std::vector<LongWorkText> longWorks;
  std::function<void(const LongWorkText&, const LongWork&)> longWork;
  void RunLongWork(const LongWorkText& text, const LongWork& work) override {
    longWorks.push_back(text);
    if (longWork)
      longWork(text, work);
    else
      Platform::RunLongWork(text, work);
  }
};

// The main window's boxes as plain values.
class FakeForm : public FormWindow {
 public:
  std::map<ControlId, std::string> boxes;
  std::map<ControlId, int> checks;
  std::map<ControlId, bool> menuChecks;
  std::string caption = "QV_Domicra Real Estate Domicra";
  ControlId focused = ControlId::None;

  std::string BoxText(ControlId control) override { return boxes[control]; }
  void SetBoxText(ControlId control, const std::string& text) override { boxes[control] = text; }
  int CheckState(ControlId control) override { return checks[control]; }
  void SetCheckState(ControlId control, int state) override { checks[control] = state; }
  void SetMenuChecked(ControlId item, bool checked) override { menuChecks[item] = checked; }
  void SetCaption(const std::string& text) override { caption = text; }
  void FocusControl(ControlId control) override { focused = control; }
};

// A program wired to a fake platform and a fake window; fixtures build on it. It stays in place
// (the program points at its own fakes).
struct FakeProgram {
  FakePlatform platform;
  FakeForm form;
  Program p;
  FakeProgram() {
    p.platform = &platform;
    p.form = &form;
  }
  FakeProgram(const FakeProgram&) = delete;
  FakeProgram& operator=(const FakeProgram&) = delete;
};

}  // namespace domicra::testing
