/*
 * Reads a file of listings and turns each record into an imported listing with its pictures in
 * place. ReadListingsFile reads a bounded regular file, takes the format it is given or guesses
 * one, and hands the bytes to the RESO JSON or CSV reader. ImportRecords maps and names every
 * record, counts the web pictures of problem-free listings as the progress total, then places each
 * listing's pictures and runs the project's checks. Names are given before any download because
 * the download target is built from fileName. The cancel flag in options.limits is read before and
 * during each download.
 */
#include "exchange/import.h"

#include "exchange/csv_reader.h"
#include "exchange/reso_json.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace domicra::exchange {

std::optional<Format> FormatByName(std::string_view name) {
  if (name == "reso") return Format::Reso;
  if (name == "csv") return Format::Csv;
  return std::nullopt;
}

// The ending wins over the content, case ignored: "a.JSON" is RESO. Otherwise any leading
// byte-order prefix and blanks are skipped, and '{' or '[' means RESO; empty or all-blank bytes
// fall to CSV.
Format GuessFormat(std::string_view path, std::string_view bytes) {
  const std::string lower = AsciiLower(path);
  if (lower.ends_with(".json")) return Format::Reso;
  if (lower.ends_with(".csv")) return Format::Csv;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '[') ? Format::Reso
                                                                                          : Format::Csv;
}

bool IsListingsFileName(std::string_view path) {
  const std::string lower = AsciiLower(path);
  return lower.ends_with(".json") || lower.ends_with(".csv");
}

bool ReadListings(std::string_view bytes, Format format, std::vector<Record>& records, std::string* reason) {
  return format == Format::Reso ? ReadResoJson(bytes, records, reason) : ReadCsv(bytes, records, reason);
}

bool ReadListingsFile(const std::string& path, std::optional<Format> format, std::vector<Record>& records,
                      std::string* reason) {
  std::string bytes;
  // NotRegular and TooLarge get their reason written here; Failed keeps whatever reason
  // ReadRegularFile set. A format given by the caller is used without looking at the bytes.
  switch (fs::ReadRegularFile(path, kMaxExchangeFileBytes, bytes, reason)) {
    case fs::ReadOutcome::Read: break;
    case fs::ReadOutcome::NotRegular:
      if (reason) *reason = "not a regular file";
      return false;
    case fs::ReadOutcome::TooLarge:
      if (reason) *reason = "larger than " + std::to_string(kMaxExchangeFileBytes >> 20) + " MB";
      return false;
    case fs::ReadOutcome::Failed: return false;
  }
  return ReadListings(bytes, format ? *format : GuessFormat(path, bytes), records, reason);
}

namespace {

// The ending of the address's last path segment ("jpg"), "jpg" when it has none of 1 to 5 letters or digits.
std::string PictureEnding(const std::string& url) {
  // The query and fragment are cut before the last segment is found, so "/a/Photo.JPEG?w=1" gives
  // "jpeg". A name whose only dot comes first, such as ".hidden", gives "jpg", and "a.tar.gz"
  // gives "gz".
  std::string path = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "jpg";
  std::string ending = AsciiLower(name.substr(dot + 1));
  if (ending.empty() || ending.size() > 5) return "jpg";
  for (char c : ending)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "jpg";
  return ending;
}

// A null cancel pointer means the downloads can never be cancelled.
bool Cancelled(const PictureOptions& options) { return options.limits.cancel && options.limits.cancel->load(); }

// Downloads done and in all, for the progress.
struct DownloadCount {
  int done = 0;
  int total = 0;
};

void PlacePictures(ImportedListing& item, const PictureOptions& options, DownloadCount& count) {
  for (std::size_t slot = 0; slot < item.pictures.size(); ++slot) {
    const std::string& source = item.pictures[slot];
    if (source.empty()) continue;
    if (IsWebAddress(source)) {
      // Only problem-free listings were counted in the progress total, so this skip keeps done and
      // total matching.
      if (!item.problems.empty()) continue;  // the listing is not written: nothing to fetch for it
      if (Cancelled(options)) return;
      std::string reason;
      // The folder is made at the first download that needs it. A failure goes to pictureProblems,
      // not problems, so later web pictures of this listing are still tried.
      if (!fs::IsFolder(options.folder) && !fs::CreateFolders(options.folder, &reason)) {
        item.pictureProblems.push_back(
            {item.pictureFields[slot], "the folder " + Cp1252ToUtf8(options.folder) + " cannot be created: " + reason});
        continue;
      }
      // fileName is made of safe ASCII only, so the target is the folder's text and ASCII.
      const std::string target = WithOneTrailingSeparator(options.folder) + item.fileName + "-" +
                                 std::to_string(slot + 1) + "." + PictureEnding(source);
      const FetchResult fetched = FetchPicture(source, target, options.limits, &reason);
      // A failed fetch counts as done too, so when nothing is cancelled done ends equal to total.
      ++count.done;
      if (options.progress) options.progress(count.done, count.total);
      if (fetched == FetchResult::Cancelled) return;
      if (fetched == FetchResult::Failed) {
        item.pictureProblems.push_back({item.pictureFields[slot], source + ": " + reason});
        continue;
      }
      // The target is Windows-1252 text; PlacePicture takes UTF-8 and converts it back with its
      // length bound.
      std::string utf8 = Cp1252ToUtf8(target);
      PlacePicture(item, slot, utf8);
    } else if (auto path = FileAddressPath(source)) {
      PlacePicture(item, slot, *path);
    } else if (AsciiLower(source.substr(0, 7)) == "file://") {
      item.problems.push_back({item.pictureFields[slot], "a file:// address of another computer"});
    } else {
      PlacePicture(item, slot, source);
    }
  }
}

}  // namespace

std::vector<ImportedListing> ImportRecords(const std::vector<Record>& records, const PictureOptions& options) {
  std::vector<ImportedListing> listings;
  listings.reserve(records.size());
  for (const Record& r : records) listings.push_back(MapRecord(r));
  NameListings(listings);
  DownloadCount count;
  for (const ImportedListing& item : listings)
    if (item.problems.empty())
      for (const std::string& source : item.pictures) count.total += IsWebAddress(source) ? 1 : 0;
  // The first progress call gives (0, total) before any download starts.
  if (options.progress) options.progress(0, count.total);
  for (ImportedListing& item : listings) {
    PlacePictures(item, options, count);
    // The checks run after the pictures are placed, so picture paths set by downloads are checked
    // as well.
    CheckValues(item);
  }
  return listings;
}

}  // namespace domicra::exchange
