// Subcommands of domicra-site. Each takes the arguments after its name and returns the exit
// status: 0 success, 1 the operation failed, 2 usage error.
#pragma once

#include <string>
#include <vector>

namespace domicra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

using Args = std::vector<std::string>;

int RunShow(const Args& args);
int RunSet(const Args& args);
int RunGenerate(const Args& args);
int RunBatch(const Args& args);
int RunPublish(const Args& args);
int RunFlyer(const Args& args);

// Prints "domicra-site: MESSAGE" and a hint to stderr; returns kExitUsage.
int UsageError(const std::string& message);

extern const char kUsage[];

}  // namespace domicra::cli
