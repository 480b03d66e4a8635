// flyer: the listing's open-house flyer as one printable PDF page.
#include <ostream>

#include "address/address.h"
#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "flyer/flyer.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "site/modern/modern_page.h"

namespace domicra::cli {

int RunFlyer(const Args& args, Console& io) {
  flyer::FlyerOptions options;
  std::vector<std::string> positional;
  CommandParser parser("flyer");
  parser.Value(
      "--paper", "--paper needs letter or a4",
      [&](const std::string& v) { options.paper = v == "letter" ? flyer::Paper::Letter : flyer::Paper::A4; },
      [](const std::string& v) {
        return v == "letter" || v == "a4" || v == "A4" ? std::string() : "--paper takes letter or a4, not '" + v + "'";
      })
      .Help("letter|a4", "the page size (default letter)");
  parser.Value(
      "--site-address", "--site-address needs an address",
      // What the project cannot hold (an international host) is kept in its ASCII form; the flyer
      // itself refuses an address that is not a web address.
      [&](const std::string& v) {
        options.siteAddress = Utf8ToCp1252(v) ? *Utf8ToCp1252(v)
                                              : site::modern::SiteAddressSetting(v, nullptr).value_or(std::string());
      },
      [](const std::string& v) {
        std::string why;
        return Utf8ToCp1252(v) || site::modern::SiteAddressSetting(v, &why)
                   ? std::string()
                   : "--site-address takes an http:// or https:// address without spaces, not '" +
                         address::ShownAddress(v) + "': " + why;
      })
      .Help("URL", "replaces the project's site address; without one the flyer has no QR code");
  parser.Flag("--unbranded", &options.unbranded).Help("", "leave out the agent");
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  if (positional.size() != 2) return UsageError(io, "flyer takes a project file and a PDF file");
  // Paths are the file system's bytes, whatever letters they hold.
  const std::string &project = positional[0], &out = positional[1];

  // Only a file is replaced: a device, FIFO, socket or folder at the target is left alone.
  if (std::string problem = fs::OutputTargetProblem(out); !problem.empty()) {
    io.err << ConsoleMessageLine("The flyer " + fs::PathForMessage(out) + " cannot be written: " + problem, "Error") << '\n';
    return kExitFailed;
  }
  Listing listing;
  if (!LoadProjectForSite(project, listing)) {
    io.err << ConsoleMessageLine("The project " + fs::PathForMessage(project) + " cannot be read.", "Error") << '\n';
    return kExitFailed;
  }
  // Relative picture paths count from the current folder, as for generate.
  flyer::FlyerResult result = flyer::WriteFlyer(listing, options, out);
  for (const Problem& problem : result.problems)
    if (problem.severity != Severity::Error) io.err << ConsoleMessageLine(problem.text, "Flyer") << '\n';
  if (!result.ok) {
    io.err << ConsoleMessageLine(result.ErrorText(), "Error") << '\n';
    return kExitFailed;
  }
  io.Progress() << "Flyer written: " << out << '\n';
  return kExitOk;
}

}  // namespace domicra::cli
