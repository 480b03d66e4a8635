// Runs a program with arguments (no shell) and collects its exit status and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace domicra::testing {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string SlurpFd(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

// The arguments joined by spaces, to name a run in a test's trace.
inline std::string CommandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
  return line;
}

// Runs a program and waits for it; its standard output and error are returned. With stdoutFd the
// program writes its standard output there instead (a full device, a pipe) and out stays empty.
// With stdinFd the program reads its standard input from there.
inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workDir = "",
                                int stdoutFd = -1, int stdinFd = -1) {
  ProcessResult r;
  char outName[] = "/tmp/domicra-out-XXXXXX";
  char errName[] = "/tmp/domicra-err-XXXXXX";
  int outFd = ::mkstemp(outName), errFd = ::mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::lseek(outFd, 0, SEEK_SET);
  ::lseek(errFd, 0, SEEK_SET);
  r.out = SlurpFd(outFd);
  r.err = SlurpFd(errFd);
  ::close(outFd);
  ::close(errFd);
  ::unlink(outName);
  ::unlink(errName);
  return r;
}

}  // namespace domicra::testing
