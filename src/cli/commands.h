// Subcommands of domicra-site. Each takes the arguments after its name and the streams it writes
// to, and returns the exit status: 0 success, 1 the operation failed, 2 usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace domicra::cli {

using Args = std::vector<std::string>;

// Where a command writes: its results to out, its messages and usage errors to err.
struct Console {
  std::ostream& out;
  std::ostream& err;
};

int RunShow(const Args& args, Console& io);
int RunSet(const Args& args, Console& io);
int RunGenerate(const Args& args, Console& io);
int RunBatch(const Args& args, Console& io);
int RunPublish(const Args& args, Console& io);
int RunFlyer(const Args& args, Console& io);
int RunImport(const Args& args, Console& io);
int RunExport(const Args& args, Console& io);

// Prints "domicra-site: MESSAGE" and a hint to io.err; returns kExitUsage.
int UsageError(Console& io, const std::string& message);

// True when the stream is the standard output or error and that is a terminal.
bool IsTerminal(const std::ostream& stream);

extern const char kUsage[];

}  // namespace domicra::cli
