// The desktop services for the command-line tool: messages go to its error stream as "TITLE: TEXT".
#pragma once

#include <iosfwd>

#include "platform/platform.h"

namespace domicra {

class ConsolePlatform : public Platform {
 public:
  explicit ConsolePlatform(std::ostream& err) : err_(err) {}
  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                            MessageButtons buttons) override;
  // The message's line, then each line of the details on a line of its own, indented.
  MessageAnswer ShowMessageWithDetails(const std::string& text, const std::string& details, const std::string& title,
                                       MessageIcon icon, MessageButtons buttons) override;
  std::optional<std::string> ChooseFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolderDialog(const std::string&) override { return std::nullopt; }
  bool OpenWithShell(const std::string& target) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& folder) override;
  LocalDate Today() override;
  // On a terminal, the work's progress as one line on the error stream.
  void RunLongWork(const LongWorkText& text, const LongWork& work) override;

  int messagesShown = 0;

 protected:
  std::ostream& err_;
};

// One message as the console shows it: "TITLE: TEXT", line breaks as " / ", in UTF-8.
std::string ConsoleMessageLine(const std::string& text, const std::string& title);

// The details of a message as the console shows them: each line indented by two spaces, each
// followed by a line feed, in UTF-8.
std::string ConsoleDetailLines(const std::string& details);

// Today's local date from the system clock.
LocalDate SystemToday();

// Opens a file or address with the desktop's default program (xdg-open), without a shell.
bool OpenWithDesktop(const std::string& target);

}  // namespace domicra
