// show: a project file as the program's Open Project reads it, printed as JSON.
#include <cstdio>
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "commands/project_commands.h"
#include "exchange/mapping.h"
#include "listing/cp1252.h"
#include "listing/text.h"
#include "platform/fs.h"
#include "project/project_file.h"

namespace domicra::cli {

namespace {

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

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
  const std::optional<std::string> path = args[0];
  Listing listing;
  SetDefaultLabels(listing);
  std::string reason;
  if (!LoadProjectFile(*path, listing, &reason)) {
    io.err << ConsoleMessageLine(BadProjectFileText(*path, reason), "Error") << '\n';
    return kExitFailed;
  }
  if (reso) {
    io.out << exchange::ResoJsonText({listing});
    return kExitOk;
  }
  std::string out = "{\n";
  for (int i = 0; i < kFieldCount; ++i) {
    out += "  ";
    const auto field = static_cast<std::size_t>(i);
    out += JsonString(kFields[field].key);
    out += ": ";
    out += JsonString(Cp1252ToUtf8(listing.values[field]));
    out += i + 1 < kFieldCount ? ",\n" : "";
  }
  // Extension settings follow only when set, so the output of older projects is unchanged.
  for (int i = 0; i < kExtensionCount; ++i) {
    const std::string& value = listing.extensions[static_cast<size_t>(i)];
    if (value.empty()) continue;
    out += ",\n  ";
    out += JsonString(kExtensionKeys[static_cast<size_t>(i)]);
    out += ": ";
    out += JsonString(Cp1252ToUtf8(value));
  }
  out += "\n";
  out += "}\n";
  io.out << out;
  return kExitOk;
}

}  // namespace domicra::cli
