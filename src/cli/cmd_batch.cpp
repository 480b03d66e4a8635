// batch: one web site per project, in one process, for brokerages that regenerate many listings.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "cli/site_style_options.h"
#include "commands/project_commands.h"
#include "commands/site_commands.h"
#include "exchange/import.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "site/data_folder.h"
#include "site/generate_site.h"

namespace domicra::cli {

namespace {

// One listing's console: its messages, each preceded by the listing's name, are kept until the
// batch prints them in listing order. The current folder is the batch's, never changed by a run.
class ListingPlatform : public ConsolePlatform {
 public:
  ListingPlatform(std::ostream& err, std::string name, std::string startup)
      : ConsolePlatform(err), listingName(std::move(name)), startup_(std::move(startup)) {}
  std::string listingName;
  std::string messages;  // UTF-8 lines for the error stream

  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon,
                            MessageButtons buttons) override {
    ++messagesShown;
    messages += listingName + ": " + ConsoleMessageLine(text, title) + "\n";
    return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) ? MessageAnswer::Yes
                                                                                        : MessageAnswer::Ok;
  }
  MessageAnswer ShowMessageWithDetails(const std::string& text, const std::string& details, const std::string& title,
                                       MessageIcon icon, MessageButtons buttons) override {
    MessageAnswer answer = ShowMessage(text, title, icon, buttons);
    messages += ConsoleDetailLines(details);
    return answer;
  }
  std::string CurrentFolder() override { return startup_; }
  bool SetCurrentFolder(const std::string& folder) override { return folder == startup_; }

 private:
  std::string startup_;
};

// The project file's name without its extension.
std::string ListingName(const std::string& projectPath) {
  std::string name = FileNameOf(projectPath);
  size_t dot = name.rfind('.');
  // ".qvt" alone has an empty name; other names beginning with a full stop keep it.
  if (dot != std::string::npos && (dot > 0 || AsciiLower(name) == ".qvt")) name.resize(dot);
  return name;
}

// Which of n shards a listing belongs to (0-based): FNV-1a of its name, so the split depends on
// nothing but the names and every machine of a farm computes the same one.
std::uint64_t ShardOf(const std::string& name, std::uint64_t n) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash % n;
}

// "I/N" with 1 <= I <= N: the I-th of N parts.
std::optional<std::pair<std::uint64_t, std::uint64_t>> ParseShard(const std::string& value) {
  const size_t slash = value.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == value.size()) return std::nullopt;
  auto number = [](const std::string& text) -> std::optional<std::uint64_t> {
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
  };
  auto i = number(value.substr(0, slash)), n = number(value.substr(slash + 1));
  if (!i || !n || *i < 1 || *i > *n) return std::nullopt;
  return std::make_pair(*i, *n);
}

// --jobs N: whole digits from 1 to 1024; nullopt for anything else.
std::optional<unsigned> JobCount(const std::string& value) {
  unsigned n = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, n);
  if (value.empty() || error != std::errc() || stop != end || n < 1 || n > 1024) return std::nullopt;
  return n;
}

// Project paths one a line (a CR before the LF is dropped, empty lines are skipped), from a regular
// file of at most kMaxListBytes or, for "-", from standard input.
constexpr std::uint64_t kMaxListBytes = 256ull << 20;

