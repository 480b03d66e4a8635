/*
 * Imports one listing from a listings file into the document as a new, unsaved project.
 * ImportListingCommand checks for unsaved changes, asks for the file and reads its records. When
 * there are several, it lets the caller's chooser pick one, then downloads that record's pictures
 * inside the platform's long work. Field problems refuse the listing, while picture problems are
 * shown after it is in the window. ShownText and ProblemLines turn UTF-8 texts into Windows-1252
 * for the messages.
 */
#include "commands/import_command.h"

#include "commands/choosers.h"
#include "commands/project_commands.h"
#include "exchange/import.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

// A UTF-8 text for a message: characters Windows-1252 cannot hold become '?'.
std::string ShownText(const std::string& utf8) {
  // The whole text is converted at once when it can be; otherwise each code point is mapped on its
  // own.
  if (auto text = Utf8ToCp1252(utf8)) return *text;
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = NextUtf8CodePoint(utf8, i);
    // A byte that starts no valid code point becomes one '?' and is skipped alone, so the loop
    // always moves forward.
    if (!cp) {
      ++i;
      out += '?';
      continue;
    }
    auto byte = CodePointToCp1252(*cp);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

std::string ProblemLines(const std::vector<exchange::FieldProblem>& problems) {
  std::string lines;
  for (const auto& problem : problems)
    lines += (lines.empty() ? "" : "\r\n") + ShownText(problem.field + ": " + problem.reason);
  return lines;
}

}  // namespace

bool ImportListingCommand(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                          const ListChooser& chooseListing) {
  if (!CheckUnsavedChanges(document, platform, form)) return false;
  auto chosen =
      ChooseFile(platform, kImportChooserTitle, kImportChooserFilter, session.openFolder, FileDialogKind::Open);
  if (!chosen || Trim(*chosen).empty()) return false;
  const std::string& path = *chosen;
  // The folder is remembered even when the file then proves unreadable.
  session.openFolder = FolderOf(path);
  std::vector<exchange::Record> records;
  std::string reason;
  if (!exchange::ReadListingsFile(path, std::nullopt, records, &reason)) {
    platform.ShowMessage("The listings cannot be read:\r\n" + path + "\r\n" + ShownText(reason), "Error",
                         MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  std::size_t index = 0;
  if (records.size() > 1) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::string* id = records[i].Find("ListingId");
      if (!id) id = records[i].Find("RE_OBJECT_MLS");
      const std::string* address = records[i].Find("UnparsedAddress");
      if (!address) address = records[i].Find("RE_OBJECT_ADDRESS");
      // Items are numbered from 1 and named by ListingId, else RE_OBJECT_MLS, else the record's
      // origin; a non-empty UnparsedAddress or RE_OBJECT_ADDRESS follows after " - ".
      std::string item = std::to_string(i + 1) + ". " + (id && !id->empty() ? ShownText(*id) : records[i].origin);
      if (address && !address->empty()) item += " - " + ShownText(*address);
      items.push_back(std::move(item));
    }
    auto picked = chooseListing(kImportChooserTitle, "The file holds " + std::to_string(records.size()) +
                                                                      " listings. Choose the one to open:",
                                             items);
    // An index past the list is treated like cancelling.
    if (!picked || *picked >= records.size()) return false;
    index = *picked;
  }
  exchange::PictureOptions pictures;
  // WithOneTrailingSeparator makes a folder with or without its last separator give the same
  // pictures folder beside the file.
  pictures.folder = WithOneTrailingSeparator(FolderOf(path)) + "pictures";
  std::vector<exchange::ImportedListing> imported;
  bool cancelled = false;
  // The window keeps painting and shows the downloads' progress with Cancel.
  platform.RunLongWork({kImportChooserTitle, "Downloading the pictures\u2026", "importProgress", "downloads"},
                       [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                         pictures.limits.cancel = &cancel;
                         pictures.progress = progress;
                         imported = exchange::ImportRecords({records[index]}, pictures);
                         // The flag is read once the import returns, so any Cancel seen by then
                         // discards the result.
                         cancelled = cancel.load();
                       });
  if (cancelled || imported.empty()) return false;
  exchange::ImportedListing& item = imported.front();
  // Values a project cannot hold stop the command here, before the document or the session is
  // touched.
  if (!item.problems.empty()) {
    platform.ShowMessageWithDetails("The listing cannot be opened: these values cannot be held by a project.",
                                    ProblemLines(item.problems), "Error", MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  // A new project that no file holds yet: the next Save asks for a name, and the change check asks first.
  document.Reset(item.listing);
  document.unsaved = true;
  session.projectPath.clear();
  session.projectStamp.reset();
  if (form) {
    form->SetCaption(kMainWindowTitle);
    ShowListing(document, *form);
  }
  // This comes after the listing is already in the window; the pictures named here are simply left
  // out of it.
  if (!item.pictureProblems.empty())
    platform.ShowMessageWithDetails("Some pictures of the listing could not be fetched and are left out.",
                                    ProblemLines(item.pictureProblems), "Error", MessageIcon::Error,
                                    MessageButtons::Ok);
  return true;
}

}  // namespace domicra
