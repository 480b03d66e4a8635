/*
 * Applies the picture dialog's Ok and close box to the listing. Each slot maps through
 * kImageSlotFields to a path field, and slots from 4 up also own an additional comment. Both
 * commands let SlotPictureStorable refuse a name Windows-1252 cannot hold, then keep the comment
 * and, through KeepSlotPath, only a path with a picture ending.
 */
#include "commands/picture_slot_commands.h"

#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

FieldId SlotField(int slot) { return kImageSlotFields[static_cast<size_t>(slot)]; }

void KeepComment(ListingDocument& document, int slot, const std::string& comment) {
  // Slot 4 maps to comment 1 and slot 8 to comment 5; slots below 4 keep no comment.
  if (SlotHasComment(slot)) document.listing[AdditionalComment(slot - 3)] = comment;
}

}  // namespace

bool HasPictureEnding(const std::string& path) {
  const std::string trimmed = Trim(path);
  if (trimmed.size() < 4) return false;
  const std::string ending = AsciiLower(trimmed.substr(trimmed.size() - 4));
  // Compares the last four characters after lowering them, so "A.JPG" and "photo.jpeg" pass while
  // "a.png" does not.
  return ending == ".jpg" || ending == ".gif" || ending == ".bmp" || ending == "jpeg";
}

const std::string& SlotPath(const ListingDocument& document, int slot) { return document.listing[SlotField(slot)]; }

const std::string& SlotComment(const ListingDocument& document, int slot) {
  static const std::string none;
  // Slots without a comment share one static empty string, so the returned reference stays valid.
  return SlotHasComment(slot) ? document.listing[AdditionalComment(slot - 3)] : none;
}

bool SlotPictureStorable(Platform& platform, const std::string& title, const SlotPicture& picture) {
  // Only a picture name that cannot be encoded is refused; a path without a picture ending passes
  // here and is later dropped by KeepSlotPath.
  if (picture.encodable || !HasPictureEnding(picture.path)) return true;
  platform.ShowMessage("The name of this picture holds characters that a project cannot keep:\n" + picture.path +
                           "\nRename the file and pick it again.",
                       title, MessageIcon::Error, MessageButtons::Ok);
  return false;
}

void KeepSlotPath(ListingDocument& document, int slot, const std::string& path) {
  if (HasPictureEnding(path)) document.listing[SlotField(slot)] = path;
}

bool ConfirmSlot(ListingDocument& document, Platform& platform, int slot, const std::string& title,
                 const SlotPicture& picture, const std::string& comment) {
  if (!SlotPictureStorable(platform, title, picture)) return false;
  // With no picture ending, Ok still succeeds but keeps neither the path nor the comment.
  if (HasPictureEnding(picture.path)) {
    KeepSlotPath(document, slot, picture.path);
    KeepComment(document, slot, comment);
  }
  return true;
}

bool CloseSlot(ListingDocument& document, Platform& platform, int slot, const std::string& title,
               const SlotPicture& picture, const std::string& comment) {
  // A slot without a comment, or with its comment unchanged, closes with no question and nothing
  // kept.
  if (!SlotHasComment(slot) || comment == SlotComment(document, slot)) return true;
  const MessageAnswer answer =
      platform.ShowMessage("Save current changes?", "Exit", MessageIcon::Exclamation, MessageButtons::YesNoCancel);
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::Yes) {
    if (!SlotPictureStorable(platform, title, picture)) return false;
    KeepComment(document, slot, comment);
    KeepSlotPath(document, slot, picture.path);
  }
  return true;
}

void ShowSlotInForm(const ListingDocument& document, FormWindow* form, int slot) {
  const FieldId field = SlotField(slot);
  if (form) form->SetBoxText(BoxOf(field), document.listing[field]);
}

}  // namespace domicra
