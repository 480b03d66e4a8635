// show: a project file as the program's Open Project reads it, printed as JSON.
#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "commands/project_commands.h"
#include "exchange/mapping.h"
#include "platform/cp1252.h"
#include "project/project_file.h"

namespace domicra::cli {

int RunShow(const Args& arguments, Console& io) {
  CommandParser parser("show");
  bool reso = false;
  parser.Value(
      "--format", "--format needs reso", [&reso](const std::string& value) { reso = value == "reso"; },
      [](const std::string& value) {
        return value == "reso" ? std::string() : "show's --format takes reso, not '" + value + "'";
      })
      .Help("reso", "print the listing as RESO JSON, as export --format reso does");
  Args args;
  if (auto done = ParseCommandLine(parser, arguments, &args, io)) return *done;
  if (args.size() != 1) return UsageError(io, "show takes exactly one project file");
  // The path is the file system's bytes, whatever letters it holds.
  const std::string& path = args[0];
  Listing listing;
  SetDefaultLabels(listing);
  std::string reason;
  if (!LoadProjectFile(path, listing, &reason)) {
    io.err << ConsoleMessageLine(BadProjectFileText(path, reason), "Error") << '\n';
    return kExitFailed;
  }
  if (reso) {
    io.out << exchange::ResoJsonText({listing});
    return kExitOk;
  }
  // The fields in file order, then the extension settings only when set, so the output of older
  // projects is unchanged.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (int i = 0; i < kFieldCount; ++i)
    json[kFields[static_cast<std::size_t>(i)].key] = Cp1252ToUtf8(listing.values[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kExtensionCount; ++i)
    if (const std::string& value = listing.extensions[static_cast<size_t>(i)]; !value.empty())
      json[kExtensionKeys[static_cast<size_t>(i)]] = Cp1252ToUtf8(value);
  const std::string out = json.dump(2) + "\n";
  io.out << out;
  return kExitOk;
}

}  // namespace domicra::cli
