// Placeholder until the site generator lands.
#include "cli/commands.h"

namespace domicra::cli {
int RunGenerate(const Args&) { return UsageError("generate is not available yet"); }
int RunBatch(const Args&) { return UsageError("batch is not available yet"); }
}  // namespace domicra::cli
