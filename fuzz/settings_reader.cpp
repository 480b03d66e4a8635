// A settings file that a crash cut short or that another program wrote must never disable
// the program: every folder comes out non-empty and free of zero bytes. The file holds
// Windows-1252 and the folders are UTF-8, so a field's letters may grow to three bytes each.
#include <cstdint>
#include <string_view>

#include "project/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace domicra;
  Session state;
  state.startupFolder = "/start";
  ReadSettingsFrom(std::string_view(reinterpret_cast<const char*>(data), size), true, state);
  for (const std::string* f : {&state.programFolder, &state.pictureFolder, &state.saveFolder, &state.openFolder}) {
    if (f->empty() || f->find('\0') != std::string::npos || f->size() > 3 * kSettingsFolderSize) __builtin_trap();
    if ((*f)[0] == ' ' || f->back() == ' ') __builtin_trap();
  }
  return 0;
}
