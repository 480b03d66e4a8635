// The "presenting" banner carried inside the programs.
#pragma once

#include <string_view>

namespace domicra::site {

// The GIF bytes as stored.
std::string_view PresentingGif();

}  // namespace domicra::site
