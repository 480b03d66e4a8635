// Filled listings for tests: the default labels, then the fields a test sets.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "listing/listing.h"

namespace domicra::testing {

// A listing with the default labels and the given fields set, in order (a later value of the same
// field wins).
inline Listing ListingWith(std::initializer_list<std::pair<FieldId, std::string>> fields) {
  Listing l;
  SetDefaultLabels(l);
  for (const auto& [id, value] : fields) l[id] = value;
  return l;
}

}  // namespace domicra::testing
