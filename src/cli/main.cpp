// domicra-site: the headless tool for project files and web sites.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // A closed pipe is a write error that ends the run with status 1, not a silent kill.
  std::signal(SIGPIPE, SIG_IGN);
  // Into a file or pipe, one buffer holds the whole of show's and --help's output, so their one
  // write happens below, where its failure and the system's reason are seen. A terminal keeps its
  // line buffering for batch's progress lines.
  static char outputBuffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  int status = domicra::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  // Output that never arrived (a full disk, /dev/full, a closed pipe) is a failure.
  errno = 0;
  std::cout.flush();  // flushes stdout too, since cout writes through it
  bool flushed = std::fflush(stdout) == 0;
  int err = errno;
  if (!flushed || std::ferror(stdout) || !std::cout) {
    std::cerr << "Error: cannot write the standard output: " << (err ? std::strerror(err) : "a write failed") << "\n";
    return status == domicra::cli::kExitOk ? domicra::cli::kExitFailed : status;
  }
  return status;
}
