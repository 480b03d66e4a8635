#include "site/data_folder.h"

#include <filesystem>
#include <system_error>

#include "listing/text.h"
#include "platform/fs.h"

namespace domicra::site {

std::string InstalledDataFolder() { return WithOneTrailingSeparator(DOMICRA_INSTALLED_DATA_FOLDER); }

std::string DefaultDataFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto folder = fs::FromNative(exe.parent_path());
    if (folder && fs::IsFolder(WithOneTrailingSeparator(*folder) + "Domicra_Images"))
      return WithOneTrailingSeparator(*folder);
  }
  return InstalledDataFolder();
}

}  // namespace domicra::site
