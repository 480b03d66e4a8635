#include "site/data_folder.h"

#include <filesystem>
#include <system_error>

#include "domicra_config.h"
#include "listing/text.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace domicra::site {

std::string InstalledDataFolder() { return WithOneTrailingSeparator(DOMICRA_INSTALLED_DATA_FOLDER); }

std::string DefaultDataFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the program (the build's stage/), then the data folder of an installation that was
    // moved or installed under another prefix (bin/../share/domicra).
    for (const std::filesystem::path& candidate :
         {exe.parent_path(), (exe.parent_path() / ".." / DOMICRA_DATA_RELATIVE_FOLDER).lexically_normal()}) {
      auto folder = fs::FromNative(candidate);
      if (folder && fs::IsFolder(WithOneTrailingSeparator(*folder) + "Domicra_Images"))
        return WithOneTrailingSeparator(*folder);
    }
  }
  return InstalledDataFolder();
}

}  // namespace domicra::site