bool ReadProjectList(const std::string& from, std::vector<std::string>& paths, std::string* reason) {
  std::string bytes;
  if (from == "-") {
    char buffer[65536];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      bytes.append(buffer, static_cast<size_t>(std::cin.gcount()));
      if (bytes.size() > kMaxListBytes) {
        *reason = "standard input holds more than " + std::to_string(kMaxListBytes >> 20) + " MB";
        return false;
      }
    }
  } else {
    switch (fs::ReadRegularFile(from, kMaxListBytes, bytes, reason)) {
      case fs::ReadOutcome::Read: break;
      case fs::ReadOutcome::NotRegular: *reason = "not a regular file (use - for standard input)"; return false;
      case fs::ReadOutcome::TooLarge:
        *reason = "larger than " + std::to_string(kMaxListBytes >> 20) + " MB";
        return false;
      case fs::ReadOutcome::Failed: return false;
    }
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// A listing name that cannot be a folder of its own inside the output folder.
bool UnusableListingName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

struct BatchSettings {
  std::string out;                  // the output folder, ending in a separator
  std::string data;                 // the data folder with Domicra_Images
  std::string startup;              // the current folder, for relative paths
  StyleChoice style;                // site style options that override each project's own
  site::DataFolderCheck dataCheck;  // the data folder, looked at once for the whole batch
  LocalDate today;                  // the date of imported listings' project text
  // The fixed site images shared by hard links between the listings' sites; null: copied.
  site::FixedImageLinks* fixedImages = nullptr;
  // The digests of picture copies, kept for the whole batch and the user's runs after it.
  site::CopyDigests* copyDigests = nullptr;
};

struct ListingOutcome {
  bool ok = false;
  int pages = 0;
};

// A listing of the batch: what it is called and, once run, how it went and what it said.
struct BatchItem {
  std::string name;  // the listing's name, or the project's path when it has none
  std::string skip;  // why the listing is skipped without a run; empty: it runs
  ListingOutcome outcome;
  std::string messages;
};

// One listing's whole work: its project read, its folder made and its site written into
// out/NAME/. Everything it touches is its own, so listings can run side by side.
ListingOutcome RunListing(const std::string& project, const std::string& name, const BatchSettings& settings,
                          ListingPlatform& platform, const Listing* imported) {
  ListingOutcome outcome;
  auto error = [&](const std::string& text) {
    platform.ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return outcome;
  };
  ListingDocument document;
  Session session;
  session.startupFolder = settings.startup;
  std::string folder = settings.out + name;
  std::string reason;
  if (imported) {
    // Through the project file's text, so the site is the one of the imported project file.
    SetDefaultLabels(document.listing);
    ReadProjectFile(ProjectFileText(*imported, settings.today), document.listing);
  } else {
    // A FIFO or a device could block or never end: only regular files are read.
    std::error_code ec;
    auto status = std::filesystem::status(fs::ToNative(project), ec);
    if (!std::filesystem::exists(status))
      return error("The project " + fs::PathForMessage(project) + " cannot be read: " + fs::ReasonText(ENOENT));
    if (!std::filesystem::is_regular_file(status))
      return error("The project " + fs::PathForMessage(project) + " is not a regular file; it is not read");
    if (!LoadProjectForSite(project, document.listing, &reason)) return error(BadProjectFileText(project, reason));
  }
  ApplyStyleChoice(settings.style, document.listing);
  // A file, device, FIFO or socket under the listing's name is not replaced by its folder.
  if (std::string problem = fs::OutputFolderProblem(folder); !problem.empty())
    return error("The folder " + fs::PathForMessage(folder) + " cannot be used: " + problem);
  if (!fs::IsFolder(folder) && !fs::CreateFolder(folder, &reason))
    return error("The folder " + fs::PathForMessage(folder) + " cannot be created: " + reason);
  SetSiteTarget(session, folder + kPathSeparator + "index.html", settings.data);
  if (std::string problem = MainPageTargetProblem(document, session, session.htmlOutputPath, project); !problem.empty())
    return error("The main page cannot be written to " + fs::PathForMessage(session.htmlOutputPath) + ": " + problem);
  site::SiteRunOptions options;
  options.reportSuccess = false;
  options.openMainPage = false;
  options.dataFolder = &settings.dataCheck;
  options.fixedImages = settings.fixedImages;
  options.copyDigests = settings.copyDigests;
  site::SiteRunResult result = WriteSite(document, session, platform, options);
  outcome.ok = result.Complete();
  outcome.pages = result.pagesWritten;
  return outcome;
}

}  // namespace

