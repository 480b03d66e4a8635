// domicra-site as a library: the whole command line run in-process, its output on given streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace domicra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line after the program's name: results go to out, messages and usage errors
// to err. Returns the exit status: 0 success, 1 the operation failed, 2 usage error.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace domicra::cli
