// Where the programs find their data folder (the one that holds Domicra_Images/).
#pragma once

#include <string>

namespace domicra::site {

// The folder of the running program when Domicra_Images/ lies beside it (the build's stage/),
// otherwise the installed data folder. Ends with a separator.
std::string DefaultDataFolder();

// The installed data folder, ending with a separator.
std::string InstalledDataFolder();

}  // namespace domicra::site
