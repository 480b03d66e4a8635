/*
 * Picks the data folder: the first program-folder candidate that holds Domicra_Images, or else the
 * installed folder, in both cases ending with one separator.
 */
#include "site/data_folder.h"

#include <filesystem>

#include "domicra_config.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace domicra::site {

std::string InstalledDataFolder() { return WithOneTrailingSeparator(DOMICRA_INSTALLED_DATA_FOLDER); }

std::string DefaultDataFolder() {
  for (const std::filesystem::path& candidate : fs::ProgramFolders(DOMICRA_DATA_RELATIVE_FOLDER)) {
    auto folder = fs::FromNative(candidate);
    // A candidate that cannot be turned back into text is skipped.
    if (folder && fs::IsFolder(WithOneTrailingSeparator(*folder) + "Domicra_Images"))
      return WithOneTrailingSeparator(*folder);
  }
  return InstalledDataFolder();
}

}  // namespace domicra::site
