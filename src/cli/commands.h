// Subcommands of domicra-site. Each takes the arguments after its name and the streams it writes
// to, and returns the exit status: 0 success, 1 the operation failed, 2 usage error.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/cli.h"

namespace domicra::cli {

using Args = std::vector<std::string>;

// Where a command writes: its results to out, its messages and usage errors to err. With quiet
// (--quiet) the lines that only say what went well are left out.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool quiet = false;

  // out, or a stream that drops everything when quiet: for progress and success lines.
  std::ostream& Progress();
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

// Reads a command's line with its parser, which also learns --quiet. Returns the exit status when
// the command is done already: 0 after printing its help (-h or --help before any "--"), 2 after
// a usage error; nullopt when the command goes on with *positional.
std::optional<int> ParseCommandLine(CommandParser& parser, const Args& args, std::vector<std::string>* positional,
                                    Console& io);

// The help of one command (synopsis, what it does, its options, an example), at most 80 columns.
std::string CommandHelpText(const CommandParser& parser);

// True when the stream is the standard output or error and that is a terminal.
bool IsTerminal(const std::ostream& stream);

// The overview of --help: the commands, one a line, and the global options.
extern const char kUsage[];
// What a line without any argument prints: the synopsis and where the help is.
extern const char kShortUsage[];

}  // namespace domicra::cli
