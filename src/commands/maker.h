// The maker's name and addresses, shown by the start window and the about box and opened
// through the shell by the Help menu's commands. Set here only.
#pragma once

#include "domicra_config.h"

namespace domicra {

inline constexpr char kMakerLine[] = "by Quorvella";
inline constexpr char kMakerWebSite[] = "https://quorvella.example";
inline constexpr char kMakerEmail[] = "info@quorvella.example";
inline constexpr char kProductVersionLine[] = DOMICRA_VERSION_LINE;

}  // namespace domicra
