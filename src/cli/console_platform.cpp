/*
 * Implements the desktop services for a terminal run. Each message becomes one UTF-8 line on the
 * error stream, with its details indented below it. Questions answer themselves, and file and
 * folder dialogs choose nothing. Opening a file or address spawns xdg-open directly and waits for
 * it. Today's date comes from the local clock, and long work reports progress as one rewritten
 * line. Text arrives in Windows-1252 and is converted to UTF-8 only as it is printed.
 */
#include "cli/console_platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <ostream>

#include "cli/commands.h"
#include "platform/cp1252.h"
#include "platform/fs.h"

extern char** environ;

namespace domicra {

// Each CR LF pair counts as one break, and a lone CR or LF counts as one too. For example, text
// "A\r\nB\nC" with title "Error" gives "Error: A / B / C". The title and the flattened text are
// converted separately.
std::string ConsoleMessageLine(const std::string& text, const std::string& title) {
  std::string flat;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flat += " / ";
    } else {
      flat += c;
    }
  }
  return Cp1252ToUtf8(title) + ": " + Cp1252ToUtf8(flat);
}

// The icon is ignored, and messagesShown counts every call, including those made through
// ShowMessageWithDetails.
MessageAnswer ConsolePlatform::ShowMessage(const std::string& text, const std::string& title, MessageIcon,
                                           MessageButtons buttons) {
  ++messagesShown;
  err_ << ConsoleMessageLine(text, title) << '\n';
  // Nobody answers on the console: questions take their first button.
  return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

// Splits at both CR and LF and skips empty pieces, so a CR LF pair leaves no blank line: "x\r\ny"
// gives "  x\n  y\n", and empty details give an empty string.
std::string ConsoleDetailLines(const std::string& details) {
  std::string out;
  size_t start = 0;
  while (start < details.size()) {
    size_t end = details.find_first_of("\r\n", start);
    if (end == std::string::npos) end = details.size();
    if (end > start) out += "  " + Cp1252ToUtf8(std::string_view(details).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

MessageAnswer ConsolePlatform::ShowMessageWithDetails(const std::string& text, const std::string& details,
                                                      const std::string& title, MessageIcon icon,
                                                      MessageButtons buttons) {
  // Going through ShowMessage keeps the count and the automatic answer in one place; the details
  // follow the message's line.
  MessageAnswer answer = ShowMessage(text, title, icon, buttons);
  err_ << ConsoleDetailLines(details);
  return answer;
}

// Returns true only when xdg-open itself exited with status 0, so a failed spawn, a signal or a
// nonzero exit all count as failure.
bool OpenWithDesktop(const std::string& target) {
  std::string native = fs::ToNative(target).string();
  const char* argv[] = {"xdg-open", native.c_str(), nullptr};
  pid_t pid;
  // The tool ignores SIGPIPE for itself; the opened programs get the default back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // An ignored signal stays ignored in a spawned program, so SIGPIPE is reset to its default for
  // the child alone; the flag below makes posix_spawn apply that set.
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  int spawned = posix_spawnp(&pid, "xdg-open", nullptr, &attr, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return false;
  int status = 0;
  // waitpid is retried when a signal interrupts it; any other error gives up and reports failure.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ConsolePlatform::OpenWithShell(const std::string& target) { return OpenWithDesktop(target); }

std::string ConsolePlatform::CurrentFolder() { return fs::CurrentFolder().value_or(std::string()); }

bool ConsolePlatform::SetCurrentFolder(const std::string& folder) { return fs::SetCurrentFolder(folder); }

// tm_year counts from 1900 and tm_mon from 0, so both are shifted into a calendar year and month.
LocalDate SystemToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalDate ConsolePlatform::Today() { return SystemToday(); }

}  // namespace domicra

namespace domicra {

// The cancel flag is never set, so work always runs to its end.
void ConsolePlatform::RunLongWork(const LongWorkText& text, const LongWork& work) {
  static const std::atomic<bool> never{false};
  // When the error stream is not a terminal, or there is no step text, the work still runs with a
  // progress callback that ignores its calls.
  if (!cli::IsTerminal(err_) || text.steps.empty()) {
    work(never, [](int, int) {});
    return;
  }
  work(never, [steps = text.steps](int done, int total) {
    // The leading \r rewrites the same line each time, for example "Pictures: 3 of 10". A line
    // feed is added only when done reaches total.
    std::fprintf(stderr, "\r%s: %d of %d", steps.c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  });
}

}  // namespace domicra
