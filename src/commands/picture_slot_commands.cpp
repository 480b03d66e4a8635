#include "commands/picture_slot_commands.h"

#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

FieldId SlotField(int slot) { return kImageSlotFields[static_cast<size_t>(slot)]; }

void KeepComment(Program& p, int slot, const std::string& comment) {
  if (SlotHasComment(slot)) p.document.listing[AdditionalComment(slot - 3)] = comment;
}

}  // namespace

bool HasPictureEnding(const std::string& path) {
  const std::string trimmed = Trim(path);
  if (trimmed.size() < 4) return false;
  const std::string ending = AsciiLower(trimmed.substr(trimmed.size() - 4));
  return ending == ".jpg" || ending == ".gif" || ending == ".bmp" || ending == "jpeg";
}

const std::string& SlotPath(const Program& p, int slot) { return p.document.listing[SlotField(slot)]; }

const std::string& SlotComment(const Program& p, int slot) {
  static const std::string none;
  return SlotHasComment(slot) ? p.document.listing[AdditionalComment(slot - 3)] : none;
}

bool SlotPictureStorable(Program& p, const std::string& title, const SlotPicture& picture) {
  if (picture.encodable || !HasPictureEnding(picture.path)) return true;
  p.platform->ShowMessage("The name of this picture holds characters that a project cannot keep:\n" + picture.path +
                              "\nRename the file and pick it again.",
                          title, MessageIcon::Error, MessageButtons::Ok);
  return false;
}

void KeepSlotPath(Program& p, int slot, const std::string& path) {
  if (HasPictureEnding(path)) p.document.listing[SlotField(slot)] = path;
}

bool ConfirmSlot(Program& p, int slot, const std::string& title, const SlotPicture& picture,
                 const std::string& comment) {
  if (!SlotPictureStorable(p, title, picture)) return false;
  if (HasPictureEnding(picture.path)) {
    KeepSlotPath(p, slot, picture.path);
    KeepComment(p, slot, comment);
  }
  return true;
}

bool CloseSlot(Program& p, int slot, const std::string& title, const SlotPicture& picture, const std::string& comment) {
  if (!SlotHasComment(slot) || comment == SlotComment(p, slot)) return true;
  const MessageAnswer answer =
      p.platform->ShowMessage("Save current changes?", "Exit", MessageIcon::Exclamation, MessageButtons::YesNoCancel);
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::Yes) {
    if (!SlotPictureStorable(p, title, picture)) return false;
    KeepComment(p, slot, comment);
    KeepSlotPath(p, slot, picture.path);
  }
  return true;
}

void ShowSlotInForm(Program& p, int slot) {
  const FieldId field = SlotField(slot);
  if (p.form) p.form->SetBoxText(BoxOf(field), p.document.listing[field]);
}

}  // namespace domicra
