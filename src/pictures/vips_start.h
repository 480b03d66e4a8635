// libvips needs one start per process before any picture work.
#pragma once

#include <string>

namespace domicra::pictures {

// Starts libvips once for the whole process; later calls return the first call's answer.
// False with the reason when it cannot start.
bool StartVips(std::string* reason = nullptr);

// The text of libvips's last error, and clears it.
std::string TakeVipsError();

}  // namespace domicra::pictures
