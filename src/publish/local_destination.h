// A folder on this machine (or a mounted share) as a publish destination.
#pragma once

#include <memory>
#include <string>

#include "publish/destination.h"

namespace domicra::publish {

std::unique_ptr<Destination> MakeLocalDestination(const std::string& folder);

}  // namespace domicra::publish
