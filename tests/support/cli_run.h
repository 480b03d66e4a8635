// One domicra-site command line run in-process: its exit status and what it printed. Users link
// domicra_cli.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace domicra::testing {

struct CliRun {
  int status;
  std::string out, err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::RunCli(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace domicra::testing
