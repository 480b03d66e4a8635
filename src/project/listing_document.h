// The listing being edited, as one document: the 64 values, the extension settings and the lines
// of newer versions (all in `listing`), the copy last read or saved, and the change check.
// Box values reach `listing` when the window is captured (form_sync.h); everything no box shows
// (picture comments, colour, extension settings) lives only here.
#pragma once

#include "listing/listing.h"

namespace domicra {

struct ListingDocument {
  Listing listing;       // the values being edited
  Listing saved;         // as last read from or saved to a file, or as the program started
  bool unsaved = false;  // the last save failed, or the listing came from no file: ask before dropping it

  // A listing read from a file (or started afresh): nothing to save yet.
  void Reset(Listing l) {
    listing = std::move(l);
    saved = listing;
    unsaved = false;
  }
  // The listing is now what the file holds.
  void MarkSaved() {
    saved = listing;
    unsaved = false;
  }
  // True when the listing differs from the saved copy (a blank flag or colour counts as "0"), or
  // when no file holds it.
  bool Changed() const;
};

}  // namespace domicra
