// export: project files written out as RESO JSON or CSV, for an MLS, a back office or a spreadsheet.
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "commands/project_commands.h"
#include "exchange/import.h"
#include "exchange/mapping.h"
#include "platform/fs.h"
#include "project/project_file.h"

namespace domicra::cli {

// Labels get their defaults before the file is read, so the file's own values are applied over
// them. On failure the loader's reason goes to io.err and false comes back, leaving the caller to
// stop.
bool LoadListingForExport(const std::string& path, Listing& listing, Console& io) {
  SetDefaultLabels(listing);
  std::string reason;
  if (!LoadProjectFile(path, listing, &reason)) {
    io.err << ConsoleMessageLine(BadProjectFileText(path, reason), "Error") << '\n';
    return false;
  }
  return true;
}

int RunExport(const Args& args, Console& io) {
  std::optional<exchange::Format> format;
  std::optional<std::string> output;
  CommandParser parser("export");
  AddFormatOption(parser, &format).Help("reso|csv", "the format to write (required)");
  parser.Value(
      "--output", "--output needs a file", [&output](const std::string& value) { output = value; })
      .Help("FILE", "write to FILE instead of standard output");
  std::vector<std::string> positional;
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  if (!format) return UsageError(io, "export needs --format reso or --format csv");
  if (positional.empty()) return UsageError(io, "export needs at least one project file");
  // One slot per file, filled in command-line order; the first file that cannot be loaded ends the
  // command with kExitFailed before any text is produced, so a partial export is never written.
  std::vector<Listing> listings(positional.size());
  for (std::size_t i = 0; i < positional.size(); ++i)
    if (!LoadListingForExport(positional[i], listings[i], io)) return kExitFailed;
  // Every listing goes into one text, a single document for all the files given.
  const std::string text =
      *format == exchange::Format::Reso ? exchange::ResoJsonText(listings) : exchange::CsvText(listings);
  // Without --output the text goes to standard output, flushed so nothing is still buffered when
  // the exit code is returned.
  if (!output) {
    io.out << text;
    io.out.flush();
    return kExitOk;
  }
  std::string reason;
  // Written under a temporary name and renamed over the target: a link there is replaced, not followed.
  if (!fs::ReplaceFileSafely(*output, text, &reason)) {
    io.err << ConsoleMessageLine("The file " + fs::PathForMessage(*output) + " cannot be written: " + reason, "Error") << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace domicra::cli
