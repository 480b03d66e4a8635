// What the program's logic needs from the desktop. The desktop program implements it with Qt,
// the command-line tool with the console, and the tests with a scripted fake.
// All texts are Windows-1252 byte strings; implementations convert at their edge.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace domicra {

enum class MessageIcon { None, Error, Information, Exclamation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  std::string title;
  // Pairs of description and pattern, each followed by "|", as in "QVT Files (*.qvt)| *.QVT|".
  std::string filter;
  std::string startFolder;  // never empty: the caller puts the current folder in
  FileDialogKind kind = FileDialogKind::Open;
};

struct LocalDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// What the progress window of long work shows (UTF-8).
struct LongWorkText {
  std::string title;  // the window's title
  std::string label;  // the line above the bar
  std::string name;   // the window's object name, for tests and accessibility
  std::string steps;  // what a step is, for a progress line ("web pictures")
};

// Long work gets a flag that Cancel sets and a function to report its progress with (steps done,
// steps in all); it may call that from any thread.
using LongWork =
    std::function<void(const std::atomic<bool>& cancel, const std::function<void(int done, int total)>& progress)>;

class Platform {
 public:
  virtual ~Platform() = default;

  // A modal message box without an owner window; returns the button pressed
  // (Ok for a box with only an OK button).
  virtual MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                                    MessageButtons buttons) = 0;

  // A message box as ShowMessage whose longer part (a list of files, say) goes into a scrollable
  // details area, so the box fits on the screen. Without such an area the details follow the text.
  virtual MessageAnswer ShowMessageWithDetails(const std::string& text, const std::string& details,
                                               const std::string& title, MessageIcon icon, MessageButtons buttons) {
    return ShowMessage(details.empty() ? text : text + "\r\n" + details, title, icon, buttons);
  }

  // The open or save file dialog; the chosen path, or nullopt when cancelled. A save dialog
  // accepts new names and replaces an existing file without asking.
  virtual std::optional<std::string> ChooseFileDialog(const FileDialogRequest& request) = 0;

  // The folder browser, titled "Browse", starting at startFolder (no trailing separator);
  // the chosen folder, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseFolderDialog(const std::string& startFolder) = 0;

  // Hands a file path or an address ("mailto:...", "https://...") to the desktop to open.
  // The result is only informative; callers ignore it.
  virtual bool OpenWithShell(const std::string& target) = 0;

  // The process's current folder (no trailing separator except for the root).
  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::string& folder) = 0;

  virtual LocalDate Today() = 0;

  // Runs long work (the modern site's pictures, the flyer, a publish) and returns when it has
  // returned. The window runs it off its thread under one progress window with Cancel; this
  // default runs it at once, without progress and never cancelled.
  virtual void RunLongWork(const LongWorkText& text, const LongWork& work) {
    (void)text;
    static const std::atomic<bool> never{false};
    work(never, [](int, int) {});
  }
};

}  // namespace domicra
