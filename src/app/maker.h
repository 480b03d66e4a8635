// The maker's name and addresses, shown by the start window and the about box and opened
// through the shell. Set here only.
#pragma once

namespace domicra {

inline constexpr char kMakerLine[] = "by Quorvella";
inline constexpr char kMakerWebSite[] = "https://quorvella.example";
inline constexpr char kMakerEmail[] = "info@quorvella.example";
inline constexpr char kProductVersionLine[] = "Ver 5.00";

}  // namespace domicra