int RunBatch(const Args& args, Console& io) {
  std::optional<std::string> dataFolder, outDir;
  std::vector<std::string> projects;
  std::optional<std::string> from;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> shard;
  StyleChoice style;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  CommandParser parser("batch");
  AddFolderOption(parser, "--out-dir", &outDir).Help("DIR", "the folder of the sites (required)");
  AddFolderOption(parser, "--data-folder", &dataFolder).Help("DIR", "the folder that holds Domicra_Images/, as for generate");
  AddStyleOptions(parser, style);
  parser.Value(
      "--jobs", "--jobs needs a number", [&jobs](const std::string& value) { jobs = JobCount(value).value_or(jobs); },
      [](const std::string& value) {
        return JobCount(value) ? std::string() : "--jobs needs a number from 1 to 1024, not '" + value + "'";
      })
      .Help("N", "write N listings side by side (default: the number of cores); the lines still come "
                 "in the order of the projects");
  parser.Value(
      "--from", "--from needs a file (- for standard input)", [&from](const std::string& value) { from = value; })
      .Help("FILE", "add the projects named in FILE, one path a line (- reads standard input)");
  parser.Value(
      "--shard", "--shard needs I/N", [&shard](const std::string& value) { shard = ParseShard(value); },
      [](const std::string& value) {
        return ParseShard(value) ? std::string()
                                 : "--shard takes I/N with 1 <= I <= N <= 999999, not '" + value + "'";
      })
      .Help("I/N", "write only the I-th of N disjoint parts of the listings, chosen by listing name");
  std::optional<std::string> picturesDir;
  AddFolderOption(parser, "--pictures-dir", &picturesDir)
      .Help("DIR", "for a file of listings: where downloaded pictures go (default OUT/pictures)");
  bool copyFixedImages = false;
  parser.Flag("--copy-fixed-images", &copyFixedImages)
      .Help("", "give each site copies of its own of the fixed site images (by default they are hard "
                "links to one copy where the file system allows)");
  std::vector<std::string> positional;
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  // One RESO JSON or CSV file: its listings are imported in memory, one site each.
  std::vector<exchange::ImportedListing> imported;
  const bool listingsFile = positional.size() == 1 && !from && exchange::IsListingsFileName(positional[0]);
  if (from) {
    std::vector<std::string> listed;
    std::string reason;
    if (!ReadProjectList(*from, listed, &reason)) {
      io.err << "Error: the list of projects " << (*from == "-" ? std::string("on standard input") : *from)
             << " cannot be read: " << reason << "\n";
      return kExitFailed;
    }
    positional.insert(positional.end(), listed.begin(), listed.end());
  }
  // Paths are the file system's bytes, whatever letters they hold.
  projects.insert(projects.end(), positional.begin(), positional.end());
  if (!outDir) return UsageError(io, "batch needs --out-dir DIR");
  if (projects.empty() && !from) return UsageError(io, "batch needs at least one project file");
  if (listingsFile && shard) return UsageError(io, "--shard takes project files, not a file of listings");
  if (shard) {
    // Only this part's listings run; names decide, so the parts are disjoint and together whole.
    std::erase_if(projects, [&](const std::string& project) {
      return ShardOf(ListingName(project), shard->second) != shard->first - 1;
    });
  }

  auto startup = fs::CurrentFolder();
  if (!startup) {
    io.err << "Error: the current folder cannot be read\n";
    return kExitFailed;
  }
  std::string out = *outDir;
  if (out.empty() || !IsPathSeparator(out[0])) out = WithOneTrailingSeparator(*startup) + out;
  out = WithOneTrailingSeparator(out);
  std::string reason;
  if (std::string problem = fs::OutputFolderProblem(out); !problem.empty()) {
    io.err << ConsoleMessageLine("The folder " + fs::PathForMessage(out) + " cannot be used: " + problem, "Error") << '\n';
    return kExitFailed;
  }
  if (!fs::IsFolder(out) && !fs::CreateFolders(out, &reason)) {
    io.err << ConsoleMessageLine("The folder " + fs::PathForMessage(out) + " cannot be created: " + reason, "Error") << '\n';
    return kExitFailed;
  }
  if (listingsFile) {
    std::vector<exchange::Record> records;
    if (!exchange::ReadListingsFile(projects[0], std::nullopt, records, &reason)) {
      io.err << "Error: the listings of " << positional[0] << " cannot be read: " << reason << "\n";
      return kExitFailed;
    }
    exchange::PictureOptions pictures;
    pictures.folder = picturesDir ? AbsoluteFolder(*picturesDir, *startup) : out + "pictures";
    imported = exchange::ImportRecords(records, pictures);
    projects.assign(imported.size(), projects[0]);
  }
  BatchSettings settings{out, dataFolder ? *dataFolder : site::DefaultDataFolder(), *startup, style, {}, SystemToday()};
  settings.dataCheck = site::CheckDataFolder(WithOneTrailingSeparator(settings.data));
  // The sites share one copy of each fixed image (a link that cannot be made falls back to a copy).
  site::FixedImageLinks fixedImages;
  if (!copyFixedImages) settings.fixedImages = &fixedImages;
  site::CopyDigests copyDigests;
  const std::string copyDigestsFile = site::CopyDigests::UserFile();
  if (!copyDigestsFile.empty()) copyDigests.Load(copyDigestsFile);
  settings.copyDigests = &copyDigests;

  // Names are settled first, in listing order: a later project of the same name is skipped.
  const size_t total = projects.size();
  std::vector<BatchItem> items(total);
  std::set<std::string> names;
  for (size_t k = 0; k < total; ++k) {
    const std::string& project = projects[k];
    std::string name = listingsFile ? imported[k].fileName : ListingName(project);
    items[k].name = name.empty() ? project : name;
    if (listingsFile && !imported[k].problems.empty()) {
      items[k].skip = "The listing holds values a project cannot hold; it is skipped";
    } else if (UnusableListingName(name)) {
      // "...qvt" would write into the output folder's parent, ".qvt" into the output folder itself.
      items[k].skip = "The project " + fs::PathForMessage(project) + " has no usable listing name (\"" + name +
                      "\" cannot name its folder); it is skipped";
    } else if (!names.insert(name).second) {
      items[k].skip =
          "An earlier project of this batch has the same name; " + fs::PathForMessage(project) + " is skipped";
    }
  }

  // Each job takes the next listing; every listing has its own document, session, console and folder, so
  // the jobs share nothing but the list. The main thread prints each listing's messages and
  // progress line in listing order as soon as the listings before it are done.
  auto run = [&](size_t k) {
    BatchItem& item = items[k];
    ListingPlatform platform(io.err, item.name, settings.startup);
    if (!item.skip.empty())
      platform.ShowMessage(item.skip, "Error", MessageIcon::Error, MessageButtons::Ok);
    else
      item.outcome = RunListing(projects[k], item.name, settings, platform,
                                listingsFile ? &imported[k].listing : nullptr);
    // What the import found comes first, as import prints it: "ID: FIELD: REASON".
    std::ostringstream importLines;
    if (listingsFile) PrintListingProblems(imported[k], importLines);
    item.messages = importLines.str() + std::move(platform.messages);
  };
  std::mutex lock;
  std::condition_variable doneSignal;
  std::vector<char> done(total, 0);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k = next++; k < total; k = next++) {
      run(k);
      {
        std::lock_guard<std::mutex> guard(lock);
        done[k] = 1;
      }
      doneSignal.notify_one();
    }
  };
  jobs = static_cast<unsigned>(std::min<size_t>(jobs, total));
  std::vector<std::thread> threads;
  auto start = std::chrono::steady_clock::now();
  for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(worker);

  int written = 0, failed = 0;
  long pages = 0;
  for (size_t k = 0; k < total; ++k) {
    {
      std::unique_lock<std::mutex> guard(lock);
      doneSignal.wait(guard, [&] { return done[k] != 0; });
    }
    const BatchItem& item = items[k];
    const bool ok = item.skip.empty() && item.outcome.ok;
    const int pagesOfListing = item.skip.empty() ? item.outcome.pages : 0;
    if (!item.messages.empty()) {
      io.out.flush();
      io.err << item.messages;
    }
    pages += pagesOfListing;
    ok ? ++written : ++failed;
    // --quiet keeps only the lines of failed listings.
    std::ostream& line = ok ? io.Progress() : io.out;
    line << '[' << k + 1 << '/' << total << "] " << item.name << ": ";
    if (ok)
      line << pagesOfListing << " pages\n";
    else
      line << "FAILED\n";
  }
  for (std::thread& t : threads) t.join();
  // A cache: a batch that cannot keep it has only hashed what it could have looked up.
  if (!copyDigestsFile.empty()) copyDigests.Save(copyDigestsFile);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds <= 0) seconds = 1e-9;
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "%zu listings: %d written, %d failed; %ld pages in %.3f s (%.0f listings/s, %.0f pages/s)\n", total,
                written, failed, pages, seconds, static_cast<double>(total) / seconds,
                static_cast<double>(pages) / seconds);
  (failed > 0 ? io.out : io.Progress()) << summary;
  io.out.flush();
  return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
