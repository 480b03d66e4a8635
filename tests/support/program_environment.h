// The environment a test gives a copy of the desktop program it starts.
#pragma once

#include <string>
#include <vector>

extern char** environ;

namespace domicra::testing {

// This process's environment for a copy of the desktop program: offscreen, with its own runtime
// folder (where its single-instance lock and socket live) and its own settings and data folders
// below it (recent projects, the recovery copy), never the user's.
inline std::vector<std::string> OffscreenProgramEnvironment(const std::string& runtime) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
        v.rfind("XDG_CONFIG_HOME=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("XDG_CONFIG_HOME=" + runtime + "/config");
  env.push_back("XDG_DATA_HOME=" + runtime + "/data");
  return env;
}

}  // namespace domicra::testing
