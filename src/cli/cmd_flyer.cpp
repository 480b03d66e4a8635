// flyer: the listing's open-house flyer as one printable PDF page.
#include <iostream>

#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "flyer/flyer.h"
#include "listing/cp1252.h"

namespace domicra::cli {

int RunFlyer(const Args& args) {
  flyer::FlyerOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--paper") {
      if (i + 1 >= args.size()) return UsageError("--paper needs letter or a4");
      const std::string& v = args[++i];
      if (v == "letter")
        options.paper = flyer::Paper::Letter;
      else if (v == "a4" || v == "A4")
        options.paper = flyer::Paper::A4;
      else
        return UsageError("--paper takes letter or a4, not '" + v + "'");
    } else if (a == "--site-address") {
      if (i + 1 >= args.size()) return UsageError("--site-address needs an address");
      auto address = Utf8ToCp1252(args[++i]);
      if (!address) return UsageError("the site address holds a character that Windows-1252 cannot hold");
      options.siteAddress = *address;
    } else if (a == "--unbranded") {
      options.unbranded = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("flyer: unknown option '" + a + "'");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return UsageError("flyer takes a project file and a PDF file");
  auto project = Utf8ToCp1252(positional[0]);
  auto out = Utf8ToCp1252(positional[1]);
  if (!project || !out) return UsageError("a path holds a character that Windows-1252 cannot hold");

  Program p;
  if (!LoadProjectForSite(*project, p)) {
    std::cerr << ConsoleMessageLine("The project " + *project + " cannot be read.", "Error") << '\n';
    return kExitFailed;
  }
  // Relative picture paths count from the current folder, as for generate.
  flyer::FlyerResult result = flyer::WriteFlyer(p.listing, options, *out);
  for (const auto& problem : result.problems) std::cerr << ConsoleMessageLine(problem, "Flyer") << '\n';
  if (!result.ok) {
    std::cerr << ConsoleMessageLine(result.error, "Error") << '\n';
    return kExitFailed;
  }
  std::cout << Cp1252ToUtf8("Flyer written: " + *out) << '\n';
  return kExitOk;
}

}  // namespace domicra::cli
