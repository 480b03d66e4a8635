// export: project files written out as RESO JSON or CSV, for an MLS, a back office or a spreadsheet.
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "commands/project_commands.h"
#include "exchange/import.h"
#include "exchange/mapping.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "project/project_file.h"

namespace domicra::cli {

bool LoadListingForExport(const std::string& utf8Path, Listing& listing, Console& io) {
  auto path = Utf8ToCp1252(utf8Path);
  if (!path) {
    io.err << "Error: the project path " << utf8Path << " holds a character that Windows-1252 cannot hold\n";
    return false;
  }
  SetDefaultLabels(listing);
  std::string reason;
  if (!LoadProjectFile(*path, listing, &reason)) {
    io.err << ConsoleMessageLine(BadProjectFileText(*path, reason), "Error") << '\n';
    return false;
  }
  return true;
}

int RunExport(const Args& args, Console& io) {
  std::optional<exchange::Format> format;
  std::optional<std::string> output;
  CommandParser parser("export");
  AddFormatOption(parser, &format);
  parser.Value(
      "--output", "--output needs a file", [&output](const std::string& value) { output = Utf8ToCp1252(value); },
      [](const std::string& value) {
        return Utf8ToCp1252(value) ? std::string()
                                   : "the file " + value + " holds a character that Windows-1252 cannot hold";
      });
  std::vector<std::string> positional;
  if (std::string error; !parser.Parse(args, &positional, &error)) return UsageError(io, error);
  if (!format) return UsageError(io, "export needs --format reso or --format csv");
  if (positional.empty()) return UsageError(io, "export needs at least one project file");
  std::vector<Listing> listings(positional.size());
  for (std::size_t i = 0; i < positional.size(); ++i)
    if (!LoadListingForExport(positional[i], listings[i], io)) return kExitFailed;
  const std::string text =
      *format == exchange::Format::Reso ? exchange::ResoJsonText(listings) : exchange::CsvText(listings);
  if (!output) {
    io.out << text;
    io.out.flush();
    return kExitOk;
  }
  std::string reason;
  // Written under a temporary name and renamed over the target: a link there is replaced, not followed.
  if (!fs::ReplaceFileSafely(*output, text, &reason)) {
    io.err << ConsoleMessageLine("The file " + *output + " cannot be written: " + reason, "Error") << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace domicra::cli
