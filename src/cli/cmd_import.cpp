// import: a brokerage's file of listings (RESO JSON or CSV) to one project file per listing.
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "exchange/import.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "project/project_file.h"

namespace domicra::cli {

// A relative folder is joined to startup and the result always ends with one separator: "out"
// started in "/home/u" gives "/home/u/out/". An empty folder gives the startup folder, and an
// absolute one is kept as it is, only given the trailing separator.
std::string AbsoluteFolder(const std::string& folder, const std::string& startup) {
  std::string path = folder;
  if (path.empty() || !IsPathSeparator(path[0])) path = WithOneTrailingSeparator(startup) + path;
  return WithOneTrailingSeparator(path);
}

// The same name check runs as validator and in the setter, so only a format FormatByName
// recognises is ever stored. Export adds its --format option through this too.
CommandParser& AddFormatOption(CommandParser& parser, std::optional<exchange::Format>* into) {
  return parser.Value(
      "--format", "--format needs reso or csv", [into](const std::string& value) { *into = exchange::FormatByName(value); },
      [](const std::string& value) {
        return exchange::FormatByName(value) ? std::string() : "--format takes reso or csv, not '" + value + "'";
      });
}

// Listings without an id are named by their origin instead, so every message line has some label.
std::string ListingLabel(const exchange::ImportedListing& item) {
  return item.id.empty() ? item.origin : item.id;
}

// Field problems are printed first, then the pictures that were left out, each line starting with
// the listing's label.
void PrintListingProblems(const exchange::ImportedListing& item, std::ostream& err) {
  for (const auto& problem : item.problems)
    err << ListingLabel(item) << ": " << problem.field << ": " << problem.reason << "\n";
  for (const auto& problem : item.pictureProblems)
    err << ListingLabel(item) << ": " << problem.field << ": the picture is left out: " << problem.reason << "\n";
}

int RunImport(const Args& args, Console& io) {
  std::optional<exchange::Format> format;
  std::optional<std::string> outDir, picturesDir;
  CommandParser parser("import");
  AddFormatOption(parser, &format)
      .Help("reso|csv", "the format of FILE; by default it follows the name (.json, .csv), else the "
                        "first character");
  AddFolderOption(parser, "--out-dir", &outDir).Help("DIR", "the folder of the projects (default: the current folder)");
  AddFolderOption(parser, "--pictures-dir", &picturesDir)
      .Help("DIR", "the folder of the downloaded pictures (default DIR/pictures)");
  std::vector<std::string> positional;
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  if (positional.size() != 1) return UsageError(io, "import takes exactly one file of listings");
  const std::string& file = positional[0];  // the file system's bytes
  auto startup = fs::CurrentFolder();
  if (!startup) {
    io.err << "Error: the current folder cannot be read\n";
    return kExitFailed;
  }
  // The trailing separator lets "pictures" and each file name be appended directly below.
  const std::string out = AbsoluteFolder(outDir ? *outDir : *startup, *startup);
  exchange::PictureOptions pictures;
  // Without --pictures-dir the pictures go into a "pictures" folder inside the projects folder,
  // for example "/home/u/out/pictures".
  pictures.folder = picturesDir ? AbsoluteFolder(*picturesDir, *startup) : out + "pictures";

  std::vector<exchange::Record> records;
  std::string reason;
  // format stays empty when --format is absent and is passed on that way. The listings are read
  // before the output folder is created, so an unreadable file leaves no new folder behind.
  if (!exchange::ReadListingsFile(file, format, records, &reason)) {
    io.err << "Error: the listings of " << positional[0] << " cannot be read: " << reason << "\n";
    return kExitFailed;
  }
  if (!fs::IsFolder(out) && !fs::CreateFolders(out, &reason)) {
    io.err << ConsoleMessageLine("The folder " + fs::PathForMessage(out) + " cannot be created: " + reason, "Error") << '\n';
    return kExitFailed;
  }
  std::vector<exchange::ImportedListing> listings = exchange::ImportRecords(records, pictures);
  // The date is read once, so every project written in one run carries the same day.
  const LocalDate today = SystemToday();
  std::size_t written = 0, failed = 0, missingPictures = 0;
  for (std::size_t k = 0; k < listings.size(); ++k) {
    exchange::ImportedListing& item = listings[k];
    const std::string target = out + item.fileName + ".qvt";
    // A listing that already has problems is neither checked nor written. A symbolic link at the
    // target is refused rather than written through.
    if (item.problems.empty() && fs::IsSymbolicLink(target))
      item.problems.push_back({item.fileName + ".qvt", "is a symbolic link; it is not written through"});
    if (item.problems.empty() && !WriteProjectFile(target, item.listing, today, &reason))
      item.problems.push_back({item.fileName + ".qvt", "cannot be written: " + Cp1252ToUtf8(reason)});
    PrintListingProblems(item, io.err);
    // Pictures left out are counted even for listings that were written.
    missingPictures += item.pictureProblems.size();
    // --quiet keeps only the lines of failed listings, and the summary when anything failed.
    std::ostream& line = item.problems.empty() ? io.Progress() : io.out;
    // The position counts from 1, so the third of ten listings prints "[3/10] label: ".
    line << '[' << k + 1 << '/' << listings.size() << "] " << ListingLabel(item) << ": ";
    if (item.problems.empty()) {
      ++written;
      line << item.fileName << ".qvt\n";
    } else {
      ++failed;
      line << "FAILED\n";
    }
  }
  (failed > 0 || missingPictures > 0 ? io.out : io.Progress()) << listings.size() << " listings: " << written << " written, " << failed << " failed; " << missingPictures
         << " pictures left out\n";
  io.out.flush();
  // A left-out picture alone is enough for kExitFailed, even when every project was written.
  return failed == 0 && missingPictures == 0 ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
