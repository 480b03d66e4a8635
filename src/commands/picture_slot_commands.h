// The picture slots' commands: what the picture dialog does to the listing and the program's
// state, and the questions it asks through the Platform. The dialog itself only shows and collects.
// A slot is 0..8 (kImageSlotFields); slots 4 to 8 are the additional pictures, each with a comment.
#pragma once

#include <string>

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"

namespace domicra {

// True when the path, without leading and trailing spaces, ends in ".jpg", ".gif", ".bmp" or
// "jpeg" (letters in any case): the paths a slot keeps.
bool HasPictureEnding(const std::string& path);

// True for the additional pictures' slots, which carry a comment.
inline bool SlotHasComment(int slot) { return slot >= 4; }

// The picture a slot's dialog has on show.
struct SlotPicture {
  std::string path;       // Windows-1252; a character it cannot hold shown as '?'
  bool encodable = true;  // false: the real file name has characters Windows-1252 lacks
};

// The slot's picture path and, for slots 4 to 8, its comment, as the listing holds them.
const std::string& SlotPath(const ListingDocument& document, int slot);
const std::string& SlotComment(const ListingDocument& document, int slot);

// Refuses, with a message titled title, a picture path that Windows-1252 cannot hold; true when
// the path may be kept.
bool SlotPictureStorable(Platform& platform, const std::string& title, const SlotPicture& picture);

// Keeps the path in the slot's field when it has a picture ending; any other path is left out.
void KeepSlotPath(ListingDocument& document, int slot, const std::string& path);

// Ok: keeps a picture path and, for slots 4 to 8, the comment. False (the dialog stays open)
// when the path cannot be kept.
bool ConfirmSlot(ListingDocument& document, Platform& platform, int slot, const std::string& title,
                 const SlotPicture& picture, const std::string& comment);

// The close box: when the dialog's comment differs from the slot's, asks "Save current changes?". Yes keeps the comment
// and the picture path as Ok does but with any path, No closes without them. False (the dialog stays open) on Cancel or
// when the path cannot be kept.
bool CloseSlot(ListingDocument& document, Platform& platform, int slot, const std::string& title,
               const SlotPicture& picture, const std::string& comment);

// After the dialog closed: the slot's path box in the main window shows the slot's field.
void ShowSlotInForm(const ListingDocument& document, FormWindow* form, int slot);

}  // namespace domicra
