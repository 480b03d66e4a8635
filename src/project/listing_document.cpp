#include "project/listing_document.h"

#include "platform/text.h"

namespace domicra {

namespace {

// A blank flag or colour reads as 0, as the window shows it.
bool SameFlag(const std::string& a, const std::string& b) {
  auto value = [](const std::string& s) -> std::string_view { return Trim(s).empty() ? "0" : std::string_view(s); };
  return value(a) == value(b);
}

}  // namespace

bool ListingDocument::Changed() const {
  if (unsaved) return true;
  for (int i = 0; i < kFieldCount; ++i) {
    const auto id = static_cast<FieldId>(i);
    const bool same =
        id == RE_VIRTUAL_TOUR || id == RE_HTML_COLOR ? SameFlag(listing[id], saved[id]) : listing[id] == saved[id];
    if (!same) return true;
  }
  return listing.extensions != saved.extensions || listing.unknownLines != saved.unknownLines;
}

}  // namespace domicra
